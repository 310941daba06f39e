/*
 * Checks paint_mark_descriptor, which reads a descriptor number from an environment variable. It
 * accepts the number only when the whole text parses, the value is above the standard streams and
 * the descriptor is open, and it marks the accepted descriptor close-on-exec. TearDown unsets the
 * variable so no case leaks into other tests.
 */
#include "platform/shell/paint_mark.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

using platform::shell::paint_mark_descriptor;

namespace {

class PaintMarkDescriptor : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("QUILORA_PAINT_MARK_FD"); }
};

}  // namespace

TEST_F(PaintMarkDescriptor, OnlyAnOpenDescriptorAboveTheStandardStreams) {
  // With the variable unset, there is no descriptor.
  EXPECT_EQ(paint_mark_descriptor(), std::nullopt);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // This number was a valid descriptor a moment ago and is now closed, so only the open check can
  // reject it.
  const int closed = dup(fds[0]);
  ASSERT_GE(closed, 0);
  close(closed);
  // The rejected texts are empty, non-numeric, standard stream numbers, negative, trailing junk, a
  // closed descriptor and a value too large for an int.
  for (const std::string& text : {std::string(""), std::string("x"), std::string("1"), std::string("2"),
                                  std::string("-4"), std::to_string(fds[1]) + "x", std::to_string(closed),
                                  std::string("99999999999")}) {
    setenv("QUILORA_PAINT_MARK_FD", text.c_str(), 1);
    EXPECT_EQ(paint_mark_descriptor(), std::nullopt) << text;
  }

  setenv("QUILORA_PAINT_MARK_FD", std::to_string(fds[1]).c_str(), 1);
  EXPECT_EQ(paint_mark_descriptor(), fds[1]);
  // The web processes must not inherit it.
  EXPECT_NE(fcntl(fds[1], F_GETFD) & FD_CLOEXEC, 0);
  close(fds[0]);
  close(fds[1]);
}
