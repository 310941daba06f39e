// Conversations between users, and the administration's writes.

#include "tests/unit/mock_demo/demo_fixture.hpp"

namespace quilora::mock::testing {
namespace {

using nlohmann::json;

// Builds a send request with all five fields always present; passing nullptr sends an explicit
// JSON null rather than leaving the field out.
json send_body(json conversation_id, json receiver_id, json listing_id, json subject, std::string body) {
  return {{"body", std::move(body)},
          {"conversation_id", std::move(conversation_id)},
          {"listing_id", std::move(listing_id)},
          {"receiver_id", std::move(receiver_id)},
          {"subject", std::move(subject)}};
}

// The buyer opens a conversation about a listing, the seller sees and reads it and replies in the
// same thread, and outsiders and bad bodies are refused.
TEST_F(DemoMarketTest, MessagesStartAConversationAndReplyInIt) {
  const std::string buyer = login_buyer();    // usr-002
  const std::string seller = login_seller();  // usr-003

  // With no conversation id, a new conversation starts with the seller as receiver; the subject is
  // left null.
  Answer started = post("/api/v1/messages/send", send_body(nullptr, "usr-003", "lst-001", nullptr, "Is it glazed inside?"),
                        buyer);
  ASSERT_EQ(started.status, 201) << started.raw;
  const std::string conversation = started.body["conversation_id"];

  Answer inbox = get("/api/v1/messages/conversations", seller);
  ASSERT_EQ(inbox.status, 200);
  ASSERT_FALSE(inbox.body.empty());
  const json& row = inbox.body[0];  // newest first
  EXPECT_EQ(row["id"], conversation);
  EXPECT_EQ(row["other_user_id"], "usr-002");
  // A null subject on a listing conversation is filled from the listing's title.
  EXPECT_EQ(row["subject"], "About: Speckled Stoneware Mug");
  EXPECT_EQ(row["listing_id"], "lst-001");
  EXPECT_EQ(row["last_message"], "Is it glazed inside?");
  // The seller has not opened it yet, so the one message counts as unread.
  EXPECT_EQ(row["unread_count"], 1);

  Answer thread = get("/api/v1/messages/conversations/" + conversation, seller);
  ASSERT_EQ(thread.status, 200);
  ASSERT_EQ(thread.body["messages"].size(), 1u);
  EXPECT_EQ(thread.body["messages"][0]["sender_id"], "usr-002");
  EXPECT_EQ(get("/api/v1/messages/conversations", seller).body[0]["unread_count"], 0) << "opening reads it";

  // A reply names only the conversation; receiver and listing are null and come from the
  // conversation itself.
  ASSERT_EQ(post("/api/v1/messages/send", send_body(conversation, nullptr, nullptr, nullptr, " Yes, fully. "), seller)
                .status,
            201);
  Answer reread = get("/api/v1/messages/conversations/" + conversation, buyer);
  ASSERT_EQ(reread.body["messages"].size(), 2u);
  // Leading and trailing spaces in a non-blank body are stored verbatim.
  EXPECT_EQ(reread.body["messages"][1]["body"], " Yes, fully. ");
  EXPECT_EQ(reread.body["messages"][1]["sender_id"], "usr-003");
  // other_user_id is relative to the caller: the buyer sees the seller here, while the seller saw
  // the buyer.
  EXPECT_EQ(reread.body["other_user_id"], "usr-003");

  // Someone outside the conversation can neither read it nor write into it.
  const std::string outsider = login("sam@quilora.test", passwords_.buyer);
  // An outsider gets 404 both when reading the thread and when sending into it.
  EXPECT_EQ(get("/api/v1/messages/conversations/" + conversation, outsider).status, 404);
  EXPECT_EQ(post("/api/v1/messages/send", send_body(conversation, nullptr, nullptr, nullptr, "hi"), outsider).status,
            404);

  // Shape errors such as a numeric subject give 400, content errors give 422, and unknown
  // receivers, listings or conversations give 404.
  const struct {
    const char* name;
    json body;
    int status;
  } refusals[] = {
      {"blank body", send_body(nullptr, "usr-003", nullptr, "Hi", "   "), 422},
      {"no receiver", send_body(nullptr, nullptr, nullptr, "Hi", "hello"), 422},
      {"unknown receiver", send_body(nullptr, "usr-999", nullptr, "Hi", "hello"), 404},
      {"to oneself", send_body(nullptr, "usr-002", nullptr, "Hi", "hello"), 422},
      {"unknown listing", send_body(nullptr, "usr-003", "lst-999", "Hi", "hello"), 404},
      {"unknown conversation", send_body("conv-999", nullptr, nullptr, nullptr, "hello"), 404},
      {"subject not text", send_body(nullptr, "usr-003", nullptr, 5, "hello"), 400},
  };
  // All are sent as the buyer, which is why sending to usr-002 counts as writing to oneself.
  for (const auto& r : refusals) {
    EXPECT_EQ(post("/api/v1/messages/send", r.body, buyer).status, r.status) << r.name;
  }
}

// The admin creates and deletes categories, edits the featured list and replaces the home page
// text; where checked, each refusal leaves state unchanged.
TEST_F(DemoMarketTest, AdminManagesCategoriesFeaturedAndContent) {
  const std::string admin = login_admin();

  // A null description is accepted and echoed back as null.
  Answer made = post("/api/v1/admin/categories",
                     {{"name", "Basketry"}, {"slug", "basketry"}, {"description", nullptr}}, admin);
  ASSERT_EQ(made.status, 201) << made.raw;
  EXPECT_TRUE(made.body["description"].is_null());
  const struct {
    json body;
    int status;
  } category_refusals[] = {
      {{{"name", "Other"}, {"slug", "basketry"}, {"description", nullptr}}, 409},
      {{{"name", "basketry"}, {"slug", "baskets"}, {"description", nullptr}}, 409},
      {{{"name", "Bad Slug"}, {"slug", "Bad Slug"}, {"description", nullptr}}, 422},
      {{{"name", " "}, {"slug", "blank"}, {"description", nullptr}}, 422},
      {{{"slug", "no-name"}}, 400},
  };
  // The second refusal shows that names clash regardless of case; slugs with spaces or capitals
  // and blank names give 422, and a missing name gives 400.
  for (const auto& r : category_refusals) {
    EXPECT_EQ(post("/api/v1/admin/categories", r.body, admin).status, r.status) << r.body.dump();
  }
  const std::string id = made.body["id"];
  EXPECT_EQ(call("DELETE", "/api/v1/admin/categories/" + id, {}, admin).status, 200);
  // Deleting twice shows that the first delete really removed the category.
  EXPECT_EQ(call("DELETE", "/api/v1/admin/categories/" + id, {}, admin).status, 404);
  // Deleting a category in use leaves its listings without one.
  EXPECT_EQ(call("DELETE", "/api/v1/admin/categories/cat-006", {}, admin).status, 200);
  // lst-004 belonged to cat-006; its category_id becomes null rather than the listing being
  // removed.
  EXPECT_TRUE(get("/api/v1/listings/lst-004").body["category_id"].is_null());

  EXPECT_EQ(post("/api/v1/admin/featured", {{"listing_id", "lst-009"}}, admin).status, 200);
  // Featuring an already featured listing is a 409 conflict, and an unknown listing is a 404.
  EXPECT_EQ(post("/api/v1/admin/featured", {{"listing_id", "lst-009"}}, admin).status, 409);
  EXPECT_EQ(post("/api/v1/admin/featured", {{"listing_id", "lst-999"}}, admin).status, 404);
  EXPECT_EQ(call("DELETE", "/api/v1/admin/featured/lst-002", {}, admin).status, 200);
  EXPECT_EQ(call("DELETE", "/api/v1/admin/featured/lst-002", {}, admin).status, 404);
  // Additions go to the end and removals close the gap, so the list keeps its order.
  EXPECT_EQ(get("/api/v1/admin/featured", admin).body,
            json::array({"lst-004", "lst-007", "lst-011", "lst-014", "lst-009"}));

  // An empty subtitle and a padded heading are valid and stored exactly as sent.
  const json content = {{"hero_title", "Made by Hand"}, {"hero_subtitle", ""}, {"featured_heading", " Picks "}};
  EXPECT_EQ(call("PUT", "/api/v1/admin/content", content.dump(), admin).status, 200);
  EXPECT_EQ(get("/api/v1/admin/content", admin).body, content);
  json untitled = content;
  untitled["hero_title"] = "";
  // Only hero_title must be non-empty, and the failed PUT is checked to have written nothing.
  EXPECT_EQ(call("PUT", "/api/v1/admin/content", untitled.dump(), admin).status, 422);
  EXPECT_EQ(get("/api/v1/admin/content", admin).body, content);
}

// Seeding once adds sample rows whose counts match the growth of the dashboard; seeding again adds
// nothing.
TEST_F(DemoMarketTest, SeedAddsSampleDataOnce) {
  const std::string admin = login_admin();
  const json before = get("/api/v1/admin/dashboard", admin).body;

  Answer first = post("/api/v1/admin/seed", json::object(), admin);
  ASSERT_EQ(first.status, 200) << first.raw;
  EXPECT_GT(first.body["listings_added"].get<int>(), 0);
  const json after = get("/api/v1/admin/dashboard", admin).body;
  // The dashboard totals must grow by exactly the counts the seed reports.
  EXPECT_EQ(after["total_listings"], before["total_listings"].get<int>() + first.body["listings_added"].get<int>());
  EXPECT_EQ(after["total_users"], before["total_users"].get<int>() + first.body["users_added"].get<int>());

  // An empty body is accepted as well, and the second seed finds everything present.
  Answer second = call("POST", "/api/v1/admin/seed", {}, admin);
  ASSERT_EQ(second.status, 200);
  // A second seed finds all its sample data present and reports zero for all three counts.
  EXPECT_EQ(second.body, (json{{"categories_added", 0}, {"users_added", 0}, {"listings_added", 0}}));
}

// A conversation in the seed data appears in the inbox, but its thread cannot be read or written
// to, and its id is not reused.
TEST_F(DemoMarketTest, AWithdrawnConversationIsListedButItsThreadIsGone) {
  const std::string buyer = login_buyer();
  Answer inbox = get("/api/v1/messages/conversations", buyer);
  ASSERT_EQ(inbox.status, 200);
  // The inbox is ordered newest first, so the last entry is the oldest.
  const json& oldest = inbox.body.back();
  EXPECT_EQ(oldest["id"], "conv-old-001");
  EXPECT_EQ(oldest["unread_count"], 1);
  // Reading and replying both give 404, although the row is listed with an unread message.
  EXPECT_EQ(get("/api/v1/messages/conversations/conv-old-001", buyer).status, 404);
  EXPECT_EQ(post("/api/v1/messages/send", send_body("conv-old-001", nullptr, nullptr, nullptr, "Still there?"), buyer)
                .status,
            404);
  // A new conversation never takes its id.
  Answer started = post("/api/v1/messages/send", send_body(nullptr, "usr-004", nullptr, nullptr, "Hello"), buyer);
  ASSERT_EQ(started.status, 201) << started.raw;
  // The new conversation gets conv-004, not the withdrawn conversation's id.
  EXPECT_EQ(started.body["conversation_id"], "conv-004");
}

}  // namespace
}  // namespace quilora::mock::testing
