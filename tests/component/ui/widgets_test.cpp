// Spinner, ErrorToast, EmptyMessage, the listing card and the JSON-LD block on TestDom.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/src/i18n/translate.hpp"
#include "frontend/src/lib/locale_context.hpp"
#include "frontend/src/ui/empty_message.hpp"
#include "frontend/src/ui/error_toast.hpp"
#include "frontend/src/ui/json_ld.hpp"
#include "frontend/src/ui/listing_card.hpp"
#include "frontend/src/ui/spinner.hpp"
#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"

using namespace platform::reactive;
using namespace quilora::ui;
using platform::async::run_until_idle;
using platform::testing::TestApp;
using quilora::i18n::Locale;

namespace {

// Two spinners, one with no message of its own and one with its own text. The wrapper classes let
// the test address each one separately.
Element Spinners() {
  return div(div({cls("default")}, spinner()), div({cls("own")}, spinner("Loading cart...")));
}

TEST(Spinner, DefaultTextFollowsTheLanguageWhileAGivenMessageNeverChanges) {
  // The signal is provided through context when the app is built, so the default spinner reads its
  // text from it. Starting at En makes the first check the English text.
  quilora::app::LocaleSignal locale(Locale::En);
  TestApp app(component(Spinners),
              [&](Runtime& rt) { rt.provide_context(locale); });
  EXPECT_EQ(app.dom().get(".default > div").html(),
            "<div class=\"spinner-container\" role=\"status\">"
            "<div class=\"spinner\" aria-hidden=\"true\"></div>"
            "<p class=\"spinner-text\">Loading...</p></div>");
  EXPECT_EQ(app.dom().text(".own .spinner-text"), "Loading cart...");

  // After each locale change the test runs the loop until idle before reading the DOM again.
  for (Locale l : quilora::i18n::kAllLocales) {
    locale.set(l);
    run_until_idle();
    EXPECT_EQ(app.dom().text(".default .spinner-text"),
              std::string(quilora::i18n::translate(l, "loading")));
    EXPECT_EQ(app.dom().text(".own .spinner-text"), "Loading cart...");
  }
  // After the loop the locale is the last entry of kAllLocales, so this pins that entry's text.
  EXPECT_EQ(app.dom().text(".default .spinner-text"), "加载中...");
}

TEST(ErrorToast, ShowsTheSignalsTextUntilDismissed) {
  ErrorSignal error(std::nullopt);
  TestApp app(div({cls("host")}, error_toast(error)));
  // With no error, the host holds only an empty comment node where the toast would go.
  EXPECT_EQ(app.dom().get(".host").html(), "<div class=\"host\"><!----></div>");

  error.set("HTTP 500 Internal Server Error: {\"error\":\"boom\"}");
  run_until_idle();
  // The text appears verbatim, braces and quotes of the JSON body included.
  EXPECT_EQ(app.dom().get(".host > div").html(),
            "<div class=\"toast toast-error\" role=\"alert\" aria-live=\"polite\">"
            "<span class=\"toast-text\">HTTP 500 Internal Server Error: {\"error\":\"boom\"}</span>"
            "<button class=\"toast-close\" aria-label=\"Dismiss error\">✕</button></div>");

  app.dom().click(".toast-close");
  // peek shows the close button cleared the signal at once. The toast leaves the DOM only after
  // the loop runs.
  EXPECT_EQ(error.peek(), std::nullopt);
  run_until_idle();
  EXPECT_FALSE(app.dom().exists(".toast"));

  // The same text again shows it again; an empty text is still a message.
  error.set("HTTP 500 Internal Server Error: {\"error\":\"boom\"}");
  run_until_idle();
  EXPECT_TRUE(app.dom().exists(".toast"));
  error.set("");
  run_until_idle();
  EXPECT_EQ(app.dom().text(".toast-text"), "");
  EXPECT_TRUE(app.dom().exists(".toast-close"));
}

TEST(EmptyMessage, KeepsAllThreeElementsWhenOnlyTheTitleIsGiven) {
  // The first message gives only a title; the second gives all three fields.
  TestApp app(div(empty_message({.title = "Your cart is empty"}),
                  empty_message({.icon = "🔍", .title = "No results found",
                                 .description = "Try adjusting your search or filters."})));
  auto cards = app.dom().query_all(".empty-state");
  ASSERT_EQ(cards.size(), 2u);
  // A missing icon and description still render as empty elements.
  EXPECT_EQ(cards[0].html(),
            "<div class=\"empty-state\"><div class=\"empty-icon\" aria-hidden=\"true\"></div>"
            "<h3 class=\"empty-title\">Your cart is empty</h3><p class=\"empty-desc\"></p></div>");
  EXPECT_EQ(cards[1].html(),
            "<div class=\"empty-state\"><div class=\"empty-icon\" aria-hidden=\"true\">🔍</div>"
            "<h3 class=\"empty-title\">No results found</h3>"
            "<p class=\"empty-desc\">Try adjusting your search or filters.</p></div>");
}

TEST(ListingCard, ShowsThePictureOrItsPlaceholderAndTheShopLineOnlyWhenGiven) {
  // The first card has a shop and no image, the second an image and no shop, and the third an
  // empty placeholder glyph.
  TestApp app(div(
      listing_card({.href = "/listings/l1", .shop = "shop-1", .title = "Vase", .price = "$19.99"}),
      listing_card({.href = "/listings/l2", .title = "Bowl", .price = "1999 EUR",
                    .image = "https://img.example/bowl.jpg"}),
      listing_card({.href = "/listings/l3", .title = "Mug", .price = "$1.00",
                    .placeholder_glyph = ""})));
  auto cards = app.dom().query_all("a.listing-card");
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].html(),
            "<a class=\"listing-card\" href=\"/listings/l1\">"
            "<div class=\"listing-image-placeholder\" aria-hidden=\"true\">📷</div>"
            "<div class=\"listing-info\"><div class=\"listing-shop\">shop-1</div>"
            "<div class=\"listing-title\">Vase</div><div class=\"listing-price\">$19.99</div>"
            "</div></a>");
  // With an image, an img with the title as alt replaces the placeholder, and no shop line is
  // rendered.
  EXPECT_EQ(cards[1].html(),
            "<a class=\"listing-card\" href=\"/listings/l2\">"
            "<img class=\"listing-image\" src=\"https://img.example/bowl.jpg\" alt=\"Bowl\"></img>"
            "<div class=\"listing-info\"><div class=\"listing-title\">Bowl</div>"
            "<div class=\"listing-price\">1999 EUR</div></div></a>");
  // An empty glyph is kept as given rather than replaced by the default.
  EXPECT_EQ(app.dom().get("a[href=\"/listings/l3\"] .listing-image-placeholder").text(), "");
}

TEST(JsonLd, IsOneCompactLineThatNoValueCanBreakOutOf) {
  // ordered_json keeps insertion order, which the expected text follows key by key.
  nlohmann::ordered_json data;
  data["@context"] = "https://schema.org";
  data["@type"] = "Product";
  data["name"] = "Vase \"blue\" </script><script>alert(1)</script>";
  data["offers"] = {{"price", "19.99"}};
  data["sameAs"] = nlohmann::ordered_json::array();
  const std::string text = json_ld_text(data);
  EXPECT_EQ(text,
            "{\"@context\":\"https://schema.org\",\"@type\":\"Product\","
            "\"name\":\"Vase \\\"blue\\\" \\u003c/script>\\u003cscript>alert(1)\\u003c/script>\","
            "\"offers\":{\"price\":\"19.99\"},\"sameAs\":[]}");
  // Parsing the text back gives the original name, so the escaping changes only its form.
  EXPECT_EQ(nlohmann::json::parse(text)["name"], data["name"]);

  TestApp app(div({cls("host")}, json_ld_script(data)));
  auto block = app.dom().get("script");
  EXPECT_EQ(block.attr("type"), "application/ld+json");
  EXPECT_EQ(block.text(), text);
}

}  // namespace
