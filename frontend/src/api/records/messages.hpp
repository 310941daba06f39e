/*
 * Message records and their JSON tables: a single message, a conversation row with the latest text
 * and an unread count, and a conversation opened with its full list of messages. Both conversation
 * records share the header fields id, other_user_id, subject, listing_id and last_message_at, each
 * spelled out again in its own table. Readers for each record, plus one for a bare list of
 * conversation rows, are declared here and built in records.cpp.
 */
#pragma once
// Conversations between users and their messages.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/describe.hpp"
#include "platform/json/read.hpp"

namespace quilora::api {

struct Message {
  std::string id;
  std::string sender_id;
  std::string body;
  // Marked required in the table, so an answer without it does not fall back to this false
  // default.
  bool is_read = false;
  // Kept as the text the server sent; nothing here parses it as a time.
  std::string created_at;

  bool operator==(const Message&) const = default;
};

// One row of the conversation list.
struct Conversation {
  std::string id;
  std::string other_user_id;
  std::string subject;
  // Read with j::optional in both conversation tables; every other key of these records is
  // required.
  std::optional<std::string> listing_id;
  std::string last_message_at;
  std::string last_message;
  // Signed 64-bit and taken as sent; nothing here keeps it at or above zero.
  std::int64_t unread_count = 0;

  bool operator==(const Conversation&) const = default;
};

// One conversation with its messages.
struct ConversationDetail {
  std::string id;
  std::string other_user_id;
  std::string subject;
  std::optional<std::string> listing_id;
  std::string last_message_at;
  // Unlike Conversation, this record has no last_message or unread_count.
  std::vector<Message> messages;

  bool operator==(const ConversationDetail&) const = default;
};

constexpr auto json_fields(platform::json::Type<Message>) {
  namespace j = platform::json;
  using R = Message;
  return j::record("Message", j::required("id", &R::id), j::required("sender_id", &R::sender_id),
                   j::required("body", &R::body), j::required("is_read", &R::is_read),
                   j::required("created_at", &R::created_at));
}

constexpr auto json_fields(platform::json::Type<Conversation>) {
  namespace j = platform::json;
  using R = Conversation;
  return j::record("Conversation", j::required("id", &R::id),
                   j::required("other_user_id", &R::other_user_id),
                   j::required("subject", &R::subject), j::optional("listing_id", &R::listing_id),
                   j::required("last_message_at", &R::last_message_at),
                   j::required("last_message", &R::last_message),
                   j::required("unread_count", &R::unread_count));
}

constexpr auto json_fields(platform::json::Type<ConversationDetail>) {
  namespace j = platform::json;
  using R = ConversationDetail;
  return j::record("ConversationDetail", j::required("id", &R::id),
                   j::required("other_user_id", &R::other_user_id),
                   j::required("subject", &R::subject), j::optional("listing_id", &R::listing_id),
                   j::required("last_message_at", &R::last_message_at),
                   j::required("messages", &R::messages));
}

}  // namespace quilora::api

extern template platform::Expected<quilora::api::Message, platform::json::ReadError>
platform::json::read<quilora::api::Message>(std::string_view);
extern template platform::Expected<quilora::api::Conversation, platform::json::ReadError>
platform::json::read<quilora::api::Conversation>(std::string_view);
extern template platform::Expected<std::vector<quilora::api::Conversation>,
                                   platform::json::ReadError>
platform::json::read<std::vector<quilora::api::Conversation>>(std::string_view);
extern template platform::Expected<quilora::api::ConversationDetail, platform::json::ReadError>
platform::json::read<quilora::api::ConversationDetail>(std::string_view);
