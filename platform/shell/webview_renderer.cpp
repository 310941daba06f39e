#include "platform/shell/webview_renderer.hpp"

#include <nlohmann/json.hpp>

#include "platform/shell/page_feed.hpp"

namespace platform::shell {

using nlohmann::json;

namespace {

// Bad UTF-8 from anywhere becomes U+FFFD rather than an exception.
std::string text_of(const json& call) { return call.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

void WebViewRenderer::apply(const platform::reactive::MutationBatch& batch) {
  if (batch.empty()) return;
  window_.send_to_page(text_of(page_call_json(batch)));
}

void WebViewRenderer::set_head(const platform::reactive::HeadState& head) {
  window_.send_to_page(text_of(page_call_json(head)));
}

void WebViewRenderer::set_root_attribute(const std::string& name, const std::optional<std::string>& value) {
  window_.send_to_page(text_of(page_call_json(RootAttributeCall{name, value})));
}

}  // namespace platform::shell
