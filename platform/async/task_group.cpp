/*
 * Runs Task<void> coroutines with no awaiter by wrapping each in a root coroutine that awaits it
 * and logs any exception. On final suspension the root frame frees itself. A group's State maps
 * ids to root handles, and each root frame carries that State pointer and its id, so a finishing
 * frame erases its own entry and destroys itself. cancel_all or the group's destructor destroys
 * the frames still listed. The free spawn() leaves owner null, so that frame simply destroys
 * itself.
 */
#include "platform/async/task_group.hpp"


#include <coroutine>
#include <cstdint>
#include <exception>
#include <unordered_map>
#include <utility>
#include "platform/log/log.hpp"

namespace platform::async {
namespace {

struct RootPromise;
using RootHandle = std::coroutine_handle<RootPromise>;

struct RootTask {
  using promise_type = RootPromise;
  RootHandle handle;
};

struct RootPromise {
  TaskGroup::State* owner = nullptr;  // null: the frame frees itself
  std::uint64_t id = 0;

  RootTask get_return_object() noexcept { return {RootHandle::from_promise(*this)}; }
  std::suspend_always initial_suspend() const noexcept { return {}; }
  struct Release {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RootHandle self) const noexcept;
    void await_resume() const noexcept {}
  };
  Release final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() const noexcept {}
};

RootTask run_root(Task<void> task) {
  try {
    co_await std::move(task);
  } catch (const std::exception& e) {
    platform::log::target("platform::async")->error("unhandled exception in a spawned task: {}", e.what());
  } catch (...) {
    platform::log::target("platform::async")->error("unhandled exception in a spawned task");
  }
}

}  // namespace

struct TaskGroup::State {
  std::unordered_map<std::uint64_t, RootHandle> tasks;
  std::uint64_t next_id = 1;

  void release(std::uint64_t id) {
    auto it = tasks.find(id);
    if (it == tasks.end()) return;
    RootHandle h = it->second;
    // The entry is erased before destroy(), so a destructor in that frame that reaches back into
    // release or destroy_all finds no stale handle.
    tasks.erase(it);
    h.destroy();
  }

  void destroy_all() {
    // One at a time: destroying a frame may run arbitrary destructors.
    while (!tasks.empty()) {
      auto it = tasks.begin();
      RootHandle h = it->second;
      tasks.erase(it);
      h.destroy();
    }
  }
};

namespace {
void RootPromise::Release::await_suspend(RootHandle self) const noexcept {
  // The frame is suspended here, so it may be destroyed from inside this call.
  if (auto* owner = self.promise().owner) {
    owner->release(self.promise().id);
  } else {
    self.destroy();
  }
}
}  // namespace

TaskGroup::TaskGroup() : state_(std::make_unique<State>()) {}
TaskGroup::TaskGroup(TaskGroup&&) noexcept = default;
// This group's own unfinished tasks are destroyed first. The moved-from group is left with a null
// state_, which spawn() recreates on demand.
TaskGroup& TaskGroup::operator=(TaskGroup&& other) noexcept {
  if (this != &other) {
    cancel_all();
    state_ = std::move(other.state_);
  }
  return *this;
}
TaskGroup::~TaskGroup() { cancel_all(); }

void TaskGroup::spawn(Task<void> task) {
  // An empty task is ignored and consumes no id.
  if (!task.valid()) return;
  if (!state_) state_ = std::make_unique<State>();
  RootHandle h = run_root(std::move(task)).handle;
  const std::uint64_t id = state_->next_id++;
  // owner and id are set and the handle is registered before the first resume. A task that
  // finishes synchronously inside h.resume() reaches Release at once and must find its entry to
  // erase. Ids start at 1 and only increase.
  h.promise().owner = state_.get();
  h.promise().id = id;
  state_->tasks.emplace(id, h);
  h.resume();
}

void TaskGroup::cancel_all() {
  if (state_) state_->destroy_all();
}

// Counts only frames still in the map, that is, spawned and not yet finished or cancelled.
std::size_t TaskGroup::size() const noexcept { return state_ ? state_->tasks.size() : 0; }

void spawn(Task<void> task) {
  if (!task.valid()) return;
  run_root(std::move(task)).handle.resume();
}

}  // namespace platform::async
