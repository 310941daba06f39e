#include "frontend/src/ui/spinner.hpp"

#include "frontend/src/i18n/translate.hpp"
#include "frontend/src/lib/locale_context.hpp"

namespace quilora::ui {

using namespace platform::reactive;

Element Spinner(const SpinnerProps& props) {
  // Taken on every render (hooks keep their order); read only when it decides the text.
  const auto locale = app::use_locale();
  std::string message =
      props.message ? *props.message : std::string(i18n::translate(locale.get(), "loading"));
  return div({cls("spinner-container"), role("status")},
             div({cls("spinner"), aria("hidden", "true")}),
             p({cls("spinner-text")}, std::move(message)));
}

}  // namespace quilora::ui
