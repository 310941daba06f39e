#pragma once
// The users tab: a read-only table of every user, loaded for an admin only.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element UsersTab();

}  // namespace quilora::pages
