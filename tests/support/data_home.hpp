#pragma once
// A fresh, empty data folder for one test: XDG_DATA_HOME points at a temporary folder that is
// removed afterwards, and XDG_DATA_HOME and HOME are restored too, so tests may unset both.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace test_support {

class DataHome {
 public:
  DataHome() : saved_xdg_(env("XDG_DATA_HOME")), saved_home_(env("HOME")) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quilora-data-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
  }
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;
  ~DataHome() {
    restore("XDG_DATA_HOME", saved_xdg_);
    restore("HOME", saved_home_);
    std::error_code ignored;
    // A test may have taken the rights away to provoke a write failure.
    std::filesystem::permissions(folder(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path folder() const { return root_ / "quilora"; }
  std::filesystem::path auth_file() const { return folder() / "auth.json"; }
  std::filesystem::path theme_file() const { return folder() / "theme"; }

  void write(const std::filesystem::path& path, const std::string& content) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  static std::optional<std::string> read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Permission bits of the file, or 0 when it does not exist.
  static unsigned mode(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
  }

 private:
  static std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  std::optional<std::string> saved_xdg_;
  std::optional<std::string> saved_home_;
  std::filesystem::path root_;
};

}  // namespace test_support
