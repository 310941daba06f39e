#pragma once
// The type-free view of a record's field table that the record reader walks.

#include <cstddef>
#include <string_view>

#include "platform/json/cursor.hpp"
#include "platform/json/describe.hpp"

namespace platform::json {

using FieldReader = bool (*)(Cursor&, void* record);

struct RecordShape {
  std::string_view name;
  const std::string_view* names;
  const Presence* presence;
  const FieldReader* readers;
  std::size_t count;
};

// Reads one record in the object or the array form into `record`, a default-constructed value.
bool read_record(Cursor& cursor, const RecordShape& shape, void* record);

}  // namespace platform::json
