#pragma once
// Carries the runtime's calls to a page that may not exist yet. The content renders while the
// web process starts: until the page says "ready", calls are kept; the page request takes all of
// them inline (the page applies them while it is parsed), "ready" says how many the page holds,
// and only the rest follow as scripts. From then on calls go straight to the live renderer.
//
//   feed.start_page();              // a page load was asked for: nothing of ours is in it
//   runtime.page_ready();           // the whole content renders into the feed
//   ... page request: inline_page_content(feed.page_requested())
//   ... {"kind":"ready","holds":n}: feed.page_ready(n)

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/reactive/mutation.hpp"
#include "platform/reactive/renderer.hpp"

namespace platform::shell {

struct RootAttributeCall {
  std::string name;
  std::optional<std::string> value;
  bool operator==(const RootAttributeCall&) const = default;
};

// One renderer call, kept until the page can take it.
using PageCall = std::variant<platform::reactive::MutationBatch, platform::reactive::HeadState, RootAttributeCall>;

// One call as the page takes it, as JSON text: ["apply", batch], ["setHead", head] or
// ["setRootAttribute", name, value] (an item of the inline content, or one receive() call).
// A batch is written mutation by mutation: a long list's batch never stands as one JSON tree,
// whose millions of small blocks grew the heap, were handed back and faulted in again at
// every pass.
std::string page_call_text(const platform::reactive::MutationBatch& batch);
std::string page_call_text(const platform::reactive::HeadState& head);
std::string page_call_text(const RootAttributeCall& call);

// Makes the calls on `renderer`, in order.
void replay(const std::vector<PageCall>& calls, platform::reactive::Renderer& renderer);

// The calls as the page's inline content: a JSON array of ["apply", batch], ["setHead", head] and
// ["setRootAttribute", name, value], written so that it can sit inside a <script> element ("<"
// and the line separators U+2028/U+2029 escaped: it can neither end the element nor open a
// comment).
std::string inline_page_content(const std::vector<PageCall>& calls);

class PageFeed final : public platform::reactive::Renderer {
 public:
  // `live` receives the calls once the page is ready; it must outlive the feed.
  explicit PageFeed(platform::reactive::Renderer& live) : live_(live) {}

  void apply(const platform::reactive::MutationBatch& batch) override;
  void set_head(const platform::reactive::HeadState& head) override;
  void set_root_attribute(const std::string& name, const std::optional<std::string>& value) override;

  // A new page is on its way (the first load, or a reload after the web process stopped): what
  // was kept for an earlier page is dropped and calls are kept again. The runtime must then be
  // told (page_ready()) to render the whole content anew.
  void start_page();

  // The page is being requested: every call since start_page(), for the page to apply inline.
  // Kept until "ready", so a page requested again before then gets all of them too.
  const std::vector<PageCall>& page_requested() const { return kept_; }

  // The page's interpreter ran and applied the first `holds` calls it was given inline; the rest
  // go to the live renderer now, in order. A second "ready" for the same page changes nothing.
  void page_ready(std::size_t holds);

  bool live() const noexcept { return live_now_; }

 private:
  void pass(PageCall call);

  platform::reactive::Renderer& live_;
  std::vector<PageCall> kept_;
  bool live_now_ = false;
};

}  // namespace platform::shell
