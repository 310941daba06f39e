#pragma once

#include <string>
#include <variant>

#include "updater/update_info.hpp"

namespace quilora::update {

// The running build's version.
inline constexpr std::string_view CURRENT_VERSION = "0.2.2";

namespace status {
struct Checking {
  bool operator==(const Checking&) const = default;
};
struct UpToDate {
  bool operator==(const UpToDate&) const = default;
};
struct Available {
  updater::UpdateInfo info;
  bool operator==(const Available&) const = default;
};
struct Installing {
  bool operator==(const Installing&) const = default;
};
struct Failed {
  std::string reason;
  bool operator==(const Failed&) const = default;
};
}  // namespace status

// The banner's state. Checking is where every start begins; UpToDate and Failed are final.
using UpdateStatus = std::variant<status::Checking, status::UpToDate, status::Available,
                                  status::Installing, status::Failed>;

}  // namespace quilora::update
