#pragma once
// The route table under "/api/v1" and the one dispatch step every request goes through:
// match the path, check the method, the bearer token and the role, read the body, run the
// endpoint. Knows nothing of sockets, so it runs the same in the server and on its own.

#include <string>
#include <string_view>

#include "tools/mock_marketplace/demo/market_data.hpp"
#include "tools/mock_marketplace/demo/reply.hpp"

namespace quilora::mock::demo {

struct Request {
  std::string_view method;         // "GET", "HEAD", "POST", ...
  std::string_view target;         // raw request target, query included
  std::string_view authorization;  // the header's value, empty when absent
  std::string_view body;
};

// The caller holds the data set's lock for the whole call.
Reply dispatch(MarketData& data, const Request& request);

}  // namespace quilora::mock::demo
