#pragma once

#include <string>
#include <string_view>

namespace platform::shell {

// The page script that applies mutation batches and reports DOM events (assets/interpreter.js,
// compiled into the program so the window works even without an asset folder).
std::string_view interpreter_script();

// The document the webview loads: a viewport tag, a preload of "/style.css", the head that head
// elements join, one root element with id "main", and the interpreter script inline.
std::string page_template();

}  // namespace platform::shell
