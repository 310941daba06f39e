#pragma once
// Hooks: state a component keeps between renders, found again by call order. Call them at
// the top of a component's render, unconditionally and always in the same order.

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/async/task.hpp"
#include "platform/reactive/detail/runtime_core.hpp"
#include "platform/reactive/detail/scope.hpp"
#include "platform/reactive/signal.hpp"

namespace platform::reactive {

using platform::async::Task;

// The building block of every hook: a value created by `init` on the first render and
// found again by call order on later ones.
template <class T, class Init>
T& use_hook(Init&& init) {
  detail::Scope& s = detail::require_scope("use_hook");
  if (s.hook_index < s.hooks.size()) {
    auto* hook = dynamic_cast<detail::Hook<T>*>(s.hooks[s.hook_index].get());
    if (hook == nullptr) {
      detail::fail_invariant("a component called its hooks in a different order than before");
    }
    ++s.hook_index;
    return hook->value;
  }
  if (s.rendered) detail::fail_invariant("a component called more hooks than on its first render");
  s.hooks.push_back(std::make_unique<detail::Hook<T>>(std::forward<Init>(init)()));
  ++s.hook_index;
  return static_cast<detail::Hook<T>*>(s.hooks.back().get())->value;
}

// A signal owned by the component, created with `initial` on the first render.
template <class T>
Signal<T> use_signal(T initial) {
  return use_hook<Signal<T>>([&] { return Signal<T>(std::move(initial)); });
}
template <class F>
  requires std::invocable<F&>
auto use_signal_with(F init) {
  using T = std::invoke_result_t<F&>;
  return use_hook<Signal<T>>([&] { return Signal<T>(init()); });
}

// ---- context ----

// Makes `value` visible to every component below this one; later renders keep the first value.
template <class T>
T provide_context(T value) {
  return use_hook<T>([&] {
    detail::Scope& s = detail::require_scope("provide_context");
    auto stored = std::make_shared<T>(value);
    s.contexts.emplace_back(std::type_index(typeid(T)), stored);
    return value;
  });
}

namespace detail {
template <class T>
std::optional<T> find_context(Scope& from) {
  const std::type_index type(typeid(T));
  for (Scope* s = &from; s != nullptr; s = s->parent) {
    if (auto* found = s->find_context(type)) return *std::static_pointer_cast<T>(*found);
  }
  for (const auto& [t, v] : from.rt.root_contexts) {
    if (t == type) return *std::static_pointer_cast<T>(v);
  }
  return std::nullopt;
}
}  // namespace detail

// The nearest value of type T provided above; none provided aborts, naming the type.
template <class T>
T use_context() {
  return use_hook<T>([] {
    detail::Scope& s = detail::require_scope("use_context");
    auto found = detail::find_context<T>(s);
    if (!found) {
      detail::fail_invariant("no context of type `" + detail::demangle(typeid(T).name()) +
                             "` was provided above this component");
    }
    return std::move(*found);
  });
}

template <class T>
std::optional<T> try_use_context() {
  return use_hook<std::optional<T>>([] {
    return detail::find_context<T>(detail::require_scope("try_use_context"));
  });
}

// ---- effects ----

namespace detail {
class Effect final : public EffectBase {
 public:
  using EffectBase::EffectBase;
};
}  // namespace detail

// Runs `fn` after the content has reached the page: first after its first showing, then
// after each render pass that follows a write of a signal `fn` read in its last run (several
// writes give one run). Never during a render. Each render replaces the function, so it sees
// the latest props.
template <class F>
void use_effect(F fn) {
  auto& effect = use_hook<std::shared_ptr<detail::Effect>>([] {
    detail::Scope& s = detail::require_scope("use_effect");
    auto e = std::make_shared<detail::Effect>(s.rt, &s);
    s.rt.add_effect(e);
    s.rt.schedule();
    return e;
  });
  effect->fn = std::move(fn);
}

// ---- memos ----

namespace detail {
template <class T>
class MemoState final : public Refreshable {
 public:
  MemoState(RuntimeCore& rt, std::function<T()> fn) : rt_(&rt), fn_(std::move(fn)) {}
  void notify() override {
    stale_ = true;
    rt_->mark_refresh(std::static_pointer_cast<Refreshable>(shared_from_this()));
  }
  void refresh() override {
    if (!stale_) return;
    stale_ = false;
    begin_run();
    std::optional<T> next;
    {
      ObserverGuard observe(this);
      next.emplace(fn_());
    }
    bool changed = true;
    if constexpr (std::equality_comparable<T>) changed = !value_ || !(*value_ == *next);
    const bool had = value_.has_value();
    value_ = std::move(next);
    if (changed && had) source_.notify();
  }
  T get() {
    refresh();
    source_.track();
    return *value_;
  }
  T peek() {
    refresh();
    return *value_;
  }
  void set_fn(std::function<T()> fn) { fn_ = std::move(fn); }

 private:
  RuntimeCore* rt_;
  std::function<T()> fn_;
  std::optional<T> value_;
  Source source_;
  bool stale_ = true;
};
}  // namespace detail

// A value derived from signals; recomputed when one of them is written, and its readers
// notified only when the result differs (for types with ==).
template <class T>
class Memo {
 public:
  explicit Memo(std::shared_ptr<detail::MemoState<T>> state) : state_(std::move(state)) {}
  T get() const { return state_->get(); }
  T peek() const { return state_->peek(); }
  bool operator==(const Memo& other) const noexcept { return state_ == other.state_; }

 private:
  std::shared_ptr<detail::MemoState<T>> state_;
};

template <class F>
auto use_memo(F fn) {
  using T = std::decay_t<std::invoke_result_t<F&>>;
  auto& state = use_hook<std::shared_ptr<detail::MemoState<T>>>([&] {
    return std::make_shared<detail::MemoState<T>>(detail::require_scope("use_memo").rt, fn);
  });
  state->set_fn(std::move(fn));
  return Memo<T>(state);
}

// ---- callbacks ----

// A callback prop that compares equal to itself across renders: use_callback keeps one
// identity for the component's life and always calls the function of the latest render.
template <class... Args>
class Callback {
 public:
  Callback() = default;
  explicit Callback(std::function<void(Args...)> fn)
      : slot_(std::make_shared<std::function<void(Args...)>>(std::move(fn))) {}
  void operator()(Args... args) const {
    if (slot_ && *slot_) (*slot_)(std::forward<Args>(args)...);
  }
  explicit operator bool() const noexcept { return slot_ && *slot_; }
  bool operator==(const Callback& other) const noexcept { return slot_ == other.slot_; }
  void replace(std::function<void(Args...)> fn) const { *slot_ = std::move(fn); }

 private:
  std::shared_ptr<std::function<void(Args...)>> slot_;
};

template <class... Args, class F>
Callback<Args...> use_callback(F fn) {
  auto& cb = use_hook<Callback<Args...>>([] { return Callback<Args...>(std::function<void(Args...)>()); });
  cb.replace(std::function<void(Args...)>(std::move(fn)));
  return cb;
}

// Keeps a signal in step with a prop: it is written (and so notifies its readers, loads
// included) whenever the prop differs from the previous render's.
template <class T>
Signal<T> use_prop_signal(const T& prop) {
  auto sig = use_hook<Signal<T>>([&] { return Signal<T>(prop); });
  if (!(sig.peek() == prop)) sig.set(prop);
  return sig;
}

// ---- tasks ----

// Starts a task owned by the running component (render, effect or handler): when the
// component goes, the task is destroyed and whatever it awaits is cancelled. Outside a
// component the task owns itself. (A function object, so that an unqualified spawn(task)
// finds this one and not, by argument-dependent lookup, platform::async::spawn.)
struct SpawnFn {
  void operator()(Task<void> task) const;
};
inline constexpr SpawnFn spawn{};

// ---- the page ----

// A handle on the document for effects and tasks: the root element's attributes.
class Document {
 public:
  explicit Document(std::weak_ptr<detail::RuntimeCore> rt) : rt_(std::move(rt)) {}
  void set_root_attribute(const std::string& name, const std::optional<std::string>& value) const;
  bool operator==(const Document& other) const noexcept { return !rt_.owner_before(other.rt_) && !other.rt_.owner_before(rt_); }

 private:
  std::weak_ptr<detail::RuntimeCore> rt_;
};
Document use_document();

// For the router: receives the target of every clicked anchor whose click no listener
// prevented, while this component is mounted (the latest mounted receiver wins).
void use_link_handler(std::function<void(const std::string& href)> handler);

// For the router: records the in-window path it shows (Runtime::location()).
void publish_location(std::string path);

}  // namespace platform::reactive
