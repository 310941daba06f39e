#pragma once
// The frame tests' fresh data folder: the shared one.

#include "tests/support/data_home.hpp"

namespace frame_test {

using test_support::DataHome;

}  // namespace frame_test
