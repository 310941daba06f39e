#pragma once
// Holds the answers it is attached to until the test opens it, so a test decides when an answer
// comes without betting on a delay being long enough. A held answer also ends when the client
// gives up or the server stops.

#include <atomic>

namespace quilora::mock {

class AnswerGate {
 public:
  void open() noexcept { open_.store(true); }
  bool is_open() const noexcept { return open_.load(); }

 private:
  std::atomic<bool> open_{false};
};

}  // namespace quilora::mock
