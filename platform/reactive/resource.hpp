#pragma once
// Loads (use_resource) and long-lived tasks (use_future).
//
// A load starts with the component's first render. Signals its task reads before its first
// co_await are tracked: writing one of them (even with an equal value) abandons the run in
// flight, which never delivers, and starts a new one at the next render pass. While the first
// run is pending the component is suspended: it renders nothing, and the whole content leaves
// the page until no component is suspended. Later runs keep the previous value until the new
// one replaces it.


#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/async/task.hpp"
#include "platform/async/task_group.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/log/log.hpp"

namespace platform::reactive {

namespace detail {

template <class T>
class LoadState final : public Refreshable {
 public:
  LoadState(Scope& owner, std::function<Task<T>()> loader, bool suspends, bool reruns)
      : owner_(&owner), loader_(std::move(loader)), suspends_(suspends), reruns_(reruns) {}

  void notify() override {
    if (!reruns_) return;
    stale_ = true;
    owner_->rt.mark_refresh(std::static_pointer_cast<Refreshable>(shared_from_this()));
  }
  void refresh() override {
    if (stale_) start();
  }

  void start() {
    stale_ = false;
    runs_.cancel_all();
    const std::uint64_t run = ++run_id_;
    loading_ = true;
    if (first_pending_ && !counted_ && suspends_) {
      counted_ = true;
      owner_->add_pending_load(+1);
    }
    begin_run();
    ScopeGuard scope(owner_);
    ObserverGuard observe(reruns_ ? this : nullptr);
    try {
      auto self = std::static_pointer_cast<LoadState>(shared_from_this());
      // The run keeps its own copy of the loader: a coroutine lambda reads its captures from
      // the closure for as long as it runs, and later renders replace loader_.
      Run owned{std::make_unique<const std::function<Task<T>()>>(loader_), {}};
      owned.task = (*owned.loader)();
      runs_.spawn(drive(std::move(owned), self, run));
    } catch (const std::exception& e) {
      platform::log::target("platform::reactive")->error("a load failed to start: {}", e.what());
      complete(run, std::nullopt);
    }
  }

  void restart() {
    stale_ = true;
    owner_->rt.mark_refresh(std::static_pointer_cast<Refreshable>(shared_from_this()));
  }

  void set_loader(std::function<Task<T>()> loader) { loader_ = std::move(loader); }
  Signal<std::optional<T>>& value() { return value_; }
  bool pending() const noexcept { return first_pending_; }
  bool loading() const noexcept { return loading_; }

  ~LoadState() override {
    runs_.cancel_all();
  }

 private:
  // A run's task and the closure it reads; the task (its frame) goes first.
  struct Run {
    std::unique_ptr<const std::function<Task<T>()>> loader;
    Task<T> task;
  };

  static Task<void> drive(Run owned, std::weak_ptr<LoadState> weak, std::uint64_t run) {
    std::optional<T> result;
    try {
      result.emplace(co_await std::move(owned.task));
    } catch (const std::exception& e) {
      platform::log::target("platform::reactive")->error("a load failed: {}", e.what());
    } catch (...) {
      platform::log::target("platform::reactive")->error("a load failed");
    }
    owned.task = Task<T>();
    owned.loader.reset();
    if (auto self = weak.lock()) self->complete(run, std::move(result));
  }

  void complete(std::uint64_t run, std::optional<T> result) {
    if (run != run_id_) return;  // abandoned
    loading_ = false;
    const bool first = first_pending_;
    first_pending_ = false;
    if (result || !first) value_.set(std::move(result));
    if (first) {
      if (counted_) owner_->add_pending_load(-1);
      counted_ = false;
      owner_->rt.mark_dirty(*owner_);
    }
  }

  Scope* owner_;
  std::function<Task<T>()> loader_;
  bool suspends_;
  bool reruns_;
  Signal<std::optional<T>> value_{std::nullopt};
  platform::async::TaskGroup runs_;
  std::uint64_t run_id_ = 0;
  bool first_pending_ = true;
  bool counted_ = false;
  bool loading_ = false;
  bool stale_ = false;
};

template <class F>
using TaskResult = typename std::invoke_result_t<F&>::value_type;

}  // namespace detail

// A handle on a load's value.
template <class T>
class Resource {
 public:
  explicit Resource(std::shared_ptr<detail::LoadState<T>> state) : state_(std::move(state)) {}

  // The value of the last completed run (subscribes the reader); none until the first ends
  // (and none if a run failed by throwing).
  std::optional<T> get() const { return state_->value().get(); }
  std::optional<T> peek() const { return state_->value().peek(); }
  template <class F>
  decltype(auto) read(F&& f) const {
    return state_->value().read(std::forward<F>(f));
  }
  // The first run has not ended yet.
  bool pending() const noexcept { return state_->pending(); }
  // Some run is in flight.
  bool loading() const noexcept { return state_->loading(); }
  // Abandons the run in flight and starts another at the next render pass.
  void restart() const { state_->restart(); }

  bool operator==(const Resource& other) const noexcept { return state_ == other.state_; }

 private:
  std::shared_ptr<detail::LoadState<T>> state_;
};

// A load: `loader` returns a Task<T>. Each render replaces the loader, so a later run sees
// the latest props; runs are started only by the first render, a tracked write or restart().
template <class F>
auto use_resource(F loader) {
  using T = detail::TaskResult<F>;
  auto& state = use_hook<std::shared_ptr<detail::LoadState<T>>>([&] {
    auto s = std::make_shared<detail::LoadState<T>>(detail::require_scope("use_resource"),
                                                    std::function<Task<T>()>(loader), true, true);
    s->start();
    return s;
  });
  state->set_loader(std::function<Task<T>()>(std::move(loader)));
  return Resource<T>(state);
}

namespace detail {
template <class F>
Task<std::monostate> as_value_task(F f) {
  co_await f();
  co_return std::monostate{};
}
}  // namespace detail

// A task started once, by the first render, owned by the component; it never suspends the
// component and is never restarted by writes. A Task<void> gives a Resource<std::monostate>
// whose value appears when the task has finished.
template <class F>
auto use_future(F start) {
  using R = detail::TaskResult<F>;
  if constexpr (std::is_void_v<R>) {
    return use_future([start = std::move(start)]() mutable { return detail::as_value_task(start); });
  } else {
    auto& state = use_hook<std::shared_ptr<detail::LoadState<R>>>([&] {
      auto s = std::make_shared<detail::LoadState<R>>(detail::require_scope("use_future"),
                                                      std::function<Task<R>()>(std::move(start)),
                                                      false, false);
      s->start();
      return s;
    });
    return Resource<R>(state);
  }
}

}  // namespace platform::reactive
