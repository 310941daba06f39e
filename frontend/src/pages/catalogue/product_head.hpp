#pragma once
// What a product page declares about its listing: the head elements (title, description, Open
// Graph, Twitter, canonical) and the schema.org "Product" block.

#include <cstddef>
#include <string>
#include <string_view>

#include "frontend/src/api/records/listing.hpp"
#include "platform/reactive/element.hpp"

namespace quilora::pages::catalogue {

// The first `count` characters (Unicode scalar values, never a split one) of UTF-8 `text`.
std::string first_characters(std::string_view text, std::size_t count);

// Declares the head elements of a shown listing; call while rendering.
void declare_product_head(const api::ListingDetail& listing);

// The JSON-LD text, one member a line in a fixed indentation; every value JSON-escaped, double
// quotes in the description turned into apostrophes, the price as cents / 100 with two decimals.
std::string product_json_ld(const api::ListingDetail& listing);

platform::reactive::Element product_json_ld_script(const api::ListingDetail& listing);

}  // namespace quilora::pages::catalogue
