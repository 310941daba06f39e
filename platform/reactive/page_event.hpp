#pragma once
// Messages from the page's script to the program (PAGE_PROTOCOL.md, "Page to program").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/reactive/mutation.hpp"

namespace platform::reactive {

struct PageEvent {
  std::string type;                    // "click", "input", "change", "submit", "keydown", ...
  NodeId target = kRootNode;           // nearest node with an id
  std::optional<std::string> value;    // input, textarea and select elements
  std::optional<bool> checked;         // checkboxes and radio buttons
  std::optional<std::string> key;      // keyboard events
  // The page numbers the events it sends; set_prop of `value`/`checked` names the number of the
  // last event the program had from that node, so the page can drop an echo of older text.
  std::optional<std::uint64_t> seq;
};

// The page's interpreter has loaded; it applied the first `holds` calls the page carried inline.
struct PageReady {
  std::size_t holds = 0;
};

// A call did not apply in the page (an exception escaped it): the page no longer matches what the
// program rendered. The window loads it again with the whole content.
struct PageFailed {
  std::string error;  // the page's description, for the log
};

// Every call up to the window's "reportShown" applied without a failure, and the content has been
// laid out and painted: the failures before it are behind it. `page` is the number the window
// sent with "reportShown", so a word from a page already replaced is known as such.
struct PageShown {
  std::uint64_t page = 0;
};

using PageMessage = std::variant<PageReady, PageEvent, PageFailed, PageShown>;

// Parses one message text; nullopt for anything malformed or of an unknown kind.
std::optional<PageMessage> parse_page_message(std::string_view json_text);

}  // namespace platform::reactive
