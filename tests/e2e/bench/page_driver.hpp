#pragma once
// Drives the page in a program's window as a user does (clicks, typing, choosing) and waits for
// what the page then shows. A window test's fixture derives from it and points it at its window.

#include <chrono>
#include <string>

#include "tests/e2e/bench/window_process.hpp"

namespace e2e {

class PageDriver {
 public:
  PageDriver() = default;
  explicit PageDriver(WindowProcess& window) : page_window_(&window) {}

  // Drives this window from now on.
  void drive(WindowProcess& window) { page_window_ = &window; }

  // Each waits until the page agrees, false after `timeout`.
  bool shows(const std::string& selector, std::chrono::milliseconds timeout = 30s);
  bool gone(const std::string& selector);
  bool reads(const std::string& selector, const std::string& text);
  bool counts(const std::string& selector, int n);
  // The texts of every element the selector finds, joined by "|".
  bool texts_become(const std::string& selector, const std::string& joined);

  std::string text(const std::string& selector);
  std::string texts(const std::string& selector);
  std::string value(const std::string& selector);

  // Clicks the element once it shows; throws std::runtime_error if it never does.
  void click(const std::string& selector);
  // Types as the user does: the field's value, then an input event.
  void type(const std::string& selector, const std::string& text);
  // Picks a select's option: its value, then a change event.
  void choose(const std::string& selector, const std::string& option);

  // Signs in through the navigation bar's sign-in link and form (it does not wait for the answer).
  void sign_in(const std::string& email, const std::string& password);
  // Opens an in-window path (only hosts that offer the hook's "navigate").
  void go(const std::string& path);

 private:
  WindowProcess& window();
  WindowProcess* page_window_ = nullptr;
};

}  // namespace e2e
