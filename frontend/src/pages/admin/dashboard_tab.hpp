#pragma once
// The statistics tab: four figures for an admin (fixed sample cards otherwise) and the button
// that asks the server to load sample data. Keeps its own error line.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element DashboardTab();

}  // namespace quilora::pages
