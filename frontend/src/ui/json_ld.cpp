#include "frontend/src/ui/json_ld.hpp"

namespace quilora::ui {

using namespace platform::reactive;

std::string json_ld_text(const nlohmann::ordered_json& data) {
  // Invalid UTF-8 in a value is replaced rather than thrown: a server text must not take the
  // page down.
  const std::string compact = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(compact.size());
  for (char c : compact) {
    // "<" only ever stands inside a JSON string, where \u003c means the same character.
    if (c == '<') {
      out += "\\u003c";
    } else {
      out += c;
    }
  }
  return out;
}

Element json_ld_script(const nlohmann::ordered_json& data) {
  return script({type("application/ld+json"), inner_html(json_ld_text(data))});
}

}  // namespace quilora::ui
