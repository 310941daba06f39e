#pragma once
// Whether a typed text holds nothing but whitespace, by the Unicode White_Space property
// (so a reply of no-break spaces or ideographic spaces counts as empty too).

#include <string_view>

namespace quilora::pages::messages {

// True for an empty text and for one made only of White_Space code points. A byte that is not
// valid UTF-8 counts as content.
bool is_blank(std::string_view utf8);

}  // namespace quilora::pages::messages
