// The session file and the theme file on disk: reading, the canonical rewrite, deletion and
// permissions, under a temporary data folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/src/auth/data_folder.hpp"
#include "frontend/src/auth/session_file.hpp"
#include "frontend/src/theme/theme_file.hpp"
#include "tests/component/frame/support/data_home.hpp"

namespace {

using quilora::auth::AuthState;
using quilora::theme::Theme;
namespace fs = std::filesystem;

const AuthState kAna{"tok-1", "u1", "ana", "Ana", "buyer"};
const std::string kAnaText =
    R"({"token":"tok-1","user_id":"u1","username":"ana","display_name":"Ana","role":"buyer"})";

// A non-empty XDG_DATA_HOME is taken as it stands. An empty or unset one falls back to HOME plus
// .local/share. With no usable HOME either, there is no folder.
TEST(DataFolder, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/u", fs::path("/x/data")},
      {"rel ative/", "/home/u", fs::path("rel ative/")},  // verbatim, even relative
      {"", "/home/u", fs::path("/home/u/.local/share")},
      {nullptr, "/home/u", fs::path("/home/u/.local/share")},
      {"", nullptr, std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quilora::auth::data_folder_from(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

TEST(SessionFile, ParsesObjectAndArrayFormsAndRejectsTheRest) {
  struct Case {
    std::string text;
    std::optional<AuthState> expected;
  };
  // Accepted: the object in any key order with extra keys of any JSON type, surrounding white
  // space, and the five-element array in field order. Refused: missing, null or non-string fields,
  // trailing text or a second document, a repeated key, arrays of four or six, a leading
  // byte-order mark, and a byte that is not valid UTF-8.
  const Case cases[] = {
      {kAnaText, kAna},
      {" \n" + kAnaText + "\t\r\n ", kAna},
      {R"({"role":"buyer","extra":[1,{"a":null}],"display_name":"Ana","username":"ana","user_id":"u1","token":"tok-1"})",
       kAna},
      {R"(["tok-1","u1","ana","Ana","buyer"])", kAna},
      {"{}", std::nullopt},
      {"", std::nullopt},
      {R"({"token":null,"user_id":"u1","username":"ana","display_name":"Ana","role":"buyer"})",
       std::nullopt},
      {R"({"token":"t","user_id":7,"username":"ana","display_name":"Ana","role":"buyer"})",
       std::nullopt},
      {kAnaText + "x", std::nullopt},
      {kAnaText + kAnaText, std::nullopt},
      {R"({"token":"a","token":"b","user_id":"u1","username":"ana","display_name":"Ana","role":"r"})",
       std::nullopt},
      {R"(["tok-1","u1","ana","Ana"])", std::nullopt},
      {R"(["tok-1","u1","ana","Ana","buyer","more"])", std::nullopt},
      {"\xEF\xBB\xBF" + kAnaText, std::nullopt},  // a byte-order mark is not white space
      {R"({"token":"t)" "\xFF" R"(","user_id":"u1","username":"ana","display_name":"Ana","role":"r"})",
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quilora::auth::parse_session(c.text), c.expected) << c.text;
  }
}

TEST(SessionFile, EscapesByJsonRulesAndReadsBack) {
  AuthState tricky{"a\"b\\c\nd\te\x01/é", "u", "n", "", "admin"};
  std::string text = quilora::auth::session_text(tricky);
  EXPECT_EQ(text,
            R"({"token":"a\"b\\c\nd\te\u0001/é","user_id":"u","username":"n","display_name":"","role":"admin"})");
  EXPECT_EQ(quilora::auth::parse_session(text), tricky);
}

// auth_file_path must agree with the test folder's file. A missing file and a folder at that path
// both read as no session.
TEST(SessionFile, ReadsFromTheDataFolder) {
  frame_test::DataHome home;
  EXPECT_EQ(quilora::auth::auth_file_path(), home.auth_file());
  EXPECT_EQ(quilora::auth::read_session_file(), std::nullopt);  // missing

  home.write(home.auth_file(), R"(["tok-1","u1","ana","Ana","buyer"])");
  EXPECT_EQ(quilora::auth::read_session_file(), kAna);

  fs::remove(home.auth_file());
  fs::create_directories(home.auth_file());  // not a regular file
  EXPECT_EQ(quilora::auth::read_session_file(), std::nullopt);
}

TEST(SessionFile, StoreWritesCanonicalOwnerOnlyFileAndLeavesNoTemporaryFile) {
  frame_test::DataHome home;
  // The mask is restored before the assertion, so a failure cannot leave umask 0 for later tests.
  // Mode 0600 under a zero mask shows the file mode is set explicitly.
  mode_t old_mask = ::umask(0);  // even a permissive mask must not widen the file
  bool stored = quilora::auth::store_session(kAna);
  ::umask(old_mask);
  ASSERT_TRUE(stored);
  EXPECT_EQ(home.read(home.auth_file()), kAnaText);
  EXPECT_EQ(home.mode(home.auth_file()), 0600u);

  // An existing file readable by others is replaced by an owner-only one.
  fs::permissions(home.auth_file(), fs::perms(0644));
  AuthState bob{"tok-2", "u2", "bob", "Bob", "admin"};
  ASSERT_TRUE(quilora::auth::store_session(bob));
  EXPECT_EQ(quilora::auth::read_session_file(), bob);
  EXPECT_EQ(home.mode(home.auth_file()), 0600u);

  // Only the session file may remain in the folder; a second entry would be a leftover temporary
  // file.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(home.folder())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(SessionFile, StoreSignedOutDeletesTheFile) {
  frame_test::DataHome home;
  home.write(home.auth_file(), "not json");
  // Invalid content is deleted and the return reports that a file was removed, so the second call,
  // with nothing there, returns false.
  EXPECT_TRUE(quilora::auth::store_session(std::nullopt));
  EXPECT_FALSE(fs::exists(home.auth_file()));
  EXPECT_FALSE(quilora::auth::store_session(std::nullopt));  // nothing left to delete
}

TEST(SessionFile, UnwritableFolderFailsWithoutTouchingAnything) {
  frame_test::DataHome home;
  home.write(home.folder(), "a file where the folder should be");  // fails even as root
  EXPECT_FALSE(quilora::auth::store_session(kAna));
  // The blocking file keeps its content, so the failed store wrote nothing through it.
  EXPECT_EQ(home.read(home.folder()), "a file where the folder should be");
}

TEST(SessionFile, NoDataFolderMeansNoPathAndNoWrite) {
  frame_test::DataHome home;
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  // With both variables unset nothing resolves, and the empty root shows nothing was created
  // anywhere under it.
  EXPECT_EQ(quilora::auth::auth_file_path(), std::nullopt);
  EXPECT_EQ(quilora::auth::read_session_file(), std::nullopt);
  EXPECT_FALSE(quilora::auth::store_session(kAna));
  EXPECT_TRUE(fs::is_empty(home.root()));
}

TEST(ThemeFile, OnlyExactDarkIsDark) {
  struct Case {
    std::optional<std::string> content;
    Theme expected;
  };
  // Only the four bytes dark give Dark. A newline, another letter case, a leading space, empty
  // content and a missing file all give Light.
  const Case cases[] = {
      {"dark", Theme::Dark},     {"dark\n", Theme::Light}, {"Dark", Theme::Light},
      {" dark", Theme::Light},   {"light", Theme::Light},  {"", Theme::Light},
      {std::nullopt, Theme::Light},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quilora::theme::theme_from_content(c.content), c.expected)
        << c.content.value_or("(none)");
  }
}

TEST(ThemeFile, WritesTheWordAndReadsItBack) {
  frame_test::DataHome home;
  EXPECT_EQ(quilora::theme::read_theme_file(), Theme::Light);  // no file yet
  ASSERT_TRUE(quilora::theme::write_theme_file(Theme::Dark));  // creates the folder
  EXPECT_EQ(home.read(home.theme_file()), "dark");
  EXPECT_EQ(quilora::theme::read_theme_file(), Theme::Dark);
  // Light is written as the word light rather than by removing the file.
  ASSERT_TRUE(quilora::theme::write_theme_file(Theme::Light));
  EXPECT_EQ(home.read(home.theme_file()), "light");

  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  // Without a data folder, writing fails and reading falls back to Light.
  EXPECT_FALSE(quilora::theme::write_theme_file(Theme::Dark));
  EXPECT_EQ(quilora::theme::read_theme_file(), Theme::Light);
}

}  // namespace
