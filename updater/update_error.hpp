#pragma once
// The one error type of the update library: a kind and its text. Callers only print it.

#include <ostream>
#include <string>

namespace quilora::updater {

enum class UpdateErrorKind {
  Http,
  InvalidManifest,
  BadSignature,
  HashMismatch,
  NoArtifact,
  Io,
  Unsupported,
};

struct UpdateError {
  UpdateErrorKind kind;
  std::string detail;  // the text placed into the kind's fixed wording

  static UpdateError http(std::string text) { return {UpdateErrorKind::Http, std::move(text)}; }
  static UpdateError invalid_manifest(std::string text) {
    return {UpdateErrorKind::InvalidManifest, std::move(text)};
  }
  static UpdateError bad_signature(std::string text) {
    return {UpdateErrorKind::BadSignature, std::move(text)};
  }
  static UpdateError hash_mismatch(std::string text) {
    return {UpdateErrorKind::HashMismatch, std::move(text)};
  }
  static UpdateError no_artifact(std::string platform) {
    return {UpdateErrorKind::NoArtifact, std::move(platform)};
  }
  static UpdateError unsupported(std::string text) {
    return {UpdateErrorKind::Unsupported, std::move(text)};
  }
  // An operating-system error, printed as "<description> (os error <n>)".
  static UpdateError io(int errnum);
  static UpdateError io(std::string text) { return {UpdateErrorKind::Io, std::move(text)}; }

  std::string to_string() const;
  bool operator==(const UpdateError&) const = default;
};

std::ostream& operator<<(std::ostream& out, const UpdateError& error);

// "<strerror text> (os error <n>)": how operating-system errors read everywhere in the updater.
std::string os_error_text(int errnum);

}  // namespace quilora::updater
