// The page script in a real webview: batches, head, root attribute, events, default actions and
// the private scheme's confinement, driven through the bare shell host.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/e2e/bench/window_process.hpp"

namespace fs = std::filesystem;
using e2e::WindowProcess;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// A page of the bare shell host, in a window of its own, with an asset folder of its own.
class ShellPage {
 public:
  // Builds a temporary root holding an asset folder with one stylesheet, a file outside that
  // folder, and a link inside the folder that points out to that file, so the page's fetches can
  // be checked against each of them.
  ShellPage() {
    // mkdtemp replaces the trailing X's in the buffer it is given, so the pattern must be a
    // writable string; the rewritten name becomes the root.
    std::string pattern = (fs::temp_directory_path() / "shell-e2e-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directories(root_ / "assets");
    // This colour is what the head test waits for in the computed style, which proves the
    // stylesheet came through the asset folder.
    std::ofstream(root_ / "assets" / "style.css") << "body { background-color: rgb(1, 2, 3); }";
    std::ofstream(root_ / "secret.txt") << "secret";
    // The link lives inside the served folder but leads to the file outside it, so a request for
    // /escape.css shows whether links out of the folder are followed; the head test expects 404.
    fs::create_symlink(root_ / "secret.txt", root_ / "assets" / "escape.css");
  }
  // The window goes first so its host stops before the folder it serves is deleted; the error_code
  // form keeps a failed delete from throwing out of the destructor.
  ~ShellPage() {
    window_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Starts the shell host with this page's asset folder in its environment, and reports whether
  // the page script's global object appeared in time.
  bool open() {
    window_ = std::make_unique<WindowProcess>(e2e::WindowProcessOptions{
        .executable = E2E_SHELL_HOST, .env = {{"QUILORA_E2E_ASSETS", (root_ / "assets").string()}}});
    return window_->wait_until("window.__quilora !== undefined");
  }

  // The batch is written into the script as JSON text, which JavaScript reads as an array literal;
  // settle follows because the page queues batches and applies them later.
  void apply(const json& batch) {
    window_->eval("__quilora.apply(" + batch.dump() + "); return null;");
    window_->settle();
  }
  // One call as the window hands it over: JSON text (a string is sent as it stands).
  void receive(const json& call) {
    // The page receives text, as the window hands it over: a JSON string goes through unchanged,
    // so broken text like the "unreadable text" row reaches the page as it is; anything else is
    // serialized first.
    window_->eval("__quilora.receive(" + e2e::js_string(call.is_string() ? call.get<std::string>() : call.dump()) +
                  "); return null;");
    window_->settle();
  }
  // Returns once a sound page would have answered a "reportShown" received before: it answers in
  // the third frame after the call (one to apply it, two to paint), and what it posted by then
  // arrives before this eval's result.
  void past_a_sound_answer() {
    // Waits four frames, one more than the three a sound answer needs, so whatever the page posted
    // by its third frame is in the messages before this returns.
    window_->eval("for (let frame = 0; frame < 4; ++frame) await new Promise(r => requestAnimationFrame(r)); return null;");
  }
  std::string main_html() { return window_->eval("return document.getElementById('main').innerHTML;").get<std::string>(); }

  // What the page said of this kind so far: the errors of "failed", the numbers of "shown".
  json reports(const std::string& kind) {
    json found = json::array();
    for (const auto& message : window_->request({{"op", "messages"}})) {
      if (message.value("kind", "") != kind) continue;
      found.push_back(message.contains("error") ? message.at("error") : message.value("page", json()));
    }
    return found;
  }
  // Polls about five seconds (200 tries, 25 ms apart) for an exact match, so one report too many
  // keeps it false to the end.
  bool wait_for_report(const std::string& kind, const json& expected) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (reports(kind) == expected) return true;
      std::this_thread::sleep_for(25ms);
    }
    return false;
  }

  // Rebuilt on each try because the host returns every message so far; it stops at the first try
  // with at least `expected` events, or after about five seconds returns what it has, so a short
  // list shows up in the caller's comparison.
  json page_events(std::size_t expected) {
    json events = json::array();
    for (int attempt = 0; attempt < 200; ++attempt) {
      events = json::array();
      for (const auto& message : window_->request({{"op", "messages"}})) {
        if (message.value("kind", "") == "event") events.push_back(message);
      }
      if (events.size() >= expected) break;
      std::this_thread::sleep_for(25ms);
    }
    return events;
  }

 protected:
  // Protected so the fixture below and its test bodies can drive the window directly.
  std::unique_ptr<WindowProcess> window_;

 private:
  fs::path root_;
};

// Inheriting the page lets test bodies call apply, receive and window_ directly; SetUp prints the
// host's output when the page never comes up.
class ShellWindow : public ::testing::Test, protected ShellPage {
 protected:
  void SetUp() override { ASSERT_TRUE(open()) << window_->output(); }
};

TEST_F(ShellWindow, AppliesBatchesOnTheNextFrameAndForgetsRemovedNodes) {
  // Queued, not applied synchronously.
  EXPECT_EQ(window_->eval(R"(__quilora.apply([["text",99,"x"],["append",0,99]]);
                             return document.getElementById('main').innerHTML;)"),
            "");
  // Once settled, the batch queued above has been applied.
  window_->settle();
  EXPECT_EQ(main_html(), "x");
  // Removing node 99 leaves main empty, which the first step's expected HTML relies on.
  apply(json::parse(R"([["remove",99]])"));

  struct Step {
    const char* batch;
    const char* html;
  };
  // Each expected HTML is main's whole content after that batch and all earlier ones, so the steps
  // only hold in this order; the third, for instance, puts the empty comment of placeholder 4
  // before text node 2 inside node 1.
  const Step steps[] = {
      {R"([["create",1,"div",""],["set_attr",1,"class","box"],["text",2,"Hello"],["append",1,2],["append",0,1]])",
       R"(<div class="box">Hello</div>)"},
      {R"([["create",3,"svg","http://www.w3.org/2000/svg"],["append",1,3],["set_text",2,"Hi"]])",
       R"(<div class="box">Hi<svg></svg></div>)"},
      {R"([["placeholder",4],["insert_before",1,4,2],["remove_attr",1,"class"]])", R"(<div><!---->Hi<svg></svg></div>)"},
      {R"([["create",5,"p",""],["replace",3,5],["set_inner_html",5,"<b>x</b>"]])",
       R"(<div><!---->Hi<p><b>x</b></p></div>)"},
      {R"([["remove",1],["create",6,"span",""],["append",0,6]])", R"(<span></span>)"},
  };
  // The batch text is attached to a failure to tell which step went wrong.
  for (const Step& step : steps) {
    apply(json::parse(step.batch));
    EXPECT_EQ(main_html(), step.html) << step.batch;
  }

  // set_prop sets DOM properties rather than attributes, checked below through input.value and
  // input.disabled; the svg made with its namespace is checked through namespaceURI.
  apply(json::parse(R"([["create",8,"svg","http://www.w3.org/2000/svg"],["append",0,8],
                        ["create",7,"input",""],["append",0,7],["set_prop",7,"value","typed"],["set_prop",7,"disabled",true]])"));
  EXPECT_EQ(window_->eval(R"(const input = document.querySelector('input');
                             return [input.value, input.disabled, document.querySelector('svg').namespaceURI];)"),
            json::parse(R"(["typed", true, "http://www.w3.org/2000/svg"])"));
}

TEST_F(ShellWindow, TakesCallsAsTextAndSaysShownOnceTheContentIsVisibleAndPainted) {
  // Two text nodes appended to the root, node 0, give main the content "ab".
  receive(json::parse(R"(["apply", [["text",1,"a"],["append",0,1],["text",2,"b"],["append",0,2]]])"));
  receive(json::parse(R"(["setRootAttribute", "data-theme", "dark"])"));
  EXPECT_EQ(main_html(), "ab");
  EXPECT_EQ(window_->eval("return document.documentElement.getAttribute('data-theme');"), "dark");

  // Everything applied, but out of sight while a component is suspended: not shown yet.
  receive(json::parse(R"(["apply", [["set_attr",0,"hidden",""]]])"));
  // The request for "shown" arrives while main is hidden; after waiting as long as a sound answer
  // takes, an empty list means the page is holding it back.
  receive(json::parse(R"(["reportShown", 5])"));
  past_a_sound_answer();
  EXPECT_EQ(reports("shown"), json::array());
  // Visible again: "shown", with the number the window sent, once painted.
  receive(json::parse(R"(["apply", [["remove_attr",0,"hidden"]]])"));
  // No second request is sent: unhiding alone brings the report, carrying the 5 sent earlier.
  EXPECT_TRUE(wait_for_report("shown", json::array({5})));
  EXPECT_EQ(reports("failed"), json::array());
}

// Each row gets a page of its own, because a page reports only its first failure and a shared page
// would swallow the later rows' reports.
TEST(ShellWindowCalls, EachCallThatDoesNotApplyCompletelyFailsItsPageOncePerPage) {
  struct Row {
    const char* name;
    std::vector<json> calls;  // after a first call that applies
    const char* error;        // what the one report starts with
  };
  const std::vector<Row> rows = {
      // An operation on a node removed with the one before it: the rest of the batch is not applied.
      {"unknown node", {json::parse(R"(["apply", [["remove",1],["append",0,1],["text",9,"z"],["append",0,9]]])")},
       R"(Error: cannot apply ["append",0,1]: unknown node 1)"},
      {"unreadable text", {json("[\"apply\", [[\"text\"")}, "SyntaxError: "},
      {"unknown call", {json::parse(R"(["reload"])")}, "Error: unknown call"},
      {"batch not a list", {json::parse(R"(["apply", 5])")}, "TypeError: "},
      {"unknown operation", {json::parse(R"(["apply", [["bogus",7]]])")}, R"(Error: cannot apply ["bogus",7]: unknown operation)"},
      // Names every object inherits are no operations either.
      {"inherited toString", {json::parse(R"(["apply", [["toString",1]]])")}, R"(Error: cannot apply ["toString",1]: unknown operation)"},
      {"inherited constructor", {json::parse(R"(["apply", [["constructor",1]]])")}, R"(Error: cannot apply ["constructor",1]: unknown operation)"},
      {"inherited hasOwnProperty", {json::parse(R"(["apply", [["hasOwnProperty","x"]]])")}, R"(Error: cannot apply ["hasOwnProperty","x"]: unknown operation)"},
      // A page reports its first failure only, and never says "shown" after it; it goes on with
      // what it is given until the program replaces it.
      {"once per page",
       {json::parse(R"(["apply", [["bogus",7]]])"), json::parse(R"(["reload"])"), json::parse(R"(["reportShown", 3])")},
       R"(Error: cannot apply ["bogus",7]: unknown operation)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ShellPage page;
    ASSERT_TRUE(page.open());
    // A good first call, so each failure comes after the content "ab" is in place.
    page.receive(json::parse(R"(["apply", [["text",1,"a"],["append",0,1],["text",2,"b"],["append",0,2]]])"));
    for (const json& call : row.calls) page.receive(call);
    page.past_a_sound_answer();
    const json reported = page.reports("failed");
    ASSERT_EQ(reported.size(), 1u) << reported;
    // rfind with position 0 checks that the error starts with the row's text, so "SyntaxError: "
    // matches whatever message follows it.
    EXPECT_EQ(reported[0].get<std::string>().rfind(row.error, 0), 0u) << reported[0];
    EXPECT_EQ(page.reports("shown"), json::array());
    // After its failure the page still applies what it is given, so main now ends in "c".
    page.receive(json::parse(R"(["apply", [["text",3,"c"],["append",0,3]]])"));
    EXPECT_EQ(page.main_html().back(), 'c');
  }
}

TEST_F(ShellWindow, ManagesHeadAndRootAttributeAndServesOnlyTheAssetFolder) {
  // The script node is expected to be left out of the head: the count of head scripts below is 0.
  window_->eval(R"(__quilora.setHead({"title": "First", "nodes": [
                     ["meta", {"name": "description", "content": "d"}],
                     ["link", {"rel": "stylesheet", "href": "/style.css"}],
                     ["script", {"src": "/evil.js"}]]});
                   __quilora.setRootAttribute("data-theme", "dark");
                   return null;)");
  // Waits on the computed background colour, which the stylesheet sets only once it has loaded
  // from the asset folder.
  ASSERT_TRUE(window_->wait_until("getComputedStyle(document.body).backgroundColor === 'rgb(1, 2, 3)'"));
  EXPECT_EQ(window_->eval(R"(return [document.title, document.querySelector('meta[name=description]').content,
                                     document.head.querySelectorAll('script').length,
                                     document.documentElement.getAttribute('data-theme')];)"),
            json::parse(R"(["First", "d", 0, "dark"])"));

  // Null clears the title and the root attribute, and nodes absent from the new list leave the
  // head: the description meta and the stylesheet link count 0 below, while the robots meta counts
  // 1.
  window_->eval(R"(__quilora.setHead({"title": null, "nodes": [["meta", {"name": "robots", "content": "x"}]]});
                   __quilora.setRootAttribute("data-theme", null); return null;)");
  window_->settle();
  EXPECT_EQ(window_->eval(R"(return [document.title, document.head.querySelectorAll('meta[name=description], link:not([rel=preload])').length,
                                     document.head.querySelectorAll('meta[name=robots]').length,
                                     document.documentElement.hasAttribute('data-theme')];)"),
            json::parse(R"(["", 0, 1, false])"));

  // Asks for the stylesheet, a missing file, a path whose encoded dots climb out of the folder,
  // and the link that points outside it; only the stylesheet is served, the rest get 404 with
  // plain text.
  const json served = window_->eval(R"(
      const probe = async (path) => { const r = await fetch(path); return [r.status, r.headers.get('content-type')]; };
      return [await probe('/style.css'), await probe('/missing.css'), await probe('/..%2fsecret.txt'),
              await probe('/escape.css')];)");
  EXPECT_EQ(served, json::parse(R"([[200, "text/css; charset=utf-8"], [404, "text/plain; charset=utf-8"],
                                    [404, "text/plain; charset=utf-8"], [404, "text/plain; charset=utf-8"]])"));
}

TEST_F(ShellWindow, DelegatesEventsAndNeverFollowsLinksOrSubmitsForms) {
  // Listeners sit on the div around the link, the text input, the checkbox, the form and the div
  // whose content comes from inner HTML; the link to an outside address has none.
  apply(json::parse(R"([
      ["create",1,"div",""],["append",0,1],
      ["create",2,"a",""],["set_attr",2,"href","/next"],["append",1,2],
      ["create",3,"span",""],["append",2,3],["text",4,"Go"],["append",3,4],
      ["create",5,"input",""],["append",0,5],
      ["create",6,"input",""],["set_attr",6,"type","checkbox"],["append",0,6],
      ["create",7,"form",""],["append",0,7],["create",8,"button",""],["append",7,8],
      ["create",9,"a",""],["set_attr",9,"href","https://example.com/"],["append",0,9],
      ["create",10,"div",""],["append",0,10],["set_inner_html",10,"<i>inner</i>"],
      ["listen",1,"click"],["listen",5,"input"],["listen",5,"keydown"],["listen",6,"change"],
      ["listen",7,"submit"],["listen",10,"click"],["listen",5,"focus"]])"));
  // The marker and the address are read back at the end: following a link or submitting the form
  // would replace the document and lose the marker; the document-level listeners record, for every
  // click and submit that reaches the document, whether its default was prevented by then.
  window_->eval(R"(
      window.marker = 42;
      window.prevented = [];
      for (const type of ['click', 'submit']) {
        document.addEventListener(type, (e) => prevented.push(e.target.localName + ':' + e.defaultPrevented));
      }
      document.querySelector('span').click();
      const text = document.querySelectorAll('input')[0];
      text.focus();
      text.value = 'abc';
      text.dispatchEvent(new Event('input', {bubbles: true}));
      text.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
      document.querySelectorAll('input')[1].click();
      document.querySelector('button').click();
      document.querySelector('a[href^=https]').click();
      document.querySelector('i').click();
      return null;)");

  // Events are numbered; a checkbox's value is its state as "true" or "false".
  const json expected = json::parse(R"([
      {"kind":"event","type":"click","target":3,"value":null,"checked":null,"key":null,"seq":1},
      {"kind":"event","type":"focus","target":5,"value":"","checked":null,"key":null,"seq":2},
      {"kind":"event","type":"input","target":5,"value":"abc","checked":null,"key":null,"seq":3},
      {"kind":"event","type":"keydown","target":5,"value":"abc","checked":null,"key":"Enter","seq":4},
      {"kind":"event","type":"change","target":6,"value":"true","checked":true,"key":null,"seq":5},
      {"kind":"event","type":"submit","target":7,"value":null,"checked":null,"key":null,"seq":6},
      {"kind":"event","type":"click","target":9,"value":null,"checked":null,"key":null,"seq":7},
      {"kind":"event","type":"click","target":10,"value":null,"checked":null,"key":null,"seq":8}])");
  // Targets are node numbers from the batch, not the element clicked: the span inside the link
  // reports 3, and the italic element made by inner HTML reports its container's 10.
  EXPECT_EQ(page_events(expected.size()), expected);
  // The first message of a page is "ready", ahead of all its events.
  EXPECT_EQ(window_->request({{"op", "messages"}}).at(0), json::parse(R"({"kind":"ready","holds":0})"));

  // Clicks inside links always reach the program (it applies the link rule), listened to or not.
  // The page itself refuses to follow links and submit forms; nothing else is prevented.
  EXPECT_EQ(window_->eval("return prevented;"),
            json::parse(R"(["span:true", "input:false", "button:false", "form:true", "a:true", "i:false"])"));
  window_->settle();
  // After settling, the marker survives and the address is still the page's own root, so nothing
  // navigated.
  EXPECT_EQ(window_->eval("return [window.marker, location.href];"), json::parse(R"([42, "quilora://app/"])"));
}

TEST_F(ShellWindow, DropsAnEchoOfTextOlderThanTheLatestEditAndScrollsToTopWhenTold) {
  apply(json::parse(R"([["create",1,"input",""],["append",0,1],["listen",1,"input"],
                        ["create",2,"div",""],["set_attr",2,"style","height: 5000px"],["append",0,2]])"));
  window_->eval(R"(const field = document.querySelector('input');
                   field.value = 'ab';
                   field.dispatchEvent(new Event('input', {bubbles: true}));
                   return null;)");
  const auto events = page_events(1);
  ASSERT_EQ(events.size(), 1u);
  // This number is what the program's answers refer to when they touch the edited field.
  const auto seq = events[0].at("seq").get<std::uint64_t>();
  const auto field_value = [&] { return window_->eval("return document.querySelector('input').value;"); };

  // A fifth element on set_prop names the edit the value answers; one older than the latest edit
  // leaves the typed text alone.
  apply(json::array({json::array({"set_prop", 1, "value", "a", seq - 1})}));  // before that edit
  EXPECT_EQ(field_value(), "ab");
  apply(json::array({json::array({"set_prop", 1, "value", "a"})}));  // nor without a number
  EXPECT_EQ(field_value(), "ab");
  apply(json::array({json::array({"set_prop", 1, "value", "AB", seq})}));  // the answer to it
  EXPECT_EQ(field_value(), "AB");

  // The 5000-pixel div makes the page tall enough to scroll.
  window_->eval("window.scrollTo(0, 1200); return null;");
  ASSERT_TRUE(window_->wait_until("window.scrollY > 0"));
  apply(json::parse(R"([["scroll_to_top"]])"));
  EXPECT_TRUE(window_->wait_until("window.scrollY === 0"));
}

TEST_F(ShellWindow, EditMenuRunsEditingCommandsOnThePage) {
  apply(json::parse(R"([["create",1,"input",""],["append",0,1],["set_prop",1,"value","hello"]])"));
  window_->eval("document.querySelector('input').focus(); return null;");
  // Chooses an item of the Edit menu through the host, as a user would from the menu bar.
  auto menu = [&](const char* item) { window_->request({{"op", "menu"}, {"path", {"Edit", item}}}); };
  const std::string input = "document.querySelector('input')";

  // Select All covers the five characters of "hello".
  menu("Select All");
  ASSERT_TRUE(window_->wait_until(input + ".selectionStart === 0 && " + input + ".selectionEnd === 5"));
  menu("Cut");
  ASSERT_TRUE(window_->wait_until(input + ".value === ''"));
  // Cut left "hello" on the clipboard, so two pastes give "hellohello"; Undo then takes back one
  // paste and Redo restores it.
  menu("Paste");
  menu("Paste");
  ASSERT_TRUE(window_->wait_until(input + ".value === 'hellohello'"));
  menu("Undo");
  ASSERT_TRUE(window_->wait_until(input + ".value === 'hello'"));
  menu("Redo");
  ASSERT_TRUE(window_->wait_until(input + ".value === 'hellohello'"));
  // Copies "hell" (positions 0 to 4), then pastes it at the end, position 10, giving
  // "hellohellohell".
  window_->eval(input + ".setSelectionRange(0, 4); return null;");
  menu("Copy");
  window_->eval(input + ".setSelectionRange(10, 10); return null;");
  menu("Paste");
  EXPECT_TRUE(window_->wait_until(input + ".value === 'hellohellohell'"));
}

}  // namespace
