#pragma once
// Whole-file reads and writes of the small data files. Failures come back as values holding the
// system's text; the callers decide what to log.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"

namespace quilora::auth {

// The data files are a few hundred bytes; anything beyond this is not one of ours.
inline constexpr std::size_t kDataFileCap = 64 * 1024;

struct FileFailure {
  enum class Kind {
    Missing,     // no such file
    TooLarge,    // larger than the cap: its content counts as invalid
    NotRegular,  // a folder, a FIFO, a device: left alone
    Io,          // the system refused (permissions, I/O error)
  };
  Kind kind;
  std::string text;  // the system's text, for the log
  bool operator==(const FileFailure&) const = default;
};

// The bytes of a regular file (following symlinks), at most `cap` of them. A FIFO is never
// opened for a blocking read: it would stall the UI thread.
platform::Expected<std::string, FileFailure> read_whole_file(const std::filesystem::path& path,
                                                             std::size_t cap = kDataFileCap);

// Creates the file's folder and those above it; a failure is ignored (the write that follows
// reports it).
void create_parent_folders(const std::filesystem::path& path);

// Writes `content` to a fresh temporary file in the same folder, created readable and writable
// by the owner only, flushes it to disk and renames it over `path`. Readers see the old file or
// the new one, never a partial or world-readable one, and a symbolic link at `path` is replaced,
// never followed. On failure the temporary file is removed, `path` is untouched and the
// system's text is returned.
platform::Expected<void, std::string> replace_file_owner_only(const std::filesystem::path& path,
                                                              std::string_view content);

// Removes the file; the system's text when it could not be removed (missing included).
platform::Expected<void, std::string> remove_file(const std::filesystem::path& path);

}  // namespace quilora::auth
