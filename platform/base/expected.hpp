/*
 * Holds either a value or an error, chosen at construction. A plain value selects the value side,
 * and an Unexpected built by unexpected() selects the error side. The general form keeps both
 * alternatives in a variant whose index says which is held. The void form keeps a
 * default-constructed error beside a success flag, so its E must be default-constructible.
 * Accessors assert the matching side, so reading the wrong side is caught only when assertions are
 * enabled.
 */
#pragma once
// A small stand-in for C++23's std::expected: a value or an error, never both.
// Errors that callers handle travel as values; exceptions stay for render failures.

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

template <class E>
struct Unexpected {
  E error;
};

// Decaying means passing an lvalue std::string yields Unexpected<std::string> holding a copy, not
// a reference.
template <class E>
Unexpected<std::decay_t<E>> unexpected(E&& e) {
  return {std::forward<E>(e)};
}

template <class T, class E>
class Expected {
 public:
  using value_type = T;
  using error_type = E;

  template <class U = T>
    requires std::is_constructible_v<T, U&&> && (!std::is_same_v<std::decay_t<U>, Expected>)
  Expected(U&& value) : data_(std::in_place_index<0>, std::forward<U>(value)) {}
  template <class G>
  Expected(Unexpected<G> err) : data_(std::in_place_index<1>, std::move(err.error)) {}

  bool has_value() const noexcept { return data_.index() == 0; }
  explicit operator bool() const noexcept { return has_value(); }

  T& value() & { assert(has_value()); return std::get<0>(data_); }
  const T& value() const& { assert(has_value()); return std::get<0>(data_); }
  T&& value() && { assert(has_value()); return std::get<0>(std::move(data_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { assert(!has_value()); return std::get<1>(data_); }
  const E& error() const& { assert(!has_value()); return std::get<1>(data_); }
  E&& error() && { assert(!has_value()); return std::get<1>(std::move(data_)); }

  // Two objects are equal only if they hold the same side with equal contents.
  bool operator==(const Expected&) const = default;

 private:
  std::variant<T, E> data_;
};

template <class E>
class Expected<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  Expected() = default;
  template <class G>
  Expected(Unexpected<G> err) : error_(std::move(err.error)), ok_(false) {}

  bool has_value() const noexcept { return ok_; }
  explicit operator bool() const noexcept { return ok_; }
  void value() const { assert(ok_); }

  E& error() & { assert(!ok_); return error_; }
  const E& error() const& { assert(!ok_); return error_; }
  E&& error() && { assert(!ok_); return std::move(error_); }

  // The defaulted comparison includes error_, so two successes compare equal only if their
  // default-constructed errors do.
  bool operator==(const Expected&) const = default;

 private:
  E error_{};
  bool ok_ = true;
};

}  // namespace platform
