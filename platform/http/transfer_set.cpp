#include "platform/http/transfer_set.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace platform::http {

// A set keeps the idle connections of its finished calls for its next ones: the async
// driver's set lives for the process, a blocking perform()'s for one call. libcurl keys each
// connection by scheme, host, port and proxy, and headers (the token among them) belong to
// each request, never to a connection, so nothing of one call reaches another host.
TransferSet::TransferSet()
    : multi_(curl_multi_init()), wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (multi_ != nullptr) curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kKeptConnections);
}

TransferSet::~TransferSet() {
  for (auto& [handle, entry] : entries_) curl_multi_remove_handle(multi_, handle);
  entries_.clear();
  curl_multi_cleanup(multi_);
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

void TransferSet::add(std::unique_ptr<Transfer> transfer, Done done, AbortFlag abort) {
  CURL* handle = transfer->handle();
  if (multi_ == nullptr || curl_multi_add_handle(multi_, handle) != CURLM_OK) {
    done(Result(platform::unexpected(Error{ErrorKind::Builder, {}, {}, "curl_multi_add_handle failed"})));
    return;
  }
  entries_.emplace(handle, Entry{std::move(transfer), std::move(done), std::move(abort)});
}

void TransferSet::wakeup() {
  if (wake_fd_ < 0) {
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
    return;
  }
  const std::uint64_t one = 1;
  while (::write(wake_fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void TransferSet::finish(CURL* handle, Result result) {
  auto it = entries_.find(handle);
  if (it == entries_.end()) return;
  curl_multi_remove_handle(multi_, handle);
  Entry entry = std::move(it->second);
  entries_.erase(it);
  entry.done(std::move(result));
}

void TransferSet::step(std::chrono::milliseconds max_wait) {
  // Aborted calls go first: their connections close without another byte read.
  std::vector<CURL*> aborted;
  for (auto& [handle, entry] : entries_)
    if (entry.abort && entry.abort->load(std::memory_order_acquire)) aborted.push_back(handle);
  for (CURL* h : aborted) finish(h, Result(platform::unexpected(entries_.at(h).transfer->cancelled())));
  bool progressed = !aborted.empty();

  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* handle = msg->easy_handle;
    const CURLcode code = msg->data.result;
    auto it = entries_.find(handle);
    if (it == entries_.end()) continue;
    curl_multi_remove_handle(multi_, handle);
    progressed = true;
    if (auto outcome = it->second.transfer->on_hop_done(code)) {
      Entry entry = std::move(it->second);
      entries_.erase(it);
      entry.done(std::move(*outcome));
    } else if (curl_multi_add_handle(multi_, handle) != CURLM_OK) {
      Entry entry = std::move(it->second);
      entries_.erase(it);
      entry.done(Result(platform::unexpected(Error{ErrorKind::Builder, {}, {}, "curl_multi_add_handle failed"})));
    }
  }

  const auto now = Transfer::Clock::now();
  std::vector<std::pair<CURL*, Error>> expired;
  auto wait = max_wait;
  for (auto& [handle, entry] : entries_) {
    if (auto err = entry.transfer->check_deadlines(now)) {
      expired.emplace_back(handle, std::move(*err));
    } else if (auto at = entry.transfer->next_deadline()) {
      wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(*at - now));
    }
  }
  for (auto& [h, err] : expired) finish(h, Result(platform::unexpected(std::move(err))));
  // Let the caller see what finished before waiting again.
  if (progressed || !expired.empty()) return;

  curl_waitfd woken{wake_fd_, CURL_WAIT_POLLIN, 0};
  const unsigned extra = wake_fd_ >= 0 ? 1 : 0;
  curl_multi_poll(multi_, extra != 0 ? &woken : nullptr, extra,
                  static_cast<int>(std::max<long long>(0, wait.count())), nullptr);
  if (woken.revents != 0) {
    std::uint64_t count = 0;
    while (::read(wake_fd_, &count, sizeof count) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace platform::http
