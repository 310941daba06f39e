// The checkout page against the scriptable marketplace: the sign-in card, the form, the order
// request, success (after which "Place Order" places another order), refusal, and a second
// submission that arrives before the disabled button reaches the page.

#include <chrono>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "tests/component/pages/purchase/purchase_fixture.hpp"

using purchase_test::Attrs;
using quilora::mock::CannedResponse;
using platform::testing::PropValue;

namespace {

// The order endpoint. `requests_to` compares it with each recorded request's path before any "?",
// so query strings do not split the count.
constexpr const char* kCheckoutPath = "/api/v1/checkout";

class CheckoutPageTest : public purchase_test::ScriptedPage {
 protected:
  // Each value is typed as a user would, with no cleanup. The name keeps its outer spaces, the ZIP
  // mixes digits and letters, and State stays empty. The order body later shows that the page
  // sends these values unchanged. `settle` lets the page take in the inputs before the caller goes
  // on.
  void fill_address() {
    dom().input("input[placeholder=\"Full Name\"]", "  Ada Lovelace ");
    dom().input("input[placeholder=\"Street Address\"]", "12 Loom Lane");
    dom().input("input[placeholder=\"City\"]", "Portland");
    dom().input("input[placeholder=\"ZIP Code\"]", "97201-ABC");
    app().settle();
  }
  // Looks the button up again on each call, so every check reads the button as the DOM holds it at
  // that moment, not a node captured earlier.
  platform::testing::NodeRef place_order() { return dom().get(".cart-summary > button"); }
};

// `open(..., false)` writes no auth file, so the page renders as signed out.
TEST_F(CheckoutPageTest, SignedOutShowsACardThatAsksToSignIn) {
  open("/checkout", false);
  EXPECT_EQ(dom().title(), "Checkout - Quilora");
  EXPECT_EQ(page_head(),
            (std::vector<Attrs>{
                {{"name", "description"},
                 {"content",
                  "Complete your purchase on Quilora. Secure checkout with multiple payment methods."}},
                {{"property", "og:title"}, {"content", "Checkout - Quilora"}},
                {{"property", "og:type"}, {"content", "website"}},
                {{"name", "twitter:card"}, {"content", "summary"}},
                {{"rel", "canonical"}, {"href", "/checkout"}},
            }));
  // Signed out, `main` holds only the heading and a card whose link leads to /login. No form,
  // payment options or summary are rendered.
  EXPECT_EQ(dom().get("main").html(),
            "<main role=\"main\"><div class=\"checkout-page\"><h1 class=\"page-title\">Checkout</h1><!---->"
            "<div class=\"card\"><p class=\"text-muted\">Please sign in to complete your purchase.</p>"
            "<a class=\"btn-primary-lg\" href=\"/login\">Sign In</a></div></div></main>");
}

TEST_F(CheckoutPageTest, TheFormAsksForTheAddressAndOneOfSixMethodsBesideFixedAmounts) {
  open("/checkout", true);
  ASSERT_TRUE(dom().exists(".checkout-page > form > .checkout-grid > .checkout-main"));
  EXPECT_EQ(dom().texts(".card-title"),
            (std::vector<std::string>{"Shipping Address", "Payment Method"}));

  // Only the five text inputs match. Country is a `select` and is checked on its own below.
  const auto inputs = dom().query_all(".form-grid > input");
  ASSERT_EQ(inputs.size(), 5u);
  EXPECT_EQ(inputs[0].html(),
            "<input placeholder=\"Full Name\" aria-label=\"Full Name\" class=\"input-full\" "
            "required=\"\" value=\"\"></input>");
  // One row per input, in page order. A null `css_class` means the input must have no class
  // attribute at all, not an empty one.
  struct Field {
    const char* label;
    const char* css_class;
    bool required;
  };
  const Field fields[] = {{"Full Name", "input-full", true},
                          {"Street Address", "input-full", true},
                          {"City", nullptr, true},
                          {"State", nullptr, false},
                          {"ZIP Code", nullptr, true}};
  // `fields[n]` stays in range only because the ASSERT_EQ above has already fixed the count at 5.
  for (std::size_t n = 0; n < inputs.size(); ++n) {
    SCOPED_TRACE(fields[n].label);
    EXPECT_EQ(inputs[n].attr("placeholder"), fields[n].label);
    EXPECT_EQ(inputs[n].attr("aria-label"), fields[n].label);
    EXPECT_EQ(inputs[n].attr("class"),
              fields[n].css_class ? std::optional<std::string>(fields[n].css_class) : std::nullopt);
    EXPECT_EQ(inputs[n].attr("required").has_value(), fields[n].required);
    // The inputs carry no type, name or id, which is why every selector in these tests goes by
    // placeholder or aria-label.
    EXPECT_FALSE(inputs[n].attr("type") || inputs[n].attr("name") || inputs[n].attr("id"));
  }
  EXPECT_EQ(dom().attr(".form-grid > select", "aria-label"), "Country");
  EXPECT_EQ(dom().texts(".form-grid > select > option"),
            (std::vector<std::string>{"United States", "Canada", "United Kingdom", "European Union",
                                      "Australia"}));
  // With no change, the select shows its first option.
  EXPECT_EQ(dom().get(".form-grid > select").value(), "United States");

  EXPECT_EQ(dom().attr(".payment-options", "role"), "radiogroup");
  EXPECT_EQ(dom().attr(".payment-options", "aria-label"), "Payment method");
  EXPECT_EQ(dom().texts(".payment-name"),
            (std::vector<std::string>{"Bitcoin", "Lightning", "Monero", "Ethereum", "Bank Transfer",
                                      "Escrow"}));
  EXPECT_EQ(dom().texts(".payment-desc"),
            (std::vector<std::string>{"Pay with BTC on-chain", "Instant Bitcoin payments",
                                      "Private & untraceable", "ETH, USDT, USDC, DAI",
                                      "Manual bank wire", "Marketplace holds funds"}));
  // The first option is Bitcoin and starts checked, so an untouched form orders with Bitcoin.
  EXPECT_EQ(dom().get("label.payment-option").html(),
            "<label class=\"payment-option\"><input type=\"radio\" name=\"payment\" "
            "class=\"radio-primary\" checked=\"\" aria-label=\"Bitcoin\"></input>"
            "<div><div class=\"payment-name\">Bitcoin</div>"
            "<div class=\"payment-desc\">Pay with BTC on-chain</div></div></label>");
  EXPECT_TRUE(dom().get("input[aria-label=\"Bitcoin\"]").checked());

  // The amounts are fixed: 255.00 + 12.00 + 21.68 = 288.68. They do not come from any cart, which
  // the next check confirms by finding no cart request.
  EXPECT_EQ(dom().get(".checkout-grid > .cart-summary").html(),
            "<div class=\"cart-summary\"><h2 class=\"summary-title\">Order Summary</h2>"
            "<div class=\"summary-rows\">"
            "<div class=\"summary-row\"><span class=\"text-muted\">Subtotal</span><span>$255.00</span></div>"
            "<div class=\"summary-row\"><span class=\"text-muted\">Shipping</span><span>$12.00</span></div>"
            "<div class=\"summary-row\"><span class=\"text-muted\">Tax</span><span>$21.68</span></div>"
            "</div><hr class=\"divider\"></hr>"
            "<div class=\"summary-total\"><span>Total</span><span>$288.68</span></div>"
            "<button type=\"submit\" class=\"btn-primary-lg btn-block\">Place Order</button>"
            "<p class=\"checkout-note\">Your payment is secured via self-hosted processing. "
            "No third-party data collection.</p></div>");
  EXPECT_TRUE(requests_to("/api/v1/cart").empty()) << "the checkout reads no cart";
}

// The 2-second delay on the 201 keeps the request pending, so the busy state of the button can be
// observed before the reply lands.
TEST_F(CheckoutPageTest, PlacesTheOrderAsTypedAndASecondClickPlacesASecondOrder) {
  server().on("POST", kCheckoutPath,
              CannedResponse::json(201, R"({"id":"ord-9"})").with_delay(std::chrono::seconds(2)));
  open("/checkout", true);
  fill_address();
  dom().click("input[aria-label=\"Bank Transfer\"]");
  dom().change(".form-grid > select", "Canada");
  app().settle();
  EXPECT_TRUE(dom().get("input[aria-label=\"Bank Transfer\"]").checked());
  EXPECT_FALSE(dom().get("input[aria-label=\"Bitcoin\"]").checked());

  // `run_until` polls for up to 30 seconds until both the recorded request and the "Processing..."
  // label are present, in whichever order they appear.
  dom().click(".cart-summary > button");
  // The request can reach the server before the pass that shows "Processing..." has run.
  ASSERT_TRUE(platform::async::run_until(
      [&] { return !requests_to(kCheckoutPath).empty() && place_order().text() == "Processing..."; },
      std::chrono::seconds(30)));
  // While the request is pending, the button is disabled as a DOM property.
  EXPECT_EQ(place_order().prop("disabled"), PropValue(true));

  // Settling waits out the delayed 201, so the checks below see the page after success.
  app().settle();
  const auto orders = requests_to(kCheckoutPath);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].method, "POST");
  // The bearer token is the one `open(..., true)` wrote into the auth file.
  EXPECT_EQ(orders[0].header("authorization"), std::string("Bearer ") + purchase_test::kToken);
  // The body keeps the name's spaces and the ZIP as typed, and sends State as "". Country and
  // payment method are taken from the visible label text. The keys appear in alphabetical order.
  EXPECT_EQ(orders[0].body,
            R"({"payment_method":"Bank Transfer","shipping_address":{"city":"Portland",)"
            R"("country":"Canada","full_name":"  Ada Lovelace ","state":"","street":"12 Loom Lane",)"
            R"("zip":"97201-ABC"}})");

  // After success the page stays at /checkout with the form filled. The button returns to its idle
  // label and loses the disabled property and attribute.
  EXPECT_EQ(dom().text(".checkout-page > .toast.toast-error > .toast-text"),
            "Order placed! (refresh to view in Orders)");
  EXPECT_EQ(place_order().text(), "Place Order");
  EXPECT_EQ(place_order().prop("disabled"), PropValue(false));
  EXPECT_FALSE(place_order().attr("disabled").has_value());
  EXPECT_EQ(dom().get("input[placeholder=\"Full Name\"]").value(), "  Ada Lovelace ");
  EXPECT_EQ(dom().get(".form-grid > select").value(), "Canada");
  EXPECT_EQ(dom().current_path(), "/checkout");

  // The form still holds the order, so a second click sends it again; the marketplace is the
  // one to refuse an order from an emptied cart.
  server().on("POST", kCheckoutPath, CannedResponse::json(400, R"({"error":"cart is empty"})"));
  // The server was rescripted just before this click, so this second submission meets the 400.
  dom().click(".cart-summary > button");
  app().settle();
  const auto again = requests_to(kCheckoutPath);
  ASSERT_EQ(again.size(), 2u);
  // The second body matches the first byte for byte, because success did not clear the form.
  EXPECT_EQ(again[1].body, orders[0].body);
  // A refusal is shown as "HTTP <status> <reason>: <raw body>".
  EXPECT_EQ(dom().text(".toast-text"), R"(HTTP 400 Bad Request: {"error":"cart is empty"})");
  EXPECT_EQ(place_order().prop("disabled"), PropValue(false));

  // A new showing of the page starts over.
  app().go("/");
  // Leaving the page and coming back starts from a fresh form: the name is empty, Bitcoin is
  // selected and the button is enabled.
  app().go("/checkout");
  EXPECT_EQ(place_order().prop("disabled"), PropValue(false));
  EXPECT_EQ(dom().get("input[placeholder=\"Full Name\"]").value(), "");
  EXPECT_TRUE(dom().get("input[aria-label=\"Bitcoin\"]").checked());
}

// With batches held, the page's DOM updates are not applied, so the button it shows stays enabled
// across three submissions: two clicks and one form submit.
TEST_F(CheckoutPageTest, ASecondSubmissionBeforeTheDisabledButtonReachesThePageSendsNothing) {
  server().on("POST", kCheckoutPath, CannedResponse::json(201, R"({"id":"ord-9"})"));
  open("/checkout", true);
  fill_address();
  // The page has not had its frame yet: the button it shows is still enabled.
  dom().hold_batches();
  dom().click(".cart-summary > button");
  dom().submit(".checkout-page form");  // Enter in a field
  dom().click(".cart-summary > button");
  // Confirms the setup: the DOM still shows the button enabled after the first submission.
  EXPECT_FALSE(dom().disabled(".cart-summary > button"));
  // Waits until the first request has reached the server, while the updates are still held.
  ASSERT_TRUE(platform::async::run_until([&] { return !requests_to(kCheckoutPath).empty(); },
                                         std::chrono::seconds(30)));
  // Releasing the held batches lets the disabled state and then the success state reach the DOM.
  dom().release_batches();
  app().settle();
  // Three submissions produced one request, so the page itself ignores submissions made while an
  // order is in flight, whatever the button shows.
  EXPECT_EQ(requests_to(kCheckoutPath).size(), 1u);
  EXPECT_EQ(dom().text(".toast-text"), "Order placed! (refresh to view in Orders)");
  EXPECT_EQ(place_order().prop("disabled"), PropValue(false));
}

// A 422 from the server must leave the button enabled with its idle label, so the buyer can retry.
TEST_F(CheckoutPageTest, ARefusedOrderShowsTheServersTextAndCanBeSentAgain) {
  server().on("POST", kCheckoutPath,
              CannedResponse::json(422, R"({"error":"shipping_address.full_name is required"})"));
  open("/checkout", true);
  fill_address();
  dom().click(".cart-summary > button");
  app().settle();
  // The reason phrase comes from the status code (422 → "Unprocessable Content"), and the server's
  // JSON is appended unchanged.
  EXPECT_EQ(dom().text(".toast-text"),
            "HTTP 422 Unprocessable Content: {\"error\":\"shipping_address.full_name is required\"}");
  EXPECT_EQ(place_order().prop("disabled"), PropValue(false));
  EXPECT_EQ(place_order().text(), "Place Order");

  // An empty answer to a write is a failure too; the next submission clears the old message.
  server().on("POST", kCheckoutPath, CannedResponse::empty(200));
  // The server now answers 200 with no body.
  dom().click(".cart-summary > button");
  app().settle();
  ASSERT_TRUE(dom().exists(".toast-text"));
  // Only requires that some toast is shown and that it is not the success text. The exact wording
  // for an empty reply is left open.
  EXPECT_NE(dom().text(".toast-text"), "Order placed! (refresh to view in Orders)");
  EXPECT_EQ(place_order().prop("disabled"), PropValue(false));
  // One request for the 422 and one for the empty 200: the page does not retry by itself.
  EXPECT_EQ(requests_to(kCheckoutPath).size(), 2u);
}

}  // namespace
