/*
 * Checks one JSON document by skipping its value and then requiring nothing after it but white
 * space.
 */
#include "platform/json/read.hpp"

namespace platform::json {

Expected<void, ReadError> read_any(std::string_view text) {
  Cursor cursor(text);
  if (cursor.skip_value() && cursor.finish()) return {};
  return unexpected(cursor.error());
}

}  // namespace platform::json
