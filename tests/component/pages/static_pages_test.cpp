// Page dispatch, the not-found page and the two legal pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/servers.hpp"

using pages_test::DataHome;
using pages_test::PageApp;
using platform::testing::NodeRef;

namespace {

// Members are built in declaration order. The script is emptied and the data folder created before
// PageApp's constructor mounts the frame and makes its first request.
class StaticPagesTest : public ::testing::Test {
 protected:
  // The home page's load fails (the script answers 404): these tests don't look at it.
  pages_test::FreshScript script_;
  // Declared before app_, so the frame starts over an empty data folder.
  DataHome home_;
  // Built with the default Start, so each test begins after the home page's loads have ended.
  PageApp app_;
};

struct PageCase {
  const char* path;
  // The selector is chosen so that no other page's tree matches it.
  const char* marker;  // a selector only that page's tree matches
};

TEST_F(StaticPagesTest, EveryRouteShowsItsPage) {
  const PageCase cases[] = {
      {"/", "main > section.hero"},
      {"/login", "main > .auth-page input#login-email"},
      {"/register", "main > .auth-page input#reg-username"},
      {"/terms", "main > .legal-page"},
      {"/privacy", "main > .legal-page"},
      {"/account", "main > .account-page .account-nav"},
      {"/account/listings", "main > .account-page > .account-header > button"},
      {"/account/orders", "main > .account-page > .empty-state"},
      {"/account/messages", "main > .account-page > .messages-layout"},
      {"/no-such-page", "main > .not-found"},
      {"/listings/l1", "main > .spinner-container"},  // the listing's load fails here
      {"/search?q=vase", "main > .search-page .empty-state"},
      {"/categories/art", "main > .search-page .empty-state"},
      {"/shops/s1", "main > .shop-page"},
      {"/cart", "main > .cart-page"},
      {"/checkout", "main > .checkout-page"},
      {"/downloads", "main > .dl-section"},
      {"/admin", "main > .admin-page"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.path);
    app_.go(c.path);
    // The path is kept as given, query included, as "/search?q=vase" shows.
    EXPECT_EQ(app_.dom().current_path(), c.path);
    EXPECT_TRUE(app_.dom().exists(c.marker));
    const std::string path = c.path;
    // main holds six children on the home page, two on downloads and one everywhere else.
    EXPECT_EQ(app_.dom().get("main").children().size(),
              path == "/" ? 6u : path == "/downloads" ? 2u : 1u);
  }
}

TEST_F(StaticPagesTest, UnmatchedPathsAllShowTheSame404CardAndItsLinkLeadsHome) {
  // These paths have no id, name an unknown account page, or are percent-escaped. All of them fall
  // through to the same card.
  const char* paths[] = {"/no-such-page", "/listings", "/account/foo", "/%3Cb%3Ehi%3C%2Fb%3E"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    app_.go(path);
    // The markup is fixed, so nothing taken from the path appears in main.
    EXPECT_EQ(app_.dom().get("main").html(),
              "<main role=\"main\"><div class=\"not-found\">"
              "<div class=\"not-found-code\">404</div>"
              "<h1 class=\"not-found-title\">Page Not Found</h1>"
              "<p class=\"not-found-text\">The page you're looking for doesn't exist.</p>"
              "<a class=\"btn-primary-lg\" href=\"/\">Go Home</a></div></main>");
    EXPECT_EQ(app_.dom().title(), "404 Not Found - Quilora");
    EXPECT_EQ(app_.dom().meta("description"), "Page not found on Quilora.");
    EXPECT_EQ(app_.dom().meta("robots"), "noindex, follow");
  }

  // The page shown here is the not-found page for the last path in the loop.
  app_.dom().click(".not-found a");
  // Clicking on the dom does not run the loop, so settle lets the navigation finish.
  app_.settle();
  EXPECT_EQ(app_.dom().current_path(), "/");
  EXPECT_TRUE(app_.dom().exists(".hero"));
  // The robots tag left by the not-found page is gone once home renders, so each page's head tags
  // are removed when it is left.
  EXPECT_EQ(app_.dom().meta("robots"), std::nullopt);
}

using Attrs = std::vector<std::pair<std::string, std::string>>;

struct LegalCase {
  const char* path;
  const char* heading;
  std::size_t sections;
  // The eight head nodes the page adds, in the order it adds them.
  Attrs head[8];
  const char* title;
};

TEST_F(StaticPagesTest, LegalPagesShowTheirNumberedSectionsAndHead) {
  const LegalCase cases[] = {
      {"/terms",
       "Terms of Service",
       11,
       {{{"name", "description"},
         {"content", "Quilora Terms of Service – rules for buyers, sellers, and marketplace usage."}},
        {{"property", "og:title"}, {"content", "Terms of Service - Quilora"}},
        {{"property", "og:description"}, {"content", "Quilora marketplace terms and conditions."}},
        {{"property", "og:type"}, {"content", "website"}},
        {{"name", "twitter:card"}, {"content", "summary"}},
        {{"name", "twitter:title"}, {"content", "Terms of Service - Quilora"}},
        {{"name", "twitter:description"}, {"content", "Quilora marketplace terms and conditions."}},
        {{"rel", "canonical"}, {"href", "/terms"}}},
       "Terms of Service - Quilora"},
      {"/privacy",
       "Privacy Policy",
       13,
       {{{"name", "description"},
         {"content",
          "Quilora Privacy Policy – how we collect, use, and protect your personal data."}},
        {{"property", "og:title"}, {"content", "Privacy Policy - Quilora"}},
        {{"property", "og:description"}, {"content", "Quilora privacy and data protection policy."}},
        {{"property", "og:type"}, {"content", "website"}},
        {{"name", "twitter:card"}, {"content", "summary"}},
        {{"name", "twitter:title"}, {"content", "Privacy Policy - Quilora"}},
        {{"name", "twitter:description"},
         {"content", "Quilora privacy and data protection policy."}},
        {{"rel", "canonical"}, {"href", "/privacy"}}},
       "Privacy Policy - Quilora"},
  };
  for (const LegalCase& c : cases) {
    SCOPED_TRACE(c.path);
    app_.go(c.path);
    const auto& dom = app_.dom();
    EXPECT_EQ(dom.title(), c.title);
    const auto& nodes = dom.head().nodes;
    // nodes[0] belongs to the frame, so each page's eight nodes are compared starting at index 1.
    ASSERT_EQ(nodes.size(), 9u);  // the frame's stylesheet, then the page's eight
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(nodes[i + 1].attrs, c.head[i]) << i;

    auto top = dom.get(".legal-page").children();
    // The page title and date come first, then one section each: 11 + 2 = 13 for terms and 13 + 2
    // = 15 for privacy.
    ASSERT_EQ(top.size(), 2 + c.sections);
    EXPECT_EQ(top[0].html(), "<h1 class=\"page-title\">" + std::string(c.heading) + "</h1>");
    EXPECT_EQ(top[1].html(), "<p class=\"legal-date\">Last updated: June 14, 2026</p>");
    const auto headings = dom.texts("section.legal-section > h2");
    ASSERT_EQ(headings.size(), c.sections);
    for (std::size_t i = 0; i < c.sections; ++i) {
      // Each section's heading starts with its position counted from 1, as "3. ".
      EXPECT_TRUE(headings[i].starts_with(std::to_string(i + 1) + ". ")) << headings[i];
    }
    EXPECT_EQ(dom.count(".legal-page a"), 0u);
  }
}

TEST_F(StaticPagesTest, TermsListsAndContact) {
  app_.go("/terms");
  const auto& dom = app_.dom();
  EXPECT_EQ(dom.texts("section.legal-section > h2"),
            (std::vector<std::string>{
                "1. Acceptance of Terms", "2. Account Registration", "3. Buyer Terms",
                "4. Seller Terms", "5. Prohibited Items", "6. Fees and Payments",
                "7. Dispute Resolution", "8. Intellectual Property", "9. Limitation of Liability",
                "10. Termination", "11. Contact"}));
  // The indexes count from zero, so 2, 3 and 4 are the Buyer, Seller and Prohibited Items
  // sections.
  auto sections = dom.query_all("section.legal-section");
  // Adds up the items of every ul directly under a section, so a list split in two still counts in
  // full.
  auto count_items = [&](std::size_t i) {
    std::size_t n = 0;
    for (const NodeRef& child : sections[i].children()) {
      if (child.tag() == "ul") n += child.children().size();
    }
    return n;
  };
  EXPECT_EQ(count_items(2), 5u);
  EXPECT_EQ(count_items(3), 6u);
  EXPECT_EQ(count_items(4), 8u);
  // Child 0 is the section's h2; child 1 is the first paragraph after it.
  EXPECT_EQ(sections[2].children()[1].text(),
            "When you purchase on Quilora, you enter into a direct contract with the seller. The "
            "Platform facilitates the transaction but is not a party to the sale. Buyers agree to:");
  // Only the sentence around the contact address is checked, not the address itself.
  EXPECT_TRUE(sections[10].children()[1].text().starts_with(
      "For questions about these terms, please contact us at "));
  EXPECT_TRUE(sections[10].children()[1].text().ends_with("."));
}

TEST_F(StaticPagesTest, PrivacySubHeadingsAndLabelledRights) {
  app_.go("/privacy");
  const auto& dom = app_.dom();
  auto sections = dom.query_all("section.legal-section");
  ASSERT_EQ(sections.size(), 13u);
  // Index 10 is the eleventh section.
  EXPECT_EQ(sections[10].children()[0].text(), "11. Children's Privacy");
  EXPECT_TRUE(sections[0].children()[1].text().starts_with(
      "Quilora (\u201cwe\u201d, \u201cour\u201d, \u201cus\u201d) respects your privacy."));

  std::vector<std::string> data_groups;
  // Only h3 headings that are direct children of the second section count as data groups.
  for (const NodeRef& child : sections[1].children()) {
    if (child.tag() == "h3") data_groups.push_back(child.text());
  }
  EXPECT_EQ(data_groups, (std::vector<std::string>{"Account Data", "Transaction Data",
                                                   "Technical Data", "Communication Data"}));

  // Section 8: seven rights, each an li with its bold label and the text after it.
  const NodeRef rights = sections[7].children()[2];
  ASSERT_EQ(rights.tag(), "ul");
  const auto items = rights.children();
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0].html(),
            "<li><strong>Access:</strong> Request a copy of the data we hold about you.</li>");
  EXPECT_EQ(items[2].html(),
            "<li><strong>Erasure ('Right to be Forgotten'):</strong> Request deletion of your "
            "data.</li>");
  // Each item has exactly two children: a strong label ending in a colon, then text starting with
  // a space.
  for (const NodeRef& item : items) {
    ASSERT_EQ(item.children().size(), 2u);
    EXPECT_EQ(item.children()[0].tag(), "strong");
    EXPECT_TRUE(item.children()[0].text().ends_with(":"));
    EXPECT_TRUE(item.children()[1].text().starts_with(" "));
  }
  // The last child of the fifth section.
  EXPECT_EQ(sections[4].children().back().text(),
            "We do not sell your personal data to third parties.");
}

}  // namespace
