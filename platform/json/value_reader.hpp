/*
 * Maps each C++ type to its reader through specialisation. Scalars call the out-of-line functions.
 * Containers drive the Cursor's enter, next_*, close and leave steps and recurse into the
 * ValueReader of their element. Described records are flattened once per type into a constant
 * RecordShape of names, presence flags and function pointers, which is handed to read_record. Each
 * read either fills out and returns true, or leaves a fault in the cursor and returns false, so
 * every caller stops at the first false. On success each container pairs its enter with a leave,
 * which keeps the depth balanced.
 */
#pragma once
// ValueReader<T>::read(cursor, out) reads one JSON value into `out`, a default-constructed T.
// Supported: std::string, bool, integers, double, std::optional<X>, std::vector<X>,
// std::map<std::string, X>, records with a field table (describe.hpp) and Ignored.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/json/cursor.hpp"
#include "platform/json/describe.hpp"
#include "platform/json/record_shape.hpp"

namespace platform::json {

// Any JSON value, checked and dropped.
struct Ignored {
  bool operator==(const Ignored&) const = default;
};

bool read_text(Cursor& c, std::string& out);
bool read_bool(Cursor& c, bool& out);
bool read_float(Cursor& c, double& out);
bool read_signed(Cursor& c, std::int64_t min, std::int64_t max, std::string_view name,
                 std::int64_t& out);
bool read_unsigned(Cursor& c, std::uint64_t max, std::string_view name, std::uint64_t& out);

template <class T>
struct ValueReader;  // a T without a specialisation here cannot be read

template <>
struct ValueReader<std::string> {
  static bool read(Cursor& c, std::string& out) { return read_text(c, out); }
};

template <>
struct ValueReader<bool> {
  static bool read(Cursor& c, bool& out) { return read_bool(c, out); }
};

template <>
struct ValueReader<double> {
  static bool read(Cursor& c, double& out) { return read_float(c, out); }
};

template <>
struct ValueReader<Ignored> {
  static bool read(Cursor& c, Ignored&) { return c.skip_value(); }
};

// These names appear in error texts; any size that is not 1, 2 or 4 bytes maps to the 64-bit name.
template <class I>
constexpr std::string_view integer_name() {
  constexpr bool is_signed = std::is_signed_v<I>;
  switch (sizeof(I)) {
    case 1: return is_signed ? "i8" : "u8";
    case 2: return is_signed ? "i16" : "u16";
    case 4: return is_signed ? "i32" : "u32";
    default: return is_signed ? "i64" : "u64";
  }
}

// Each integer type up to 8 bytes goes through the 64-bit readers with its own limits, so the cast
// after a successful read keeps the value; a u8 given 300 fails in read_unsigned against max 255.
template <class I>
  requires(std::integral<I> && !std::same_as<I, bool> && sizeof(I) <= 8)
struct ValueReader<I> {
  static bool read(Cursor& c, I& out) {
    if constexpr (std::is_signed_v<I>) {
      std::int64_t v = 0;
      if (!read_signed(c, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(),
                       integer_name<I>(), v)) {
        return false;
      }
      out = static_cast<I>(v);
    } else {
      std::uint64_t v = 0;
      if (!read_unsigned(c, std::numeric_limits<I>::max(), integer_name<I>(), v)) return false;
      out = static_cast<I>(v);
    }
    return true;
  }
};

template <class X>
struct ValueReader<std::optional<X>> {
  static bool read(Cursor& c, std::optional<X>& out) {
    // Only null is handled here; any other byte goes to X's reader, which reports its own type
    // fault.
    if (c.peek_ws() == 'n') {
      c.advance();
      out.reset();
      return c.literal("ull");
    }
    // The element is built in a local, so out is assigned only after a complete read.
    X value{};
    if (!ValueReader<X>::read(c, value)) return false;
    out = std::move(value);
    return true;
  }
};

template <class X>
struct ValueReader<std::vector<X>> {
  static bool read(Cursor& c, std::vector<X>& out) {
    const int next = c.peek_ws();
    if (next != '[') return next == Cursor::kEnd ? c.eof_value() : c.invalid_type("a sequence");
    if (!c.enter()) return false;
    bool first = true;
    for (;;) {
      const Cursor::Step step = c.next_element(first);
      if (step == Cursor::Step::error) return false;
      if (step == Cursor::Step::end) break;
      // emplace_back default-constructs each element in place, as ValueReader expects, and the
      // element is read directly into the vector.
      if (!ValueReader<X>::read(c, out.emplace_back())) return false;
    }
    // next_element reported the closing bracket without consuming it, so close() takes it before
    // leave() lowers the depth.
    c.close();
    c.leave();
    return true;
  }
};

// A later entry with the same key replaces the earlier one.
template <class X>
struct ValueReader<std::map<std::string, X>> {
  static bool read(Cursor& c, std::map<std::string, X>& out) {
    const int next = c.peek_ws();
    if (next != '{') return next == Cursor::kEnd ? c.eof_value() : c.invalid_type("a map");
    if (!c.enter()) return false;
    bool first = true;
    for (;;) {
      std::string_view key_view;
      const Cursor::Step step = c.next_key(first, key_view);
      if (step == Cursor::Step::error) return false;
      if (step == Cursor::Step::end) break;
      // The key is copied first, because its view may point into the scratch buffer that strings
      // in the value would overwrite.
      std::string key(key_view);
      X value{};
      if (!c.colon() || !ValueReader<X>::read(c, value)) return false;
      // insert_or_assign makes the last entry win for a duplicate key, whereas records reject
      // duplicates.
      out.insert_or_assign(std::move(key), std::move(value));
    }
    c.close();
    c.leave();
    return true;
  }
};

template <Described R>
struct RecordInfo {
  // json_fields is found by argument-dependent lookup and must be usable in a constant expression,
  // since the table is built at compile time.
  static constexpr auto description = json_fields(Type<R>{});
  static constexpr std::size_t count = std::tuple_size_v<decltype(description.fields)>;
  // The upper bound matches the 64-bit seen mask that the object-form record reader uses.
  static_assert(count > 0 && count <= 64, "a record needs 1 to 64 fields");

  template <std::size_t I>
  static bool read_field(Cursor& c, void* record) {
    // read_field<I> is a plain function per field, so its address fits FieldReader; it casts the
    // void pointer back to R and reads through the pointer-to-member.
    constexpr auto field = std::get<I>(description.fields);
    using Member = typename decltype(field)::member_type;
    return ValueReader<Member>::read(c, static_cast<R*>(record)->*field.member);
  }

  template <std::size_t... I>
  static constexpr std::array<std::string_view, count> names_of(std::index_sequence<I...>) {
    return {std::get<I>(description.fields).name...};
  }
  template <std::size_t... I>
  static constexpr std::array<Presence, count> presence_of(std::index_sequence<I...>) {
    return {std::get<I>(description.fields).presence...};
  }
  template <std::size_t... I>
  static constexpr std::array<FieldReader, count> readers_of(std::index_sequence<I...>) {
    return {&read_field<I>...};
  }

  // These arrays are static constexpr members, so their data() pointers stay valid for shape,
  // which holds only raw pointers.
  static constexpr auto names = names_of(std::make_index_sequence<count>{});
  static constexpr auto presence = presence_of(std::make_index_sequence<count>{});
  static constexpr auto readers = readers_of(std::make_index_sequence<count>{});
  static constexpr RecordShape shape{description.name, names.data(), presence.data(),
                                     readers.data(), count};
};

template <Described R>
struct ValueReader<R> {
  // out must already be default-constructed, because optional and defaulted fields that are left
  // out keep whatever out holds.
  static bool read(Cursor& c, R& out) { return read_record(c, RecordInfo<R>::shape, &out); }
};

}  // namespace platform::json
