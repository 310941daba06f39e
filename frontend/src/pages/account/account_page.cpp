/*
 * Renders the account page. It sets the page's head tags, then lays out a sidebar of account links
 * beside the profile section. The sidebar marks Profile as current. An Admin Dashboard link is
 * added only when the signed-in user's role is exactly "admin".
 */
#include "frontend/src/pages/account/account_page.hpp"

#include <optional>
#include <string>

#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/pages/account/profile_section.hpp"
#include "platform/head/head.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;

namespace {

// Used for both the document title and og:title.
constexpr const char* kTitle = "My Account - Quilora";

// Only this page shows the navigation, so the entry of this page is the current one.
Element nav_item(const std::string& target, const std::string& label, bool current) {
  // Only the current entry gets aria-current; the others carry no such attribute.
  return a({cls(current ? "account-nav-item active" : "account-nav-item"), href(target),
            when(current, aria("current", "page"))},
           label);
}

// Signed out, or any role other than "admin", gives nullopt and so no entry.
std::optional<Element> when_admin(const std::optional<api::AuthState>& signed_in) {
  if (!signed_in || signed_in->role != "admin") return std::nullopt;
  return nav_item("/admin", "Admin Dashboard", false);
}

}  // namespace

Element AccountPage() {
  const auto auth = auth::use_auth();
  // The head entries are set on each render, with /account as the canonical path.
  head::title(kTitle);
  head::meta_name("description", "Manage your Quilora account settings, profile, and preferences.");
  head::meta_property("og:title", kTitle);
  head::meta_property("og:type", "website");
  head::meta_name("twitter:card", "summary");
  head::canonical("/account");

  return div({cls("account-page")},
             div({cls("account-header")}, h1({cls("page-title")}, "My Account")),
             div({cls("account-grid")},
                 aside({cls("account-sidebar")},
                       nav({cls("account-nav"), aria("label", "Account navigation")},
                           nav_item("/account", "Profile", true),
                           nav_item("/account/listings", "My Listings", false),
                           nav_item("/account/orders", "Orders", false),
                           nav_item("/account/messages", "Messages", false),
                           // The window has no address bar: this is how an administrator
                           // reaches the dashboard.
                           when_admin(auth.get()))),
                 div({cls("account-content"), role("main")}, component(ProfileSection))));
}

}  // namespace quilora::pages
