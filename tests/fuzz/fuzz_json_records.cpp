// The JSON reader and the records: any bytes, read as every record the server answers with.
// The first byte picks the record so that the fuzzer can steer towards one table.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/src/api/records/records.hpp"
#include "platform/json/read.hpp"

namespace {

namespace api = quilora::api;
using platform::json::read;

template <class T>
void read_as(std::string_view text) {
  auto result = read<T>(text);
  if (!result) (void)result.error().message.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 16) {
    case 0: read_as<api::Price>(text); break;
    case 1: read_as<api::PaginatedResponse>(text); break;
    case 2: read_as<api::ListingDetail>(text); break;
    case 3: read_as<api::SearchResults>(text); break;
    case 4: read_as<api::ShopDetail>(text); break;
    case 5: read_as<std::vector<api::ShopListing>>(text); break;
    case 6: read_as<std::vector<api::Review>>(text); break;
    case 7: read_as<api::CartResponse>(text); break;
    case 8: read_as<std::vector<api::Conversation>>(text); break;
    case 9: read_as<api::ConversationDetail>(text); break;
    case 10: read_as<api::AuthState>(text); break;
    case 11: read_as<api::AuthResponse>(text); break;
    case 12: read_as<api::DashboardStats>(text); break;
    case 13: read_as<std::vector<api::UserSummary>>(text); break;
    case 14: read_as<std::vector<api::Category>>(text); break;
    default: (void)platform::json::read_any(text); break;
  }
  return 0;
}
