/*
 * Declares the record used by the JSON tests and its field description. json_fields names the
 * record "Item" and ties each key to a member: id, count and values are required, note is
 * optional, and image and flag fall back to a default.
 */
#pragma once
// A small record that uses every kind of field the reader knows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/describe.hpp"

namespace sample {

struct Item {
  std::string id;
  std::int32_t count = 0;
  std::optional<std::string> note;
  std::vector<std::int64_t> values;
  std::string image = "none";
  bool flag = false;

  bool operator==(const Item&) const = default;
};

constexpr auto json_fields(platform::json::Type<Item>) {
  namespace j = platform::json;
  return j::record("Item", j::required("id", &Item::id), j::required("count", &Item::count),
                   j::optional("note", &Item::note), j::required("values", &Item::values),
                   j::with_default("image", &Item::image), j::with_default("flag", &Item::flag));
}

}  // namespace sample
