#include "platform/shell/webview_renderer.hpp"

#include <nlohmann/json.hpp>

namespace platform::shell {

using nlohmann::json;

void WebViewRenderer::apply(const platform::reactive::MutationBatch& batch) {
  if (batch.empty()) return;
  window_.call_page("apply", json::array({platform::reactive::to_json(batch)}));
}

void WebViewRenderer::set_head(const platform::reactive::HeadState& head) {
  window_.call_page("setHead", json::array({platform::reactive::to_json(head)}));
}

void WebViewRenderer::set_root_attribute(const std::string& name, const std::optional<std::string>& value) {
  window_.call_page("setRootAttribute", json::array({name, value ? json(*value) : json(nullptr)}));
}

}  // namespace platform::shell
