// Which image addresses from server records may become an image's source.

#include <gtest/gtest.h>

#include <string>

#include "frontend/src/ui/image_source.hpp"

namespace {

struct Case {
  std::string address;
  bool shown;
};

TEST(SafeImageSource, KeepsWebRelativeAndInlineImagesAndDropsEveryOtherAddress) {
  const Case cases[] = {
      {"https://img.example/bowl.jpg", true},
      {"HTTP://img.example/bowl.jpg", true},
      {"/images/bowl.jpg", true},
      {"bowl.jpg", true},
      {"images/bowl:1.jpg", true},  // a colon after the first slash is no scheme
      {"//img.example/bowl.jpg", true},
      {"x\" onerror=\"alert(1)", true},  // only ever an attribute value: a relative path
      {"javascript:alert(1)", false},
      {"JaVaScRiPt:alert(1)", false},
      {" \t javascript:alert(1)", false},
      {"java\tscr\nipt:alert(1)", false},  // the URL parser drops tabs and line breaks
      {"\x01javascript:alert(1)", false},
      {"vbscript:msgbox(1)", false},
      {"data:image/png;base64,iVBORw0KGgo=", true},
      {"DATA:image/svg+xml,%3Csvg%3E", true},  // an image element runs no script
      {"data:text/html,<script>alert(1)</script>", false},
      {"data:,image/png", false},
      {"file:///etc/passwd", false},
      {"quilora://app/style.css", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quilora::ui::safe_image_source(c.address), c.shown ? c.address : std::string()) << c.address;
  }
}

}  // namespace
