/*
 * Password hashing and session tokens built on libsodium. Random bytes are rendered as hex, and
 * digest is a BLAKE2b hash through crypto_generichash, keyed only when a key is given. A password
 * hash is keyed by the user's own random hex salt. A session is stored under the unkeyed digest of
 * its token and maps to a user id, while only the caller receives the token itself.
 */
#include "tools/mock_marketplace/demo/credentials.hpp"

#include <array>
#include <cstdlib>

#include <sodium.h>

namespace quilora::mock::demo {

namespace {

void ensure_sodium() {
  // sodium_init may be called any number of times and signals failure with a negative value.
  if (sodium_init() < 0) std::abort();  // no randomness source: nothing sane is left to do
}

std::string to_hex(const unsigned char* bytes, std::size_t size) {
  // One extra byte holds the terminator that sodium_bin2hex writes; pop_back then removes it.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

std::string random_hex(std::size_t size) {
  ensure_sodium();
  std::array<unsigned char, 64> bytes{};
  // size must not exceed the 64-byte buffer. Callers here pass 16, 24 and 32.
  randombytes_buf(bytes.data(), size);
  return to_hex(bytes.data(), size);
}

std::string digest(std::string_view text, std::string_view key) {
  ensure_sodium();
  std::array<unsigned char, crypto_generichash_BYTES> out{};
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                     text.size(), key.empty() ? nullptr : reinterpret_cast<const unsigned char*>(key.data()),
                     key.size());
  return to_hex(out.data(), out.size());
}

}  // namespace

void set_password(User& user, std::string_view password) {
  user.password_salt = random_hex(16);  // 32 hex characters: a valid BLAKE2b key length
  user.password_hash = digest(password, user.password_salt);
}

bool password_matches(const User& user, std::string_view password) {
  const std::string candidate = digest(password, user.password_salt);
  // Lengths are compared first because sodium_memcmp compares a fixed count of bytes. Its
  // comparison time does not depend on where the bytes differ.
  return candidate.size() == user.password_hash.size() &&
         sodium_memcmp(candidate.data(), user.password_hash.data(), candidate.size()) == 0;
}

std::string open_session(MarketData& data, const std::string& user_id) {
  std::string token = random_hex(32);
  // 32 random bytes give a 64-character token. Only the digest is kept as the key.
  data.sessions[digest(token, {})] = user_id;
  return token;
}

User* user_for_token(MarketData& data, std::string_view token) {
  if (token.empty()) return nullptr;
  auto it = data.sessions.find(digest(token, {}));
  // A token whose user no longer exists also yields nullptr.
  return it == data.sessions.end() ? nullptr : data.find_user(it->second);
}

std::string random_secret() { return random_hex(24); }

}  // namespace quilora::mock::demo
