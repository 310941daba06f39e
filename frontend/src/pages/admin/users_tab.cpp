/*
 * Renders the admin users tab. One resource fetches the user list with the current sign-in. While
 * the load is pending the tab renders nothing; without a list it shows an unavailable card, and
 * with an empty list a spinner. Otherwise it shows a table built from one row per summary, in the
 * order they arrive.
 */
#include "frontend/src/pages/admin/users_tab.hpp"

#include <optional>
#include <vector>

#include "frontend/src/api/admin.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/ui/spinner.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages {

using namespace platform::reactive;
using api::UserSummary;
using Users = std::vector<UserSummary>;

namespace {

Element user_row(const UserSummary& user) {
  return tr(td(user.username), td(user.email), td(span({cls("badge")}, user.role)),
            td(user.created_at));
}

Element users_table(const Users& users) {
  std::vector<Element> rows;
  for (const UserSummary& user : users) rows.push_back(user_row(user));
  return div({cls("table-wrap")},
             table({cls("admin-table")},
                   thead(tr(th("Username"), th("Email"), th("Role"), th("Created"))),
                   tbody(std::move(rows))));
}

Element users_block(const std::optional<Users>& users) {
  if (!users) {
    return div({cls("card")},
               p({cls("text-muted")}, "User list unavailable. Sign in as admin to view."));
  }
  // An empty answer keeps the spinner: no further load follows.
  if (users->empty()) return ui::spinner("Loading users...");
  return users_table(*users);
}

}  // namespace

Element UsersTab() {
  const auto auth = auth::use_auth();
  const auto users =
      use_resource([auth] { return api::get_admin_users(auth::current_auth(auth)); });
  if (users.pending()) return nothing();
  // An absent outer value is folded into std::nullopt below, so it shows the same unavailable card
  // as a load that produced no list.
  const std::optional<std::optional<Users>> loaded = users.get();
  return fragment(h2({cls("section-heading")}, "Users"),
                  users_block(loaded ? *loaded : std::nullopt));
}

}  // namespace quilora::pages
