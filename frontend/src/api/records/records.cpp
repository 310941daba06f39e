// The readers of the records are built once here, not in every file that reads an answer.

#include "frontend/src/api/records/records.hpp"

#include <vector>

namespace {
// Spells out each reader's Expected type, so the instantiations below match the extern template
// declarations in the headers exactly.
template <class T>
using Result = platform::Expected<T, platform::json::ReadError>;
}  // namespace

namespace api = quilora::api;

// Each line is an explicit instantiation definition. The headers' extern template declarations
// stop other files from instantiating read<T>, so a reader declared there but not listed here
// leaves its callers with an undefined symbol at link time.
template Result<api::Price> platform::json::read<api::Price>(std::string_view);
template Result<api::ListingSummary> platform::json::read<api::ListingSummary>(std::string_view);
template Result<api::PaginatedResponse> platform::json::read<api::PaginatedResponse>(
    std::string_view);
template Result<api::ListingDetail> platform::json::read<api::ListingDetail>(std::string_view);
template Result<api::SearchResultItem> platform::json::read<api::SearchResultItem>(
    std::string_view);
// List readers are built only for the element types named here; read<std::vector<T>> for any other
// T is still instantiated wherever it is called, because no extern declaration covers it.
template Result<std::vector<api::SearchResultItem>>
platform::json::read<std::vector<api::SearchResultItem>>(std::string_view);
template Result<api::SearchResults> platform::json::read<api::SearchResults>(std::string_view);
template Result<api::ShopDetail> platform::json::read<api::ShopDetail>(std::string_view);
template Result<api::ShopListing> platform::json::read<api::ShopListing>(std::string_view);
template Result<std::vector<api::ShopListing>> platform::json::read<std::vector<api::ShopListing>>(
    std::string_view);
template Result<api::Review> platform::json::read<api::Review>(std::string_view);
template Result<std::vector<api::Review>> platform::json::read<std::vector<api::Review>>(
    std::string_view);
template Result<api::CartItem> platform::json::read<api::CartItem>(std::string_view);
template Result<api::CartResponse> platform::json::read<api::CartResponse>(std::string_view);
template Result<api::Message> platform::json::read<api::Message>(std::string_view);
template Result<api::Conversation> platform::json::read<api::Conversation>(std::string_view);
template Result<std::vector<api::Conversation>>
platform::json::read<std::vector<api::Conversation>>(std::string_view);
template Result<api::ConversationDetail> platform::json::read<api::ConversationDetail>(
    std::string_view);
// These records follow the same rule: each needs a matching extern declaration in its header.
template Result<api::AuthState> platform::json::read<api::AuthState>(std::string_view);
template Result<api::AuthResponse> platform::json::read<api::AuthResponse>(std::string_view);
template Result<api::DashboardStats> platform::json::read<api::DashboardStats>(std::string_view);
template Result<std::vector<api::UserSummary>> platform::json::read<std::vector<api::UserSummary>>(
    std::string_view);
template Result<std::vector<api::Category>> platform::json::read<std::vector<api::Category>>(
    std::string_view);
template Result<api::SiteContent> platform::json::read<api::SiteContent>(std::string_view);
