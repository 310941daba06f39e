/*
 * Turns an UpdateError into printable text: to_string puts the detail into wording chosen by kind,
 * operator<< streams that text, and os_error_text turns operating-system error numbers into detail
 * text.
 */
#include "updater/update_error.hpp"

#include <cstring>

namespace quilora::updater {

// The number becomes text here, so the stored detail is already final.
UpdateError UpdateError::io(int errnum) { return {UpdateErrorKind::Io, os_error_text(errnum)}; }

std::string UpdateError::to_string() const {
  switch (kind) {
    case UpdateErrorKind::Http:
      return "http error: " + detail;
    case UpdateErrorKind::InvalidManifest:
      return "invalid manifest: " + detail;
    case UpdateErrorKind::BadSignature:
      return "signature error: " + detail;
    case UpdateErrorKind::HashMismatch:
      return "hash mismatch: " + detail;
    case UpdateErrorKind::NoArtifact:
      return "no artifact for platform '" + detail + "'";
    case UpdateErrorKind::Io:
      return "io error: " + detail;
    case UpdateErrorKind::Unsupported:
      return "unsupported: " + detail;
  }
  // Reached only for a kind outside the listed enumerators; the detail is then printed without
  // wording.
  return detail;
}

std::ostream& operator<<(std::ostream& out, const UpdateError& error) {
  return out << error.to_string();
}

std::string os_error_text(int errnum) {
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling the buffer.
  const char* text = strerror_r(errnum, buffer, sizeof buffer);
  // Uses the returned pointer rather than buffer, since the text lies there in either form.
  return std::string(text) + " (os error " + std::to_string(errnum) + ")";
}

}  // namespace quilora::updater
