/*
 * Checks page_template, which builds the HTML page. The page holds a viewport meta tag, the single
 * main root div, an early fetch of the stylesheet and the whole interpreter script. When content
 * from inline_page_content is given, it sits in JSON script elements between the root and the
 * interpreter, cut into bounded pieces when large. The file also checks the JSON text of single
 * page calls and that open_in_browser refuses targets that are not web or mail addresses.
 */
#include "platform/shell/page_template.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/shell/page_feed.hpp"
#include "platform/shell/window.hpp"

using platform::shell::interpreter_script;
using platform::shell::page_template;

namespace {

// Overlapping matches are counted because each search restarts one byte past the last hit; for
// example, count("aaa", "aa") is 2.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(PageTemplate, HoldsViewportRootAndTheWholeInterpreter) {
  const std::string page = page_template();
  EXPECT_NE(page.find("<meta name=\"viewport\""), std::string::npos);
  EXPECT_EQ(count(page, "<div id=\"main\"></div>"), 1u);
  EXPECT_NE(page.find(std::string(interpreter_script())), std::string::npos);
  // Without this bound, an empty interpreter would make the find above pass trivially.
  EXPECT_GT(interpreter_script().size(), 1000u);
  // An inline script ends at the first "</script": the interpreter must never contain one.
  EXPECT_EQ(count(page, "</script"), 1u);
}

TEST(PageTemplate, CarriesTheContentBeforeTheInterpreterThatAppliesIt) {
  // The text holds script end and start tags, so the page only stays well formed if
  // inline_page_content has escaped each '<'.
  const std::string content = platform::shell::inline_page_content(
      {platform::reactive::MutationBatch{platform::reactive::op::Text{1, "</script><script>alert(1)</script>"}}});
  const std::string page = page_template(content);
  const auto data = page.find("<script type=\"application/json\" class=\"quilora-content\">" + content + "</script>");
  ASSERT_NE(data, std::string::npos);
  // The content must follow the root and precede the interpreter, so it is already parsed when the
  // interpreter runs.
  EXPECT_GT(data, page.find("<div id=\"main\"></div>"));
  EXPECT_LT(data, page.find(std::string(interpreter_script())));
  // Only the two elements' own end tags; no comment opened.
  EXPECT_EQ(count(page, "</script"), 2u);
  // An opened "<!--" inside a script element would change where the HTML parser finds its end tag.
  EXPECT_EQ(count(page, "<!--"), 0u);
  // With no content, the template emits no content element at all.
  EXPECT_EQ(page_template().find("class=\"quilora-content\""), std::string::npos);
}

TEST(PageTemplate, FetchesTheStylesheetEarlyWithoutApplyingItItself) {
  const std::string page = page_template();
  // The preload sits inside head, so the stylesheet fetch starts before the body is parsed.
  const auto preload = page.find("<link rel=\"preload\" href=\"/style.css\" as=\"style\">");
  ASSERT_NE(preload, std::string::npos);
  EXPECT_LT(preload, page.find("</head>"));
  // App's head link is the one that applies it; a second stylesheet link would apply it twice.
  EXPECT_EQ(page.find("rel=\"stylesheet\""), std::string::npos);
}

TEST(PageTemplate, CutsLargeContentIntoBoundedPiecesThatJoinToIt) {
  using platform::shell::kContentPieceBytes;
  // Three-byte characters, so that a cut at the bound would fall inside one.
  std::string text;
  // Each repeat is eight raw bytes, and inline_page_content writes U+2028 as a six-character
  // escape. The content therefore far exceeds three pieces, while the three-byte euro sign still
  // lets a cut fall mid-character.
  for (int n = 0; n < 40000; ++n) text += "\u2028 a\xE2\x82\xAC";  // U+2028 (written as an escape), " a", U+20AC
  const std::string content = platform::shell::inline_page_content(
      {platform::reactive::MutationBatch{platform::reactive::op::Text{1, text}}});
  ASSERT_GT(content.size(), 3 * kContentPieceBytes);
  const std::string page = page_template(content);

  const std::string open = "<script type=\"application/json\" class=\"quilora-content\">";
  std::string joined;
  std::size_t pieces = 0;
  for (auto at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
    const auto start = at + open.size();
    const auto end = page.find("</script>", start);
    ASSERT_NE(end, std::string::npos);
    const std::string piece = page.substr(start, end - start);
    EXPECT_LE(piece.size(), kContentPieceBytes);
    ASSERT_FALSE(piece.empty());
    // A UTF-8 continuation byte has top bits 10, so (byte & 0xC0) == 0x80 means the piece starts
    // inside a character.
    EXPECT_NE(static_cast<unsigned char>(piece.front()) & 0xC0, 0x80) << "piece " << pieces << " starts inside a character";
    joined += piece;
    ++pieces;
  }
  // Each cut backs off by at most three bytes.
  EXPECT_LE(pieces, content.size() / (kContentPieceBytes - 3) + 1);
  EXPECT_EQ(joined, content);
  // There is one end tag per piece plus the interpreter's own.
  EXPECT_EQ(count(page, "</script"), pieces + 1);
  // Even the last piece comes before the interpreter.
  EXPECT_LT(page.rfind(open), page.find(std::string(interpreter_script())));
}

TEST(PageCall, IsOneJsonValueOfTheInlineForm) {
  using platform::shell::page_call_text;
  namespace op = platform::reactive::op;
  const platform::reactive::MutationBatch batch{op::Text{1, "\");alert(1);</script>"}, op::Append{0, 1},
                                                op::SetProp{2, "value", "a\xff", 7}};
  // A single call's text keeps "</script>" unescaped, unlike the inline form, and the byte 0xFF in
  // the prop value becomes U+FFFD.
  EXPECT_EQ(page_call_text(batch),
            R"(["apply",[["text",1,"\");alert(1);</script>"],["append",0,1],["set_prop",2,"value","a)" "\xEF\xBF\xBD" R"(",7]]])");
  EXPECT_EQ(page_call_text(platform::reactive::MutationBatch{}), R"(["apply",[]])");
  EXPECT_EQ(page_call_text(platform::shell::RootAttributeCall{"data-theme", std::nullopt}),
            R"(["setRootAttribute","data-theme",null])");
  // The inline form is exactly the array of the separate call texts.
  EXPECT_EQ(nlohmann::json::parse(platform::shell::inline_page_content({batch, platform::reactive::HeadState{}})),
            nlohmann::json::array({nlohmann::json::parse(page_call_text(batch)),
                                   nlohmann::json::parse(page_call_text(platform::reactive::HeadState{}))}));
}

TEST(OpenInBrowser, RefusesEverythingButWebAndMailAddresses) {
  // Each target is refused, including the empty string, and the error quotes it verbatim after a
  // fixed prefix.
  for (const char* target : {"file:///etc/passwd", "javascript:alert(1)", "/cart", "#", "", "quilora://app/",
                             "ftp://example.com/", "vscode://open"}) {
    const auto result = platform::shell::open_in_browser(target);
    ASSERT_FALSE(result) << target;
    EXPECT_EQ(result.error(), std::string("not a web or mail address: ") + target);
  }
}
