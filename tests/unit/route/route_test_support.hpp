#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend/src/lib/route/route.hpp"

namespace quilora {

// Readable failure messages: the alternative's index and its fields.
inline void PrintTo(const Route& route, std::ostream* os) {
  *os << "Route#" << route.index();
  std::visit(
      [os](const auto& r) {
        using T = std::decay_t<decltype(r)>;
        // PrintToString escapes control and non-ASCII bytes.
        if constexpr (requires { r.id; }) *os << " id=" << testing::PrintToString(r.id);
        if constexpr (requires { r.query; }) *os << " query=" << testing::PrintToString(r.query);
        if constexpr (requires { r.path; }) *os << " path=" << testing::PrintToString(r.path);
        if constexpr (std::is_same_v<T, NotFoundPage>) *os << " seg=" << testing::PrintToString(r.seg);
      },
      route);
}

}  // namespace quilora
