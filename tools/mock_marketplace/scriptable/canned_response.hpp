#pragma once
// What the scriptable server answers to one method and path.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/mock_marketplace/scriptable/answer_gate.hpp"

namespace quilora::mock {

struct CannedResponse {
  enum class Mode {
    Normal,
    StallBody,   // head and `body` sent, then the rest of the declared length never comes
    CloseEarly,  // the request is read, then the connection closes with no answer
  };

  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::chrono::milliseconds delay{0};  // before the head is sent
  std::shared_ptr<const AnswerGate> gate;  // when set, the head also waits until it opens
  Mode mode = Mode::Normal;

  static CannedResponse json(int status, std::string body) {
    CannedResponse r;
    r.status = status;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", "application/json");
    return r;
  }
  static CannedResponse empty(int status) {
    CannedResponse r;
    r.status = status;
    return r;
  }
  static CannedResponse redirect(int status, std::string location) {
    CannedResponse r;
    r.status = status;
    r.headers.emplace_back("Location", std::move(location));
    return r;
  }
  static CannedResponse stalled_body(int status, std::string first_bytes) {
    CannedResponse r = json(status, std::move(first_bytes));
    r.mode = Mode::StallBody;
    return r;
  }
  static CannedResponse close_early() {
    CannedResponse r;
    r.mode = Mode::CloseEarly;
    return r;
  }
  CannedResponse with_delay(std::chrono::milliseconds d) && {
    delay = d;
    return std::move(*this);
  }
  CannedResponse held_by(std::shared_ptr<const AnswerGate> g) && {
    gate = std::move(g);
    return std::move(*this);
  }
};

}  // namespace quilora::mock
