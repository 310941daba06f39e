#pragma once
// Transfers driven together by one libcurl multi handle on one thread: the blocking
// perform() drives a set of one on the caller's thread, the async driver a shared set on
// its own thread. Aborts and deadlines are checked on every step.

#include <curl/curl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/http/transfer.hpp"

namespace platform::http {

class TransferSet {
 public:
  using Done = std::function<void(Result)>;
  using AbortFlag = std::shared_ptr<const std::atomic<bool>>;

  TransferSet();
  TransferSet(const TransferSet&) = delete;
  TransferSet& operator=(const TransferSet&) = delete;
  ~TransferSet();

  // done runs on the driving thread, once, with the outcome (a cancelled error after an abort).
  void add(std::unique_ptr<Transfer> transfer, Done done, AbortFlag abort);

  // Drives the transfers once, waiting at most max_wait for activity.
  void step(std::chrono::milliseconds max_wait);

  // Ends a wait in step() early; safe from any thread.
  void wakeup();

  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::unique_ptr<Transfer> transfer;
    Done done;
    AbortFlag abort;
  };
  void finish(CURL* handle, Result result);

  static constexpr long kKeptConnections = 8;
  CURLM* multi_;
  // Ends a wait in step(): one write and one read, where libcurl's own wake-up goes through a
  // socket pair (a send, then two reads to drain it).
  int wake_fd_ = -1;
  std::unordered_map<CURL*, Entry> entries_;
};

}  // namespace platform::http
