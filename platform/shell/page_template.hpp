#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::shell {

// The page script that applies mutation batches and reports DOM events (assets/interpreter.js,
// compiled into the program so the window works even without an asset folder).
std::string_view interpreter_script();

// The document the webview loads: a viewport tag, a preload of "/style.css", the head that head
// elements join, one root element with id "main", the content rendered so far (`content`, the
// text of inline_page_content(), in JSON script elements of class "quilora-content"; none when
// empty) and the interpreter script inline, which applies that content while the page is parsed.
std::string page_template(std::string_view content = {});

// The most content one of those script elements holds. The parser grows a script's text by
// copying it whole for each chunk it reads, so one element of many megabytes costs minutes; the
// content is cut into pieces of at most this many bytes (never inside a UTF-8 character).
inline constexpr std::size_t kContentPieceBytes = 32 * 1024;

}  // namespace platform::shell
