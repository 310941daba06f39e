/*
 * Renders the admin page. A signal holds the active tab, kTabs gives the order and text of the tab
 * buttons, and tab_content mounts a component only for the current tab. One error signal is
 * created here and handed to the categories and content tabs, which write into it. The toast above
 * the tab bar shows it. The dashboard and users tabs receive no props, and the dashboard tab keeps
 * its own error line.
 */
#include "frontend/src/pages/admin/admin_dashboard.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/pages/admin/categories_tab.hpp"
#include "frontend/src/pages/admin/content_tab.hpp"
#include "frontend/src/pages/admin/dashboard_tab.hpp"
#include "frontend/src/pages/admin/users_tab.hpp"
#include "frontend/src/ui/error_toast.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/hooks.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;

namespace {

// Pairs a tab with its text, which serves both as the button's visible label and as its
// aria-label.
struct TabEntry {
  AdminTab tab;
  const char* label;
};

// The order here is the order of the buttons, and each AdminTab value appears once.
constexpr std::array<TabEntry, 4> kTabs{{{AdminTab::Dashboard, "Dashboard"},
                                         {AdminTab::Users, "Users"},
                                         {AdminTab::Categories, "Categories"},
                                         {AdminTab::Content, "Content"}}};

// The caller decides which button is active. A click stores this button's tab in the signal, and
// the next render then shows that tab's content. The tab is copied into the closure so the handler
// does not refer back to the entry.
Element tab_button(const TabEntry& entry, bool active, Signal<AdminTab> active_tab) {
  const AdminTab tab = entry.tab;
  return button({cls(active ? "admin-tab active" : "admin-tab"),
                 on_click([active_tab, tab] { active_tab.set(tab); }), role("tab"),
                 aria("selected", active ? "true" : "false"), aria("label", entry.label)},
                entry.label);
}

Element tab_content(AdminTab tab, const ui::ErrorSignal& error_message) {
  switch (tab) {
    case AdminTab::Dashboard:
      return component(DashboardTab);
    case AdminTab::Users:
      return component(UsersTab);
    case AdminTab::Categories:
      return component(CategoriesTab, CategoriesTabProps{error_message});
    case AdminTab::Content:
      return component(ContentTab, ContentTabProps{error_message});
  }
  // Reached only for a value outside the four enumerators, such as an integer cast to AdminTab; it
  // renders nothing.
  return nothing();
}

}  // namespace

Element AdminDashboard() {
  // Taken for its place among the hooks only: the page itself never looks at who is signed in.
  [[maybe_unused]] const auto auth = auth::use_auth();
  // Every mount starts on the dashboard tab.
  const auto active_tab = use_signal(AdminTab::Dashboard);
  const auto error_message = use_signal<std::optional<std::string>>(std::nullopt);

  head::title("Admin Dashboard - Quilora");
  head::meta_name("description", "Quilora admin dashboard for marketplace management.");
  head::meta_property("og:title", "Admin Dashboard - Quilora");
  head::meta_property("og:type", "website");
  head::meta_name("twitter:card", "summary");
  head::canonical("/admin");

  // Read once so the buttons' active state and the mounted content come from the same tab in one
  // render.
  const AdminTab current = active_tab.get();
  std::vector<Element> buttons;
  for (const TabEntry& entry : kTabs) {
    buttons.push_back(tab_button(entry, entry.tab == current, active_tab));
  }
  return div({cls("admin-page")}, h1({cls("page-title")}, "Admin Dashboard"),
             ui::error_toast(error_message),
             nav({cls("admin-tabs"), role("tablist"), aria("label", "Admin sections")},
                 std::move(buttons)),
             div({cls("admin-tab-content")}, tab_content(current, error_message)));
}

}  // namespace quilora::pages
