#pragma once
// The reader's place in the input. Each step either succeeds or records the first fault with
// its position and returns false, after which the caller stops and returns false as well.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/read_error.hpp"

namespace platform::json {

// Arrays and objects nested deeper than this fail with "recursion limit exceeded".
inline constexpr int kMaxDepth = 128;

struct Number {
  enum class Kind : unsigned char {
    unsigned_int,  // no fraction or exponent, 0 to 2^64-1 ("-0" included)
    negative_int,  // no fraction or exponent, -2^63 to -1
    big_int,       // no fraction or exponent, beyond both ranges
    floating,      // with a fraction or an exponent
  };
  Kind kind = Kind::unsigned_int;
  std::uint64_t unsigned_value = 0;
  std::int64_t negative_value = 0;
  double float_value = 0;
  std::string_view literal;  // the number as written
};

// How a number is told in an error text: integer `5`, floating point `1.5`.
std::string describe_number(const Number& number);

class Cursor {
 public:
  static constexpr int kEnd = -1;

  explicit Cursor(std::string_view text) noexcept
      : text_(text), p_(text.data()), end_(text.data() + text.size()) {}

  int peek() const noexcept { return p_ < end_ ? static_cast<unsigned char>(*p_) : kEnd; }
  int peek_ws() noexcept {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    return peek();
  }
  void advance() noexcept { ++p_; }

  // The rest of null, true or false, after its first letter.
  bool literal(std::string_view rest);
  // A string's content, after its opening quote. The view stays valid until the next string is
  // read: it points into the input, or into a scratch buffer when the string held escapes.
  bool string_view(std::string_view& out);
  bool string(std::string& out);
  // A number, at its first byte.
  bool number(Number& out);
  // Any value, checked and dropped.
  bool skip_value();

  // Containers. enter() stands on the opening bracket, checks the depth and consumes it.
  bool enter();
  void leave() noexcept { --depth_; }
  void close() noexcept { ++p_; }  // consumes the closing bracket that next_* reported
  enum class Step : unsigned char { item, end, error };
  Step next_element(bool& first);
  Step next_key(bool& first, std::string_view& key);  // consumes the key; view as string_view()
  bool colon();
  bool end_list();  // after the last wanted element: only the closing bracket may follow

  // Faults.
  bool eof_value();
  bool invalid_type(std::string_view expected);  // names the value that stands next
  bool invalid_type(std::string_view found, std::string_view expected);  // value just read
  bool invalid_value(std::string_view found, std::string_view expected);
  // A fault of a record as a whole: skips white space and the closing bracket, if next, first.
  bool record_fault(char bracket, std::string_view reason);
  bool fail_here(std::string_view reason);  // at the end of what was consumed
  bool fail_next(std::string_view reason);  // counting the next byte too
  // After the top-level value only white space may follow.
  bool finish();

  ReadError error() const { return make_read_error(reason_, text_, error_offset_); }

 private:
  bool escape();
  bool unicode_escape();
  bool hex4(std::uint32_t& out);
  bool scan_number(Number* out);

  std::string_view text_;
  const char* p_;
  const char* end_;
  int depth_ = 0;
  std::string scratch_;
  std::string reason_;
  std::size_t error_offset_ = 0;
};

}  // namespace platform::json
