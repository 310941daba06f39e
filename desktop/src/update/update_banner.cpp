/*
 * Renders the update banner from a status signal. banner_over creates the signal in Checking and
 * starts the check task through use_future. render_banner maps the current status to one of: an
 * offer with a button, an installing notice, a failure message, or nothing. The button moves the
 * status to Installing and spawns the apply task with the offered info.
 */
#include "desktop/src/update/update_banner.hpp"

#include "desktop/src/update/update_status.hpp"
#include "desktop/src/update/update_tasks.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"
#include "platform/text/shorten.hpp"

namespace quilora::update {
namespace {

namespace r = platform::reactive;

r::Element render_banner(const UpdateStatus& current, StatusSignal status,
                         const UpdateServices& services) {
  if (const auto* available = std::get_if<status::Available>(&current)) {
    // Acts only from Available, so a second click before the next render does nothing.
    auto on_update = [status, services] {
      // Reads the signal at click time, not the status captured at render, so the check below sees
      // any change since then.
      const UpdateStatus now = status.peek();
      const auto* still_available = std::get_if<status::Available>(&now);
      if (still_available == nullptr) return;
      // Set before spawning, so a repeated click finds Installing and returns.
      status.set(status::Installing{});
      r::spawn(apply_update_task(status, still_available->info, services));
    };
    return r::div({r::cls("update-banner")},
                  r::span("Quilora " + platform::text::shorten(available->info.version) +
                          " is available \u2014 you have " + services.current_version + "."),
                  r::button({r::cls("update-banner-btn"), r::on_click(std::move(on_update))},
                            "Update and restart"));
  }
  if (std::holds_alternative<status::Installing>(current)) {
    return r::div({r::cls("update-banner")}, r::span("Downloading and verifying the update\u2026"));
  }
  if (const auto* failed = std::get_if<status::Failed>(&current)) {
    return r::div({r::cls("update-banner update-banner-error")},
                  r::span("Update check failed: " + failed->reason));
  }
  // Every other status, Checking included, renders nothing.
  return r::nothing();
}

r::Element banner_over(const UpdateServices& services) {
  const StatusSignal status = r::use_signal<UpdateStatus>(status::Checking{});
  r::use_future([status, services] { return update_check_task(status, services); });
  return render_banner(status.get(), status, services);
}

}  // namespace

r::Element UpdateBanner() { return banner_over(built_in_update_services()); }

// Same banner with injected services; props.services is dereferenced, so it must not be null.
r::Element UpdateBannerWith(const UpdateBannerProps& props) { return banner_over(*props.services); }

}  // namespace quilora::update
