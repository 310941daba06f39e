#pragma once
// Lets the chrome beside the router move it. The router hands its navigator only to what it
// renders, but the navigation bar's search form stands outside the routed area; App provides
// this handle to everything, and the routed area attaches the router's navigator to it.

#include <memory>
#include <optional>
#include <string>

#include "platform/router/history.hpp"

namespace quilora::app {

class InWindowNavigation {
 public:
  InWindowNavigation();

  // Called by the routed area with the router's navigator, on each of its renders.
  void attach(const platform::router::Navigator& navigator) const;

  // Pushes a path text, unchanged, onto the router's history; nothing before a router attached.
  void push(std::string path) const;

  bool operator==(const InWindowNavigation& other) const noexcept {
    return navigator_ == other.navigator_;
  }

 private:
  std::shared_ptr<std::optional<platform::router::Navigator>> navigator_;
};

// App: creates the handle on the first render and provides it below.
InWindowNavigation provide_in_window_navigation();

// The handle App provides; aborts, naming the type, without one.
InWindowNavigation use_in_window_navigation();

}  // namespace quilora::app
