/*
 * Checks the pure path helpers behind installing an update. They cover the update folder under a
 * temporary directory, the downloaded file's name, whether an AppImage path is usable and where
 * the staging copy goes before it replaces the target. Inputs are passed as values, so no real
 * environment or filesystem is consulted.
 */
#include "desktop/src/update/install_paths.hpp"

#include <gtest/gtest.h>

namespace quilora::update {
namespace {

TEST(InstallPaths, UpdateFolderFollowsTmpdirVerbatim) {
  // An unset value falls back to /tmp. An empty value is used as is and gives a relative folder. A
  // trailing slash is not doubled.
  EXPECT_EQ(update_folder_path(std::nullopt), "/tmp/quilora-update");
  EXPECT_EQ(update_folder_path(std::string("")), "quilora-update");
  EXPECT_EQ(update_folder_path(std::string("/var/tmp")), "/var/tmp/quilora-update");
  EXPECT_EQ(update_folder_path(std::string("/var/tmp/")), "/var/tmp/quilora-update");
}

TEST(InstallPaths, DownloadKeepsOnlyTheLastComponentOfFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"x.AppImage", "x.AppImage"},
      {"builds/x.AppImage", "x.AppImage"},
      {"../x.AppImage", "x.AppImage"},
      {"/usr/bin/x.AppImage", "x.AppImage"},
      {"", ""},
      {"dir/", ""},
      {"a/..", ".."},
      {".", "."},
  };
  // Only the text after the last '/' is kept and nothing is normalized, so "dir/" gives "" and
  // "a/.." gives "..".
  for (const auto& [file, name] : cases) EXPECT_EQ(download_file_name(file), name) << file;
}

TEST(InstallPaths, AppImageCountsOnlyWhenUsable) {
  // Unset, empty and non-UTF-8 paths all count as unusable.
  EXPECT_EQ(usable_appimage(std::nullopt), std::nullopt);
  EXPECT_EQ(usable_appimage(std::string("")), std::nullopt);
  EXPECT_EQ(usable_appimage(std::string("/opt/\xff.AppImage")), std::nullopt);
  EXPECT_EQ(usable_appimage(std::string("Tool.AppImage")), "Tool.AppImage");
}

TEST(InstallPaths, StagingCopySitsBesideTheTarget) {
  struct Case {
    const char* target;
    const char* parent;
    const char* staging;
  };
  // Empty and "." components are dropped and a trailing slash is ignored. The staging copy is the
  // parent plus "." + name + ".new". Per these cases, when the last component is ".." or not
  // UTF-8, the name is taken from the parent directory instead.
  const Case cases[] = {
      {"/opt/app/Tool.AppImage", "/opt/app", "/opt/app/.Tool.AppImage.new"},
      {"/opt/app/..", "/opt/app", "/opt/app/.app.new"},
      {"/opt/app/\xfe", "/opt/app", "/opt/app/.app.new"},
      {"/opt//app/./quilora/", "/opt/app", "/opt/app/.quilora.new"},
      {"/quilora", "/", "/.quilora.new"},
      {"Tool.AppImage", "", ".Tool.AppImage.new"},
      {"./bin/quilora", "./bin", "./bin/.quilora.new"},
  };
  for (const auto& c : cases) {
    const auto plan = staging_plan(c.target);
    ASSERT_TRUE(plan.has_value()) << c.target;
    EXPECT_EQ(plan->parent, c.parent) << c.target;
    EXPECT_EQ(plan->staging, c.staging) << c.target;
  }
  // The root, an empty path and "//" have no file component to stage beside, so there is no plan.
  EXPECT_EQ(staging_plan("/"), std::nullopt);
  EXPECT_EQ(staging_plan(""), std::nullopt);
  EXPECT_EQ(staging_plan("//"), std::nullopt);
}

}  // namespace
}  // namespace quilora::update
