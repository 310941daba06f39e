#pragma once
// Whole-file reads and writes of the small data files. Every failure comes back as a value; the
// callers ignore them, so nothing here logs.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quilora::auth {

// The bytes of a regular file (following symlinks); none when it is missing, unreadable or not
// a regular file (a FIFO would block the UI thread).
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Creates the file's folder and those above it; a failure is ignored (the write that follows
// reports it).
void create_parent_folders(const std::filesystem::path& path);

// Writes `content` as the whole file in place, creating it with the usual permissions.
bool write_whole_file(const std::filesystem::path& path, std::string_view content);

// Writes `content` to a fresh temporary file in the same folder, created readable and writable
// by the owner only, flushes it to disk and renames it over `path`. Readers see the old file or
// the new one, never a partial or world-readable one; on failure the temporary file is removed
// and `path` is untouched.
bool replace_file_owner_only(const std::filesystem::path& path, std::string_view content);

// Removes the file; false when there was nothing to remove or it could not be removed.
bool remove_file(const std::filesystem::path& path);

}  // namespace quilora::auth
