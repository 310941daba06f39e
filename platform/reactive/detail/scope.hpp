#pragma once
// A mounted component: its props, its hooks in call order, its contexts, its tasks and the
// tree it rendered last.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/async/task_group.hpp"
#include "platform/reactive/detail/observer.hpp"
#include "platform/reactive/detail/vnode.hpp"
#include "platform/reactive/element.hpp"
#include "platform/reactive/signal.hpp"

namespace platform::reactive::detail {

class RuntimeCore;
class Scope;

struct HookBase {
  virtual ~HookBase() = default;
};
template <class T>
struct Hook final : HookBase {
  template <class... A>
  explicit Hook(A&&... a) : value(std::forward<A>(a)...) {}
  T value;
};

struct HeadEntry {
  std::optional<std::string> title;  // a title, or else a node
  HeadNode node;
  bool operator==(const HeadEntry&) const = default;
};

class ScopeObserver final : public Observer {
 public:
  explicit ScopeObserver(Scope& scope) : scope_(&scope) {}
  void notify() override;

 private:
  Scope* scope_;
};

class Scope {
 public:
  Scope(RuntimeCore& rt, Scope* parent, VNode* host, ComponentSlot component);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // What a pass reads of every unchanged child comes first: the component with its props,
  // and the dirty flag.
  ComponentSlot component;
  bool dirty = false;
  RuntimeCore& rt;
  Scope* const parent;
  VNode* const host;
  const std::uint64_t id;
  const int depth;

  std::vector<std::unique_ptr<HookBase>> hooks;
  std::size_t hook_index = 0;
  bool rendered = false;

  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> contexts;
  std::shared_ptr<ScopeObserver> observer;
  std::unique_ptr<VNode> output;
  std::vector<HeadEntry> head;
  std::unique_ptr<async::TaskGroup> tasks;  // spawned from handlers, effects and renders
  int pending_first_loads = 0;
  // Set on an error boundary's scope: the error it holds.
  std::optional<Signal<std::optional<std::string>>> boundary;

  async::TaskGroup& task_group();
  // A load's first run started (+1) or ended (-1); the scope is suspended while any is pending.
  void add_pending_load(int delta);
  const std::shared_ptr<void>* find_context(std::type_index type) const;
};

// The scope whose render, effect or handler is running.
Scope* current_scope() noexcept;
class ScopeGuard {
 public:
  explicit ScopeGuard(Scope* scope) noexcept;
  ~ScopeGuard();
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

 private:
  Scope* previous_;
};

// Aborts with a message naming `what`: a hook used outside a component.
Scope& require_scope(const char* what);
[[noreturn]] void fail_invariant(const std::string& message);
std::string demangle(const char* name);

}  // namespace platform::reactive::detail
