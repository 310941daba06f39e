#pragma once
// The page of each route: what the router's outlet shows.

#include "frontend/src/lib/route/route.hpp"
#include "platform/reactive/element.hpp"

namespace quilora::dispatch {

// One component element: the route's page with the route's fields as props. A route whose
// page is not built yet shows NotFoundPage with the route's path segments.
platform::reactive::Element render_route(const Route& route);

}  // namespace quilora::dispatch
