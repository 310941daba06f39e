// Which replies count as empty: every Unicode White_Space character, and nothing else.

#include <gtest/gtest.h>

#include <string>

#include "frontend/src/pages/messages/blank_text.hpp"

using quilora::pages::messages::is_blank;

TEST(BlankText, WhiteSpaceByTheUnicodeProperty) {
  for (const char* blank : {"", " ", "\t\n\v\f\r", "\u0085", "\u00a0", "\u1680", "\u2000\u200a",
                            "\u2028\u2029", "\u202f\u205f\u3000"}) {
    EXPECT_TRUE(is_blank(blank)) << blank;
  }
  // Look-alikes that are not White_Space, and broken UTF-8, are content.
  for (const char* content : {" a ", "\u200b", "\u180e", "\ufeff", "\u2060", "\xc2", "\xe3\x80",
                              "\xff", " \x80 "}) {
    EXPECT_FALSE(is_blank(content)) << content;
  }
}
