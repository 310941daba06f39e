#pragma once
// An empty-state card: an icon, a heading and a line under it.

#include <optional>
#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::ui {

struct EmptyMessageProps {
  std::optional<std::string> icon{};  // usually one emoji
  std::string title{};
  std::optional<std::string> description{};
  bool operator==(const EmptyMessageProps&) const = default;
};

// An absent icon or description keeps its element, empty.
platform::reactive::Element EmptyMessage(const EmptyMessageProps& props);

inline platform::reactive::Element empty_message(EmptyMessageProps props) {
  return platform::reactive::component(EmptyMessage, std::move(props));
}

}  // namespace quilora::ui
