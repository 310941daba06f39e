// The new-listing form: the request it sends (exact body, token), how it reads price, quantity,
// production time, category and the made-to-order box, and what a failure or a slow answer does.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"
#include "tests/component/pages/account/account_fixture.hpp"

namespace {

using account_test::AccountPagesTest;
using account_test::CannedResponse;
using account_test::kListingsPath;
using account_test::listing_json;
using account_test::page_json;
using account_test::scripted_server;
using namespace std::chrono_literals;

// The made-to-order box has no id and sits inside its label, so it is found through the label's
// structure.
constexpr const char* kCheckbox = ".checkbox-label > input[type=\"checkbox\"]";
constexpr const char* kSubmit = ".form-actions button[type=\"submit\"]";

// Each test builds one of these with designated initializers and overrides only what it checks.
// The defaults make a form the page accepts, with 19.99 becoming 1999 minor units.
struct Typed {
  std::string title = "Vase";
  std::string description = "Blue";
  std::string price = "19.99";
  std::optional<std::string> quantity{};    // none: left as the form starts
  std::optional<std::string> production{};  // likewise
  // When category is left unset, the category field stays empty, and the body then carries
  // "category_id":null.
  std::optional<std::string> category{};
  // Currency is a select, so it gets a change event instead of typed input.
  std::optional<std::string> currency{};
};

class ListingFormTest : public AccountPagesTest {
 protected:
  // Each test starts with one listing, "Old", on the first page and a 201 answer to every POST. A
  // test that calls on() again for POST after this gets the newer answer.
  void SetUp() override {
    AccountPagesTest::SetUp();
    scripted_server().on("GET", kListingsPath,
                         CannedResponse::json(200, page_json({listing_json("a", "Old", 100, "USD", 1)}, 1)));
    scripted_server().on("POST", kListingsPath, CannedResponse::json(201, "{}"));
  }

  platform::testing::TestDom& dom() { return app_->dom(); }

  // Clicking the header button again while the form is open keeps that form and what was typed in
  // it. This lets submit() call open_form() every time.
  void open_form() {
    dom().click(".account-header > button");
    app_->settle();
  }

  // Title, description and price are typed every time. The optional fields are only touched when
  // set, so unset ones keep the form's starting values (quantity 1, production 3, USD).
  void fill(const Typed& t) {
    dom().input("#listing-title", t.title);
    dom().input("#listing-desc", t.description);
    dom().input("#listing-price", t.price);
    if (t.quantity) dom().input("#listing-qty", *t.quantity);
    if (t.production) dom().input("#listing-production", *t.production);
    if (t.category) dom().input("#listing-category", *t.category);
    if (t.currency) dom().change("#listing-currency", *t.currency);
  }

  // Counts every POST to the listings path since the test began, including those from earlier
  // submits.
  std::size_t posts() { return requests_to("POST", kListingsPath).size(); }

  // Opens the form, fills it, submits it and returns the body it sent, parsed; none when no
  // request left.
  std::optional<nlohmann::json> submit(const Typed& t) {
    // A successful submit closes the form, so each call opens it again; this is what lets the loop
    // tests call submit() many times.
    open_form();
    fill(t);
    // Taking the count before the click means a POST from an earlier case in the same test does
    // not count as a request from this one.
    const auto before = posts();
    dom().click(kSubmit);
    app_->settle();
    const auto sent = requests_to("POST", kListingsPath);
    if (sent.size() == before) return std::nullopt;
    // nlohmann::json::parse throws on a body that is not JSON, so a malformed request fails the
    // test here.
    return nlohmann::json::parse(sent.back().body);
  }
};

// The markup is compared byte for byte, so any change to field order, attributes or labels breaks
// this test.
TEST_F(ListingFormTest, RendersItsFieldsInOrderWithTheirStartingValues) {
  sign_in_at_start();
  open("/account/listings");
  open_form();
  EXPECT_EQ(dom().text(".card > h2.card-title"), "New Listing");
  // The form element itself must have no class attribute.
  EXPECT_EQ(dom().get(".card > form").attr("class"), std::nullopt);
  EXPECT_EQ(dom().get(".card > form > .form-grid").html(),
            "<div class=\"form-grid\">"
            "<div class=\"field-full\"><label class=\"form-label\" for=\"listing-title\">Title</label>"
            "<input id=\"listing-title\" class=\"input\" value=\"\" required=\"\"></input></div>"
            "<div class=\"field-full\"><label class=\"form-label\" for=\"listing-desc\">Description"
            "</label><textarea id=\"listing-desc\" class=\"input\" rows=\"5\" value=\"\" "
            "required=\"\"></textarea></div>"
            "<div><label class=\"form-label\" for=\"listing-price\">Price</label>"
            "<input id=\"listing-price\" class=\"input\" type=\"number\" step=\"0.01\" "
            "min=\"0.01\" placeholder=\"0.00\" value=\"\" required=\"\"></input></div>"
            "<div><label class=\"form-label\" for=\"listing-currency\">Currency</label>"
            "<select id=\"listing-currency\" class=\"input\" value=\"USD\">"
            "<option value=\"USD\">USD</option><option value=\"EUR\">EUR</option>"
            "<option value=\"BTC\">BTC</option><option value=\"XMR\">XMR</option></select></div>"
            "<div><label class=\"form-label\" for=\"listing-qty\">Quantity</label>"
            "<input id=\"listing-qty\" class=\"input\" type=\"number\" min=\"1\" value=\"1\"></input></div>"
            "<div><label class=\"form-label\" for=\"listing-category\">Category ID</label>"
            "<input id=\"listing-category\" class=\"input\" placeholder=\"Optional\" value=\"\"></input>"
            "</div>"
            "<div class=\"field-full\"><label class=\"checkbox-label\"><input type=\"checkbox\"></input>"
            " Made to order</label></div>"
            "<div><label class=\"form-label\" for=\"listing-production\">Production (days)</label>"
            "<input id=\"listing-production\" class=\"input\" type=\"number\" min=\"1\" value=\"3\"></input>"
            "</div>"
            "<div class=\"field-full form-actions\">"
            "<button type=\"submit\" class=\"btn-primary-lg\">Create Listing</button>"
            "<button type=\"button\" class=\"btn-outline-lg\">Cancel</button></div></div>");
  // The HTML above does not show whether the box is ticked, so that is checked separately.
  EXPECT_FALSE(dom().get(kCheckbox).checked());
}

// submit({}) sends only the defaults: "19.99" becomes price_cents 1999, quantity 1 and production
// 3 come from the fields' starting values, and the empty category becomes null.
TEST_F(ListingFormTest, SendsOneRequestWithTheExactBodyThenClosesWithoutReloading) {
  sign_in_at_start();
  open("/account/listings");
  ASSERT_TRUE(submit({}));

  const auto sent = requests_to("POST", kListingsPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].request_line(), "POST /api/v1/listings HTTP/1.1");
  EXPECT_EQ(sent[0].header("authorization"), "Bearer tok-seller-1");
  EXPECT_EQ(sent[0].header("content-type"), "application/json");
  // The body is compared as an exact string, with keys in alphabetical order and no spaces. Any
  // change to key order, spacing or a value breaks it.
  EXPECT_EQ(sent[0].body,
            "{\"category_id\":null,\"currency\":\"USD\",\"description\":\"Blue\","
            "\"is_made_to_order\":false,\"price_cents\":1999,\"production_time_hours\":3,"
            "\"quantity\":1,\"title\":\"Vase\"}");

  EXPECT_FALSE(dom().exists(".account-page form"));
  EXPECT_FALSE(dom().exists(".toast"));
  // The new listing is not added to the table; only the listing from SetUp is still shown.
  EXPECT_EQ(dom().texts("tbody a"), std::vector<std::string>{"Old"});
  std::size_t loads = 0;
  // Exactly one first-page load, the one made when the page opened, shows that a successful create
  // does not reload the list.
  for (const auto& r : requests_to("GET", kListingsPath)) loads += r.query() == "page=1&per_page=50";
  EXPECT_EQ(loads, 1u);
}

// Texts the page's number field lets through; the rest of the rules are in listing_numbers_test.
TEST_F(ListingFormTest, SendsThePriceInMinorUnits) {
  // Each text is the price in major units and is multiplied by 100. For example, "1e3" is 1000, so
  // 100000, and "007.50" is 7.5, so 750.
  const struct {
    const char* typed;
    std::int64_t cents;
  } cases[] = {
      {"10", 1000}, {"0.1", 10},  {"0.29", 29},  {"4.35", 435},     {"1e3", 100000},
      {".5", 50},   {"5.", 500},  {"19.99", 1999}, {"007.50", 750}, {"1.5E1", 1500},
  };
  sign_in_at_start();
  open("/account/listings");
  // Every case is a fresh submit in the same page, and each one sends its own POST.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto body = submit({.price = c.typed});
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["price_cents"].get<std::int64_t>(), c.cents);
  }
}

// The page's number field refuses such a text before the form hears of it; the form's own
// check still stands when its submit handler runs anyway.
TEST_F(ListingFormTest, APriceThatIsNotANumberIsRefusedBeforeAnyRequest) {
  sign_in_at_start();
  open("/account/listings");
  open_form();
  // The comma makes the text something parse_price refuses, as the numbers test shows.
  fill({.price = "12,50"});
  // Firing submit on the form directly skips the button, as the page's number field would block
  // the text before it reaches the form.
  dom().fire(".account-page form", "submit");
  app_->settle();
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(dom().text(".account-page > .toast-error .toast-text"), "Invalid price");
  // After a refusal the button is back to its idle label and enabled, and both typed values are
  // kept.
  EXPECT_EQ(dom().text(kSubmit), "Create Listing");
  EXPECT_FALSE(dom().get(kSubmit).attr("disabled"));
  EXPECT_EQ(dom().get("#listing-price").value(), "12,50");
  EXPECT_EQ(dom().get("#listing-title").value(), "Vase");
}

TEST_F(ListingFormTest, SendsQuantityAndProductionAsWholeNumbersWithTheirDefaults) {
  // Any text the form cannot read as a whole number within 32 bits ends up as the field's default:
  // 1 for quantity and 3 for production.
  const struct {
    const char* typed;
    std::int32_t quantity;    // what a typed quantity becomes
    std::int32_t production;  // what the same text typed as production days becomes
  } cases[] = {
      {"", 1, 3},
      {"12", 12, 12},
      {"007", 7, 7},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", 1, 3},
      {"99999999999", 1, 3},
      {"1e2", 1, 3},  // a number to the page, not a whole number to the form
  };
  sign_in_at_start();
  open("/account/listings");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The same text goes into both fields, so one case covers both defaults.
    const auto body = submit({.quantity = c.typed, .production = c.typed});
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["quantity"].get<std::int32_t>(), c.quantity);
    // Days, sent as entered under the marketplace's name for the field.
    EXPECT_EQ((*body)["production_time_hours"].get<std::int32_t>(), c.production);
  }
}

TEST_F(ListingFormTest, SendsCategoryAndCurrencyAsChosen) {
  sign_in_at_start();
  open("/account/listings");
  // A category of a single space is sent as it is, neither trimmed nor turned into null.
  auto body = submit({.category = " ", .currency = "XMR"});
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["category_id"], " ");
  EXPECT_EQ((*body)["currency"], "XMR");

  // The second submit shows that the title is not trimmed and the description's markup is not
  // escaped beyond JSON quoting.
  body = submit({.title = " Vase ", .description = "<b>Blue</b>", .category = "cat-007"});
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["category_id"], "cat-007");
  EXPECT_EQ((*body)["currency"], "USD") << "a new form starts from USD";
  EXPECT_EQ((*body)["title"], " Vase ");
  EXPECT_EQ((*body)["description"], "<b>Blue</b>");
}

// Whether this TestDom sends a checkbox's change with the value "true" or "false", as the
// window's page does.
bool checkbox_events_carry_true_or_false() {
  using namespace platform::reactive;
  // The change handler is a capture-less lambda turned into a function pointer, so it can only
  // reach a static.
  static std::optional<std::string> seen;
  // Cleared on every call so that a value from an earlier probe cannot count.
  seen.reset();
  // A separate one-checkbox app, used only to see how this TestDom reports a checkbox change.
  platform::testing::TestApp probe(component(+[]() -> Element {
    return input({type("checkbox"), on_change([](Event& e) { seen = e.raw_value(); })});
  }));
  probe.dom().set_checked("input", true);
  platform::async::run_until_idle();
  // False both when the event carried another value and when no event arrived, since seen then
  // stays empty.
  return seen == "true";
}

TEST_F(ListingFormTest, TheMadeToOrderBoxFollowsItsChangeEvents) {
  if (!checkbox_events_carry_true_or_false()) {
    GTEST_SKIP() << "this TestDom does not yet send a checkbox's change as \"true\"/\"false\"";
  }
  sign_in_at_start();
  open("/account/listings");
  open_form();
  fill({});
  // Ticking the box sends a change event, which the form must follow for the box to stay ticked.
  dom().set_checked(kCheckbox, true);
  app_->settle();
  EXPECT_TRUE(dom().get(kCheckbox).checked());
  dom().click(kSubmit);
  app_->settle();
  auto sent = requests_to("POST", kListingsPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(sent[0].body)["is_made_to_order"], true);

  // Ticked, then cleared again.
  open_form();
  fill({});
  // Ticking and clearing before one settle means the form has to follow the last event and not the
  // first.
  dom().set_checked(kCheckbox, true);
  dom().set_checked(kCheckbox, false);
  app_->settle();
  dom().click(kSubmit);
  app_->settle();
  sent = requests_to("POST", kListingsPath);
  // The count includes the first POST, so the second request is sent[1].
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(sent[1].body)["is_made_to_order"], false);
}

TEST_F(ListingFormTest, SignedOutSubmittingDoesNothing) {
  open("/account/listings");
  // With no session, submit sends no request, so it returns none.
  EXPECT_FALSE(submit({}));
  EXPECT_TRUE(dom().exists(".account-page form"));
  EXPECT_FALSE(dom().exists(".toast"));
  EXPECT_EQ(dom().text(kSubmit), "Create Listing");
  // An unreadable price is given on purpose. No "Invalid price" toast means the signed-in check
  // comes before the price check.
  dom().input("#listing-price", "12,50");
  dom().fire(".account-page form", "submit");
  app_->settle();
  EXPECT_FALSE(dom().exists(".toast")) << "not even the price is looked at";
  EXPECT_EQ(posts(), 0u);
}

TEST_F(ListingFormTest, ARefusedRequestShowsTheServersAnswerAndKeepsTheForm) {
  // Registered after SetUp, so this 400 replaces the fixture's 201 for POST.
  scripted_server().on("POST", kListingsPath,
                       CannedResponse::json(400, "{\"error\":\"title must be 1 to 140 characters\"}"));
  sign_in_at_start();
  open("/account/listings");
  // A request did go out, so submit returns its body even though the server refused it.
  EXPECT_TRUE(submit({.quantity = "4"}));
  // The toast shows "HTTP", the status code and reason, a colon, then the server's body as it
  // came.
  EXPECT_EQ(dom().text(".account-page > .toast-error .toast-text"),
            "HTTP 400 Bad Request: {\"error\":\"title must be 1 to 140 characters\"}");
  EXPECT_TRUE(dom().exists(".account-page form"));
  EXPECT_EQ(dom().text(kSubmit), "Create Listing");
  EXPECT_FALSE(dom().get(kSubmit).attr("disabled"));
  EXPECT_EQ(dom().get("#listing-title").value(), "Vase");
  // The form keeps every typed value after a refusal, including the non-default quantity.
  EXPECT_EQ(dom().get("#listing-qty").value(), "4");

  // A 2xx answer that is not JSON fails as well; closing the form keeps the page's message.
  scripted_server().on("POST", kListingsPath, CannedResponse::empty(201));
  // The form is still open with its values, so the button is clicked directly, without submit().
  dom().click(kSubmit);
  app_->settle();
  const std::string message = dom().text(".toast-text");
  // Only a part of the decoding error is checked, because the rest of the message comes from the
  // HTTP layer.
  EXPECT_NE(message.find("error decoding response body"), std::string::npos) << message;
  dom().click(".form-actions button[type=\"button\"]");
  app_->settle();
  EXPECT_FALSE(dom().exists(".account-page form"));
  // Cancelling the form leaves the page's toast in place, with the same text.
  EXPECT_EQ(dom().text(".toast-text"), message);
}

TEST_F(ListingFormTest, WhileTheRequestRunsTheButtonWaitsAndCancelDropsTheOutcome) {
  // A slow failure gives the test time to see the waiting state and to cancel before the answer
  // comes.
  scripted_server().on("POST", kListingsPath,
                       CannedResponse::json(500, "{\"error\":\"slow\"}").with_delay(400ms));
  sign_in_at_start();
  open("/account/listings");
  open_form();
  fill({});
  dom().click(kSubmit);
  // The disabled state is shown through the attribute, so the selector adds "[disabled]" to the
  // submit selector.
  const std::string disabled_submit = kSubmit + std::string("[disabled]");
  // Polls the UI loop for up to five seconds until the button shows it is waiting.
  ASSERT_TRUE(platform::async::run_until([&] { return dom().exists(disabled_submit); }, 5s));
  EXPECT_EQ(dom().text(kSubmit), "Creating...");

  // Cancel is pressed while the POST is still running.
  dom().click(".form-actions button[type=\"button\"]");
  app_->settle();
  EXPECT_FALSE(dom().exists(".account-page form"));
  // The server has answered (or given up on the dropped connection) before we look.
  ASSERT_TRUE(scripted_server().wait_for_open_connections(0, 10s));
  // Settling after the connection has closed would show any toast from the 500, had the outcome
  // not been dropped.
  app_->settle();
  EXPECT_FALSE(dom().exists(".toast")) << "the form's task went with the form";
}

}  // namespace
