/*
 * Checks that content_type_for picks a MIME type from a name's last extension, ignoring letter
 * case and any directory part, and falls back to application/octet-stream otherwise.
 */
#include "platform/shell/content_type.hpp"

#include <gtest/gtest.h>

using platform::shell::content_type_for;

TEST(ContentType, FollowsTheExtension) {
  struct Case {
    const char* name;
    const char* type;
  };
  // Each octet-stream case is one way of having no known extension: no dot at all, only a leading
  // dot, a known extension on a directory rather than on the file, or an unlisted final extension.
  const Case cases[] = {
      {"style.css", "text/css; charset=utf-8"},
      {"/deep/path/app.JS", "text/javascript; charset=utf-8"},
      {"index.html", "text/html; charset=utf-8"},
      {"data.json", "application/json"},
      {"logo.svg", "image/svg+xml"},
      {"photo.PNG", "image/png"},
      {"photo.jpeg", "image/jpeg"},
      {"font.woff2", "font/woff2"},
      {"README", "application/octet-stream"},
      {".hidden", "application/octet-stream"},
      {"archive.tar.gz", "application/octet-stream"},
      {"dir.css/file", "application/octet-stream"},
  };
  for (const Case& c : cases) EXPECT_EQ(content_type_for(c.name), c.type) << c.name;
}
