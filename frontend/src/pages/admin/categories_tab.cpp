/*
 * Runs the admin categories tab. A resource loads the category list again whenever the refresh
 * counter changes, and a successful create or delete each adds one to that counter. The add form
 * binds three text signals. On submit it checks sign-in and the required fields, then spawns
 * create_task, which clears the fields and the busy flag on success. Create and delete failures
 * are written to the page's error signal, while a failed load only leaves the spinner.
 */
#include "frontend/src/pages/admin/categories_tab.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/src/api/admin.hpp"
#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/ui/spinner.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages {

using namespace platform::reactive;
using api::Category;
using Categories = std::vector<Category>;
using TextSignal = Signal<std::string>;

namespace {

// None when the list could not be had; the error text is dropped.
Task<std::optional<Categories>> load_categories(std::uint64_t /*refresh*/) {
  // get_categories takes no token, so the list is the same signed in or out.
  auto answer = co_await api::get_categories();
  if (!answer) co_return std::nullopt;
  co_return std::move(*answer);
}

// Snapshots the token and form texts at submit, so the task does not read the signals after its
// await. A none description is left out of the request.
struct CreateInput {
  std::string token;
  std::string name;
  std::string slug;
  std::optional<std::string> description;
};

Task<void> create_task(CreateInput input, Signal<bool> adding, TextSignal name, TextSignal slug,
                       TextSignal description, Signal<std::uint64_t> refresh,
                       ui::ErrorSignal error_message) {
  auto answer = co_await api::create_category(std::move(input.token), std::move(input.name),
                                              std::move(input.slug), std::move(input.description));
  // On failure the typed fields are kept so the form can be sent again, and the button is
  // re-enabled.
  if (!answer) {
    error_message.set(answer.error().message);
    adding.set(false);
    co_return;
  }
  adding.set(false);
  name.set(std::string());
  slug.set(std::string());
  description.set(std::string());
  // Adding one to refresh (0 to 1, say) changes the value the resource reads, which reloads the
  // list with the new category.
  refresh.set(refresh.peek() + 1);
}

Task<void> delete_task(std::string token, std::string id, Signal<std::uint64_t> refresh,
                       ui::ErrorSignal error_message) {
  auto answer = co_await api::delete_category(std::move(token), std::move(id));
  // A delete clears nothing and has no busy flag; success only reloads the list.
  if (answer) {
    refresh.set(refresh.peek() + 1);
  } else {
    error_message.set(answer.error().message);
  }
}

// An empty cell_class means no class, which is tested by its first character in field.
struct FieldSpec {
  const char* label;
  const char* placeholder;
  bool required;
  const char* cell_class;  // empty: no class
};

Element field(const FieldSpec& spec, const TextSignal& text) {
  return div({when(*spec.cell_class != '\0', cls(spec.cell_class))},
             label({cls("form-label")}, spec.label),
             input({cls("input"), placeholder(spec.placeholder), value(text.get()),
                    on_input([text](Event& e) { text.set(e.value()); }), required(spec.required)}));
}

}  // namespace

Element CategoriesTab(const CategoriesTabProps& props) {
  const auto auth = auth::use_auth();
  const auto refresh = use_signal<std::uint64_t>(0);
  const auto new_name = use_signal(std::string());
  const auto new_slug = use_signal(std::string());
  const auto new_description = use_signal(std::string());
  const auto adding = use_signal(false);
  const auto categories = use_resource([refresh] { return load_categories(refresh.get()); });
  // Whenever the resource reports pending, the whole tab, form included, renders nothing.
  if (categories.pending()) return nothing();

  const ui::ErrorSignal error_message = props.error_message;

  // Copies the signals and auth handle into the handler; prevent_default keeps the browser from
  // submitting the form itself.
  auto submit = [=](Event& e) {
    e.prevent_default();
    const auto who = auth::current_auth(auth);
    // Sign-in is checked before the fields, so a signed-out user sees the sign-in message even
    // with empty fields.
    if (!who) {
      error_message.set("Sign in as admin");
      return;
    }
    CreateInput input{who->token, new_name.peek(), new_slug.peek(), std::nullopt};
    // A blank description is sent as none rather than as an empty string.
    if (!new_description.peek().empty()) input.description = new_description.peek();
    // Only emptiness is checked, so text made of spaces passes.
    if (input.name.empty() || input.slug.empty()) {
      error_message.set("Name and slug are required");
      return;
    }
    // The busy flag disables the submit button and switches its label until create_task clears it.
    adding.set(true);
    spawn(create_task(std::move(input), adding, new_name, new_slug, new_description, refresh,
                      error_message));
  };

  // Signed out, a click does nothing and shows no message. Each button captures its own row's id.
  auto delete_button = [=](const std::string& id) {
    return button({cls("btn-remove"), on_click([=] {
                     const auto who = auth::current_auth(auth);
                     if (!who) return;
                     spawn(delete_task(who->token, id, refresh, error_message));
                   })},
                  "Delete");
  };

  const bool busy = adding.get();
  Element form_card = div(
      {cls("card admin-form-card")}, h3({cls("card-title")}, "Add Category"),
      form({on_submit(submit)},
           div({cls("form-grid admin-form-grid")},
               field({"Name", "e.g. Woodworking", true, ""}, new_name),
               field({"Slug", "e.g. woodworking", true, ""}, new_slug),
               field({"Description (optional)", "Brief description", false, "field-full"},
                     new_description),
               div({cls("field-full form-actions")},
                   button({type("submit"), cls("btn-primary-sm"), disabled(busy)},
                          busy ? "Adding..." : "Add Category")))));

  const std::optional<std::optional<Categories>> loaded = categories.get();
  Element list = nothing();
  // Both no value yet and a failed load (inner none) show the spinner.
  if (!loaded || !*loaded) {
    list = ui::spinner("Loading categories...");
  } else if ((*loaded)->empty()) {
    list = p({cls("text-muted")}, "No categories yet. Add one above.");
  } else {
    std::vector<Element> rows;
    for (const Category& category : **loaded) {
      rows.push_back(tr(td(category.name), td(code(category.slug)),
                        td(delete_button(category.id))));
    }
    list = div({cls("table-wrap")},
               table({cls("admin-table")}, thead(tr(th("Name"), th("Slug"), th("Actions"))),
                     tbody(std::move(rows))));
  }
  return fragment(h2({cls("section-heading")}, "Categories"), std::move(form_card),
                  std::move(list));
}

}  // namespace quilora::pages
