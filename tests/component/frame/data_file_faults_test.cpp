// The data files under hostile or broken conditions: planted links, files the system will not
// let us read, failed writes and oversized files.

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "frontend/src/auth/data_file_io.hpp"
#include "frontend/src/auth/session_file.hpp"
#include "frontend/src/theme/theme_file.hpp"
#include "tests/component/frame/support/data_home.hpp"

namespace {

using quilora::auth::AuthState;
using quilora::auth::SessionFile;
using quilora::theme::Theme;
namespace fs = std::filesystem;

// kAnaText is kAna written out as the session file's JSON object; the cases plant it wherever a
// valid, readable session is needed.
const AuthState kAna{"tok-1", "u1", "ana", "Ana", "buyer"};
const std::string kAnaText =
    R"({"token":"tok-1","user_id":"u1","username":"ana","display_name":"Ana","role":"buyer"})";

// Routes the default logger into a string for the life of the object.
class CapturedLog {
 public:
  // The destructor puts the saved logger back. The new logger's single-threaded sink writes into
  // out_, which is declared before saved_ and so already exists when the sink is built from it.
  CapturedLog() : saved_(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(out_);
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("captured", sink));
  }
  ~CapturedLog() { spdlog::set_default_logger(saved_); }
  std::string text() const { return out_.str(); }

 private:
  std::ostringstream out_;
  std::shared_ptr<spdlog::logger> saved_;
};

// Runs `body` in a child process that has given up every capability, so that permission bits
// bind it even when the tests run as root. The child's exit status is `body`'s result.
int run_without_capabilities(const std::function<int()>& body) {
  // In the child, capset with two zeroed data words clears the effective, permitted and
  // inheritable sets of the calling thread (pid 0 in the header). If that fails, the child exits
  // with 100, so body never runs with capabilities left. _exit skips the child's atexit handlers
  // and stdio flushing.
  const pid_t pid = ::fork();
  if (pid == 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capset, &header, data) != 0) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal reports 200, which is distinct from body's small codes and from
  // 100.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// The theme file is a symbolic link to a file outside the data folder. Writing must swap the link
// for a regular owner-only file and leave the link's target untouched.
TEST(ThemeFileFaults, APlantedSymlinkIsReplacedNotFollowed) {
  frame_test::DataHome home;
  const fs::path victim = home.root() / "precious.txt";
  home.write(victim, "keep me");
  fs::create_directories(home.folder());
  fs::create_symlink(victim, home.theme_file());

  ASSERT_TRUE(quilora::theme::write_theme_file(Theme::Dark));
  EXPECT_EQ(home.read(victim), "keep me");
  EXPECT_FALSE(fs::is_symlink(home.theme_file()));
  EXPECT_EQ(home.read(home.theme_file()), "dark");
  EXPECT_EQ(home.mode(home.theme_file()), 0600u);
}

// The file gets no permission bits, so the child without capabilities cannot open it. The read
// yields nothing, the log carries the system's text for the refusal, inspection reports Unreadable
// and signing out declines to delete the file. The parent then restores the owner bits to show the
// content is unchanged.
TEST(SessionFileFaults, AFileTheSystemWillNotLetUsReadSurvivesAndIsLogged) {
  frame_test::DataHome home;
  home.write(home.auth_file(), kAnaText);
  fs::permissions(home.auth_file(), fs::perms::none);

  const int status = run_without_capabilities([] {
    CapturedLog log;
    if (quilora::auth::read_session_file()) return 1;
    if (log.text().find("Permission denied") == std::string::npos) return 2;
    if (quilora::auth::inspect_session_file().status != SessionFile::Status::Unreadable) return 3;
    if (quilora::auth::store_session(std::nullopt)) return 4;  // the first showing, signed out
    return 0;
  });
  EXPECT_EQ(status, 0);
  fs::permissions(home.auth_file(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(home.read(home.auth_file()), kAnaText);
}

TEST(SessionFileFaults, OnlyInvalidContentIsDeletedWhenSignedOut) {
  frame_test::DataHome home;
  struct Case {
    const char* what;
    std::function<void()> plant;
    bool deleted;
  };
  // Trailing white space alone still parses (see the parse cases in data_files_test), so the
  // oversized case is deleted for its size and not its syntax.
  const Case cases[] = {
      {"malformed", [&] { home.write(home.auth_file(), "{}"); }, true},
      {"oversized", [&] { home.write(home.auth_file(), kAnaText + std::string(70000, ' ')); }, true},
      {"valid, written by another copy meanwhile", [&] { home.write(home.auth_file(), kAnaText); },
       false},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(home.auth_file().c_str(), 0600), 0); }, false},
      {"a folder", [&] { fs::create_directories(home.auth_file() / "inner"); }, false},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty data folder, so one case's leftovers cannot decide the next.
    fs::remove_all(home.folder());
    fs::create_directories(home.folder());
    c.plant();
    quilora::auth::store_session(std::nullopt);
    // symlink_status does not follow links, so anything still at the path, even a FIFO or a
    // folder, counts as kept.
    EXPECT_EQ(!fs::exists(fs::symlink_status(home.auth_file())), c.deleted) << c.what;
  }
}

TEST(SessionFileFaults, AFailedWriteIsLoggedWithTheSystemText) {
  frame_test::DataHome home;
  struct Case {
    const char* what;
    std::function<void()> plant;
    const char* system_text;
  };
  // The first case fails because a folder stands at the file's path. The second fails because the
  // would-be folder is a regular file. The expected texts are the system's messages for EISDIR and
  // ENOTDIR.
  const Case cases[] = {
      {"a folder in the file's place", [&] { fs::create_directories(home.auth_file()); },
       "Is a directory"},
      {"a file in the folder's place", [&] { home.write(home.folder(), "x"); }, "Not a directory"},
  };
  for (const Case& c : cases) {
    // The folder is removed and not recreated, so the second case can put a regular file at its
    // path.
    fs::remove_all(home.folder());
    c.plant();
    CapturedLog log;
    EXPECT_FALSE(quilora::auth::store_session(kAna)) << c.what;
    EXPECT_NE(log.text().find("cannot write the session file"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find(c.system_text), std::string::npos) << log.text();
  }
}

TEST(SessionFileFaults, AFileBeyondTheCapIsInvalidWithoutBeingRead) {
  frame_test::DataHome home;
  // A valid session padded past the cap: still refused, so the cap is what decides.
  home.write(home.auth_file(),
             kAnaText + std::string(quilora::auth::kDataFileCap - kAnaText.size() + 1, ' '));
  EXPECT_EQ(quilora::auth::read_session_file(), std::nullopt);
  EXPECT_EQ(quilora::auth::inspect_session_file().status, SessionFile::Status::Invalid);

  // Here the total is exactly kDataFileCap bytes, and the padding is white space after a valid
  // object.
  home.write(home.auth_file(), kAnaText + std::string(quilora::auth::kDataFileCap - kAnaText.size(), ' '));
  EXPECT_EQ(quilora::auth::read_session_file(), kAna) << "exactly at the cap";

  // A 1 GiB sparse file: refused from its size, never loaded.
  {
    std::ofstream(home.auth_file(), std::ios::trunc);
  }
  // resize_file extends the empty file to 2^30 bytes without writing data, so the refusal has to
  // come from the size alone.
  fs::resize_file(home.auth_file(), std::uintmax_t{1} << 30);
  auto read = quilora::auth::read_whole_file(home.auth_file());
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, quilora::auth::FileFailure::Kind::TooLarge);
  EXPECT_TRUE(quilora::auth::store_session(std::nullopt));  // deleted as invalid
  EXPECT_FALSE(fs::exists(home.auth_file()));
}

}  // namespace
