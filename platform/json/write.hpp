#pragma once
// Compact JSON writing of the same values the reader takes; records come out in the object
// form with their keys in declaration order, an absent optional as null. No spaces, no newline.
//
//   std::string text = platform::json::write(price);  // {"amount":1999,"currency":"USD"}

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/json/describe.hpp"

namespace platform::json {

// A JSON string: quote and backslash escaped; \b \t \n \f \r; other bytes below 0x20 as \u00xx;
// everything else, "/" and non-ASCII included, as it is.
void write_text(std::string& out, std::string_view text);
void write_signed(std::string& out, std::int64_t value);
void write_unsigned(std::string& out, std::uint64_t value);
void write_float(std::string& out, double value);  // null when not finite

template <class T>
struct ValueWriter;

template <>
struct ValueWriter<std::string> {
  static void write(std::string& out, const std::string& v) { write_text(out, v); }
};

template <>
struct ValueWriter<bool> {
  static void write(std::string& out, bool v) { out += v ? "true" : "false"; }
};

template <>
struct ValueWriter<double> {
  static void write(std::string& out, double v) { write_float(out, v); }
};

template <class I>
  requires(std::integral<I> && !std::same_as<I, bool>)
struct ValueWriter<I> {
  static void write(std::string& out, I v) {
    if constexpr (std::is_signed_v<I>) {
      write_signed(out, v);
    } else {
      write_unsigned(out, v);
    }
  }
};

template <class X>
struct ValueWriter<std::optional<X>> {
  static void write(std::string& out, const std::optional<X>& v) {
    if (v) {
      ValueWriter<X>::write(out, *v);
    } else {
      out += "null";
    }
  }
};

template <class X>
struct ValueWriter<std::vector<X>> {
  static void write(std::string& out, const std::vector<X>& v) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i != 0) out += ',';
      ValueWriter<X>::write(out, v[i]);
    }
    out += ']';
  }
};

template <class X>
struct ValueWriter<std::map<std::string, X>> {
  static void write(std::string& out, const std::map<std::string, X>& v) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : v) {
      if (!first) out += ',';
      first = false;
      write_text(out, key);
      out += ':';
      ValueWriter<X>::write(out, value);
    }
    out += '}';
  }
};

template <Described R>
struct ValueWriter<R> {
  static void write(std::string& out, const R& record) {
    out += '{';
    std::apply(
        [&](const auto&... field) {
          bool first = true;
          ((out += first ? "" : ",", first = false, write_text(out, field.name), out += ':',
            ValueWriter<typename std::decay_t<decltype(field)>::member_type>::write(
                out, record.*field.member)),
           ...);
        },
        json_fields(Type<R>{}).fields);
    out += '}';
  }
};

template <class T>
std::string write(const T& value) {
  std::string out;
  ValueWriter<T>::write(out, value);
  return out;
}

}  // namespace platform::json
