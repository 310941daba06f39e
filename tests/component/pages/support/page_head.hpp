#pragma once
// What a page put into the document's head, checked node by node.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/testing/test_dom.hpp"

namespace pages_test {

// One head node's attributes, in order.
using HeadAttrs = std::vector<std::pair<std::string, std::string>>;

inline void expect_head(const platform::testing::TestDom& dom, const std::vector<HeadAttrs>& expected) {
  ASSERT_EQ(dom.head().nodes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(dom.head().nodes[i].attrs, expected[i]) << i;
}

}  // namespace pages_test
