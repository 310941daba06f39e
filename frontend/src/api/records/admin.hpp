/*
 * Declares the admin records, each with a json_fields description that platform::json uses to read
 * it: a record name, then one entry per field pairing a JSON key with a member pointer. The extern
 * template lines declare the read instantiations here, so files that include this header do not
 * instantiate them themselves. Each one still needs an explicit instantiation definition in one
 * translation unit.
 */
#pragma once
// What the administration pages read: statistics, users, categories and the home page's texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/describe.hpp"
#include "platform/json/read.hpp"

namespace quilora::api {

// The counts default to zero, but every key is declared required below.
struct DashboardStats {
  std::int64_t total_users = 0;
  std::int64_t total_listings = 0;
  std::int64_t total_orders = 0;
  std::int64_t pending_reviews = 0;
  // Revenue is a whole count of cents in a signed 64-bit integer.
  std::int64_t total_revenue_cents = 0;

  bool operator==(const DashboardStats&) const = default;
};

struct UserSummary {
  std::string id;
  std::string username;
  std::string email;
  std::string role;
  std::string created_at;

  bool operator==(const UserSummary&) const = default;
};

struct Category {
  std::string id;
  std::string name;
  std::string slug;
  // The only optional member in this file; it pairs with j::optional below, so a missing
  // description reads as no value.
  std::optional<std::string> description;

  bool operator==(const Category&) const = default;
};

struct SiteContent {
  std::string hero_title;
  std::string hero_subtitle;
  std::string featured_heading;

  bool operator==(const SiteContent&) const = default;
};

// Keys must match the server's JSON exactly; the first argument names the record.
constexpr auto json_fields(platform::json::Type<DashboardStats>) {
  namespace j = platform::json;
  using R = DashboardStats;
  return j::record("DashboardStats", j::required("total_users", &R::total_users),
                   j::required("total_listings", &R::total_listings),
                   j::required("total_orders", &R::total_orders),
                   j::required("pending_reviews", &R::pending_reviews),
                   j::required("total_revenue_cents", &R::total_revenue_cents));
}

constexpr auto json_fields(platform::json::Type<UserSummary>) {
  namespace j = platform::json;
  using R = UserSummary;
  // role is kept as free text; this record puts no limit on its values.
  return j::record("UserSummary", j::required("id", &R::id), j::required("username", &R::username),
                   j::required("email", &R::email), j::required("role", &R::role),
                   j::required("created_at", &R::created_at));
}

constexpr auto json_fields(platform::json::Type<Category>) {
  namespace j = platform::json;
  using R = Category;
  return j::record("Category", j::required("id", &R::id), j::required("name", &R::name),
                   j::required("slug", &R::slug), j::optional("description", &R::description));
}

constexpr auto json_fields(platform::json::Type<SiteContent>) {
  namespace j = platform::json;
  using R = SiteContent;
  return j::record("SiteContent", j::required("hero_title", &R::hero_title),
                   j::required("hero_subtitle", &R::hero_subtitle),
                   j::required("featured_heading", &R::featured_heading));
}

}  // namespace quilora::api

extern template platform::Expected<quilora::api::DashboardStats, platform::json::ReadError>
platform::json::read<quilora::api::DashboardStats>(std::string_view);
extern template platform::Expected<std::vector<quilora::api::UserSummary>,
                                   platform::json::ReadError>
platform::json::read<std::vector<quilora::api::UserSummary>>(std::string_view);
// Category is declared here only as a list, matching get_categories' return type.
extern template platform::Expected<std::vector<quilora::api::Category>, platform::json::ReadError>
platform::json::read<std::vector<quilora::api::Category>>(std::string_view);
extern template platform::Expected<quilora::api::SiteContent, platform::json::ReadError>
platform::json::read<quilora::api::SiteContent>(std::string_view);
