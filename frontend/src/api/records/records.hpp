#pragma once
// Every record the marketplace server answers with, each with its JSON field table.
// Read one with platform::json::read<T>(body); lists with read<std::vector<T>>(body).
// The readers are built once, in the target quilora_records: link it.

#include "frontend/src/api/records/admin.hpp"
#include "frontend/src/api/records/auth.hpp"
#include "frontend/src/api/records/cart.hpp"
#include "frontend/src/api/records/listing.hpp"
#include "frontend/src/api/records/messages.hpp"
#include "frontend/src/api/records/price.hpp"
#include "frontend/src/api/records/review.hpp"
#include "frontend/src/api/records/shop.hpp"
