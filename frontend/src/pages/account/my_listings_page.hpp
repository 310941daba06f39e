#pragma once
// The "my listings" page ("/account/listings"): a table of the marketplace's first 50 listings
// (the marketplace has no per-seller request, so this is not filtered to the user), and a
// "Create Listing" button that opens the new-listing form between the header and the table.
// Signed out it sends nothing and the table area keeps its loading text. The table is loaded
// when the page opens and when the sign-in state changes, never after a create.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element MyListingsPage();

}  // namespace quilora::pages
