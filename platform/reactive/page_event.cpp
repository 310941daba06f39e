/*
 * Turns one JSON text from the page's script into a PageMessage. The "kind" field picks the
 * alternative, and each branch checks the JSON type of every field before reading it, so a field
 * of the wrong type yields nullopt rather than a thrown exception. read_optional serves the
 * event's optional string and boolean fields.
 */
#include "platform/reactive/page_event.hpp"

#include <nlohmann/json.hpp>

namespace platform::reactive {
namespace {

// An absent or null key leaves `out` as it was and counts as success. A present value of the wrong
// JSON type returns false, and the caller then rejects the whole message.
template <class T>
bool read_optional(const nlohmann::json& msg, const char* key, std::optional<T>& out) {
  auto it = msg.find(key);
  if (it == msg.end() || it->is_null()) return true;
  // A bool target needs a JSON boolean, and the string fields read here need a JSON string: a
  // number given for "value" is refused, not converted.
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
  } else {
    if (!it->is_string()) return false;
  }
  out = it->template get<T>();
  return true;
}

}  // namespace

std::optional<PageMessage> parse_page_message(std::string_view json_text) {
  // With exceptions off, malformed text yields a discarded value, which is not an object, so the
  // next check turns it into nullopt.
  nlohmann::json msg = nlohmann::json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (!msg.is_object()) return std::nullopt;
  auto kind = msg.find("kind");
  if (kind == msg.end() || !kind->is_string()) return std::nullopt;
  if (*kind == "ready") {
    PageReady ready;
    if (auto holds = msg.find("holds"); holds != msg.end() && !holds->is_null()) {
      // is_number_unsigned accepts only non-negative integers, so a holds of -1 or 2.0 rejects the
      // message instead of being converted.
      if (!holds->is_number_unsigned()) return std::nullopt;
      ready.holds = holds->get<std::size_t>();
    }
    return PageMessage{ready};
  }
  if (*kind == "failed") {
    PageFailed failed;
    // Unlike the event fields, a missing or non-string error is not a failure: the message still
    // parses, with an empty error.
    if (auto error = msg.find("error"); error != msg.end() && error->is_string()) failed.error = error->get<std::string>();
    return PageMessage{std::move(failed)};
  }
  if (*kind == "shown") {
    auto page = msg.find("page");
    if (page == msg.end() || !page->is_number_unsigned()) return std::nullopt;
    return PageMessage{PageShown{page->get<std::uint64_t>()}};
  }
  if (*kind != "event") return std::nullopt;

  PageEvent ev;
  auto type = msg.find("type");
  auto target = msg.find("target");
  // An empty type string is refused, just like a missing one.
  if (type == msg.end() || !type->is_string() || type->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  if (target == msg.end() || !target->is_number_unsigned()) return std::nullopt;
  ev.type = type->get<std::string>();
  ev.target = target->get<NodeId>();
  if (!read_optional(msg, "value", ev.value) || !read_optional(msg, "checked", ev.checked) ||
      !read_optional(msg, "key", ev.key)) {
    return std::nullopt;
  }
  if (auto seq = msg.find("seq"); seq != msg.end() && !seq->is_null()) {
    if (!seq->is_number_unsigned()) return std::nullopt;
    ev.seq = seq->get<std::uint64_t>();
  }
  return PageMessage{std::move(ev)};
}

}  // namespace platform::reactive
