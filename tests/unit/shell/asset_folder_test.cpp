/*
 * Checks find_asset_folder and AssetServer. The folder lookup prefers the program's installed
 * asset folder beside the binary's folder and otherwise falls back to an assets folder under the
 * binary's folder. The server maps a request path to a file inside its folder and answers 404 for
 * anything that would leave it, whether by "..", encoded dots or slashes, or symlinks. "/" and
 * "/index.html" come from a page callback called on each request. Each test builds its tree in a
 * TempDir that is removed afterwards.
 */
#include "platform/shell/asset_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/shell/asset_server.hpp"

namespace fs = std::filesystem;
using platform::shell::AssetServer;
using platform::shell::find_asset_folder;

namespace {

// Owns a fresh temporary folder for one test and removes it with everything under it on
// destruction.
class TempDir {
 public:
  TempDir() {
    // mkdtemp rewrites the XXXXXX in place, so the pattern needs a writable buffer, hence data()
    // on a local string.
    std::string pattern = (fs::temp_directory_path() / "shell-assets-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Creates missing parent folders first. Binary mode writes the text bytes unchanged.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// bin/assets is never created, yet it is returned while only another package's folder exists. Once
// lib/quilora/assets appears beside bin, that folder wins. A request climbing toward the other
// package's private file still gets 404.
TEST(AssetFolder, TheInstalledProgramUsesItsOwnFolderAndNeverAnotherPackages) {
  TempDir tmp;
  const fs::path bin = tmp.path() / "bin";
  fs::create_directories(bin);
  EXPECT_EQ(platform::shell::install_asset_dir(), "lib/quilora/assets");

  // Another package's folder sorts first; without ours, the build-tree rule applies.
  write(tmp.path() / "lib" / "aaa-other" / "assets" / "style.css", "decoy{}");
  write(tmp.path() / "lib" / "aaa-other" / "assets" / "private.txt", "theirs");
  EXPECT_EQ(find_asset_folder(bin), bin / "assets");

  const fs::path own = tmp.path() / platform::shell::install_asset_dir();
  write(own / "style.css", "own{}");
  EXPECT_EQ(find_asset_folder(bin), own);

  const AssetServer server(find_asset_folder(bin), [] { return std::string("<page>"); });
  EXPECT_EQ(server.serve("/style.css").body, "own{}");
  EXPECT_EQ(server.serve("/private.txt").status, 404);
  EXPECT_EQ(server.serve("/../../aaa-other/assets/private.txt").status, 404);
}

class AssetServing : public ::testing::Test {
 protected:
  void SetUp() override {
    write(assets() / "style.css", "body{}");
    write(assets() / "sub" / "app.js", "1;");
    write(tmp_.path() / "secret.txt", "secret");
    fs::create_symlink(tmp_.path() / "secret.txt", assets() / "link_out.css");
    fs::create_directory_symlink(tmp_.path(), assets() / "linkdir");
    fs::create_symlink(assets() / "style.css", assets() / "link_in.css");
  }
  fs::path assets() const { return tmp_.path() / "assets"; }

  TempDir tmp_;
};

// A path is served only if it resolves to a regular file inside the folder without "..", even when
// climbing would land back inside. Encoded dots and slashes count as climbing, an encoded NUL or a
// malformed escape is refused, and a path without a leading slash is refused too.
TEST_F(AssetServing, ServesFilesInsideTheFolderAndNothingOutside) {
  const AssetServer server(assets(), [] { return std::string("<page>"); });
  struct Case {
    const char* path;
    int status;
  };
  const Case cases[] = {
      {"/style.css", 200},
      {"/sub/app.js", 200},
      {"/sub/./app.js", 200},
      {"/%73tyle.css", 200},  // an encoded ordinary letter is still the same file
      {"/link_in.css", 200},  // a link that stays inside
      {"/missing.css", 404},
      {"/sub", 404},  // a folder is not a file
      {"/../secret.txt", 404},
      {"/sub/../../secret.txt", 404},
      {"/sub/../style.css", 404},  // no climbing at all, even when it would land inside
      {"/%2e%2e/secret.txt", 404},
      {"/%2E%2E%2Fsecret.txt", 404},
      {"/sub/..%2f..%2fsecret.txt", 404},
      {"/.%2e/secret.txt", 404},
      {"/link_out.css", 404},  // a link pointing outside
      {"/linkdir/secret.txt", 404},
      {"/style.css%00.png", 404},
      {"/%", 404},
      {"/%zz", 404},
      {"//etc/passwd", 404},
      {"relative.css", 404},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(server.serve(c.path).status, c.status) << c.path;
  }
  EXPECT_EQ(server.serve("/style.css").body, "body{}");
  // A 404 answer carries the body "Not Found".
  EXPECT_EQ(server.serve("/missing.css").body, "Not Found");
}

// made counts the callback's calls. Each of the two page requests sees the latest count, and the
// total is 2, one call per request. The content type follows the requested name's extension, with
// charset=utf-8 for each text type shown.
TEST_F(AssetServing, RootIsThePageAndTypesFollowTheRequestedName) {
  // The page is made anew for each request: it carries the content rendered by then.
  int made = 0;
  const AssetServer server(assets(), [&made] { return "<page " + std::to_string(++made) + ">"; });
  for (const char* path : {"/", "/index.html"}) {
    const auto page = server.serve(path);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<page " + std::to_string(made) + ">");
    EXPECT_EQ(page.content_type, "text/html; charset=utf-8");
  }
  EXPECT_EQ(made, 2);
  EXPECT_EQ(server.serve("/style.css").content_type, "text/css; charset=utf-8");
  EXPECT_EQ(server.serve("/sub/app.js").content_type, "text/javascript; charset=utf-8");
}

}  // namespace
