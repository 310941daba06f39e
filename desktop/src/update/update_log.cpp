/*
 * Builds one update log line and writes it to standard error, retrying after a signal interruption
 * and after a partial write until the whole line is out.
 */
#include "desktop/src/update/update_log.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/text/shorten.hpp"

namespace quilora::update {

void log_update_line(std::string_view text) {
  std::string line = "[update] ";
  line.append(platform::text::shorten(text));  // a line may quote a server's text
  line.push_back('\n');
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    // Any other error, or a write of zero bytes, drops the rest of the line instead of looping.
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace quilora::update
