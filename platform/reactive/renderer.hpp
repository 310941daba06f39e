#pragma once
// What the runtime needs of a page: the window's webview renderer and the in-memory
// TestDom both implement this and receive the very same stream.

#include <optional>
#include <string>

#include "platform/reactive/mutation.hpp"

namespace platform::reactive {

class Renderer {
 public:
  virtual ~Renderer() = default;

  // One render pass's batch, in order (__quilora.apply).
  virtual void apply(const MutationBatch& batch) = 0;

  // The complete set of managed head elements, replacing the previous call's (__quilora.setHead).
  virtual void set_head(const HeadState& head) = 0;

  // Sets (value) or removes (nullopt) an attribute of the document element (__quilora.setRootAttribute).
  virtual void set_root_attribute(const std::string& name, const std::optional<std::string>& value) = 0;
};

}  // namespace platform::reactive
