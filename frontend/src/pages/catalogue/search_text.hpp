#pragma once
// The search page's text inputs: the search text in a route query, and the price filters typed
// as dollars.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quilora::pages::catalogue {

// The value of the first "&"-separated piece whose key is exactly "q", form-decoded once ("+" is
// a space, "%" and two hex digits a byte, any other "%" stays), invalid UTF-8 replaced by U+FFFD;
// empty when no piece has that key. `query` is the route's query as it stands in the path.
std::string decode_search_query(std::string_view query);

// A price field's text as cents: a decimal number of dollars (sign, fraction and exponent
// allowed) times 100 exactly, a fraction of a cent dropped toward zero, held within the signed
// 64-bit range. None for an empty text or one that is not such a number.
std::optional<std::int64_t> dollars_to_cents(std::string_view text);

}  // namespace quilora::pages::catalogue
