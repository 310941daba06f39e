/*
 * Implements a mounted component scope's lifetime and the per-thread "current scope" that hooks
 * read. Constructing a Scope registers it with its runtime to get its id and takes its depth from
 * the parent. Destruction releases tasks, output and hooks in that order, then gives back to the
 * runtime any suspension or head contribution the scope still held. ScopeGuard installs a scope as
 * current for a render, effect or handler and restores the previous one, so guards nest.
 */
#include "platform/reactive/detail/scope.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

#include "platform/reactive/detail/runtime_core.hpp"

namespace platform::reactive::detail {
namespace {
// One current scope per thread; it is null outside any guarded render, effect or handler.
thread_local Scope* t_scope = nullptr;
}

VNode::VNode() = default;
// The scope goes first, as before its node's other members.
VNode::~VNode() { scope.reset(); }

// When anything this observer watches changes, the runtime marks the owning scope dirty so a later
// pass renders it again.
void ScopeObserver::notify() { scope_->rt.mark_dirty(*scope_); }

// Members initialize in declaration order, so rt is bound before register_scope supplies the id;
// the root has depth 0 and a child of a depth-2 scope gets 3.
Scope::Scope(RuntimeCore& runtime, Scope* parent_scope, VNode* host_node, ComponentSlot comp)
    : component(std::move(comp)),
      rt(runtime),
      parent(parent_scope),
      host(host_node),
      id(runtime.register_scope(*this)),
      depth(parent_scope != nullptr ? parent_scope->depth + 1 : 0),
      observer(std::make_shared<ScopeObserver>(*this)) {}

Scope::~Scope() {
  // Tasks first: they may still hold handles on this scope's state.
  tasks.reset();
  // The rendered subtree, with its child scopes, goes before this scope's hooks, so it is torn
  // down while those hooks still exist.
  output.reset();
  while (!hooks.empty()) hooks.pop_back();
  // add_pending_load reports only crossings of zero, so a still-waiting scope counts exactly once
  // in the runtime's total and gives back exactly one.
  if (pending_first_loads > 0) rt.suspended_changed(-1);
  // Head entries vanish with the scope, so the runtime must collect the head again.
  if (!head.empty()) rt.head_changed();
  rt.unregister_scope(*this);
}

// Created on first use; a scope that never spawns a task allocates no group.
async::TaskGroup& Scope::task_group() {
  if (!tasks) tasks = std::make_unique<async::TaskGroup>();
  return *tasks;
}

// Only transitions across zero reach the runtime: 0→1 reports +1, 1→2 and 2→1 report nothing, 1→0
// reports -1.
void Scope::add_pending_load(int delta) {
  const bool was = pending_first_loads > 0;
  pending_first_loads += delta;
  const bool now = pending_first_loads > 0;
  if (was != now) rt.suspended_changed(now ? 1 : -1);
}

// Searches only this scope's own contexts, not its parents'; the first pair of the type wins, and
// absence gives null.
const std::shared_ptr<void>* Scope::find_context(std::type_index type) const {
  for (const auto& [t, v] : contexts) {
    if (t == type) return &v;
  }
  return nullptr;
}

Scope* current_scope() noexcept { return t_scope; }

// The destructor puts the saved scope back, so nested guards unwind in reverse order.
ScopeGuard::ScopeGuard(Scope* scope) noexcept : previous_(t_scope) { t_scope = scope; }
ScopeGuard::~ScopeGuard() { t_scope = previous_; }

// fail_invariant aborts, so the dereference below is reached only with a current scope.
Scope& require_scope(const char* what) {
  if (t_scope == nullptr) fail_invariant(std::string(what) + " called outside a component");
  return *t_scope;
}

// Flushing before abort keeps the message from being lost in a buffer.
void fail_invariant(const std::string& message) {
  std::fprintf(stderr, "reactive runtime: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

// Uses the C++ ABI demangler; on any failure the mangled name is returned unchanged, and on
// success the malloc'd buffer is copied and freed.
std::string demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || out == nullptr) return name;
  std::string result(out);
  std::free(out);  // NOLINT: allocated by the demangler with malloc
  return result;
}

}  // namespace platform::reactive::detail
