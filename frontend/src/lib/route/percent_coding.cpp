/*
 * Wraps the platform's percent coding with route rules. Decoding falls back to the input when the
 * result is not UTF-8, and encoding tests each byte against an EncodeSet.
 */
#include "frontend/src/lib/route/percent_coding.hpp"

#include "platform/json/utf8.hpp"
#include "platform/text/percent_coding.hpp"

namespace quilora {
namespace {

bool in_set(unsigned char c, EncodeSet set) {
  if (c < 0x20 || c >= 0x7F) return true;
  switch (c) {
    case ' ': case '"': case '#': case '<': case '>':
      return true;
    case '?': case '^': case '`': case '{': case '}':
      return set == EncodeSet::Path;
    default:
      return false;
  }
}

}  // namespace

std::string percent_decode_utf8(std::string_view text) {
  // "%FF" decodes to a lone byte, fails the UTF-8 check below, and comes back as "%FF".
  if (text.find('%') == std::string_view::npos) return std::string(text);
  std::string out = *platform::text::percent_decode(text);
  if (!platform::json::is_valid_utf8(out)) return std::string(text);
  return out;
}

std::string percent_encode(std::string_view text, EncodeSet set) {
  return platform::text::percent_encode(text, [set](unsigned char c) { return in_set(c, set); });
}

}  // namespace quilora
