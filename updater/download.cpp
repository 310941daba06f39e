#include "updater/download.hpp"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>

#include "updater/verify.hpp"

namespace quilora::updater {
namespace {

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// A read-only view of a whole file; the pages come from the page cache, not the heap.
class MappedFile {
 public:
  explicit MappedFile(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      error_ = errno;
      return;
    }
    size_ = static_cast<std::size_t>(info.st_size);
    if (size_ == 0) return;
    void* at = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED) {
      error_ = errno;
      return;
    }
    data_ = static_cast<const std::uint8_t*>(at);
    ::madvise(at, size_, MADV_SEQUENTIAL);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() {
    if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
  }
  int error() const { return error_; }
  std::span<const std::uint8_t> bytes() const { return {data_, data_ ? size_ : 0}; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  int error_ = 0;
};

}  // namespace

platform::Expected<BuildBytes, UpdateError> download_and_verify(std::string_view public_key_pem,
                                                                const UpdateInfo& info,
                                                                const FetchDeadlines& deadlines) {
  BuildBytes body;
  auto keep = [&body](std::string_view piece) {
    body.append(piece);
    return true;
  };
  if (auto got = fetch_streamed(info.url, kBuildBodyCap, keep, deadlines); !got)
    return platform::unexpected(std::move(got).error());

  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()),
                                            body.size());
  if (auto verified = verify_build(public_key_pem, info, bytes); !verified) {
    return platform::unexpected(std::move(verified).error());
  }
  return body;
}

platform::Expected<std::uint64_t, UpdateError> download_and_verify_into(
    int file, std::string_view public_key_pem, const UpdateInfo& info,
    const FetchDeadlines& deadlines) {
  int write_error = 0;
  auto store = [file, &write_error](std::string_view piece) {
    write_error = write_all(file, piece);
    return write_error == 0;
  };
  auto got = fetch_streamed(info.url, kBuildBodyCap, store, deadlines);
  if (write_error != 0) return platform::unexpected(UpdateError::io(write_error));
  if (!got) return platform::unexpected(std::move(got).error());

  const MappedFile build(file);
  if (build.error() != 0) return platform::unexpected(UpdateError::io(build.error()));
  if (auto verified = verify_build(public_key_pem, info, build.bytes()); !verified) {
    return platform::unexpected(std::move(verified).error());
  }
  return build.bytes().size();
}

}  // namespace quilora::updater
