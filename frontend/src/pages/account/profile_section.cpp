/*
 * Builds the profile card as static markup. There are three fields, each tied to its label by a
 * matching id, and a button with no click handler. No value is bound and nothing reads the fields,
 * so anything typed stays only in the page's inputs and is lost on re-creation.
 */
#include "frontend/src/pages/account/profile_section.hpp"

namespace quilora::pages {

using namespace platform::reactive;

Element ProfileSection() {
  return div({cls("card")}, h2({cls("card-title")}, "Profile Information"),
             div({cls("form-stack")},
                 div(label({cls("form-label"), attr("for", "profile-name")}, "Display Name"),
                     input({id("profile-name"), cls("input"), placeholder("Your Name")})),
                 div(label({cls("form-label"), attr("for", "profile-email")}, "Email"),
                     input({id("profile-email"), cls("input"), type("email"),
                            placeholder("you@example.com")})),
                 div(label({cls("form-label"), attr("for", "profile-bio")}, "Bio"),
                     textarea({id("profile-bio"), cls("input"), attr("rows", "4"),
                               placeholder("Tell us about yourself...")})),
                 button({cls("btn-primary-lg")}, "Save Changes")));
}

}  // namespace quilora::pages
