#include "platform/shell/page_template.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/shell/page_feed.hpp"
#include "platform/shell/window.hpp"

using platform::shell::interpreter_script;
using platform::shell::page_call_script;
using platform::shell::page_template;

namespace {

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
  EXPECT_GT(interpreter_script().size(), 1000u);
  // An inline script ends at the first "</script": the interpreter must never contain one.
  EXPECT_EQ(count(page, "</script"), 1u);
}

TEST(PageTemplate, CarriesTheContentBeforeTheInterpreterThatAppliesIt) {
  const std::string content = platform::shell::inline_page_content(
      {platform::reactive::MutationBatch{platform::reactive::op::Text{1, "</script><script>alert(1)</script>"}}});
  const std::string page = page_template(content);
  const auto data = page.find("<script type=\"application/json\" id=\"quilora-content\">" + content + "</script>");
  ASSERT_NE(data, std::string::npos);
  EXPECT_GT(data, page.find("<div id=\"main\"></div>"));
  EXPECT_LT(data, page.find(std::string(interpreter_script())));
  // Only the two elements' own end tags; no comment opened.
  EXPECT_EQ(count(page, "</script"), 2u);
  EXPECT_EQ(count(page, "<!--"), 0u);
  EXPECT_EQ(page_template().find("id=\"quilora-content\""), std::string::npos);
}

TEST(PageTemplate, FetchesTheStylesheetEarlyWithoutApplyingItItself) {
  const std::string page = page_template();
  const auto preload = page.find("<link rel=\"preload\" href=\"/style.css\" as=\"style\">");
  ASSERT_NE(preload, std::string::npos);
  EXPECT_LT(preload, page.find("</head>"));
  // App's head link is the one that applies it; a second stylesheet link would apply it twice.
  EXPECT_EQ(page.find("rel=\"stylesheet\""), std::string::npos);
}

TEST(PageCall, PassesArgumentsAsJsonNeverAsCode) {
  nlohmann::json batch = nlohmann::json::array({nlohmann::json::array({"text", 1, "\");alert(1);</script>"})});
  EXPECT_EQ(page_call_script("apply", nlohmann::json::array({batch})),
            R"(void __quilora.apply([["text",1,"\");alert(1);</script>"]]);)");
  EXPECT_EQ(page_call_script("setRootAttribute", nlohmann::json::array({"data-theme", nullptr})),
            R"(void __quilora.setRootAttribute("data-theme",null);)");
  // Bytes that are not UTF-8 are replaced instead of throwing.
  EXPECT_EQ(page_call_script("f", nlohmann::json::array({std::string("a\xff")})), "void __quilora.f(\"a\xEF\xBF\xBD\");");
}

TEST(OpenInBrowser, RefusesEverythingButWebAndMailAddresses) {
  for (const char* target : {"file:///etc/passwd", "javascript:alert(1)", "/cart", "#", "", "quilora://app/",
                             "ftp://example.com/", "vscode://open"}) {
    const auto result = platform::shell::open_in_browser(target);
    ASSERT_FALSE(result) << target;
    EXPECT_EQ(result.error(), std::string("not a web or mail address: ") + target);
  }
}
