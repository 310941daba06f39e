/*
 * Reads a record through its type-free shape in either JSON form: an object, matched by key name,
 * or an array, matched by field position. Both forms call the per-field reader function pointers,
 * which write straight into the record through the void pointer. A fault is left in the shared
 * Cursor, and the reader returns false at once. The object form tracks fields it has seen in a
 * 64-bit mask indexed by field position.
 */
#include "platform/json/record_shape.hpp"

#include <cstdint>
#include <string>

namespace platform::json {
namespace {

constexpr std::size_t kNoField = static_cast<std::size_t>(-1);

std::size_t find_field(const RecordShape& shape, std::string_view key) {
  for (std::size_t i = 0; i < shape.count; ++i) {
    if (shape.names[i] == key) return i;
  }
  return kNoField;
}

std::string struct_name(const RecordShape& shape) { return "struct " + std::string(shape.name); }

bool read_object_form(Cursor& c, const RecordShape& shape, void* record) {
  if (!c.enter()) return false;
  // Bit i is set once field i has been read; the mask drives both the duplicate check and the
  // missing-field check.
  std::uint64_t seen = 0;
  bool first = true;
  for (;;) {
    std::string_view key;
    const Cursor::Step step = c.next_key(first, key);
    if (step == Cursor::Step::error) return false;
    if (step == Cursor::Step::end) break;
    const std::size_t i = find_field(shape, key);
    if (i == kNoField) {
      // Unknown keys are accepted, but their value is still parsed and checked before it is
      // dropped.
      if (!c.colon() || !c.skip_value()) return false;
      continue;
    }
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (seen & bit) return c.record_fault('}', "duplicate field `" + std::string(key) + "`");
    seen |= bit;
    if (!c.colon() || !shape.readers[i](c, record)) return false;
  }
  // Fields are checked in declaration order, so the first absent required field is the one named;
  // optional and defaulted fields may be absent.
  for (std::size_t i = 0; i < shape.count; ++i) {
    if (!(seen & (std::uint64_t{1} << i)) && shape.presence[i] == Presence::required) {
      return c.record_fault('}', "missing field `" + std::string(shape.names[i]) + "`");
    }
  }
  c.close();
  c.leave();
  return true;
}

bool read_array_form(Cursor& c, const RecordShape& shape, void* record) {
  if (!c.enter()) return false;
  bool first = true;
  for (std::size_t i = 0; i < shape.count; ++i) {
    const Cursor::Step step = c.next_element(first);
    if (step == Cursor::Step::error) return false;
    if (step == Cursor::Step::end) {
      // Only a defaulted field may be left out when the array ends early; otherwise [1] for a
      // two-field record reports "invalid length 1".
      if (shape.presence[i] == Presence::defaulted) continue;
      return c.record_fault(']', "invalid length " + std::to_string(i) + ", expected " +
                                     struct_name(shape) + " with " + std::to_string(shape.count) +
                                     (shape.count == 1 ? " element" : " elements"));
    }
    if (!shape.readers[i](c, record)) return false;
  }
  // Extra elements past the last field are not skipped; end_list requires the closing bracket
  // next.
  if (!c.end_list()) return false;
  c.leave();
  return true;
}

}  // namespace

bool read_record(Cursor& c, const RecordShape& shape, void* record) {
  switch (c.peek_ws()) {
    case '{': return read_object_form(c, shape, record);
    case '[': return read_array_form(c, shape, record);
    case Cursor::kEnd: return c.eof_value();
    default: return c.invalid_type(struct_name(shape));
  }
}

}  // namespace platform::json
