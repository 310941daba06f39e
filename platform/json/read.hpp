#pragma once
// Strict reading of one JSON document into a value: a record, a list of records, a map, ...
//
//   auto price = platform::json::read<Price>(R"({"amount": 1999, "currency": "USD"})");
//   if (!price) log(price.error().message);  // "missing field `currency` at line 1 column 17"

#include <string_view>

#include "platform/base/expected.hpp"
#include "platform/json/cursor.hpp"
#include "platform/json/read_error.hpp"
#include "platform/json/value_reader.hpp"

namespace platform::json {

template <class T>
Expected<T, ReadError> read(std::string_view text) {
  Cursor cursor(text);
  T value{};
  if (ValueReader<T>::read(cursor, value) && cursor.finish()) return value;
  return unexpected(cursor.error());
}

// Checks that the text is one JSON value and nothing else; the value itself is dropped.
Expected<void, ReadError> read_any(std::string_view text);

}  // namespace platform::json
