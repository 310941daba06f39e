#pragma once
// The router's in-memory history of path texts, and the navigator that moves through it.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/reactive/signal.hpp"

namespace platform::router {

class History {
 public:
  History() = default;  // one entry: "/"
  const std::string& current() const { return entries_[index_]; }
  // Drops the entries after the current one, then appends `path` and moves to it.
  void push(std::string path);
  bool can_go_back() const noexcept { return index_ > 0; }
  bool can_go_forward() const noexcept { return index_ + 1 < entries_.size(); }
  void back();
  void forward();
  std::size_t size() const noexcept { return entries_.size(); }

 private:
  std::vector<std::string> entries_{"/"};
  std::size_t index_ = 0;
};

// A handle on the router's history, provided as a context to everything below the router.
class Navigator {
 public:
  explicit Navigator(reactive::Signal<History> history) : history_(std::move(history)) {}

  // Pushes a path text, unchanged; the router parses it at its next render.
  void push(std::string path) const;
  void back() const;
  void forward() const;
  // The current path; reading it in a render subscribes that render.
  std::string current_path() const;
  std::string peek_path() const;

  bool operator==(const Navigator& other) const noexcept { return history_ == other.history_; }

 private:
  reactive::Signal<History> history_;
};

}  // namespace platform::router
