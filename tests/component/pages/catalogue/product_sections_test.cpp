// The reviews and similar items under a loaded listing: each state of their loads, the star
// table, and that neither request carries the token.

#include <string>
#include <vector>

#include "frontend/src/ui/review_stars.hpp"
#include "tests/component/pages/catalogue/catalogue_fixture.hpp"

using namespace catalogue_test;
using pages_test::scripted_server;

namespace {

// The two requests a loaded listing page sends for its lower sections; each test scripts both
// answers by these paths and reads them back through requests_to.
constexpr const char* kReviews = "/api/v1/reviews/listing/l1";
constexpr const char* kSimilar = "/api/v1/search/similar/l1";

// Every test opens listing l1, so the detail answer is scripted once here and each test only
// scripts the reviews and similar-items answers before calling open.
class ProductSectionsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // Registered after CatalogueTest::SetUp so the base setup has already run before this route is
    // added.
    scripted_server().on("GET", "/api/v1/listings/l1",
                         json_answer(listing_detail("l1", "Blue Vase", 1999, "USD", "d")));
  }
  platform::testing::TestDom& dom() { return app_->dom(); }
};

// Only ratings 1 to 5 fill stars, that many filled then empty up to five, so 3 gives "★★★☆☆"; 0,
// negatives, 6 and the 32-bit extremes all give five empty stars rather than clamping.
TEST(ReviewStarsTest, FillsOneToFiveAndLeavesEveryOtherRatingEmpty) {
  const struct {
    long long rating;
    const char* stars;
  } cases[] = {{1, "★☆☆☆☆"}, {2, "★★☆☆☆"}, {3, "★★★☆☆"}, {4, "★★★★☆"},
               {5, "★★★★★"}, {0, "☆☆☆☆☆"}, {-1, "☆☆☆☆☆"}, {6, "☆☆☆☆☆"},
               {2147483647, "☆☆☆☆☆"}, {-2147483648LL, "☆☆☆☆☆"}};
  // Streaming the rating names the failing case in the output.
  for (const auto& c : cases) EXPECT_EQ(quilora::ui::review_stars(c.rating), c.stars) << c.rating;
}

// Cards keep the answer's order, dates are shown as sent without parsing (so "yesterday" passes
// through), and an out-of-range rating shows empty stars while its aria-label still states the raw
// number, as in "7 out of 5 stars".
TEST_F(ProductSectionsTest, ReviewsShowEveryCardInOrderWithRawDatesAndRatings) {
  scripted_server().on("GET", kReviews,
                       json_answer(Json::array({review("a", 3, "2024-04-02T18:20:00Z"),
                                                review("b", 0, "yesterday"),
                                                review("c", 7, "2024-04-20T08:05:00.123+02:00")})));
  scripted_server().on("GET", kSimilar, json_answer(Json::array()));
  open("/listings/l1");

  EXPECT_EQ(dom().get(".reviews-section").attr("aria-label"), "Product reviews");
  EXPECT_EQ(dom().text(".reviews-section > h2.section-heading"), "Reviews");
  const auto cards = dom().query_all(".reviews-section > .reviews-list > .review-card");
  ASSERT_EQ(cards.size(), 3u);
  // The full markup pins the element order: header with name and date, then stars, then title,
  // then body; "reviewer-a", "Title a" and "Body a" follow from the review helper's id "a".
  EXPECT_EQ(cards[0].html(),
            "<div class=\"review-card\"><div class=\"review-header\"><div "
            "class=\"reviewer-name\">reviewer-a</div><div class=\"review-date\">2024-04-02T18:20:00Z"
            "</div></div><div class=\"review-stars\" aria-label=\"3 out of 5 stars\">★★★☆☆</div>"
            "<h4 class=\"review-title\">Title a</h4><p class=\"review-body\">Body a</p></div>");
  EXPECT_EQ(dom().texts(".review-date"),
            (std::vector<std::string>{"2024-04-02T18:20:00Z", "yesterday",
                                      "2024-04-20T08:05:00.123+02:00"}));
  EXPECT_EQ(dom().texts(".review-stars"), (std::vector<std::string>{"★★★☆☆", "☆☆☆☆☆", "☆☆☆☆☆"}));
  std::vector<std::string> labels;
  // Labels are gathered one by one because texts returns text content, not attributes.
  for (const auto& stars : dom().query_all(".review-stars")) labels.push_back(*stars.attr("aria-label"));
  EXPECT_EQ(labels, (std::vector<std::string>{"3 out of 5 stars", "0 out of 5 stars",
                                              "7 out of 5 stars"}));
}

// An empty reviews array still fills the list, with three identical sample cards that have no
// title element, unlike a real review card.
TEST_F(ProductSectionsTest, NoReviewsShowThreeSampleCards) {
  scripted_server().on("GET", kReviews, json_answer(Json::array()));
  scripted_server().on("GET", kSimilar, json_answer(Json::array()));
  open("/listings/l1");
  EXPECT_EQ(dom().text(".reviews-section > h2"), "Reviews");
  const auto cards = dom().query_all(".reviews-section > .reviews-list > .review-card");
  ASSERT_EQ(cards.size(), 3u);
  const std::string sample =
      "<div class=\"review-card\"><div class=\"review-header\"><div class=\"reviewer-name\">Happy "
      "Customer</div><div class=\"review-date\">2 weeks ago</div></div><div "
      "class=\"review-stars\" aria-label=\"5 out of 5 stars\">★★★★★</div><p "
      "class=\"review-body\">\"Absolutely beautiful piece! The craftsmanship is "
      "incredible.\"</p></div>";
  for (const auto& card : cards) EXPECT_EQ(card.html(), sample);
}

// A similar item shows the camera placeholder even when it carries picture data, as l2 does, so no
// img appears anywhere; USD prices are formatted from cents (1250 gives "$12.50") while other
// currencies show the raw amount and code ("2500 GBP").
TEST_F(ProductSectionsTest, SimilarItemsAreCardsWithThePlaceholderPicture) {
  scripted_server().on("GET", kReviews, json_answer(Json::array()));
  scripted_server().on("GET", kSimilar,
                       json_answer(Json::array({search_item("l2", "Green Bowl", 2500, "GBP",
                                                            "data:image/png;base64,AAAA"),
                                                search_item("l3", "Red Cup", 1250, "USD")})));
  open("/listings/l1");
  EXPECT_EQ(dom().text("section[aria-label=\"Similar items\"] > h2.section-heading"), "Similar Items");
  const auto cards = dom().query_all("section[aria-label=\"Similar items\"] > .listing-grid > a.listing-card");
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].html(),
            "<a class=\"listing-card\" href=\"/listings/l2\"><div class=\"listing-image-placeholder\" "
            "aria-hidden=\"true\">📷</div><div class=\"listing-info\"><div "
            "class=\"listing-title\">Green Bowl</div><div class=\"listing-price\">2500 "
            "GBP</div></div></a>");
  EXPECT_EQ(dom().text("a[href=\"/listings/l3\"] .listing-price"), "$12.50");
  EXPECT_FALSE(dom().exists("img"));
}

// With no similar items the section keeps its heading and shows a muted notice in place of the
// grid.
TEST_F(ProductSectionsTest, AnEmptySimilarAnswerSaysSo) {
  scripted_server().on("GET", kReviews, json_answer(Json::array()));
  scripted_server().on("GET", kSimilar, json_answer(Json::array()));
  open("/listings/l1");
  EXPECT_EQ(dom().get("section[aria-label=\"Similar items\"]").html(),
            "<section class=\"section\" aria-label=\"Similar items\"><h2 "
            "class=\"section-heading\">Similar Items</h2><p class=\"text-muted\">No similar items "
            "found.</p></section>");
}

// A 500 for reviews and a similar answer whose only item has just an id both leave their spinners,
// in order reviews then similar, and no section is drawn; the session is signed in to show that
// neither request sends the token.
TEST_F(ProductSectionsTest, FailedLoadsLeaveTwoSpinnersWithoutHeadingsAndNoRetry) {
  scripted_server().on("GET", kReviews, CannedResponse::json(500, "{\"error\":\"down\"}"));
  scripted_server().on("GET", kSimilar, CannedResponse::json(200, "[{\"id\":\"x\"}]"));
  sign_in_on_disk();
  open("/listings/l1");
  EXPECT_EQ(dom().texts(".product-page > .spinner-container > .spinner-text"),
            (std::vector<std::string>{"Loading reviews...", "Loading..."}));
  EXPECT_FALSE(dom().exists(".reviews-section"));
  EXPECT_FALSE(dom().exists("h2.section-heading"));
  // Settling first gives any retry the chance to happen; the counts staying at one show there is
  // none.
  app_->settle();
  EXPECT_EQ(requests_to(kReviews).size(), 1u);
  EXPECT_EQ(requests_to(kSimilar).size(), 1u);
  EXPECT_FALSE(requests_to(kReviews)[0].has_header("Authorization")) << "signed in, still no token";
  EXPECT_FALSE(requests_to(kSimilar)[0].has_header("Authorization"));
}

}  // namespace
