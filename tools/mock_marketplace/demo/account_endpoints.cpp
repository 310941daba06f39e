// Registration and sign-in: both answer an AuthResponse holding a fresh bearer token.

#include <algorithm>

#include "tools/mock_marketplace/demo/credentials.hpp"
#include "tools/mock_marketplace/demo/endpoints.hpp"
#include "tools/mock_marketplace/demo/json_views.hpp"
#include "tools/mock_marketplace/demo/request_parsing.hpp"
#include "tools/mock_marketplace/demo/text_utils.hpp"

namespace quilora::mock::demo {

namespace {

// Length is in bytes, 3 to 32, and only ASCII letters, digits, '.', '_' and '-' pass; "ab" fails
// on length, "a b c" on the spaces.
bool valid_username(const std::string& username) {
  if (username.size() < 3 || username.size() > 32) return false;
  return std::all_of(username.begin(), username.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

// local@domain.tld, no spaces or control characters; deliverability is not our concern.
bool valid_email(const std::string& email) {
  if (email.size() > 254) return false;
  // The cast keeps bytes from 0x80 up from reading as negative, so only space, ASCII control
  // characters and DEL are refused and UTF-8 bytes pass this test.
  if (std::any_of(email.begin(), email.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; })) {
    return false;
  }
  const std::size_t at = email.find('@');
  // Exactly one '@', not in first place; the local part is otherwise unchecked.
  if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return false;
  const std::string domain = email.substr(at + 1);
  const std::size_t dot = domain.rfind('.');
  return dot != std::string::npos && dot != 0 && dot + 1 < domain.size();
}

User* find_by_email(MarketData& data, const std::string& email) {
  const std::string wanted = to_lower_ascii(email);
  auto it = std::find_if(data.users.begin(), data.users.end(),
                         [&](const User& user) { return to_lower_ascii(user.email) == wanted; });
  return it == data.users.end() ? nullptr : &*it;
}

bool username_taken(const MarketData& data, const std::string& username) {
  const std::string wanted = to_lower_ascii(username);
  return std::any_of(data.users.begin(), data.users.end(),
                     [&](const User& user) { return to_lower_ascii(user.username) == wanted; });
}

}  // namespace

Reply register_user(MarketData& data, const Call& call) {
  FieldReader fields(call.body);
  const std::string username = fields.text("username");
  const std::string email = fields.text("email");
  const std::string password = fields.text("password");
  const std::string display_name = fields.text("display_name");
  // All four fields are read before the first failure is returned.
  if (fields.failure()) return *fields.failure();

  if (!valid_username(username)) {
    return fail(422, "username must be 3 to 32 letters, digits, '.', '_' or '-'");
  }
  if (!valid_email(email)) return fail(422, "email must be a valid e-mail address");
  if (password.size() < 8 || password.size() > 200) {
    return fail(422, "password must be 8 to 200 characters");
  }
  // Emptiness is judged after trimming but the 64-character limit on the raw text; the trimmed
  // name is what gets stored.
  if (trim(display_name).empty() || display_name.size() > 64) {
    return fail(422, "display_name must be 1 to 64 characters");
  }
  // Conflicts are tested only once every field is valid, email before username, both ignoring
  // ASCII case.
  if (find_by_email(data, email) != nullptr) return fail(409, "email is already registered");
  if (username_taken(data, username)) return fail(409, "username is already taken");

  User user{data.next_id("usr"), username, email, std::string(trim(display_name)), "buyer", {}, {},
            utc_now()};
  set_password(user, password);
  data.users.push_back(std::move(user));
  // The stored element is used for the session and reply because user has been moved into the
  // list.
  const User& stored = data.users.back();
  return created(auth_response_json(open_session(data, stored.id), stored));
}

Reply login_user(MarketData& data, const Call& call) {
  FieldReader fields(call.body);
  const std::string email = fields.text("email");
  const std::string password = fields.text("password");
  if (fields.failure()) return *fields.failure();
  if (email.empty() || password.empty()) return fail(422, "email and password are required");

  const User* user = find_by_email(data, email);
  // An unknown email and a wrong password get the same 401 reply.
  if (user == nullptr || !password_matches(*user, password)) {
    return fail(401, "invalid email or password");
  }
  return ok(auth_response_json(open_session(data, user->id), *user));
}

}  // namespace quilora::mock::demo
