/*
 * Forwards the public Runtime calls to a shared RuntimeCore, keeps the root contexts as a list of
 * type and value pairs, and routes parsed page messages to the core.
 */
#include "platform/reactive/runtime.hpp"

#include "platform/reactive/detail/runtime_core.hpp"

namespace platform::reactive {

Runtime::Runtime(Renderer& renderer) : core_(std::make_shared<detail::RuntimeCore>(renderer)) {}

Runtime::~Runtime() { core_->unmount(); }

void Runtime::provide_context_erased(std::type_index type, std::shared_ptr<void> value) {
  // A second value of the same type replaces the first in place, so each type appears at most
  // once; the lookup is a linear scan.
  for (auto& [t, v] : core_->root_contexts) {
    if (t == type) {
      v = std::move(value);
      return;
    }
  }
  core_->root_contexts.emplace_back(type, std::move(value));
}

void Runtime::mount(Element root) { core_->mount(std::move(root)); }
void Runtime::page_ready() { core_->page_ready(); }
bool Runtime::deliver_event(const PageEvent& event) { return core_->deliver_event(event); }

void Runtime::follow_link(const std::string& target) { core_->follow_link(target); }
void Runtime::unmount() { core_->unmount(); }
std::string Runtime::location() const { return core_->location(); }
bool Runtime::content_shown() const { return core_->content_shown(); }

bool Runtime::deliver_message(std::string_view json_text) {
  auto message = parse_page_message(json_text);
  if (!message) return false;
  // Only ready and event messages reach the core; failed and shown messages still parse, so they
  // return true.
  if (std::holds_alternative<PageReady>(*message)) {
    page_ready();
  } else if (const auto* event = std::get_if<PageEvent>(&*message)) {
    // The prevented-default result is dropped here, so the return value only reports whether the
    // text parsed.
    deliver_event(*event);
  }
  // A failed or shown page is the window's concern; a page in memory never reports either.
  return true;
}

}  // namespace platform::reactive
