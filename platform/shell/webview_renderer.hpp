#pragma once
// The runtime's renderer for the window: each call goes to the page as one JSON text.

#include "platform/reactive/renderer.hpp"
#include "platform/shell/window.hpp"

namespace platform::shell {

class WebViewRenderer final : public platform::reactive::Renderer {
 public:
  explicit WebViewRenderer(WindowHandle window) : window_(std::move(window)) {}

  void apply(const platform::reactive::MutationBatch& batch) override;
  void set_head(const platform::reactive::HeadState& head) override;
  void set_root_attribute(const std::string& name, const std::optional<std::string>& value) override;

 private:
  WindowHandle window_;
};

}  // namespace platform::shell
