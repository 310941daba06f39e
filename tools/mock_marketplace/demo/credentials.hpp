#pragma once
// Passwords are kept as salted digests and sessions by the digest of their token, so the data set
// never holds a secret in the clear.

#include <string>
#include <string_view>

#include "tools/mock_marketplace/demo/market_data.hpp"

namespace quilora::mock::demo {

void set_password(User& user, std::string_view password);
bool password_matches(const User& user, std::string_view password);

// A fresh random bearer token for the user, remembered until the server stops.
std::string open_session(MarketData& data, const std::string& user_id);

// The user a bearer token belongs to, if any.
User* user_for_token(MarketData& data, std::string_view token);

// A random password nobody knows, for accounts that are not meant to sign in.
std::string random_secret();

}  // namespace quilora::mock::demo
