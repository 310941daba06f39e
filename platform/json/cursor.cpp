/*
 * A pull-style JSON reader over one text buffer. Callers walk the structure themselves: enter at a
 * bracket, next_element or next_key for each item, colon between a key and its value, and string,
 * number or literal for scalars; skip_value walks any value with the same calls. Each failing step
 * records a reason and a byte offset through fail_here (the current position) or fail_next (one
 * byte past it) and returns false for callers to pass upward. Unescaped strings come back as views
 * into the text, and escaped ones as views into the shared scratch_ buffer, which the next escaped
 * string overwrites.
 */
#include "platform/json/cursor.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "platform/json/text_format.hpp"
#include "platform/json/utf8.hpp"

namespace platform::json {
namespace {

// Bytes that a string's content holds as they are: printable ASCII but the quote and backslash.
constexpr std::array<bool, 256> kPlainByte = [] {
  // Control bytes and bytes of 0x80 and above are false, so the fast scan stops at them for
  // checking.
  std::array<bool, 256> table{};
  for (int c = 0x20; c < 0x80; ++c) table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return table;
}();

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Returns -1 for any non-hex byte; hex4 treats that as a failure.
int hex_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// UTF-8 in 1 to 4 bytes chosen by range: U+00E9 gives 0xC3 (0xC0 | 233 >> 6) then 0xA9 (0x80 |
// 0x29).
void append_code_point(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Whether a float literal that does not fit a double is too large (rather than too small):
// decided by the decimal exponent of its first significant digit. The exponent text may be any
// length, so the sum is computed without overflow.
bool is_overflow(std::string_view literal) {
  // Runs only after from_chars reports out of range. place is the decimal exponent of the first
  // non-zero digit: "12.5" gives 1 and "0.001" gives -3. Adding the written exponent makes "1e400"
  // 400, which is too large, and "1e-400" -400, which is too small.
  const std::size_t e = std::min(literal.find_first_of("eE"), literal.size());
  const std::string_view mantissa = literal.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;  // zero is never out of range
  const long long place = first < point ? static_cast<long long>(point - first) - 1
                                        : -static_cast<long long>(first - point);
  if (e == literal.size()) return place >= 0;

  std::string_view digits = literal.substr(e + 1);
  // from_chars does not accept a leading "+", so it is removed first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long long exponent = 0;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
  // An exponent beyond 64 bits, or a sum beyond them, dwarfs any place: its sign decides.
  if (res.ec == std::errc::result_out_of_range) return digits.front() != '-';
  long long sum = 0;
  if (__builtin_add_overflow(place, exponent, &sum)) return exponent > 0;
  return sum >= 0;
}

}  // namespace

// Builds the "found" text for type errors; a big_int is shown by its literal text because it has
// no stored value.
std::string describe_number(const Number& number) {
  switch (number.kind) {
    case Number::Kind::unsigned_int:
      return "integer `" + std::to_string(number.unsigned_value) + "`";
    case Number::Kind::negative_int:
      return "integer `" + std::to_string(number.negative_value) + "`";
    case Number::Kind::big_int:
      return "integer `" + std::string(number.literal) + "`";
    case Number::Kind::floating:
      break;
  }
  return "floating point `" + format_float(number.float_value) + "`";
}

// The offset is of p_ itself, so steps that consume a bad byte before failing point just past it.
bool Cursor::fail_here(std::string_view reason) {
  reason_.assign(reason);
  error_offset_ = static_cast<std::size_t>(p_ - text_.data());
  return false;
}

bool Cursor::fail_next(std::string_view reason) {
  reason_.assign(reason);
  // Clamped, so a failure at the end of a 10-byte text reports offset 10, not 11.
  error_offset_ = std::min(static_cast<std::size_t>(p_ - text_.data()) + 1, text_.size());
  return false;
}

bool Cursor::eof_value() { return fail_next("EOF while parsing a value"); }

bool Cursor::literal(std::string_view rest) {
  for (const char expected : rest) {
    if (p_ == end_) return fail_here("EOF while parsing a value");
    // p_ advances before the comparison, so a mismatch is reported just after the wrong byte.
    if (*p_++ != expected) return fail_here("expected ident");
  }
  return true;
}

// Starts just after the opening quote. run marks the start of the pending unescaped chunk. With no
// escapes, out views the text directly; after any escape, chunks and decoded escapes are gathered
// in scratch_.
bool Cursor::string_view(std::string_view& out) {
  const char* run = p_;
  bool escaped = false;
  bool bad_utf8 = false;
  for (;;) {
    while (p_ < end_ && kPlainByte[static_cast<unsigned char>(*p_)]) ++p_;
    if (p_ == end_) return fail_here("EOF while parsing a string");
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      if (escaped) {
        scratch_.append(run, p_);
        out = scratch_;
      } else {
        out = std::string_view(run, static_cast<std::size_t>(p_ - run));
      }
      ++p_;
      // Reported only after the closing quote is consumed, so the offset falls after the string.
      if (bad_utf8) return fail_here("invalid unicode code point");
      return true;
    }
    if (c == '\\') {
      if (!escaped) scratch_.clear();
      escaped = true;
      scratch_.append(run, p_);
      ++p_;
      if (!escape()) return false;
      run = p_;
    } else if (c >= 0x80) {
      // A bad sequence is reported when the string ends, unless a worse fault comes first.
      const std::size_t n = utf8_sequence_length(p_, end_);
      // A length of zero marks an invalid sequence: one byte is skipped and scanning goes on, so
      // an EOF or a control byte later in the string is reported instead.
      if (n == 0) bad_utf8 = true;
      p_ += n == 0 ? 1 : n;
    } else {
      ++p_;
      return fail_here("control character (\\u0000-\\u001F) found while parsing a string");
    }
  }
}

bool Cursor::string(std::string& out) {
  std::string_view view;
  if (!string_view(view)) return false;
  out.assign(view.data(), view.size());
  return true;
}

// Starts just after the backslash and appends the decoded byte or bytes to scratch_.
bool Cursor::escape() {
  if (p_ == end_) return fail_here("EOF while parsing a string");
  switch (*p_++) {
    case '"': scratch_ += '"'; return true;
    case '\\': scratch_ += '\\'; return true;
    case '/': scratch_ += '/'; return true;
    case 'b': scratch_ += '\b'; return true;
    case 'f': scratch_ += '\f'; return true;
    case 'n': scratch_ += '\n'; return true;
    case 'r': scratch_ += '\r'; return true;
    case 't': scratch_ += '\t'; return true;
    case 'u': return unicode_escape();
    default: return fail_here("invalid escape");
  }
}

bool Cursor::hex4(std::uint32_t& out) {
  // With fewer than four bytes left, p_ moves to the end so that the EOF error points there.
  if (end_ - p_ < 4) {
    p_ = end_;
    return fail_here("EOF while parsing a string");
  }
  out = 0;
  bool valid = true;
  // All four bytes are read before any verdict, so a bad digit is reported after the whole group.
  for (int i = 0; i < 4; ++i) {
    const int v = hex_value(p_[i]);
    valid = valid && v >= 0;
    out = (out << 4) | static_cast<std::uint32_t>(v < 0 ? 0 : v);
  }
  p_ += 4;
  return valid || fail_here("invalid escape");
}

bool Cursor::unicode_escape() {
  std::uint32_t first = 0;
  if (!hex4(first)) return false;
  // A low surrogate (DC00 to DFFF) cannot come first; any non-surrogate is appended directly.
  if (first >= 0xDC00 && first <= 0xDFFF) return fail_here("lone leading surrogate in hex escape");
  if (first < 0xD800 || first > 0xDBFF) {
    append_code_point(scratch_, first);
    return true;
  }
  for (const char expected : {'\\', 'u'}) {
    if (p_ == end_) return fail_here("EOF while parsing a string");
    if (*p_++ != expected) return fail_here("unexpected end of hex escape");
  }
  std::uint32_t second = 0;
  if (!hex4(second)) return false;
  if (second < 0xDC00 || second > 0xDFFF) return fail_here("lone leading surrogate in hex escape");
  append_code_point(scratch_, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
  return true;
}

// p_ is at "-" or a digit. With out null the literal is only validated, which is how skip_value
// uses it.
bool Cursor::scan_number(Number* out) {
  const char* start = p_;
  const bool negative = *p_ == '-';
  if (negative) ++p_;
  if (p_ == end_) return fail_here("EOF while parsing a value");
  const char* digits = p_;
  const char lead = *p_++;
  if (lead == '0') {
    // A leading zero followed by another digit, as in "01", is refused.
    if (p_ < end_ && is_digit(*p_)) return fail_next("invalid number");
  } else if (lead >= '1' && lead <= '9') {
    while (p_ < end_ && is_digit(*p_)) ++p_;
  } else {
    return fail_here("invalid number");
  }
  const char* digits_end = p_;
  bool floating = false;
  if (p_ < end_ && *p_ == '.') {
    ++p_;
    floating = true;
    const char* fraction = p_;
    while (p_ < end_ && is_digit(*p_)) ++p_;
    if (p_ == fraction) return fail_next(p_ < end_ ? "invalid number" : "EOF while parsing a value");
  }
  if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
    ++p_;
    floating = true;
    if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (p_ == end_) return fail_here("EOF while parsing a value");
    if (!is_digit(*p_++)) return fail_here("invalid number");
    while (p_ < end_ && is_digit(*p_)) ++p_;
  }
  if (out == nullptr) return true;

  out->literal = std::string_view(start, static_cast<std::size_t>(p_ - start));
  if (floating) {
    out->kind = Number::Kind::floating;
    // The whole literal, sign included, is parsed as a double.
    const auto res = std::from_chars(start, p_, out->float_value);
    if (res.ec == std::errc::result_out_of_range) {
      if (is_overflow(out->literal)) return fail_here("number out of range");
      // An underflow becomes a zero with the literal's sign.
      out->float_value = negative ? -0.0 : 0.0;
    }
    return true;
  }
  std::uint64_t magnitude = 0;
  bool fits = true;
  // Any integer past 2^64 - 1, such as 18446744073709551616, falls out of the loop as big_int.
  for (const char* d = digits; d < digits_end && fits; ++d) {
    fits = !__builtin_mul_overflow(magnitude, 10u, &magnitude) &&
           !__builtin_add_overflow(magnitude, static_cast<unsigned>(*d - '0'), &magnitude);
  }
  if (!fits) {
    out->kind = Number::Kind::big_int;
  } else if (!negative || magnitude == 0) {
    out->kind = Number::Kind::unsigned_int;
    out->unsigned_value = magnitude;
  } else if (magnitude <= (std::uint64_t{1} << 63)) {
    out->kind = Number::Kind::negative_int;
    out->negative_value = static_cast<std::int64_t>(0 - magnitude);
  } else {
    out->kind = Number::Kind::big_int;
  }
  return true;
}

bool Cursor::number(Number& out) { return scan_number(&out); }

bool Cursor::enter() {
  // The depth is checked before the bracket is consumed, so the error offset is one past the
  // bracket.
  if (depth_ >= kMaxDepth) return fail_next("recursion limit exceeded");
  ++depth_;
  ++p_;
  return true;
}

// first is true before the first element and becomes false here, so a comma is required between
// elements. On Step::item p_ rests on the element's first byte, and "[1,]" is refused as a
// trailing comma.
Cursor::Step Cursor::next_element(bool& first) {
  int c = peek_ws();
  if (c == ']') return Step::end;
  if (c == kEnd) return fail_next("EOF while parsing a list"), Step::error;
  if (!first) {
    if (c != ',') return fail_next("expected `,` or `]`"), Step::error;
    ++p_;
    c = peek_ws();
  }
  first = false;
  if (c == ']') return fail_next("trailing comma"), Step::error;
  if (c == kEnd) return eof_value(), Step::error;
  return Step::item;
}

// On Step::item the key has been read and p_ is past its closing quote, so the caller must call
// colon() next.
Cursor::Step Cursor::next_key(bool& first, std::string_view& key) {
  int c = peek_ws();
  if (c == '}') return Step::end;
  if (c == kEnd) return fail_next("EOF while parsing an object"), Step::error;
  if (!first) {
    if (c != ',') return fail_next("expected `,` or `}`"), Step::error;
    ++p_;
    c = peek_ws();
  }
  first = false;
  if (c == '"') {
    ++p_;
    return string_view(key) ? Step::item : Step::error;
  }
  if (c == '}') return fail_next("trailing comma"), Step::error;
  if (c == kEnd) return eof_value(), Step::error;
  return fail_next("key must be a string"), Step::error;
}

bool Cursor::colon() {
  const int c = peek_ws();
  if (c == ':') {
    ++p_;
    return true;
  }
  return fail_next(c == kEnd ? "EOF while parsing an object" : "expected `:`");
}

// Expects the list to close here: a comma followed by "]" is reported as a trailing comma, and
// anything else as trailing characters.
bool Cursor::end_list() {
  int c = peek_ws();
  if (c == ']') {
    ++p_;
    return true;
  }
  if (c == kEnd) return fail_next("EOF while parsing a list");
  if (c == ',') {
    ++p_;
    c = peek_ws();
    if (c == ']') return fail_next("trailing comma");
  }
  return fail_next("trailing characters");
}

bool Cursor::skip_value() {
  switch (peek_ws()) {
    case kEnd: return eof_value();
    case 'n': ++p_; return literal("ull");
    case 't': ++p_; return literal("rue");
    case 'f': ++p_; return literal("alse");
    case '"': {
      ++p_;
      std::string_view ignored;
      return string_view(ignored);
    }
    case '-': case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      return scan_number(nullptr);
    case '[': {
      if (!enter()) return false;
      bool first = true;
      for (;;) {
        const Step step = next_element(first);
        if (step == Step::error) return false;
        if (step == Step::end) break;
        if (!skip_value()) return false;
      }
      // close() and leave() run only after next_element has returned Step::end, pairing with the
      // earlier enter.
      close();
      leave();
      return true;
    }
    case '{': {
      if (!enter()) return false;
      bool first = true;
      for (;;) {
        std::string_view key;
        const Step step = next_key(first, key);
        if (step == Step::error) return false;
        if (step == Step::end) break;
        if (!colon() || !skip_value()) return false;
      }
      close();
      leave();
      return true;
    }
    default: return fail_next("expected value");
  }
}

// Scalars are fully consumed so that the type error points after the value, and a fault inside the
// value itself wins over the type error. Containers are named but not consumed.
bool Cursor::invalid_type(std::string_view expected) {
  std::string found;
  switch (peek()) {
    case 'n': ++p_; if (!literal("ull")) return false; found = "null"; break;
    case 't': ++p_; if (!literal("rue")) return false; found = "boolean `true`"; break;
    case 'f': ++p_; if (!literal("alse")) return false; found = "boolean `false`"; break;
    case '-': case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': {
      Number n;
      if (!number(n)) return false;
      found = describe_number(n);
      break;
    }
    case '"': {
      ++p_;
      std::string_view text;
      if (!string_view(text)) return false;
      found = "string " + quote_text(text);
      break;
    }
    case '[': found = "sequence"; break;
    case '{': found = "map"; break;
    case kEnd: return eof_value();
    default: return fail_next("expected value");
  }
  return invalid_type(found, expected);
}

bool Cursor::invalid_type(std::string_view found, std::string_view expected) {
  return fail_here("invalid type: " + std::string(found) + ", expected " + std::string(expected));
}

bool Cursor::invalid_value(std::string_view found, std::string_view expected) {
  return fail_here("invalid value: " + std::string(found) + ", expected " + std::string(expected));
}

bool Cursor::record_fault(char bracket, std::string_view reason) {
  // Consumes the bracket when it comes next, so the reported offset lands after it.
  if (peek_ws() == static_cast<unsigned char>(bracket)) ++p_;
  return fail_here(reason);
}

// Succeeds only when peek_ws reports kEnd; anything else is trailing characters.
bool Cursor::finish() { return peek_ws() == kEnd || fail_next("trailing characters"); }

}  // namespace platform::json
