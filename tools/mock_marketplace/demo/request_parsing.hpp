#pragma once
// Reading what a request carries: path segments (each decoded on its own, so an encoded "/" stays
// inside its segment), query parameters, and typed fields of a JSON body.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/mock_marketplace/demo/reply.hpp"

namespace quilora::mock::demo {

// Decodes %XX sequences (a "%" without two hex digits stays as it is); "+" becomes a space only
// when asked, as in form-encoded query values.
std::string percent_decode(std::string_view text, bool plus_is_space);

struct RequestTarget {
  std::vector<std::string> segments;           // decoded, after "/api/v1/"
  std::map<std::string, std::string> query;    // decoded; the first of repeated keys wins
};

// Splits a raw request target ("/api/v1/listings/lst-001?x=1"). Empty when the path is not
// under "/api/v1/".
std::optional<RequestTarget> parse_api_target(std::string_view raw_target);

// Strict decimal numbers for query parameters: no sign for unsigned, no spaces, no fraction.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);
std::optional<std::int64_t> parse_signed(std::string_view text);

// Reads fields of a JSON object body. After the first problem every getter returns a default and
// failure() holds a 400 reply naming the field, so a handler reads all fields, then checks once.
// A nested reader (object()) reports into its parent; readers are neither copied nor moved.
class FieldReader {
 public:
  explicit FieldReader(const nlohmann::json& object);
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  std::string text(const char* key);                          // required string
  std::optional<std::string> optional_text(const char* key);  // absent or null -> none
  std::int64_t integer(const char* key, std::int64_t min, std::int64_t max);  // required
  bool boolean(const char* key, bool fallback);               // absent -> fallback
  FieldReader object(const char* key);                        // required nested object

  const std::optional<Reply>& failure() const { return *sink_; }

 private:
  FieldReader(const nlohmann::json& object, std::string prefix, std::optional<Reply>* sink);
  const nlohmann::json* find(const char* key, bool required);
  void reject(const char* key, const std::string& problem);

  const nlohmann::json& object_;
  std::string prefix_;
  std::optional<Reply> own_failure_;
  std::optional<Reply>* sink_;
};

}  // namespace quilora::mock::demo
