// The reading rules as the marketplace's answers meet them: defaults, optional texts, ranges,
// and the exact fault texts.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frontend/src/api/records/records.hpp"
#include "platform/json/write.hpp"

namespace {

using namespace quilora::api;
using platform::json::read;

// Reads the text as T and returns the fault message, or "(read)" when the read succeeds. That
// marker matches no expected message, so a table entry that unexpectedly parses fails with a
// readable value.
template <class T>
std::string fault(std::string_view text) {
  auto result = read<T>(text);
  return result ? "(read)" : result.error().message;
}

// A default fills only a key that is missing, or a trailing array element that is left out. The
// fault table below shows that an explicit null for primary_image is rejected instead of being
// defaulted.
TEST(ReadingRules, DefaultsApplyOnlyToAbsentKeys) {
  auto hit = read<SearchResultItem>(
      R"({"id":"l1","title":"Mug","slug":"mug","price":[1,"USD"],"description":"d"})");
  ASSERT_TRUE(hit) << hit.error().message;
  EXPECT_EQ(hit->primary_image, "");
  // The five-element array drops the trailing primary_image and still reads. Its value is the same
  // empty text as in the object form.
  EXPECT_EQ(read<SearchResultItem>(R"(["l1","Mug","mug",[1,"USD"],"d"])")->primary_image, "");

  // The record both texts should read to: image_url is empty and is_made_to_order is false. Those
  // are the values the two omitted keys, or the two omitted array elements, take.
  const CartItem plain{"i1", "l1", "Mug", {1, "USD"}, 2, "", false};
  for (const char* text : {R"({"id":"i1","listing_id":"l1","title":"Mug","price":[1,"USD"],"quantity":2})",
                           R"(["i1","l1","Mug",[1,"USD"],2])"}) {
    auto item = read<CartItem>(text);
    ASSERT_TRUE(item) << item.error().message;
    EXPECT_EQ(*item, plain);
  }
  // Trailing defaults can be dropped from the array one at a time. Here the sixth element is given
  // and fills image_url, while the missing seventh still defaults is_made_to_order to false.
  auto six = read<CartItem>(R"(["i1","l1","Mug",[1,"USD"],2,"m.png"])");
  ASSERT_TRUE(six) << six.error().message;
  EXPECT_EQ(six->image_url, "m.png");
  EXPECT_FALSE(six->is_made_to_order);
}

// category_id may be left out of the object or be null. In the array form it keeps its place: the
// fault table shows an eight-element ListingDetail array is rejected because nine elements are
// expected, even though the ninth may be null.
TEST(ReadingRules, OptionalTextIsAbsentOrNullButTheArrayFormStillNeedsIt) {
  const char* without = R"({"id":"l","shop_id":"s","title":"t","slug":"g","price":[1,"EUR"],
                             "description":"d","quantity":0,"status":"draft"})";
  const char* with_null = R"(["l","s","t","g",[1,"EUR"],"d",0,"draft",null])";
  for (const char* text : {without, with_null}) {
    auto detail = read<ListingDetail>(text);
    ASSERT_TRUE(detail) << detail.error().message;
    EXPECT_EQ(detail->category_id, std::nullopt);
  }
  // Each element of a vector chooses its own form, so array-form and object-form Category records
  // can sit side by side. The array form carries null for the optional fourth field, and both
  // forms read to the same record.
  EXPECT_EQ(*read<std::vector<Category>>(R"([["c","n","s",null],{"id":"c","name":"n","slug":"s"}])"),
            (std::vector<Category>{{"c", "n", "s", std::nullopt}, {"c", "n", "s", std::nullopt}}));
}

// A number is checked against the type of the field it lands in, not against one fixed numeric
// type.
TEST(ReadingRules, NumbersFollowTheirFieldsType) {
  // Price amount is signed, so -5 reads as is.
  EXPECT_EQ(read<Price>(R"({"amount":-5,"currency":"USD"})")->amount, -5);
  // The integer 4 in the average_rating place reads into a floating field as 4.0. The fault cases
  // show the reverse, a float into an integer field, is rejected.
  EXPECT_EQ(read<ShopDetail>(R"(["s","n","g","d","o",4,0])")->average_rating, 4.0);
  // Both ends of the 64-bit range read without overflow. Here the fifth element,
  // -9223372036854775808, becomes total_revenue_cents == INT64_MIN.
  EXPECT_EQ(read<DashboardStats>("[-1,0,9223372036854775807,0,-9223372036854775808]")->total_revenue_cents,
            INT64_MIN);
}

// One table row: an input text, the fault<T> instance that reads it as the record under test, and
// the exact message expected. The function pointer lets one table cover many record types.
struct Fault {
  const char* input;
  std::string (*read_fault)(std::string_view);
  const char* message;
};

// Every message names what went wrong and where. For scalars the column counts the characters
// consumed through the bad value: in {"amount":19.99, the opening brace, the key and the colon
// take 10 characters and 19.99 ends at column 15. A third element in a two-field array gives
// "trailing characters" at the start of that element, not an invalid length. A repeated key is
// reported at the end of its second occurrence, column 43.
TEST(ReadingRules, FaultsTellWhatAndWhere) {
  const Fault faults[] = {
      {"", fault<PaginatedResponse>, "EOF while parsing a value at line 1 column 0"},
      {R"({"id":"l1","title":"Mug","slug":"mug","price":[1,"USD"],"description":"d","primary_image":null})",
       fault<SearchResultItem>, "invalid type: null, expected a string at line 1 column 94"},
      {R"(["l","s","t","g",[1,"EUR"],"d",0,"draft"])", fault<ListingDetail>,
       "invalid length 8, expected struct ListingDetail with 9 elements at line 1 column 41"},
      {R"({"amount":19.99,"currency":"USD"})", fault<Price>,
       "invalid type: floating point `19.99`, expected i64 at line 1 column 15"},
      {R"({"amount":"1999","currency":"USD"})", fault<Price>,
       R"(invalid type: string "1999", expected i64 at line 1 column 16)"},
      {R"([1999])", fault<Price>, "invalid length 1, expected struct Price with 2 elements at line 1 column 6"},
      {R"([1999,"USD","extra"])", fault<Price>, "trailing characters at line 1 column 13"},
      {"5", fault<Price>, "invalid type: integer `5`, expected struct Price at line 1 column 1"},
      {R"({"data":[],"page":-1,"per_page":8,"total":0,"total_pages":0})", fault<PaginatedResponse>,
       "invalid value: integer `-1`, expected u64 at line 1 column 20"},
      {R"({"data":{},"page":1,"per_page":8,"total":0,"total_pages":0})", fault<PaginatedResponse>,
       "invalid type: map, expected a sequence at line 1 column 8"},
      {R"(["r","l","o","u","s",3000000000,"t","b",0,"c"])", fault<Review>,
       "invalid value: integer `3000000000`, expected i32 at line 1 column 31"},
      {R"({"id":"l","title":"a","shop_id":"s","title":"b"})", fault<ListingSummary>,
       "duplicate field `title` at line 1 column 43"},
      {R"({"id":"l","shop_id":"s","title":"t","description":"d","quantity":1})", fault<ListingSummary>,
       "missing field `slug` at line 1 column 67"},
      {R"({"amount":1,"currency":"USD"}{"amount":2,"currency":"USD"})", fault<Price>,
       "trailing characters at line 1 column 30"},
      {R"({"id":"v","other_user_id":"u","subject":"s","last_message_at":"t","last_message":"m","unread_count":2.5})",
       fault<Conversation>, "invalid type: floating point `2.5`, expected i64 at line 1 column 103"},
      {R"(["v","u",null,null,"t","m",1])", fault<Conversation>,
       "invalid type: null, expected a string at line 1 column 13"},
      {R"({"id":"v","other_user_id":"u","subject":"s","last_message_at":"t","unread_count":1})",
       fault<Conversation>, "missing field `last_message` at line 1 column 83"},
      {R"(["v","u","s",null,"t"])", fault<ConversationDetail>,
       "invalid length 5, expected struct ConversationDetail with 6 elements at line 1 column 22"},
      {R"(["v","u","s",null,"t",[["m","u","b","no","c"]]])", fault<ConversationDetail>,
       R"(invalid type: string "no", expected a boolean at line 1 column 40)"},
      {R"({"total_users":12.0,"total_listings":1,"total_orders":1,"pending_reviews":1,"total_revenue_cents":1})",
       fault<DashboardStats>, "invalid type: floating point `12.0`, expected i64 at line 1 column 19"},
      {R"([["u","n","e","r","c"],["u","n","e","r"]])", fault<std::vector<UserSummary>>,
       "invalid length 4, expected struct UserSummary with 5 elements at line 1 column 40"},
      {R"({"id":"c","name":"n","slug":"s"})", fault<std::vector<Category>>,
       "invalid type: map, expected a sequence at line 1 column 0"},
      {R"(["a",1])", fault<std::vector<std::string>>,
       "invalid type: integer `1`, expected a string at line 1 column 6"},
      {R"({"hero_title":"a","hero_subtitle":"b"})", fault<SiteContent>,
       "missing field `featured_heading` at line 1 column 38"},
  };
  // Streaming the input names the failing row, since the loop otherwise gives no case name.
  for (const auto& f : faults) EXPECT_EQ(f.read_fault(f.input), f.message) << f.input;
}

// The object form accepts keys in any order and surrounding whitespace. It skips an unknown key
// such as "extra" along with its nested content.
TEST(SessionRecord, ReadsOnlyFiveStringsInObjectOrArrayForm) {
  auto state = read<AuthState>(
      R"( {"role":"buyer","display_name":"Ann","extra":[1,{"x":null}],"username":"ann","user_id":"u1","token":"t"} )");
  ASSERT_TRUE(state) << state.error().message;
  // The fields are listed in declaration order: token, user_id, username, display_name, role.
  EXPECT_EQ(*state, (AuthState{"t", "u1", "ann", "Ann", "buyer"}));

  // An empty object reports token, the first field in declaration order, as the missing one.
  const Fault faults[] = {
      {"{}", fault<AuthState>, "missing field `token` at line 1 column 2"},
      {R"({"token":"t","user_id":null,"username":"a","display_name":"A","role":"r"})",
       fault<AuthState>, "invalid type: null, expected a string at line 1 column 27"},
      {R"({"token":1,"user_id":"u","username":"a","display_name":"A","role":"r"})", fault<AuthState>,
       "invalid type: integer `1`, expected a string at line 1 column 10"},
      {R"({"token":"t","user_id":"u","username":"a","display_name":"A","role":"r"}x)",
       fault<AuthState>, "trailing characters at line 1 column 73"},
      {R"(["t","u","a","A"])", fault<AuthResponse>,
       "invalid length 4, expected struct AuthResponse with 5 elements at line 1 column 17"},
  };
  for (const auto& f : faults) EXPECT_EQ(f.read_fault(f.input), f.message) << f.input;
}

TEST(SessionRecord, WritesCompactKeysInOrderAndReadsBackTheSame) {
  const AuthState state{"a\"b\\c\nd\x01/\xC3\xA9", "u1", "ann", "Ann", "admin"};
  const std::string text = platform::json::write(state);
  EXPECT_EQ(text,
            "{\"token\":\"a\\\"b\\\\c\\nd\\u0001/\xC3\xA9\",\"user_id\":\"u1\",\"username\":\"ann\","
            "\"display_name\":\"Ann\",\"role\":\"admin\"}");
  auto back = read<AuthState>(text);
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_EQ(*back, state);
  // to_auth_state carries the five AuthResponse fields into AuthState in the same order.
  EXPECT_EQ(to_auth_state(AuthResponse{"t", "u", "n", "d", "r"}), (AuthState{"t", "u", "n", "d", "r"}));
}

}  // namespace
