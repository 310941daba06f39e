/*
 * Turns a fault offset into a line counted from 1 and a byte column, then appends both to the
 * reason.
 */
#include "platform/json/read_error.hpp"

#include <algorithm>

namespace platform::json {

ReadError make_read_error(std::string_view reason, std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  ReadError error;
  error.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t last_newline = before.rfind('\n');
  error.column = last_newline == std::string_view::npos ? offset : offset - last_newline - 1;
  error.message = std::string(reason) + " at line " + std::to_string(error.line) + " column " +
                  std::to_string(error.column);
  return error;
}

}  // namespace platform::json
