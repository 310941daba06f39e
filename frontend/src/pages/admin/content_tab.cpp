/*
 * Drives the homepage-content tab in two stages. ContentTab owns every signal and loads the
 * featured id list, then mounts ContentForm, which loads the three home-page texts and fills the
 * inputs from each new answer. Both loads read the same refresh counter, so a featured add or
 * remove reloads the list and the texts together. Saving spawns save_content_task with a snapshot
 * of the inputs, and featured changes go through featured_section with the FeaturedState built in
 * ContentTab. All failures go to the page's error signal.
 */
#include "frontend/src/pages/admin/content_tab.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/src/api/admin.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/pages/admin/featured_section.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages {

using namespace platform::reactive;
using api::SiteContent;
using TextSignal = Signal<std::string>;
using Featured = std::vector<std::string>;

namespace {

// What the form and the featured section share with the tab that owns them.
struct ContentFormProps {
  // Bundles auth, the listing-id input, the adding flag, the refresh counter and the error signal
  // for featured_section.
  FeaturedState featured_state;
  Signal<bool> saving;
  TextSignal title_input;
  TextSignal subtitle_input;
  TextSignal heading_input;
  // The featured ids as loaded, held by value.
  Featured featured;
  bool operator==(const ContentFormProps&) const = default;
};

// One completed run of the content load. `arrival` tells a new answer from a render of an old
// one, so the form is filled once per answer and never by a render alone.
struct LoadedContent {
  // The run number. Runs are counted from 1, so the first answer never matches the initial
  // last_filled of 0 and always fills the form.
  std::uint64_t arrival = 0;
  std::optional<SiteContent> content;
};

// A failed request becomes an empty list, which renders the same as having no featured listings.
Task<Featured> load_featured(std::uint64_t /*refresh*/, std::optional<api::AuthState> auth) {
  auto ids = co_await api::get_featured(std::move(auth));
  co_return ids ? std::move(*ids) : Featured{};
}

// arrival is supplied by the caller, and content is whatever get_site_content gave, none included.
Task<LoadedContent> load_content(std::uint64_t /*refresh*/, std::uint64_t arrival,
                                 std::optional<api::AuthState> auth) {
  // Awaited on its own line: g++ 12 miscompiles a co_await inside a braced initializer.
  std::optional<SiteContent> content = co_await api::get_site_content(std::move(auth));
  co_return LoadedContent{arrival, std::move(content)};
}

Task<void> save_content_task(std::string token, SiteContent texts, Signal<bool> saving,
                             ui::ErrorSignal error_message) {
  auto answer = co_await api::save_site_content(std::move(token), std::move(texts.hero_title),
                                                std::move(texts.hero_subtitle),
                                                std::move(texts.featured_heading));
  // saving is cleared on both paths; a success shows nothing and triggers no reload.
  if (!answer) error_message.set(answer.error().message);
  saving.set(false);
}

// Typed texts are never overwritten: an answer fills the form only while "Hero Title" is empty.
void fill_form(const ContentFormProps& props, const SiteContent& content) {
  // Only the title is tested. With an empty title, an answer also replaces any typed subtitle and
  // heading.
  if (!props.title_input.peek().empty()) return;
  props.title_input.set(content.hero_title);
  props.subtitle_input.set(content.hero_subtitle);
  props.heading_input.set(content.featured_heading);
}

Element labelled(const char* text, Element control) {
  return div(label({cls("form-label")}, text), std::move(control));
}

Element bound_input(const TextSignal& text) {
  return input({cls("input"), value(text.get()), on_input([text](Event& e) { text.set(e.value()); })});
}

// Mounted only once the featured list has arrived, so the texts' request follows it.
Element ContentForm(const ContentFormProps& props) {
  const FeaturedState& shared = props.featured_state;
  // Each hook gets its own zeroed counter, held through a shared_ptr so the resource closure and
  // later renders see the same number.
  const auto counter = [] { return std::make_shared<std::uint64_t>(0); };
  const auto runs = use_hook<std::shared_ptr<std::uint64_t>>(counter);
  const auto last_filled = use_hook<std::shared_ptr<std::uint64_t>>(counter);
  const auto content = use_resource([runs, auth = shared.auth, refresh = shared.refresh] {
    // Reading refresh reruns the load on each bump, and each run takes the next run number: 1,
    // then 2, then 3.
    const std::uint64_t tick = refresh.get();
    return load_content(tick, ++*runs, auth::current_auth(auth));
  });
  if (content.pending()) return nothing();

  // A render that shows an answer already handled has arrival equal to last_filled and is skipped.
  // For example, arrival 2 fills once, and typing afterwards is not overwritten. A failed load
  // with no content still marks its arrival as handled.
  if (const std::optional<LoadedContent> loaded = content.get();
      loaded && loaded->arrival != *last_filled) {
    *last_filled = loaded->arrival;
    if (loaded->content) fill_form(props, *loaded->content);
  }

  // Takes the texts with peek at submit time. Signed out, it reports an error and sends nothing.
  auto submit_content = [props](Event& e) {
    e.prevent_default();
    const auto who = auth::current_auth(props.featured_state.auth);
    if (!who) {
      props.featured_state.error_message.set("Sign in as admin");
      return;
    }
    // Set before spawning so the button is disabled and reads "Saving..." until the task clears
    // it.
    props.saving.set(true);
    SiteContent texts{props.title_input.peek(), props.subtitle_input.peek(),
                      props.heading_input.peek()};
    spawn(save_content_task(who->token, std::move(texts), props.saving,
                            props.featured_state.error_message));
  };

  const bool busy = props.saving.get();
  const TextSignal subtitle = props.subtitle_input;
  return fragment(
      h2({cls("section-heading")}, "Homepage Content"),
      div({cls("card admin-form-card")},
          form({on_submit(submit_content)},
               div({cls("form-stack")}, labelled("Hero Title", bound_input(props.title_input)),
                   labelled("Hero Subtitle",
                            textarea({cls("input"), attr("rows", "3"), value(subtitle.get()),
                                      on_input([subtitle](Event& e) { subtitle.set(e.value()); })})),
                   labelled("Featured Section Heading", bound_input(props.heading_input)),
                   div({cls("form-actions")},
                       button({type("submit"), cls("btn-primary-lg"), disabled(busy)},
                              busy ? "Saving..." : "Save Content"))))),
      featured_section(props.featured_state, props.featured));
}

}  // namespace

// All hooks, including the ones only ContentForm uses, are called before the pending return, so
// the same hooks run on every render.
Element ContentTab(const ContentTabProps& props) {
  const auto auth = auth::use_auth();
  const auto saving = use_signal(false);
  const auto refresh = use_signal<std::uint64_t>(0);
  const auto title_input = use_signal(std::string());
  const auto subtitle_input = use_signal(std::string());
  const auto heading_input = use_signal(std::string());
  const auto featured = use_resource([refresh, auth] {
    const std::uint64_t tick = refresh.get();
    return load_featured(tick, auth::current_auth(auth));
  });
  const auto listing_id_input = use_signal(std::string());
  const auto adding = use_signal(false);
  // Nothing renders until the featured list arrives, so ContentForm, and with it the texts'
  // request, starts only afterwards.
  if (featured.pending()) return nothing();

  // A resource without a value hands the form an empty featured list.
  return component(
      ContentForm,
      ContentFormProps{
          .featured_state = {auth, listing_id_input, adding, refresh, props.error_message},
          .saving = saving,
          .title_input = title_input,
          .subtitle_input = subtitle_input,
          .heading_input = heading_input,
          .featured = featured.get().value_or(Featured{}),
      });
}

}  // namespace quilora::pages
