// The demo marketplace's release channel, read by the real updater: current by default, one
// signed offer that verifies under the demo key (and not under the release key), then current.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/mock_marketplace/demo/demo_server.hpp"
#include "tools/mock_marketplace/demo/update_release.hpp"
#include "updater/check.hpp"
#include "updater/download.hpp"
#include "updater/release_settings.hpp"

namespace {

namespace fs = std::filesystem;
using quilora::mock::DemoMarketplace;
using quilora::mock::DemoUpdateRelease;

// Reads a file whole in binary mode; a file that cannot be opened gives an empty string.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each test builds a release from the demo signing key and a build file, serves it through the
// marketplace's download hook, and points the updater's check at that marketplace.
class DemoRelease : public ::testing::Test {
 protected:
  // Tests must call this before config(), which needs the running marketplace's base URL; a
  // nullopt offer serves only the current version.
  void start(std::optional<std::string> offered) {
    auto release = DemoUpdateRelease::prepare({.key_file = fs::path(DEMO_DIR) / "demo-update-key.pem",
                                               .build_file = build_file_,
                                               .current_version = "0.2.2",
                                               .offered_version = offered});
    ASSERT_TRUE(release) << release.error();
    release_ = std::move(*release);
    // Download requests are answered by the prepared release at request time, using the
    // marketplace's own base URL.
    market_.set_downloads([this](std::string_view path) { return release_->answer(path, market_.base_url()); });
    ASSERT_TRUE(market_.start());
  }
  quilora::updater::UpdaterConfig config() const {
    // The running version given here matches the current_version passed to prepare.
    return {market_.base_url() + "/downloads/latest.json", demo_public_key_, "0.2.2"};
  }

  fs::path build_file_ = fs::path(DEMO_DIR) / "README.md";  // any file stands in for a build
  std::string demo_public_key_ = read_text(fs::path(DEMO_DIR) / "demo-update-key.pub.pem");
  DemoMarketplace market_;
  std::unique_ptr<DemoUpdateRelease> release_;
};

// With no offer, the check succeeds with an empty optional, meaning no update.
TEST_F(DemoRelease, WithoutAnOfferTheRunningVersionIsCurrent) {
  start(std::nullopt);
  auto result = quilora::updater::check_for_update(config());
  ASSERT_TRUE(result) << result.error().to_string();
  EXPECT_FALSE(result->has_value());
}

// The updater sees 0.2.3, refuses it under the built-in release key, accepts it under the demo
// public key, and then sees no further update.
TEST_F(DemoRelease, AnOfferedBuildVerifiesUnderTheDemoKeyOnlyAndIsOfferedOnce) {
  start("0.2.3");
  auto result = quilora::updater::check_for_update(config());
  ASSERT_TRUE(result) << result.error().to_string();
  ASSERT_TRUE(result->has_value());
  const quilora::updater::UpdateInfo info = **result;
  EXPECT_EQ(info.version, "0.2.3");

  auto rejected = quilora::updater::download_and_verify(quilora::updater::UPDATE_PUBLIC_KEY, info);
  ASSERT_FALSE(rejected);
  EXPECT_EQ(rejected.error().to_string(), "signature error: signature does not match artifact");

  auto build = quilora::updater::download_and_verify(demo_public_key_, info);
  ASSERT_TRUE(build) << build.error().to_string();
  // The verified download is the build file's bytes, unchanged.
  EXPECT_EQ(std::string(build->begin(), build->end()), read_text(build_file_));

  auto after = quilora::updater::check_for_update(config());
  ASSERT_TRUE(after) << after.error().to_string();
  EXPECT_FALSE(after->has_value()) << "the restarted window is current";
}

// Preparing an offer fails without a build file, and also when the key file is the public key
// instead of the signing key.
TEST_F(DemoRelease, AnOfferNeedsABuildAndAReadableDemoKey) {
  EXPECT_FALSE(DemoUpdateRelease::prepare({.key_file = fs::path(DEMO_DIR) / "demo-update-key.pem",
                                           .build_file = std::nullopt,
                                           .current_version = "0.2.2",
                                           .offered_version = "0.2.3"}));
  EXPECT_FALSE(DemoUpdateRelease::prepare({.key_file = fs::path(DEMO_DIR) / "demo-update-key.pub.pem",
                                           .build_file = build_file_,
                                           .current_version = "0.2.2",
                                           .offered_version = "0.2.3"}));
}

}  // namespace
