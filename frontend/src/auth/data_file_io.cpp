/*
 * POSIX file helpers for the session file: a bounded whole-file reader, folder creation, an atomic
 * owner-only replace through a temporary file and rename, and removal. An Fd guard closes the
 * descriptor on every early return. Failures become errno text from the generic error category,
 * and the reader also sorts them into FileFailure kinds.
 */
#include "frontend/src/auth/data_file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace quilora::auth {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // close() reports late write errors (e.g. on network file systems), so it is checked.
  bool close() {
    // fd_ is set to -1 before closing, so the destructor never closes it a second time, even when
    // close fails.
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string system_text(int error) { return std::generic_category().message(error); }

bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A zero-byte write would loop forever; it is reported as ENOSPC so the caller still sees a
    // meaningful errno.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

platform::Unexpected<FileFailure> failure(FileFailure::Kind kind, int error) {
  return platform::unexpected(FileFailure{kind, system_text(error)});
}

}  // namespace

platform::Expected<std::string, FileFailure> read_whole_file(const std::filesystem::path& path,
                                                             std::size_t cap) {
  using Kind = FileFailure::Kind;
  // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; the S_ISREG check below then
  // rejects it.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return failure(errno == ENOENT ? Kind::Missing : Kind::Io, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return failure(Kind::Io, errno);
  if (!S_ISREG(st.st_mode)) return platform::unexpected(FileFailure{Kind::NotRegular, "not a regular file"});
  const auto too_large = [cap] {
    return platform::unexpected(
        FileFailure{Kind::TooLarge, "larger than " + std::to_string(cap) + " bytes"});
  };
  // Checked before any read: with cap 4096, a 5000-byte file fails here without reading anything.
  if (static_cast<std::uint64_t>(st.st_size) > cap) return too_large();
  std::string out;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return out;
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure(Kind::Io, errno);
    }
    out.append(buffer, static_cast<std::size_t>(n));
    // The size seen above may have grown since.
    if (out.size() > cap) return too_large();
  }
}

void create_parent_folders(const std::filesystem::path& path) {
  std::error_code ignored;
  // Errors are dropped; if the folder is still missing, the later write fails and reports it.
  std::filesystem::create_directories(path.parent_path(), ignored);
}

platform::Expected<void, std::string> replace_file_owner_only(const std::filesystem::path& path,
                                                              std::string_view content) {
  std::filesystem::path folder = path.parent_path();
  // The temporary sits in the same folder, for example ".session.XXXXXX" for "session", so the
  // rename stays on one file system.
  std::string temp =
      (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  // mkostemp creates the file with mode 0600 whatever the umask, and with O_EXCL, so nothing
  // planted under the temporary name is followed; the fchmod below only makes the mode explicit.
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd.valid()) return platform::unexpected(system_text(errno));
  int error = 0;
  // Short-circuit: after the first failing step the rest are skipped, and that step's errno is
  // kept.
  if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0 || !write_all(fd.get(), content) ||
      ::fsync(fd.get()) != 0) {
    error = errno;
  }
  // The descriptor is closed on every path; a close failure counts only when no earlier step
  // failed.
  if (!fd.close() && error == 0) error = errno;
  // rename() replaces a symbolic link at `path` itself, never the file it points to.
  if (error == 0 && std::rename(temp.c_str(), path.c_str()) == 0) return {};
  // A failed rename supplies errno here; on any failure the temporary is then unlinked so none is
  // left behind.
  if (error == 0) error = errno;
  ::unlink(temp.c_str());
  return platform::unexpected(system_text(error));
}

platform::Expected<void, std::string> remove_file(const std::filesystem::path& path) {
  // A missing file fails too, with the ENOENT text.
  if (::unlink(path.c_str()) == 0) return {};
  return platform::unexpected(system_text(errno));
}

}  // namespace quilora::auth
