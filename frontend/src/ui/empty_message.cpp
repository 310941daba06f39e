/*
 * Builds the empty-state card from its props; the icon div is aria-hidden, so assistive technology
 * skips it.
 */
#include "frontend/src/ui/empty_message.hpp"

namespace quilora::ui {

using namespace platform::reactive;

Element EmptyMessage(const EmptyMessageProps& props) {
  return div({cls("empty-state")},
             div({cls("empty-icon"), aria("hidden", "true")}, props.icon.value_or("")),
             h3({cls("empty-title")}, props.title),
             p({cls("empty-desc")}, props.description.value_or("")));
}

}  // namespace quilora::ui
