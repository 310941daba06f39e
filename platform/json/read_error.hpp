#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::json {

// Why a read failed. `message` is the full text, "{reason} at line {line} column {column}";
// the line counts from 1 and the column counts the bytes since the last line feed.
struct ReadError {
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;

  bool operator==(const ReadError&) const = default;
};

// Builds the error for a fault found after `offset` bytes of `text`.
ReadError make_read_error(std::string_view reason, std::string_view text, std::size_t offset);

}  // namespace platform::json
