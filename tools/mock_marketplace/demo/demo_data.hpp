#pragma once
// The demo data set: handmade art and crafts from four shops, with users of every role,
// reviews, orders, conversations and a cart; and the sample batch that the admin seed adds.

#include <string>

#include "tools/mock_marketplace/demo/market_data.hpp"

namespace quilora::mock {

// Passwords of the demo accounts (see README.md). Defaults are for a local demo only.
struct DemoPasswords {
  std::string admin = "admin-demo-pass";
  std::string seller = "seller-demo-pass";
  std::string buyer = "buyer-demo-pass";

  // QUILORA_DEMO_ADMIN_PASSWORD, QUILORA_DEMO_SELLER_PASSWORD and QUILORA_DEMO_BUYER_PASSWORD
  // replace the defaults when set and not empty.
  static DemoPasswords from_environment();
};

}  // namespace quilora::mock

// The server's internals; only DemoMarketplace and DemoPasswords are meant for other code.
namespace quilora::mock::demo {

MarketData build_demo_data(const DemoPasswords& passwords);

struct SeedSummary {
  int categories_added = 0;
  int users_added = 0;
  int listings_added = 0;
};

// The data behind the shop and purchase pages' states (called by build_demo_data).
void add_purchase_samples(MarketData& data, const DemoPasswords& passwords);

// Adds what is missing of the sample batch (matched by slug and username), so seeding twice
// adds nothing the second time.
SeedSummary add_sample_data(MarketData& data);

}  // namespace quilora::mock::demo
