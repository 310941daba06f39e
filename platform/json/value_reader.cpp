/*
 * Reads scalar values from the cursor. Each function skips white space, reports end of input or a
 * wrong type from the next byte, and otherwise lets Cursor::number or Cursor::string parse the
 * token. The integer readers sort the parsed Number by kind and check it against the caller's
 * range before handing back a 64-bit value.
 */
#include "platform/json/value_reader.hpp"

#include <charconv>
#include <string>
#include <system_error>

namespace platform::json {
namespace {

bool is_number_start(int c) { return c == '-' || (c >= '0' && c <= '9'); }

}  // namespace

bool read_text(Cursor& c, std::string& out) {
  const int next = c.peek_ws();
  if (next == '"') {
    c.advance();
    return c.string(out);
  }
  return next == Cursor::kEnd ? c.eof_value() : c.invalid_type("a string");
}

bool read_bool(Cursor& c, bool& out) {
  switch (c.peek_ws()) {
    case 't': c.advance(); out = true; return c.literal("rue");
    case 'f': c.advance(); out = false; return c.literal("alse");
    case Cursor::kEnd: return c.eof_value();
    default: return c.invalid_type("a boolean");
  }
}

bool read_float(Cursor& c, double& out) {
  const int next = c.peek_ws();
  // Only a minus sign or a digit can start a number; anything else is a type fault raised before
  // the token is consumed.
  if (!is_number_start(next)) return next == Cursor::kEnd ? c.eof_value() : c.invalid_type("f64");
  Number n;
  if (!c.number(n)) return false;
  switch (n.kind) {
    case Number::Kind::unsigned_int:
      out = static_cast<double>(n.unsigned_value);
      if (n.literal.front() == '-') out = -out;  // "-0" keeps its sign as a double
      break;
    case Number::Kind::negative_int: out = static_cast<double>(n.negative_value); break;
    // Integers beyond both 64-bit ranges are parsed again from their literal text as a double; a
    // failed parse is reported as out of range.
    case Number::Kind::big_int: {
      const char* end = n.literal.data() + n.literal.size();
      if (std::from_chars(n.literal.data(), end, out).ec != std::errc{}) {
        return c.fail_here("number out of range");
      }
      break;
    }
    case Number::Kind::floating: out = n.float_value; break;
  }
  return true;
}

bool read_signed(Cursor& c, std::int64_t min, std::int64_t max, std::string_view name,
                 std::int64_t& out) {
  const int next = c.peek_ws();
  if (!is_number_start(next)) return next == Cursor::kEnd ? c.eof_value() : c.invalid_type(name);
  Number n;
  if (!c.number(n)) return false;
  switch (n.kind) {
    case Number::Kind::unsigned_int:
      // max is non-negative for every signed type, so the cast is exact; for i8, 127 passes and
      // 128 falls through to invalid_value.
      if (n.unsigned_value <= static_cast<std::uint64_t>(max)) {
        out = static_cast<std::int64_t>(n.unsigned_value);
        return true;
      }
      break;
    case Number::Kind::negative_int:
      if (n.negative_value >= min) {
        out = n.negative_value;
        return true;
      }
      break;
    case Number::Kind::big_int: break;
    // A fraction or an exponent makes this a wrong type rather than a wrong value, even for 2.0.
    case Number::Kind::floating: return c.invalid_type(describe_number(n), name);
  }
  return c.invalid_value(describe_number(n), name);
}

bool read_unsigned(Cursor& c, std::uint64_t max, std::string_view name, std::uint64_t& out) {
  const int next = c.peek_ws();
  if (!is_number_start(next)) return next == Cursor::kEnd ? c.eof_value() : c.invalid_type(name);
  Number n;
  if (!c.number(n)) return false;
  // negative_int and big_int both fall through to invalid_value, so -1 given for u32 is a value
  // fault, as is 2^32.
  if (n.kind == Number::Kind::floating) return c.invalid_type(describe_number(n), name);
  if (n.kind == Number::Kind::unsigned_int && n.unsigned_value <= max) {
    out = n.unsigned_value;
    return true;
  }
  return c.invalid_value(describe_number(n), name);
}

}  // namespace platform::json
