#include "desktop/src/update/install_update.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "desktop/src/update/install_paths.hpp"
#include "desktop/src/update/update_log.hpp"
#include "platform/json/utf8.hpp"
#include "updater/download.hpp"
#include "updater/release_settings.hpp"

extern char** environ;

namespace quilora::update {
namespace {

using updater::UpdateError;
using Result = platform::Expected<void, std::string>;

platform::Unexpected<std::string> fail(std::string text) {
  return platform::unexpected(std::move(text));
}
platform::Unexpected<std::string> os_failure(int err) { return fail(updater::os_error_text(err)); }
platform::Unexpected<std::string> io_failure(int err) {
  return fail(UpdateError::io(err).to_string());
}

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~UniqueFd() { reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now and reports the close's own error, which may be a delayed write error.
  int close() {
    const int rc = ::close(std::exchange(fd_, -1));
    return rc == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// mkdir -p with mode 700 for every folder it creates. An existing entry is left for the caller
// to inspect.
int create_folders(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return 0;
  if (errno != ENOENT) return errno;
  std::string parent = path;
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  const std::size_t slash = parent.rfind('/');
  if (slash == std::string::npos) return ENOENT;
  parent.resize(slash == 0 ? 1 : slash);
  if (parent != path) {
    if (const int err = create_folders(parent)) return err;
  }
  if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return 0;
  return errno;
}

// The update folder, opened without following a link, owned by us and private to us.
platform::Expected<UniqueFd, std::string> prepare_update_folder(const std::string& path) {
  if (const int err = create_folders(path)) return os_failure(err);
  UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder) {
    const int err = errno;
    return os_failure(err == ELOOP || err == ENOTDIR ? EACCES : err);
  }
  struct stat info {};
  if (::fstat(folder.get(), &info) != 0) return os_failure(errno);
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return os_failure(EACCES);
  if (::fchmod(folder.get(), 0700) != 0) return os_failure(errno);
  return folder;
}

// Copies all of `from` into `to` from the start, one kernel copy after another.
int copy_whole_file(int from, int to) {
  struct stat source {};
  if (::fstat(from, &source) != 0) return errno;
  off_t offset = 0;
  while (offset < source.st_size) {
    const ssize_t n =
        ::sendfile(to, from, &offset, static_cast<std::size_t>(source.st_size - offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // the file shrank under us
  }
  return 0;
}

// Where the build lands while it downloads: a file without a name in the temporary folder, so
// a build that fails verification leaves nothing behind, and none of it is held in memory.
platform::Expected<UniqueFd, std::string> open_download_buffer(
    const std::optional<std::string>& tmpdir) {
  const std::string folder = !tmpdir ? "/tmp" : tmpdir->empty() ? "." : *tmpdir;
  UniqueFd file(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (!file && errno == ENOENT) {
    // The update folder's parents are created anyway; a missing TMPDIR is made now.
    if (const int err = create_folders(folder)) return os_failure(err);
    file.reset(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  }
  if (file) return file;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return os_failure(errno);
  // A file system without unnamed files: a private name, removed at once.
  std::string pattern = folder + "/.quilora-download-XXXXXX";
  file.reset(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!file) return os_failure(errno);
  ::unlink(pattern.c_str());
  return file;
}

platform::Expected<UniqueFd, std::string> write_download(int folder, std::string_view file,
                                                         int build) {
  std::string name(download_file_name(file));
  if (name.find('\0') != std::string::npos) {
    return fail("file name contained an unexpected NUL byte");
  }
  if (name.empty()) name = ".";  // the folder itself, which cannot be written as a file
  UniqueFd download(::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!download) return os_failure(errno);
  if (const int err = copy_whole_file(build, download.get())) return os_failure(err);
  return download;
}

platform::Expected<std::string, int> running_executable() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return platform::unexpected(errno);
    if (static_cast<std::size_t>(n) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(n));
    }
    buffer.resize(buffer.size() * 2);
  }
}

// A fresh staging file: whatever sits at the name (a stale copy or a planted link) is removed
// first, and the new one is created exclusively without following links.
Result stage_copy(int download, const std::string& staging) {
  struct stat source {};
  if (::fstat(download, &source) != 0) return io_failure(errno);
  if (::unlink(staging.c_str()) != 0 && errno != ENOENT) return io_failure(errno);

  UniqueFd copy(::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       source.st_mode & 07777));
  if (!copy) return io_failure(errno);
  off_t offset = 0;
  while (offset < source.st_size) {
    const ssize_t n = ::sendfile(copy.get(), download, &offset,
                                 static_cast<std::size_t>(source.st_size - offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return io_failure(errno);
    if (n == 0) return io_failure(EIO);  // the file shrank under us
  }

  int rc;
  do {
    rc = ::fchmod(copy.get(), 0755);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return io_failure(errno);
  if (const int err = copy.close()) return io_failure(err);
  return {};
}

Result start_detached(const std::string& program) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The new build should not inherit the blocked signals of the worker thread that starts it.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

  std::string argv0 = program;
  char* argv[] = {argv0.data(), nullptr};
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) return io_failure(rc);
  return {};
}

}  // namespace

Result install_update(const updater::UpdateInfo& info) {
  return install_update(info, updater::UPDATE_PUBLIC_KEY, updater::FetchDeadlines{});
}

Result install_update(const updater::UpdateInfo& info, std::string_view public_key_pem,
                      const updater::FetchDeadlines& deadlines) {
  auto buffer = open_download_buffer(environment("TMPDIR"));
  if (!buffer) return fail(std::move(buffer).error());
  auto size = updater::download_and_verify_into(buffer->get(), public_key_pem, info, deadlines);
  if (!size) return fail(size.error().to_string());
  log_update_line("downloaded and verified " + std::to_string(*size) + " bytes");

  auto folder = prepare_update_folder(update_folder_path(environment("TMPDIR")));
  if (!folder) return fail(std::move(folder).error());

  auto download = write_download(folder->get(), info.file, buffer->get());
  if (!download) return fail(std::move(download).error());
  buffer->reset();

  std::string target;
  if (auto appimage = usable_appimage(environment("APPIMAGE"))) {
    target = std::move(*appimage);
  } else if (auto exe = running_executable()) {
    target = std::move(*exe);
  } else {
    log_update_line("installing over <unknown>");
    if (exe.error() == ENOENT) {
      return fail(UpdateError::io("no /proc/self/exe available. Is /proc mounted?").to_string());
    }
    return io_failure(exe.error());
  }
  log_update_line("installing over " + platform::json::to_utf8_lossy(target));

  const auto plan = staging_plan(target);
  if (!plan) return fail(UpdateError::unsupported("install target has no parent dir").to_string());

  if (auto staged = stage_copy(download->get(), plan->staging); !staged) return staged;
  if (::rename(plan->staging.c_str(), target.c_str()) != 0) return io_failure(errno);
  if (auto started = start_detached(target); !started) return started;

  // End here, from this worker thread: running static destructors while the UI thread still
  // works would be unsafe.
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(0);
}

}  // namespace quilora::update
