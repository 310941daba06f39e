#pragma once

#include <string>
#include <string_view>

namespace platform::shell {

// The page script that applies mutation batches and reports DOM events (assets/interpreter.js,
// compiled into the program so the window works even without an asset folder).
std::string_view interpreter_script();

// The document the webview loads: a viewport tag, a preload of "/style.css", the head that head
// elements join, one root element with id "main", the content rendered so far (`content`, the
// text of inline_page_content(), in a JSON script element "quilora-content"; none when empty)
// and the interpreter script inline, which applies that content while the page is parsed.
std::string page_template(std::string_view content = {});

}  // namespace platform::shell
