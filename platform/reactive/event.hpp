#pragma once
// The event a listener receives while a page event bubbles through the tree.

#include <optional>
#include <string>

#include "platform/reactive/mutation.hpp"

namespace platform::reactive {

class Event {
 public:
  Event(std::string type, NodeId target, std::optional<std::string> value,
        std::optional<bool> checked, std::optional<std::string> key)
      : type_(std::move(type)), target_(target), value_(std::move(value)), checked_(checked),
        key_(std::move(key)) {}

  const std::string& type() const noexcept { return type_; }
  NodeId target() const noexcept { return target_; }

  // The target's value (inputs, textareas, selects); empty text when the page sent none.
  std::string value() const { return value_.value_or(std::string()); }
  const std::optional<std::string>& raw_value() const noexcept { return value_; }
  // A checkbox's or radio button's state; false when the page sent none.
  bool checked() const noexcept { return checked_.value_or(false); }
  const std::optional<bool>& raw_checked() const noexcept { return checked_; }
  const std::optional<std::string>& key() const noexcept { return key_; }

  // Keeps the runtime from applying its default action (the link rule for anchors).
  void prevent_default() noexcept { default_prevented_ = true; }
  bool default_prevented() const noexcept { return default_prevented_; }

  // Stops the bubbling after the current node's listener.
  void stop_propagation() noexcept { propagation_stopped_ = true; }
  bool propagation_stopped() const noexcept { return propagation_stopped_; }

 private:
  std::string type_;
  NodeId target_;
  std::optional<std::string> value_;
  std::optional<bool> checked_;
  std::optional<std::string> key_;
  bool default_prevented_ = false;
  bool propagation_stopped_ = false;
};

}  // namespace platform::reactive
