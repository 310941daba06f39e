// The update banner on an in-memory page, over stand-in services.

#include "desktop/src/update/update_banner.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>

#include "platform/async/ui_loop.hpp"
#include "platform/testing/test_app.hpp"
#include "tests/updater/support/child_process.hpp"

namespace quilora::update {
namespace {

using platform::reactive::component;
using platform::testing::TestApp;
using updater::UpdateError;
using updater::UpdateInfo;

// Standard error into a file while it lives, where the "[update] " lines can be read back.
class StderrCapture {
 public:
  // dir_ is declared before path_, so it is built first and path_ can be formed from it; the flush
  // sends pending stderr text to the old target before the swap.
  StderrCapture() : path_(dir_ / "stderr") {
    std::fflush(stderr);
    // The duplicate keeps the original stderr open so the destructor can put it back.
    saved_ = ::dup(STDERR_FILENO);
    // O_CLOEXEC keeps programs started by this process from inheriting the file; dup2 then makes
    // descriptor 2 the file, and the extra descriptor is closed.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  // Member destructors run after this body, so stderr is restored before dir_ deletes the file.
  ~StderrCapture() {
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  // Reads the whole file; only text already written to descriptor 2 appears.
  std::string text() const { return updater::testing::read_file(path_); }

 private:
  updater::testing::TempDir dir_;
  std::filesystem::path path_;
  int saved_ = -1;
};

// 0.3.0 is newer than the current_version 0.2.2 set in banner(), so a check returning this makes
// the banner offer the update.
UpdateInfo newer_build() {
  UpdateInfo info;
  info.version = "0.3.0";
  info.file = "quilora.AppImage";
  info.url = "https://downloads.quilora.example/quilora.AppImage";
  return info;
}

// Stand-in services whose calls the test can count and whose answers it chooses.
struct Stand {
  // By default the check finds the newer build and installing fails with "disk full"; auto_update
  // starts as nullopt, so nothing installs without a click.
  std::function<CheckResult()> check = [] {
    return CheckResult(std::optional<UpdateInfo>(newer_build()));
  };
  std::function<InstallResult()> install = [] {
    return InstallResult(platform::unexpected(std::string("disk full")));
  };
  std::optional<std::string> auto_update;

  struct Calls {
    std::mutex mutex;
    int settings_read = 0;
    std::vector<std::string> installed;  // versions
  };
  // Shared so the service lambdas built in banner() and this Stand count into the same object,
  // even when the services outlive the call.
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();

  // check, install and auto_update are copied into the services at this call, so tests must set
  // them on the Stand beforehand.
  platform::reactive::Element banner() const {
    auto services = std::make_shared<UpdateServices>();
    services->current_version = "0.2.2";
    services->check = check;
    // The version is recorded before the chosen install runs, so an install that throws is still
    // counted.
    services->install = [install = install, calls = calls](const UpdateInfo& info) {
      {
        std::lock_guard lock(calls->mutex);
        calls->installed.push_back(info.version);
      }
      return install();
    };
    // Every read of the setting is counted, which lets a test show the setting was never
    // consulted.
    services->auto_update_setting = [setting = auto_update, calls = calls] {
      std::lock_guard lock(calls->mutex);
      ++calls->settings_read;
      return setting;
    };
    return component(UpdateBannerWith, UpdateBannerProps{services});
  }
  std::vector<std::string> installed() const {
    std::lock_guard lock(calls->mutex);
    return calls->installed;
  }
  int settings_read() const {
    std::lock_guard lock(calls->mutex);
    return calls->settings_read;
  }
};

// What the banner puts into the page: elements and text (an empty placeholder adds none).
std::string shown(TestApp& app) {
  std::string out;
  for (const auto& child : app.dom().root().children()) out += child.html();
  return out;
}

const std::string kAvailableTree =
    "<div class=\"update-banner\"><span>Quilora 0.3.0 is available \u2014 you have 0.2.2.</span>"
    "<button class=\"update-banner-btn\">Update and restart</button></div>";
const std::string kInstallingTree =
    "<div class=\"update-banner\"><span>Downloading and verifying the update\u2026</span></div>";
std::string failed_tree(const std::string& reason) {
  return "<div class=\"update-banner update-banner-error\"><span>Update check failed: " + reason +
         "</span></div>";
}

TEST(UpdateBanner, ShowsEachOutcomeOfTheCheck) {
  struct Case {
    const char* name;
    std::function<CheckResult()> check;
    std::string tree;
    std::string log;
  };
  // Each outcome is checked right after TestApp is built, with no run_until_idle, and no case may
  // install.
  const Case cases[] = {
      {"up to date", [] { return CheckResult(std::optional<UpdateInfo>()); }, "",
       "[update] up to date (0.2.2)\n"},
      {"newer build", [] { return CheckResult(std::optional<UpdateInfo>(newer_build())); },
       kAvailableTree, "[update] 0.3.0 available (running 0.2.2)\n"},
      {"check failed",
       [] { return CheckResult(platform::unexpected(UpdateError::http("builder error"))); },
       failed_tree("http error: builder error"),
       "[update] check failed: http error: builder error\n"},
      {"check job failed", []() -> CheckResult { throw std::runtime_error("pool gone"); },
       failed_tree("update check task failed"), "[update] check task failed\n"},
      // A 900 KB version from the manifest is cut in the banner and in the log line.
      {"huge version",
       [] {
         // 900 * 1024 = 921600 nines; the banner keeps the first 1999 plus an ellipsis, and the
         // log line carries only the cut text, so its " available" part never appears.
         UpdateInfo info = newer_build();
         info.version = std::string(900 * 1024, '9');
         return CheckResult(std::optional<UpdateInfo>(info));
       },
       "<div class=\"update-banner\"><span>Quilora " + std::string(1999, '9') +
           "\u2026 is available \u2014 you have 0.2.2.</span>"
           "<button class=\"update-banner-btn\">Update and restart</button></div>",
       "[update] " + std::string(1999, '9') + "\u2026\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StderrCapture err;
    Stand stand;
    stand.check = c.check;
    TestApp app(stand.banner());
    EXPECT_EQ(shown(app), c.tree);
    EXPECT_EQ(err.text(), c.log);
    EXPECT_TRUE(stand.installed().empty());
  }
}

TEST(UpdateBanner, AutoUpdateOnlyForItsExactValues) {
  // Case changes, surrounding spaces, other true-like words and the empty string all leave the
  // button offered with nothing installed.
  for (const char* declined : {"TRUE", "on", "0", "Yes", " yes", "yes ", ""}) {
    SCOPED_TRACE(declined);
    StderrCapture err;
    Stand stand;
    stand.auto_update = declined;
    TestApp app(stand.banner());
    EXPECT_EQ(shown(app), kAvailableTree);
    EXPECT_TRUE(stand.installed().empty());
  }
  for (const char* accepted : {"1", "true", "yes"}) {
    SCOPED_TRACE(accepted);
    StderrCapture err;
    Stand stand;
    stand.auto_update = accepted;
    stand.install = [] { return InstallResult(); };  // as if the process had ended
    TestApp app(stand.banner());
    EXPECT_EQ(shown(app), kInstallingTree);
    EXPECT_EQ(stand.installed(), std::vector<std::string>{"0.3.0"});
    // Every batch sent to the page is serialized and searched, so even a brief render of the
    // button fails the test.
    for (const auto& batch : app.dom().batches()) {
      EXPECT_EQ(platform::reactive::to_json(batch).dump().find("Update and restart"),
                std::string::npos)
          << "the button never shows on the automatic path";
    }
    EXPECT_EQ(err.text(),
              "[update] 0.3.0 available (running 0.2.2)\n"
              "[update] QUILORA_AUTO_UPDATE set \u2014 applying without prompting\n");
  }
}

TEST(UpdateBanner, AutoUpdateIsNotConsultedWithoutANewerBuild) {
  StderrCapture err;
  Stand stand;
  stand.auto_update = "yes";
  // With no newer build, settings_read staying 0 shows the setting is read only after an update is
  // found.
  stand.check = [] { return CheckResult(std::optional<UpdateInfo>()); };
  TestApp app(stand.banner());
  EXPECT_EQ(shown(app), "");
  EXPECT_EQ(stand.settings_read(), 0);
  EXPECT_TRUE(stand.installed().empty());
}

TEST(UpdateBanner, InstallFailuresShowInTheBanner) {
  {
    SCOPED_TRACE("automatic installation fails: logged and shown");
    StderrCapture err;
    Stand stand;
    stand.auto_update = "1";
    TestApp app(stand.banner());
    EXPECT_EQ(shown(app), failed_tree("disk full"));
    EXPECT_EQ(err.text(),
              "[update] 0.3.0 available (running 0.2.2)\n"
              "[update] QUILORA_AUTO_UPDATE set \u2014 applying without prompting\n"
              "[update] apply failed: disk full\n");
  }
  {
    SCOPED_TRACE("automatic installation job fails");
    StderrCapture err;
    Stand stand;
    stand.auto_update = "1";
    stand.install = []() -> InstallResult { throw std::runtime_error("pool gone"); };
    TestApp app(stand.banner());
    // An install that throws shows a fixed reason, not the exception text "pool gone".
    EXPECT_EQ(shown(app), failed_tree("update task failed"));
  }
  {
    SCOPED_TRACE("installation started by the click fails: shown, not logged");
    StderrCapture err;
    Stand stand;
    TestApp app(stand.banner());
    // The click starts the install; run_until_idle drives the pending work until the failure is
    // rendered.
    app.dom().click("button.update-banner-btn");
    platform::async::run_until_idle();
    EXPECT_EQ(shown(app), failed_tree("disk full"));
    // Only the check's line is logged; a failed install started by a click appears in the banner
    // alone.
    EXPECT_EQ(err.text(), "[update] 0.3.0 available (running 0.2.2)\n");
  }
  {
    SCOPED_TRACE("installation job started by the click fails");
    StderrCapture err;
    Stand stand;
    stand.install = []() -> InstallResult { throw std::runtime_error("pool gone"); };
    TestApp app(stand.banner());
    app.dom().click("button.update-banner-btn");
    platform::async::run_until_idle();
    EXPECT_EQ(shown(app), failed_tree("update task failed"));
  }
}

TEST(UpdateBanner, ClickInstallsOnceAndOnlyFromAvailable) {
  StderrCapture err;
  Stand stand;
  stand.install = [] { return InstallResult(); };
  TestApp app(stand.banner());
  ASSERT_EQ(shown(app), kAvailableTree);

  // The second click reaches the button before the banner renders again.
  app.dom().click("button.update-banner-btn");
  // Both clicks land before run_until_idle re-renders, yet installed() records a single call.
  app.dom().click("button.update-banner-btn");
  platform::async::run_until_idle();
  EXPECT_EQ(shown(app), kInstallingTree);
  EXPECT_EQ(stand.installed(), std::vector<std::string>{"0.3.0"});
}

TEST(AutoUpdateSetting, AcceptsOnlyTheExactWords) {
  EXPECT_FALSE(auto_update_requested(std::nullopt));
  EXPECT_TRUE(auto_update_requested(std::string("yes")));
  // A non-ASCII byte in place of 'e' is refused, and nullopt counts as not requested.
  EXPECT_FALSE(auto_update_requested(std::string("y\xffs")));
}

}  // namespace
}  // namespace quilora::update
