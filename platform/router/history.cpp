/*
 * Moves through the in-memory path list. Navigator wraps each move in the History signal's update,
 * which notifies its readers on every call.
 */
#include "platform/router/history.hpp"

namespace platform::router {

void History::push(std::string path) {
  // Truncates to index_+1 entries first: with {"/", "/a", "/b"} at index 0, push("/c") leaves
  // {"/", "/c"} at index 1.
  entries_.resize(index_ + 1);
  entries_.push_back(std::move(path));
  ++index_;
}

void History::back() {
  if (can_go_back()) --index_;
}

void History::forward() {
  if (can_go_forward()) ++index_;
}

void Navigator::push(std::string path) const {
  history_.update([&](History& h) { h.push(std::move(path)); });
}
void Navigator::back() const {
  // The signal notifies even when back() cannot move.
  history_.update([](History& h) { h.back(); });
}
void Navigator::forward() const {
  history_.update([](History& h) { h.forward(); });
}
std::string Navigator::current_path() const {
  return history_.read([](const History& h) { return h.current(); });
}
std::string Navigator::peek_path() const { return history_.peek().current(); }

}  // namespace platform::router
