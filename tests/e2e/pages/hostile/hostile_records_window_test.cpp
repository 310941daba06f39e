// Every page that shows server text, in the real window, against a marketplace whose every shown
// text is markup and script (hostile_text.hpp): signed in as an administrator, the window walks
// the catalogue, purchase, messages, account and admin pages. On each one no script may run, no
// element may come from server text, no server address may become a script link (an image's source runs nothing, and is the server's as the pages promise), the
// texts must show verbatim, and the structured data must still read as JSON.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/bench/page_driver.hpp"
#include "tests/e2e/bench/window_process.hpp"
#include "tests/e2e/pages/hostile/hostile_marketplace.hpp"
#include "tests/e2e/pages/hostile/hostile_text.hpp"
#include "tests/e2e/pages/hostile/page_safety.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

using namespace std::chrono_literals;
using e2e::js_string;
using e2e::hostile::query_text;

namespace {

// The hostile text the marketplace serves for `field` (the fixture's own text() reads the page).
std::string served_text(const std::string& field) { return e2e::hostile::text(field); }

// Every byte but the unreserved ones as %XX: one path segment that decodes to `raw`.
std::string path_segment(const std::string& raw) {
  // Keeps only the unreserved bytes (letters, digits, "-", ".", "_", "~") and writes every other
  // byte as %XX with uppercase hex, so "/", "?", "#" and spaces stay inside one segment: "a/b c"
  // becomes "a%2Fb%20c". A multi-byte UTF-8 character has each byte encoded separately.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
        byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      out += c;
    } else {
      out += '%';
      // High nibble first, then the low one: byte 0xC3 becomes "%C3".
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

// The first `count` characters (not bytes) of a UTF-8 text.
std::string first_characters(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes (10xxxxxx) are skipped, so the cut falls only before a lead byte. For
    // "héllo" and count 2: "h" counts 1, the lead byte of "é" counts 2, its continuation is
    // skipped, and at "l" seen equals 2, giving "hé". A text of at most `count` characters comes
    // back whole; count 0 gives an empty text.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (seen == count) return text.substr(0, i);
    ++seen;
  }
  return text;
}

// Drives its own WindowProcess rather than the demo bench, pointing the window at the scripted
// server through API_URL.
class HostileRecordsWindow : public ::testing::Test, protected e2e::PageDriver {
 protected:
  void SetUp() override {
    // The server is scripted before the window starts, so the window's first requests already get
    // the hostile answers.
    e2e::hostile::script_marketplace(market_);
    window_ = std::make_unique<e2e::WindowProcess>(e2e::WindowProcessOptions{
        .executable = E2E_QUILORA_PATH_HOST,
        .env = {{"API_URL", market_.base_url()}},
    });
    // Binds the PageDriver helpers (shows, reads, click, type, go, sign_in) to this window.
    drive(*window_);
    // The first wait allows 60 seconds for the program to start and draw its navigation bar.
    ASSERT_TRUE(shows("#main nav.navbar", 60s)) << window_->output();
    // The first page may get its listings inline, with the page itself.
    ASSERT_TRUE(shows("#main .listing-grid > a.listing-card[href=\"/listings/lst-1\"]")) << window_->output();
    // Checked before signing in, so the signed-out first page is covered as well.
    expect_sound("the first page");
    // The administrator's session comes from the sign-in answer, names and all.
    sign_in("admin@quilora.test", "admin-pass");
    ASSERT_TRUE(reads("nav.navbar a[href=\"/account\"]", served_text("session.display_name"))) << window_->output();
    // The account link's aria-label embeds the hostile display name and must hold it verbatim.
    expect_attribute("nav.navbar a[href=\"/account\"]", "aria-label", "Account: " + served_text("session.display_name"));
  }
  void TearDown() override {
    // Runs one last check on whatever page a test ended on, unless SetUp never created the window.
    if (window_) expect_sound("the end of the walk");
    window_.reset();
  }

  void expect_sound(const std::string& page) {
    // Settles first so pending requests and rendering finish before unsafe_findings scans the
    // page; any finding fails the test, named with `page`.
    window_->settle();
    EXPECT_EQ(e2e::hostile::unsafe_findings(*window_), std::vector<std::string>{}) << "on " << page;
  }

  // What the page holds at `selector`: a property of the element, or null without one.
  nlohmann::json property(const std::string& selector, const std::string& name) {
    // Reads through JavaScript property access, so `name` is a property such as "textContent" or
    // "value"; a missing element gives null instead of a script error, which keeps failure
    // messages readable.
    return window_->eval("const e = document.querySelector(" + js_string(selector) +
                         "); return e === null ? null : e[" + js_string(name) + "];");
  }
  nlohmann::json attribute(const std::string& selector, const std::string& name) {
    // getAttribute returns the attribute as written, not the resolved address an element's href
    // property gives, so "/listings/..." compares as set by the page.
    return window_->eval("const e = document.querySelector(" + js_string(selector) +
                         "); return e === null ? null : e.getAttribute(" + js_string(name) + ");");
  }

  // Waits for the element to show `expected` as its whole text.
  void expect_reads(const std::string& selector, const std::string& expected) {
    // reads waits for the text; on failure the message prints what the element holds at that
    // moment.
    EXPECT_TRUE(reads(selector, expected)) << selector << " reads " << property(selector, "textContent");
  }
  void expect_attribute(const std::string& selector, const std::string& name, const std::string& expected) {
    // A missing element or attribute yields null, which never equals the expected string.
    EXPECT_EQ(attribute(selector, name), nlohmann::json(expected)) << selector << " [" << name << "]";
  }
  void expect_value(const std::string& selector, const std::string& expected) {
    // The `|| {}` turns a missing element into undefined instead of an error, so the wait keeps
    // polling until the field appears.
    EXPECT_TRUE(window_->wait_until("(document.querySelector(" + js_string(selector) + ") || {}).value === " +
                                    js_string(expected)))
        << selector << " holds " << property(selector, "value");
  }
  void expect_title(const std::string& expected) {
    EXPECT_TRUE(window_->wait_until("document.title === " + js_string(expected))) << document_title();
  }
  std::string document_title() { return window_->eval("return document.title;").get<std::string>(); }
  void expect_head_content(const std::string& selector, const std::string& expected) {
    // Prefixed with "head " so only the document head's meta and link elements match.
    expect_attribute("head " + selector, "content", expected);
  }
  // An error toast whose text ends with the server's answer body.
  void expect_toast_ends_with(const std::string& selector, const std::string& body) {
    // The toast must end with ": " and the answer body; `|| ''` covers a missing element or null
    // text so endsWith never throws.
    EXPECT_TRUE(window_->wait_until("((document.querySelector(" + js_string(selector) +
                                    ") || {}).textContent || '').endsWith(" + js_string(": " + body) + ")"))
        << selector << " reads " << property(selector, "textContent");
  }

  // Declared before window_, so members are destroyed with the window first and the server
  // outliving it.
  quilora::mock::ScriptableServer market_;
  std::unique_ptr<e2e::WindowProcess> window_;
};

TEST_F(HostileRecordsWindow, HomeSearchAndCategoryShowListingTextsAsText) {
  const std::string card = "#main .listing-grid > a.listing-card";
  ASSERT_TRUE(shows(card + "[href=\"/listings/lst-1\"]")) << window_->output();
  expect_reads(card + ":nth-child(1) .listing-title", served_text("summary.title"));
  expect_reads(card + ":nth-child(1) .listing-shop", served_text("summary.shop_id"));
  // The price reads as the bare amount and the hostile currency text.
  expect_reads(card + ":nth-child(1) .listing-price", "1999 " + served_text("summary.currency"));
  // The second card links by the hostile id, verbatim after "/listings/".
  expect_attribute(card + ":nth-child(2)", "href", "/listings/" + served_text("summary.id"));
  expect_sound("the home page");

  // The navigation bar's search form.
  const std::string query = query_text("search.query");
  type("nav.navbar input.search-input", query);
  // requestSubmit fires the form's submit event as a user's submit does, unlike form.submit(),
  // which skips it.
  window_->eval("document.querySelector('nav.navbar form').requestSubmit(); return null;");
  ASSERT_TRUE(reads("h1.page-title", "Results for: " + query)) << property("h1.page-title", "textContent");
  expect_title("Search: " + query + " - Quilora");
  expect_head_content("meta[name=\"description\"]", "Search results for \"" + query + "\" on Quilora.");
  // The canonical address carries the query verbatim after "/search?q=".
  expect_attribute("head link[rel=\"canonical\"]", "href", "/search?q=" + query);
  ASSERT_TRUE(shows(card + "[href=\"/listings/lst-1\"]"));
  expect_reads(card + ":nth-child(1) .listing-title", served_text("result.title"));
  expect_reads(card + ":nth-child(1) .listing-price", "2500 " + served_text("result.currency"));
  expect_attribute(card + ":nth-child(2)", "href", "/listings/" + served_text("web_result.id"));
  // Every address is the image's source as it came: an image element never runs a script address.
  expect_attribute(card + ":nth-child(1) img.listing-image", "src", e2e::hostile::script_address("result.image"));
  expect_attribute(card + ":nth-child(2) img.listing-image", "src", e2e::hostile::kWebImage);
  expect_attribute(card + ":nth-child(2) img.listing-image", "alt", served_text("web_result.title"));
  // The third image keeps the blank-prefixed, mixed-case script address exactly as served.
  expect_attribute(card + ":nth-child(3) img.listing-image", "src", " \tJaVa\nScRiPt:" + e2e::hostile::mark("hidden_result.image"));
  expect_sound("the search page");

  const std::string slug = query_text("category.path");
  // The slug is percent-encoded as one segment so the route decodes it back to exactly `slug`.
  go("/categories/" + path_segment(slug));
  ASSERT_TRUE(reads("h1.page-title", "Category: " + slug)) << property("h1.page-title", "textContent");
  expect_title(slug);
  expect_head_content("meta[property=\"og:title\"]", slug + " - Quilora");
  expect_reads(card + ":nth-child(1) .listing-title", served_text("result.title"));
  // The category page must draw no image at all.
  EXPECT_EQ(window_->eval("return document.querySelectorAll('#main .search-page img').length;"), 0);
  expect_sound("a category page");
}

TEST_F(HostileRecordsWindow, ShopAndProductPagesShowTheirRecordsAsTextAndKeepTheirStructuredData) {
  go(std::string("/shops/") + e2e::hostile::kShopId);
  ASSERT_TRUE(reads("h1.shop-name", served_text("shop.name"))) << window_->output();
  expect_reads("p.shop-location", served_text("shop.description"));
  expect_title(served_text("shop.name") + " - Quilora");
  // The page cuts the description meta to 160 characters; first_characters counts characters, not
  // bytes, to match.
  expect_head_content("meta[name=\"description\"]", first_characters(served_text("shop.description"), 160));
  expect_head_content("meta[property=\"og:title\"]", served_text("shop.name") + " - Quilora Shop");
  expect_reads(".shop-page a.listing-card .listing-title", served_text("shop_listing.title"));
  expect_reads(".shop-page a.listing-card .listing-price", "4500 " + served_text("shop_listing.currency"));
  expect_attribute(".shop-page a.listing-card", "href", "/listings/" + served_text("shop_listing.id"));
  // The shop page must draw no image; its listing's image is a script address.
  EXPECT_EQ(window_->eval("return document.querySelectorAll('.shop-page img').length;"), 0);
  expect_sound("a shop page");

  go(std::string("/listings/") + e2e::hostile::kListingId);
  ASSERT_TRUE(reads("h1.product-title", served_text("detail.title"))) << window_->output();
  expect_reads("p.product-description", served_text("detail.description"));
  expect_reads(".product-price", "1999 " + served_text("detail.currency"));
  expect_attribute(".product-shop-link a", "href", "/shops/" + served_text("detail.shop_id"));
  expect_title(served_text("detail.title") + " - Quilora");
  // The og:description meta is cut at 200 characters.
  expect_head_content("meta[property=\"og:description\"]", first_characters(served_text("detail.description"), 200));
  // The structured data reads back whole, with the page's one change to the description.
  std::string description = served_text("detail.description");
  // The page turns every double quote of the description into a single quote in its structured
  // data; the expected text gets the same change.
  for (char& c : description) {
    if (c == '"') c = '\'';
  }
  const nlohmann::json blocks = e2e::hostile::json_ld_blocks(*window_);
  // Exactly one JSON-LD block must parse whole, or the hostile texts broke out of it.
  ASSERT_EQ(blocks.size(), 1u) << blocks;
  EXPECT_EQ(blocks[0].value("name", ""), served_text("detail.title"));
  EXPECT_EQ(blocks[0].value("description", ""), description);
  EXPECT_EQ(blocks[0]["offers"].value("priceCurrency", ""), served_text("detail.currency"));

  ASSERT_TRUE(shows(".review-card"));
  expect_reads(".review-card .reviewer-name", served_text("review.reviewer_id"));
  expect_reads(".review-card .review-date", served_text("review.created_at"));
  expect_reads(".review-card h4.review-title", served_text("review.title"));
  expect_reads(".review-card p.review-body", served_text("review.body"));
  const std::string similar = "section[aria-label=\"Similar items\"] a.listing-card";
  expect_reads(similar + " .listing-title", served_text("similar.title"));
  expect_attribute(similar, "href", "/listings/" + served_text("similar.id"));
  // The product page must draw no image at all.
  EXPECT_EQ(window_->eval("return document.querySelectorAll('.product-page img').length;"), 0);
  expect_sound("a product page");
}

TEST_F(HostileRecordsWindow, CartAndCheckoutShowLinesAndRefusalsAsText) {
  go("/cart");
  ASSERT_TRUE(shows(".cart-item")) << window_->output();
  const std::string line = ".cart-items > .cart-item:nth-child(1)";
  const std::string web_line = ".cart-items > .cart-item:nth-child(2)";
  expect_reads(line + " h3.cart-item-title", served_text("line.title"));
  expect_reads(line + " .cart-item-price", "2500 " + served_text("line.currency"));
  // The remove button's aria-label embeds the line's hostile title.
  expect_attribute(line + " button.btn-remove", "aria-label", "Remove " + served_text("line.title") + " from cart");
  // The line's address is the image's source as it came: an image element never runs it.
  expect_attribute(line + " .cart-item-image img", "src", e2e::hostile::script_address("line.image"));
  expect_attribute(web_line + " .cart-item-image img", "src", e2e::hostile::kWebImage);
  expect_attribute(web_line + " .cart-item-image img", "alt", served_text("web_line.title"));
  expect_sound("the cart");

  // Goes on to checkout from the cart summary.
  click(".cart-summary > button");
  ASSERT_TRUE(shows(".checkout-page form"));
  // The checkout form is filled with hostile texts as well, so typed input is covered.
  type("input[placeholder=\"Full Name\"]", served_text("typed.name"));
  type("input[placeholder=\"Street Address\"]", served_text("typed.street"));
  type("input[placeholder=\"City\"]", served_text("typed.city"));
  type("input[placeholder=\"ZIP Code\"]", served_text("typed.zip"));
  click(".cart-summary > button[type=\"submit\"]");
  // Checkout is refused, so the toast ends with the refusal body and the form keeps what was
  // typed.
  expect_toast_ends_with(".checkout-page .toast-text", served_text("checkout.error"));
  expect_value("input[placeholder=\"Full Name\"]", served_text("typed.name"));
  expect_sound("the checkout");
}

TEST_F(HostileRecordsWindow, ConversationsThreadsAndTheNewMessageFormShowServerTextAsText) {
  go("/account/messages");
  ASSERT_TRUE(shows(".conv-item")) << window_->output();
  expect_reads(".conv-item .conv-subject", served_text("conversation.subject"));
  expect_reads(".conv-item .conv-preview", served_text("conversation.last_message"));
  expect_reads(".conv-item .conv-time", served_text("conversation.last_message_at"));
  expect_attribute(".conv-item", "aria-label", "Conversation: " + served_text("conversation.subject"));
  expect_sound("the conversation list");

  click(".conv-item");
  ASSERT_TRUE(reads(".thread-header h3", served_text("thread.subject"))) << window_->output();
  // The own-message bubble is the one whose sender matches the signed-in administrator's id.
  expect_reads(".thread-messages > div.msg-own > p", served_text("own_message.body"));
  expect_reads(".thread-messages > div.msg-own > small.msg-time", served_text("own_message.created_at"));
  expect_reads(".thread-messages > div.msg-their > p", served_text("their_message.body"));
  expect_reads(".thread-messages > div.msg-their > small.msg-time", served_text("their_message.created_at"));
  type("form.message-input-row input", served_text("typed.reply"));
  click("form.message-input-row button");
  // Sending is refused; the reply box must keep the typed text.
  expect_toast_ends_with(".message-thread .toast-text", served_text("send.error"));
  expect_value("form.message-input-row input", served_text("typed.reply"));
  expect_sound("a conversation thread");

  // Opens the new-message form from the account header.
  click(".account-header > button");
  ASSERT_TRUE(shows("#msg-subject"));
  type("#msg-receiver", served_text("typed.receiver"));
  type("#msg-subject", served_text("typed.subject"));
  type("#msg-body", served_text("typed.body"));
  click(".form-actions > button[type=\"submit\"]");
  expect_toast_ends_with(".account-page > .toast .toast-text", served_text("send.error"));
  expect_value("#msg-subject", served_text("typed.subject"));
  expect_sound("the new-message form");
}

TEST_F(HostileRecordsWindow, AccountPagesShowTheListingsTableAsText) {
  go("/account");
  ASSERT_TRUE(shows(".account-nav")) << window_->output();
  expect_sound("the account page");
  go("/account/orders");
  // Waits on the title because the orders page has no element checked here.
  ASSERT_TRUE(window_->wait_until("document.title === 'My Orders - Quilora'"));
  expect_sound("the orders page");

  go("/account/listings");
  ASSERT_TRUE(shows("table.admin-table tbody tr")) << window_->output();
  const std::string row = "table.admin-table tbody tr";
  expect_reads(row + ":nth-child(1) a", served_text("summary.title"));
  expect_attribute(row + ":nth-child(1) a", "href", "/listings/lst-1");
  expect_reads(row + ":nth-child(1) td:nth-child(2)", "1999 " + served_text("summary.currency"));
  // The second row links by the hostile id and shows the "other" summary's title.
  expect_attribute(row + ":nth-child(2) a", "href", "/listings/" + served_text("summary.id"));
  expect_reads(row + ":nth-child(2) a", served_text("other.title"));
  expect_sound("my listings");
}

TEST_F(HostileRecordsWindow, EveryAdminTabShowsServerTextAsText) {
  // Same as the admin page fixture's helper: a tab is found by its aria-label.
  const auto tab = [this](const std::string& label) {
    click("nav.admin-tabs button[aria-label=\"" + label + "\"]");
  };
  go("/admin");
  ASSERT_TRUE(shows(".stats-grid .stat-value")) << window_->output();
  // Seeding is refused, so the statistics tab shows a toast ending with the hostile body.
  click(".seed-actions > button");
  expect_toast_ends_with(".admin-tab-content .toast-text", served_text("seed.error"));
  expect_sound("the statistics tab");

  tab("Users");
  ASSERT_TRUE(shows("table.admin-table tbody tr")) << window_->output();
  // The one user row's four cells are compared in order as an array; the user's id is not shown.
  EXPECT_EQ(window_->eval("return [...document.querySelectorAll('table.admin-table tbody td')].map(e => e.textContent);"),
            nlohmann::json({served_text("user.username"), served_text("user.email"), served_text("user.role"), served_text("user.created_at")}));
  expect_sound("the users tab");

  tab("Categories");
  ASSERT_TRUE(shows("table.admin-table tbody tr")) << window_->output();
  expect_reads("table.admin-table tbody td:nth-child(1)", served_text("category.name"));
  expect_reads("table.admin-table tbody td:nth-child(2) > code", served_text("category.slug"));
  type("input[placeholder=\"e.g. Woodworking\"]", served_text("typed.category_name"));
  type("input[placeholder=\"e.g. woodworking\"]", served_text("typed.category_slug"));
  click(".admin-form-card button[type=\"submit\"]");
  // The refused create leaves a toast on the admin page.
  expect_toast_ends_with(".admin-page > .toast .toast-text", served_text("category.error"));
  expect_sound("the categories tab");

  tab("Content");
  ASSERT_TRUE(shows(".admin-section")) << window_->output();
  // The Content tab's fields hold the hostile home texts as values, not as markup.
  expect_value(".form-stack > div:nth-child(1) > input", served_text("content.hero_title"));
  expect_value(".form-stack > div:nth-child(2) > textarea", served_text("content.hero_subtitle"));
  expect_value(".form-stack > div:nth-child(3) > input", served_text("content.featured_heading"));
  const std::string featured = ".admin-section tbody tr";
  expect_reads(featured + ":nth-child(1) a", served_text("featured.id"));
  expect_attribute(featured + ":nth-child(1) a", "href", "/listings/" + served_text("featured.id"));
  // The plain featured id reads as itself.
  expect_reads(featured + ":nth-child(2) a", e2e::hostile::kListingId);
  // An id that reads as a script address is still only a path inside the window.
  const std::string script_id = e2e::hostile::script_address("featured.link");
  // The script address stays a relative path under "/listings/".
  expect_attribute(featured + ":nth-child(3) a", "href", "/listings/" + script_id);
  expect_sound("the content tab");
  click(featured + ":nth-child(3) a");
  // Following that link stays inside the window: the product page starts loading and the address
  // stays at the app root.
  EXPECT_TRUE(reads(".spinner-text", "Loading listing...")) << window_->output();
  EXPECT_EQ(window_->eval("return location.href;"), "quilora://app/");
  expect_sound("the product page of a script-address id");
}

}  // namespace
