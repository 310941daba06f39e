/*
 * Keeps, per thread, up to 16 URL texts with their parsed Url and ConnectTarget, moving a hit to
 * the front and dropping the least recent entry when a new one arrives on a full list.
 */
#include "platform/http/recent_urls.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::http {
namespace {

constexpr std::size_t kKept = 16;

struct Entry {
  std::string text;
  Url url;
  ConnectTarget target;
};

// Most recently used first. Per thread: the HTTP driver's, or a blocking caller's own.
std::vector<Entry>& entries() {
  thread_local std::vector<Entry> kept;
  return kept;
}

}  // namespace

std::optional<ReadUrl> recall_url(std::string_view text) {
  auto& kept = entries();
  const auto it = std::find_if(kept.begin(), kept.end(), [&](const Entry& e) { return e.text == text; });
  if (it == kept.end()) return std::nullopt;
  // Rotating the hit to the front keeps the list most-recent-first, so the pop_back in
  // remember_url drops the oldest.
  std::rotate(kept.begin(), it, it + 1);
  auto target = kept.front().target.copy();
  if (!target) return std::nullopt;
  return ReadUrl{kept.front().url, std::move(*target)};
}

void remember_url(std::string_view text, const Url& url, const ConnectTarget& target) {
  // The copy is made before the list is touched, so a failed copy leaves the list as it was.
  auto copy = target.copy();
  if (!copy) return;
  auto& kept = entries();
  if (kept.size() == kKept) kept.pop_back();
  kept.insert(kept.begin(), Entry{std::string(text), url, std::move(*copy)});
}

}  // namespace platform::http
