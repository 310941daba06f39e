// Conversations between two users. Only the two participants see a conversation; to anyone
// else it does not exist (404), so ids reveal nothing.

#include <algorithm>

#include "tools/mock_marketplace/demo/endpoints.hpp"
#include "tools/mock_marketplace/demo/json_views.hpp"
#include "tools/mock_marketplace/demo/request_parsing.hpp"
#include "tools/mock_marketplace/demo/text_utils.hpp"

namespace quilora::mock::demo {

namespace {

// Both limits compare std::string::size, so they count bytes: 5000 bytes of UTF-8 text can hold
// fewer than 5000 characters.
constexpr std::size_t kMaxBody = 5000;
constexpr std::size_t kMaxSubject = 200;

bool takes_part(const Conversation& conversation, const std::string& user_id) {
  return conversation.user_a == user_id || conversation.user_b == user_id;
}

// Expects a participant; for someone who takes no part it returns user_a.
const std::string& other_party(const Conversation& conversation, const std::string& user_id) {
  return conversation.user_a == user_id ? conversation.user_b : conversation.user_a;
}

// A conversation with no messages gets the empty string, which compares lowest, so it sorts as the
// oldest activity.
std::string last_message_at(const Conversation& conversation) {
  return conversation.messages.empty() ? std::string() : conversation.messages.back().created_at;
}

nlohmann::json optional_json(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// unread counts the messages the viewer did not send that are still unread. The viewer's own
// messages never count, whatever their flag says.
nlohmann::json conversation_row_json(const Conversation& conversation, const std::string& viewer) {
  std::int64_t unread = 0;
  for (const StoredMessage& message : conversation.messages) {
    if (message.sender_id != viewer && !message.is_read) ++unread;
  }
  return {{"id", conversation.id},
          {"other_user_id", other_party(conversation, viewer)},
          {"subject", conversation.subject},
          {"listing_id", optional_json(conversation.listing_id)},
          {"last_message_at", last_message_at(conversation)},
          {"last_message",
           conversation.messages.empty() ? std::string() : conversation.messages.back().body},
          {"unread_count", unread}};
}

// The returned reference points into the messages vector and is valid only until the next message
// is appended to that conversation.
StoredMessage& append_message(MarketData& data, Conversation& conversation, const User& sender,
                              const std::string& body) {
  conversation.messages.push_back({data.next_id("msg"), sender.id, body, false, utc_now()});
  return conversation.messages.back();
}

}  // namespace

Reply list_conversations(MarketData& data, const Call& call) {
  const std::string& viewer = call.caller->id;
  std::vector<const Conversation*> mine;
  // Withdrawn conversations are still listed here; only opening or replying to them answers 404.
  for (const Conversation& conversation : data.conversations) {
    if (takes_part(conversation, viewer)) mine.push_back(&conversation);
  }
  // Newest activity first; among equal times the later conversation first.
  std::stable_sort(mine.rbegin(), mine.rend(), [](const Conversation* a, const Conversation* b) {
    return last_message_at(*a) < last_message_at(*b);
  });
  nlohmann::json rows = nlohmann::json::array();
  for (const Conversation* conversation : mine) rows.push_back(conversation_row_json(*conversation, viewer));
  return ok(std::move(rows));
}

Reply get_conversation(MarketData& data, const Call& call) {
  // Missing, withdrawn and other people's conversations all get the same 404.
  Conversation* conversation = data.find_conversation(call.params.at(0));
  const std::string& viewer = call.caller->id;
  if (conversation == nullptr || conversation->withdrawn || !takes_part(*conversation, viewer)) {
    return fail(404, "conversation not found");
  }
  nlohmann::json messages = nlohmann::json::array();
  for (const StoredMessage& message : conversation->messages) messages.push_back(message_json(message));
  nlohmann::json detail = {{"id", conversation->id},
                           {"other_user_id", other_party(*conversation, viewer)},
                           {"subject", conversation->subject},
                           {"listing_id", optional_json(conversation->listing_id)},
                           {"last_message_at", last_message_at(*conversation)},
                           {"messages", std::move(messages)}};
  // Opening the thread reads what the other party sent; the answer still shows what was new.
  for (StoredMessage& message : conversation->messages) {
    if (message.sender_id != viewer) message.is_read = true;
  }
  return ok(std::move(detail));
}

Reply send_message(MarketData& data, const Call& call) {
  // All fields are read before failure() is checked, so a wrong type in any of them yields one 400
  // that names the first bad field.
  FieldReader fields(call.body);
  const std::string body = fields.text("body");
  const std::optional<std::string> conversation_id = fields.optional_text("conversation_id");
  const std::optional<std::string> receiver_id = fields.optional_text("receiver_id");
  const std::optional<std::string> listing_id = fields.optional_text("listing_id");
  const std::optional<std::string> subject = fields.optional_text("subject");
  if (fields.failure()) return *fields.failure();
  // A body made only of whitespace is refused, but a valid body is stored as sent, without
  // trimming.
  if (trim(body).empty()) return fail(422, "message body is required");
  if (body.size() > kMaxBody) return fail(422, "message body must be at most 5000 characters");
  const User& sender = *call.caller;

  // With a conversation_id the message is a reply; receiver_id, listing_id and subject are then
  // ignored.
  if (conversation_id) {
    Conversation* conversation = data.find_conversation(*conversation_id);
    if (conversation == nullptr || conversation->withdrawn || !takes_part(*conversation, sender.id)) {
      return fail(404, "conversation not found");
    }
    const StoredMessage& message = append_message(data, *conversation, sender, body);
    return created({{"conversation_id", conversation->id}, {"message", message_json(message)}});
  }

  // Otherwise a new conversation starts. The checks run in this order: missing receiver 422,
  // unknown receiver 404, self 422, unknown listing 404, long subject 422.
  if (!receiver_id || receiver_id->empty()) {
    return fail(422, "receiver_id is required to start a conversation");
  }
  if (data.find_user(*receiver_id) == nullptr) return fail(404, "receiver not found");
  if (*receiver_id == sender.id) return fail(422, "you cannot send a message to yourself");
  const Listing* listing = nullptr;
  // An empty listing_id counts as no listing.
  if (listing_id && !listing_id->empty()) {
    listing = data.find_listing(*listing_id);
    if (listing == nullptr) return fail(404, "listing not found");
  }
  // The subject is trimmed before the 200-byte check. An empty subject falls back to "About: "
  // plus the listing title, so a listing titled "Blue Mug" gives "About: Blue Mug"; with no
  // listing it becomes "New conversation".
  std::string title = subject ? std::string(trim(*subject)) : std::string();
  if (title.size() > kMaxSubject) return fail(422, "subject must be at most 200 characters");
  if (title.empty()) title = listing != nullptr ? "About: " + listing->title : "New conversation";

  // The conversation id is drawn before the message id, and the first message is added before the
  // conversation is stored.
  Conversation conversation{data.next_id("conv"), sender.id, *receiver_id, title,
                            listing != nullptr ? std::optional(listing->id) : std::nullopt, {}};
  append_message(data, conversation, sender, body);
  data.conversations.push_back(std::move(conversation));
  // The result is read from back() after push_back, because push_back may reallocate the vector
  // and move the conversation.
  const Conversation& stored = data.conversations.back();
  return created({{"conversation_id", stored.id}, {"message", message_json(stored.messages.back())}});
}

}  // namespace quilora::mock::demo
