/*
 * Forwards each renderer call as one page_call_text string through the window handle, which drops
 * it once the window has closed.
 */
#include "platform/shell/webview_renderer.hpp"

#include "platform/shell/page_feed.hpp"

namespace platform::shell {

void WebViewRenderer::apply(const platform::reactive::MutationBatch& batch) {
  // Empty batches send nothing to the page.
  if (batch.empty()) return;
  window_.send_to_page(page_call_text(batch));
}

void WebViewRenderer::set_head(const platform::reactive::HeadState& head) {
  window_.send_to_page(page_call_text(head));
}

void WebViewRenderer::set_root_attribute(const std::string& name, const std::optional<std::string>& value) {
  window_.send_to_page(page_call_text(RootAttributeCall{name, value}));
}

}  // namespace platform::shell
