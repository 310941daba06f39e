// Installation for real: a child process installs a signed build over itself or over an
// AppImage, starts it and exits.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/updater/support/child_process.hpp"
#include "tests/updater/support/download_site.hpp"
#include "tests/updater/support/signing_key.hpp"
#include "updater/verify.hpp"

namespace quilora::updater {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildOptions;
using testing::read_file;
using testing::write_file;

// The new build: reports how it was started, then publishes the report in one rename.
constexpr std::string_view kNewBuild =
    "#!/bin/sh\n"
    "printf '%s|%s|%s\\n' \"$#\" \"$0\" \"$(pwd)\" > \"$QUILORA_TEST_MARKER.tmp\"\n"
    "mv \"$QUILORA_TEST_MARKER.tmp\" \"$QUILORA_TEST_MARKER\"\n";

// lstat reports on a link itself rather than its target, and a missing path gives 0, so mode
// checks fail instead of throwing.
mode_t mode_of(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// SetUp serves the new build, writes the public key to release.pem and makes tmp, app and work
// under a fresh temporary folder.
class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    site.server().Get("/builds/new-build", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kNewBuild), "application/octet-stream");
    });
    ASSERT_TRUE(site.bound());
    site.start();
    write_file(dir / "release.pem", key.public_pem());
    fs::create_directories(dir / "tmp");
    fs::create_directories(dir / "app");
    fs::create_directories(dir / "work");
  }

  struct Run {
    testing::ChildResult result;
    fs::path marker;
  };

  // An empty signature means a valid one over the build; other values are passed through so a test
  // can supply a wrong signature or file.
  Run run_probe(const std::string& program, std::map<std::string, std::optional<std::string>> env,
                std::string signature = "", std::string file = "releases/new-build") {
    const auto build = testing::bytes_of(kNewBuild);
    if (signature.empty()) signature = key.sign_base64(build);
    ChildOptions options;
    options.args = {program,
                    (dir / "release.pem").string(),
                    site.url("/builds/new-build"),
                    sha256_hex(build),
                    signature,
                    file};
    // try_emplace keeps any TMPDIR or APPIMAGE the test passed, while the marker path is always
    // set.
    env.try_emplace("TMPDIR", (dir / "tmp").string());
    env.try_emplace("APPIMAGE", std::nullopt);
    env["QUILORA_TEST_MARKER"] = (dir / "marker").string();
    options.env = std::move(env);
    options.cwd = dir / "work";
    options.output_dir = dir.path();
    return {testing::run_child(program, options), dir / "marker"};
  }

  // The two stderr lines an install writes before starting the new build; the count is the
  // script's length.
  std::string expected_lines(const fs::path& target) const {
    return "[update] downloaded and verified " + std::to_string(kNewBuild.size()) +
           " bytes\n[update] installing over " + target.string() + "\n";
  }

  // Exit 0 with empty stdout means no failure text was printed, and the marker shows the new build
  // ran from target.
  void expect_started(const Run& run, const fs::path& target) {
    EXPECT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
    EXPECT_EQ(run.result.out, "");
    ASSERT_TRUE(testing::wait_for_file(run.marker, 60s)) << "the new build was not started";
    // "0|target|work" means the new build started with no arguments, as target, in the child's
    // working folder.
    EXPECT_EQ(read_file(run.marker), "0|" + target.string() + "|" + (dir / "work").string() + "\n");
    EXPECT_EQ(read_file(target), kNewBuild);
    EXPECT_EQ(mode_of(target), 0755u);
  }

  testing::SigningKey key = testing::SigningKey::generate();
  testing::TempDir dir;
  testing::DownloadSite site;
};

TEST_F(Installation, ReplacesTheRunningExecutableAndStartsIt) {
  const fs::path target = dir / "app" / "quilora";
  fs::copy_file(INSTALL_PROBE, target);
  // What an earlier installation left: an open folder and a longer file of the same name.
  const fs::path folder = dir / "tmp" / "quilora-update";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms(0755));
  write_file(folder / "new-build", std::string(4 * kNewBuild.size(), 'x'));

  const Run run = run_probe(target.string(), {});
  expect_started(run, target);
  EXPECT_EQ(run.result.err, expected_lines(target));
  // No staging file is left beside the target.
  EXPECT_FALSE(fs::exists(dir / "app" / ".quilora.new"));

  // The folder's mode is tightened from 0755 to 0700 and the stale file is overwritten with
  // exactly the build.
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(read_file(folder / "new-build"), kNewBuild);
}

TEST_F(Installation, ReplacesTheAppImageThroughAFreshStagingCopy) {
  const fs::path target = dir / "app" / "Tool.AppImage";
  write_file(target, "old build");
  // A link planted at the staging name must not redirect the write.
  write_file(dir / "victim", "untouched");
  fs::create_symlink(dir / "victim", dir / "app" / ".Tool.AppImage.new");

  // An empty TMPDIR puts the update folder in the working directory.
  const Run run = run_probe(INSTALL_PROBE, {{"APPIMAGE", target.string()}, {"TMPDIR", ""}});
  expect_started(run, target);
  EXPECT_EQ(run.result.err, expected_lines(target));
  // The planted link is removed instead of followed: the victim keeps its text, and symlink_status
  // also sees a dangling link.
  EXPECT_EQ(read_file(dir / "victim"), "untouched");
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "app" / ".Tool.AppImage.new")));
  EXPECT_EQ(read_file(dir / "work" / "quilora-update" / "new-build"), kNewBuild);
}

TEST_F(Installation, UnusableAppImageFallsBackToTheRunningExecutable) {
  const fs::path target = dir / "app" / "quilora";
  fs::copy_file(INSTALL_PROBE, target);
  // An empty APPIMAGE is ignored, so the running executable is replaced.
  const Run run = run_probe(target.string(), {{"APPIMAGE", ""}});
  expect_started(run, target);
}

TEST_F(Installation, AMissingTemporaryFolderIsCreated) {
  const fs::path target = dir / "app" / "quilora";
  fs::copy_file(INSTALL_PROBE, target);
  const fs::path tmpdir = dir / "missing" / "tmp";
  const Run run = run_probe(target.string(), {{"TMPDIR", tmpdir.string()}});
  expect_started(run, target);
  // Both missing levels of TMPDIR are created.
  EXPECT_EQ(read_file(tmpdir / "quilora-update" / "new-build"), kNewBuild);
}

TEST_F(Installation, UnsafeUpdateFolderStopsItBeforeAnythingIsWritten) {
  const fs::path target = dir / "app" / "Tool.AppImage";
  write_file(target, "old build");
  const fs::path folder = dir / "tmp" / "quilora-update";

  {
    SCOPED_TRACE("folder is a symbolic link");
    fs::create_directories(dir / "elsewhere");
    // A symbolic link at the update folder's name fails with EACCES, and nothing appears in the
    // folder it points to.
    fs::create_directory_symlink(dir / "elsewhere", folder);
    const Run run = run_probe(INSTALL_PROBE, {{"APPIMAGE", target.string()}});
    EXPECT_EQ(run.result.exit_code, 3);
    EXPECT_EQ(run.result.out, "Permission denied (os error 13)");
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
    fs::remove(folder);
  }
  // Giving a folder to another user needs root, so this case runs only there.
  if (::geteuid() == 0) {
    SCOPED_TRACE("folder owned by another user");
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    const Run run = run_probe(INSTALL_PROBE, {{"APPIMAGE", target.string()}});
    EXPECT_EQ(run.result.exit_code, 3);
    EXPECT_EQ(run.result.out, "Permission denied (os error 13)");
    EXPECT_TRUE(fs::is_empty(folder));
  }
  // In every case the old build is untouched and the new one never ran.
  EXPECT_EQ(read_file(target), "old build");
  EXPECT_FALSE(fs::exists(dir / "marker"));
}

TEST_F(Installation, FailuresReturnTheirTexts) {
  const fs::path target = dir / "app" / "Tool.AppImage";
  write_file(target, "old build");

  const Run bad_signature = run_probe(INSTALL_PROBE, {{"APPIMAGE", target.string()}},
                                      key.sign_base64(testing::bytes_of("another build")));
  EXPECT_EQ(bad_signature.result.exit_code, 3);
  EXPECT_EQ(bad_signature.result.out, "signature error: signature does not match artifact");
  // Verification fails before any log line and before the update folder is created.
  EXPECT_EQ(bad_signature.result.err, "") << "nothing is logged after a failed verification";
  EXPECT_FALSE(fs::exists(dir / "tmp" / "quilora-update"));

  // "/" has no parent folder, and this is found only after both log lines are written.
  const Run no_parent = run_probe(INSTALL_PROBE, {{"APPIMAGE", "/"}});
  EXPECT_EQ(no_parent.result.exit_code, 3);
  EXPECT_EQ(no_parent.result.out, "unsupported: install target has no parent dir");
  EXPECT_EQ(no_parent.result.err, expected_lines("/"));

  // A "file" without a last name component names a folder, which cannot be written.
  for (const char* file : {"releases/", "releases/..", ""}) {
    SCOPED_TRACE(file);
    const Run folder_name = run_probe(INSTALL_PROBE, {{"APPIMAGE", target.string()}}, "", file);
    EXPECT_EQ(folder_name.result.exit_code, 3);
    EXPECT_EQ(folder_name.result.out, "Is a directory (os error 21)");
    EXPECT_EQ(folder_name.result.err, "[update] downloaded and verified " +
                                          std::to_string(kNewBuild.size()) + " bytes\n");
  }

  EXPECT_EQ(read_file(target), "old build");
  EXPECT_FALSE(fs::exists(dir / "marker"));
}

}  // namespace
}  // namespace quilora::updater
