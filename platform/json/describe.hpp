#pragma once
// How a record tells the reader and the writer its fields: one table per record, found by
// argument-dependent lookup as `json_fields(platform::json::Type<R>)` in the record's namespace.
//
//   constexpr auto json_fields(platform::json::Type<Price>) {
//     namespace j = platform::json;
//     return j::record("Price", j::required("amount", &Price::amount),
//                               j::required("currency", &Price::currency));
//   }

#include <optional>
#include <string_view>
#include <tuple>

namespace platform::json {

template <class T>
struct Type {};

enum class Presence : unsigned char {
  required,   // the key must be present
  optional,   // absent or null reads as no value; the array form still needs its element
  defaulted,  // absent keeps the value of a default-constructed record; may end the array form
};

template <class R, class M>
struct Field {
  using record_type = R;
  using member_type = M;
  std::string_view name;
  M R::*member;
  Presence presence;
};

template <class R, class M>
constexpr Field<R, M> required(std::string_view name, M R::*member) noexcept {
  return {name, member, Presence::required};
}

template <class R, class M>
constexpr Field<R, std::optional<M>> optional(std::string_view name,
                                              std::optional<M> R::*member) noexcept {
  return {name, member, Presence::optional};
}

template <class R, class M>
constexpr Field<R, M> with_default(std::string_view name, M R::*member) noexcept {
  return {name, member, Presence::defaulted};
}

template <class R, class... M>
struct Description {
  std::string_view name;  // errors say "struct {name}"
  std::tuple<Field<R, M>...> fields;
};

// The fields in declaration order: the order of the array form and of the missing-field check.
template <class R, class... M>
constexpr Description<R, M...> record(std::string_view name, Field<R, M>... fields) noexcept {
  return {name, std::tuple<Field<R, M>...>(fields...)};
}

template <class T>
concept Described = requires { json_fields(Type<T>{}); };

}  // namespace platform::json
