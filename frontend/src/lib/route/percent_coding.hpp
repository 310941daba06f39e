#pragma once
// Percent-decoding and -encoding of route texts.

#include <string>
#include <string_view>

namespace quilora {

// "%" and two hex digits (either case) become that byte; any other "%" stays, "+" stays.
// When the decoded bytes are not strict UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF; NUL is allowed) the text is returned undecoded.
std::string percent_decode_utf8(std::string_view text);

enum class EncodeSet {
  Path,   // controls, space, " # < > ? ^ ` { } and DEL
  Query,  // controls, space, " # < > and DEL
};

// Bytes of the set and every byte from 0x80 up become "%" and two upper-case hex digits.
std::string percent_encode(std::string_view text, EncodeSet set);

}  // namespace quilora
