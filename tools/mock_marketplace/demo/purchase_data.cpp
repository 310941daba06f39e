// Demo data for the shop and purchase pages: a seller whose new shop has no listings yet, and
// whose cart holds several lines, two of them of the same listing.

#include "tools/mock_marketplace/demo/credentials.hpp"
#include "tools/mock_marketplace/demo/demo_data.hpp"

namespace quilora::mock::demo {

void add_purchase_samples(MarketData& data, const DemoPasswords& passwords) {
  User noor{"usr-008", "noor", "noor@quilora.test", "Noor Quinn", "seller", {}, {},
            "2024-04-20T11:00:00Z"};
  set_password(noor, passwords.seller);
  data.users.push_back(std::move(noor));

  data.shops.push_back({"shop-005", "Quinn Paper Works", "quinn-paper-works",
                        "Hand-marbled papers and letterpress cards. The first pieces arrive soon.",
                        "usr-008"});

  // A cart keeps separate lines only when they were added before lines were merged.
  data.carts["usr-008"] = Cart{"cart-usr-008",
                               {{"ci-002", "lst-001", 1},
                                {"ci-003", "lst-005", 2},
                                {"ci-004", "lst-012", 1},
                                {"ci-005", "lst-001", 2}}};

  data.id_counters["usr"] = 8;
  data.id_counters["shop"] = 5;
  data.id_counters["ci"] = 5;
}

}  // namespace quilora::mock::demo
