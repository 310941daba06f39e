#pragma once
// The entry point the window (or a test) drives: mount a root component, report that the
// page is ready, deliver the page's events. One Runtime per page, on the UI thread.
//
//   platform::reactive::Runtime runtime(renderer);
//   runtime.provide_context(window_handle);   // optional, before mount
//   runtime.mount(component(Root));
//   ... when a page is on its way (the window) or has loaded (TestDom): runtime.page_ready();
//   ... for each page message: runtime.deliver_message(json_text);

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/reactive/element.hpp"
#include "platform/reactive/page_event.hpp"
#include "platform/reactive/renderer.hpp"

namespace platform::reactive {

namespace detail {
class RuntimeCore;
}

class Runtime {
 public:
  // The renderer must outlive the Runtime.
  explicit Runtime(Renderer& renderer);
  ~Runtime();  // drops every component, its state and its tasks
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // A context visible to every component (use_context<T>()); call before mount.
  template <class T>
  void provide_context(T value) {
    provide_context_erased(typeid(T), std::make_shared<T>(std::move(value)));
  }

  // The root element, usually component(Root). It is wrapped in the outermost suspense and
  // error boundaries and first renders once the page is ready.
  void mount(Element root);

  // A page that holds nothing of ours takes the content from now on: the first render pass
  // follows on the UI loop. The renderer must hand the page every call, in order, even those
  // made while it still loads (the window's feed keeps them for it). A second call (the page
  // was loaded anew) sends the whole content again, the document element's attributes too.
  void page_ready();

  // Dispatches an event to the target's listeners and bubbles it to the root, then applies
  // the link rule to clicks inside anchors. Returns whether a listener prevented the default.
  bool deliver_event(const PageEvent& event);

  // Applies the link rule to `target` as a click on an anchor with that href does (test hosts
  // move the router by path with it).
  void follow_link(const std::string& target);

  // One message of the page's script ("ready" or "event"; "failed" is the window's business and
  // ignored here); false when it is malformed.
  bool deliver_message(std::string_view json_text);

  // Drops the component tree now (the window is closing).
  void unmount();

  // The in-window path that the router shows ("" without a router).
  std::string location() const;
  // Whether the content is in the page (false before the first showing and while suspended).
  bool content_shown() const;

 private:
  void provide_context_erased(std::type_index type, std::shared_ptr<void> value);
  std::shared_ptr<detail::RuntimeCore> core_;
};

}  // namespace platform::reactive
