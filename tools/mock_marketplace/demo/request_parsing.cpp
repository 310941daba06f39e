/*
 * Implements request reading: splitting the target with per-segment percent decoding, strict
 * integer parsing, and FieldReader. A top-level FieldReader points sink_ at its own own_failure_,
 * and each nested reader made by object() shares that same sink. Every lookup checks the sink
 * first, so after the first problem later reads return defaults and the first message is kept.
 * Nested readers carry a dotted prefix, so errors name the full path of the field.
 */
#include "tools/mock_marketplace/demo/request_parsing.hpp"

#include <charconv>
#include <limits>

#include "platform/text/percent_coding.hpp"

namespace quilora::mock::demo {

namespace {

constexpr std::string_view kApiPrefix = "/api/v1/";

// Empty pieces are kept: "a//b" gives "a", "", "b"; "" gives a single empty piece; and a trailing
// slash yields a final empty segment.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    pieces.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// Readers bind here when the body or a nested field is not an object. The object is static so that
// the stored reference stays valid.
const nlohmann::json& empty_object() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

}  // namespace

std::string percent_decode(std::string_view text, bool plus_is_space) {
  return *platform::text::percent_decode(text, {.plus_as_space = plus_is_space});
}

std::optional<RequestTarget> parse_api_target(std::string_view raw_target) {
  const std::size_t question = raw_target.find('?');
  const std::string_view path = raw_target.substr(0, question);
  // substr clamps, so a shorter path simply compares unequal; "/api/v1" without the trailing slash
  // is refused.
  if (path.substr(0, kApiPrefix.size()) != kApiPrefix) return std::nullopt;

  RequestTarget target;
  for (const std::string& segment : split(path.substr(kApiPrefix.size()), '/')) {
    // Decoding each segment after splitting keeps an encoded %2F inside its segment.
    target.segments.push_back(percent_decode(segment, false));
  }
  if (question != std::string_view::npos) {
    for (const std::string& piece : split(raw_target.substr(question + 1), '&')) {
      // Empty pieces from "&&" or a trailing "&" are skipped, and a key without "=" maps to an
      // empty value.
      if (piece.empty()) continue;
      const std::size_t equals = piece.find('=');
      std::string key = percent_decode(piece.substr(0, equals), true);
      std::string value =
          equals == std::string::npos ? std::string() : percent_decode(piece.substr(equals + 1), true);
      target.query.emplace(std::move(key), std::move(value));  // keeps the first
    }
  }
  return target;
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // Empty text is refused up front. Signs, spaces and values above 2^64-1, such as
  // "18446744073709551616", leave no number.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // ptr must reach the end, so "12a" or "1.5" is refused instead of being read as 12 or 1.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parse_signed(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  // Only '-' may lead, and "-0" parses as 0.
  if (text.empty() || text.front() == '+') return std::nullopt;
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

FieldReader::FieldReader(const nlohmann::json& object)
    : object_(object.is_object() ? object : empty_object()), sink_(&own_failure_) {
  if (!object.is_object()) reject(nullptr, "the request body must be a JSON object");
}

FieldReader::FieldReader(const nlohmann::json& object, std::string prefix,
                         std::optional<Reply>* sink)
    : object_(object), prefix_(std::move(prefix)), sink_(sink) {}

void FieldReader::reject(const char* key, const std::string& problem) {
  if (sink_->has_value()) return;  // the first problem is the one reported
  *sink_ = key == nullptr ? fail(400, problem) : fail(400, "`" + prefix_ + key + "` " + problem);
}

const nlohmann::json* FieldReader::find(const char* key, bool required) {
  // Once a failure is recorded every lookup returns null, so later getters neither inspect values
  // nor record new problems.
  if (sink_->has_value()) return nullptr;
  auto it = object_.find(key);
  if (it == object_.end()) {
    if (required) reject(key, "is required");
    return nullptr;
  }
  return &*it;
}

std::string FieldReader::text(const char* key) {
  const nlohmann::json* value = find(key, true);
  if (value == nullptr) return {};
  if (!value->is_string()) {
    reject(key, "must be a string");
    return {};
  }
  return value->get<std::string>();
}

std::optional<std::string> FieldReader::optional_text(const char* key) {
  const nlohmann::json* value = find(key, false);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) {
    reject(key, "must be a string or null");
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::int64_t FieldReader::integer(const char* key, std::int64_t min, std::int64_t max) {
  const nlohmann::json* value = find(key, true);
  // On every failure min is returned as the placeholder value.
  if (value == nullptr) return min;
  if (!value->is_number_integer()) {
    reject(key, "must be an integer");
    return min;
  }
  bool in_range = true;
  std::int64_t number = 0;
  // nlohmann stores non-negative parsed integers as unsigned, so a value above INT64_MAX, such as
  // 9223372036854775808, is caught here instead of wrapping when converted.
  if (value->is_number_unsigned()) {
    const auto unsigned_number = value->get<std::uint64_t>();
    in_range = unsigned_number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (in_range) number = static_cast<std::int64_t>(unsigned_number);
  } else {
    number = value->get<std::int64_t>();
  }
  if (!in_range || number < min || number > max) {
    reject(key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return min;
  }
  return number;
}

bool FieldReader::boolean(const char* key, bool fallback) {
  const nlohmann::json* value = find(key, false);
  if (value == nullptr) return fallback;
  if (!value->is_boolean()) {
    reject(key, "must be true or false");
    return fallback;
  }
  return value->get<bool>();
}

FieldReader FieldReader::object(const char* key) {
  const nlohmann::json* value = find(key, true);
  // A missing or non-object field still yields a working reader over the empty object. Its reads
  // find nothing, and since the failure is already set, they record nothing more.
  if (value != nullptr && !value->is_object()) reject(key, "must be an object");
  const bool usable = value != nullptr && value->is_object();
  // The child shares sink_, and its prefix grows by the key plus a dot.
  return FieldReader(usable ? *value : empty_object(), prefix_ + key + ".", sink_);
}

}  // namespace quilora::mock::demo
