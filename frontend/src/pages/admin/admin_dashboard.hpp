#pragma once
// The administration page at "/admin": a tab bar over four tabs, only the active one mounted.
// Not gated: every tab renders for anybody, and the marketplace server decides who may act.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

enum class AdminTab { Dashboard, Users, Categories, Content };

platform::reactive::Element AdminDashboard();

}  // namespace quilora::pages
