#pragma once
// Listing records for the scriptable marketplace: a long list the home page shows as cards.

#include <string>

namespace e2e {

// The body of a `GET /api/v1/listings` answer holding `count` active listings on one page.
std::string listings_answer(int count);

}  // namespace e2e
