#pragma once
// How an element and a mounted scope hold a component (its function and props): in place when
// small, else on the heap.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform::reactive {

class Element;

namespace detail {
// A component function together with its props. Two nodes stand for the same component
// when they share the function; their props are then compared with ==.
class ComponentBase {
 public:
  virtual ~ComponentBase() = default;
  virtual bool same_component(const ComponentBase& other) const noexcept = 0;
  virtual bool same_props(const ComponentBase& other) const = 0;  // needs same_component
  virtual Element render() const = 0;

  // Storage, for ComponentSlot: a component small enough lives inside the slot, any other on
  // the heap. `where` is the slot's buffer.
  virtual ComponentBase* relocate(void* where) noexcept = 0;  // this is left destroyed or moved
  virtual ComponentBase* clone(void* where) const = 0;
  virtual void destroy() noexcept = 0;

 protected:
  ComponentBase() = default;
  ComponentBase(const ComponentBase&) = default;
  ComponentBase& operator=(const ComponentBase&) = default;
};

// Owns one component. Small props are kept in place, so that a list of cards costs no heap
// block per card and per render, and a mounted component's props sit next to its scope.
class ComponentSlot {
 public:
  static constexpr std::size_t kInlineSize = 112;  // the vtable, the function and 96 bytes of props
  static constexpr std::size_t kInlineAlign = alignof(void*);

  ComponentSlot() = default;
  ~ComponentSlot() { reset(); }
  ComponentSlot(ComponentSlot&& other) noexcept { take(other); }
  ComponentSlot& operator=(ComponentSlot&& other) noexcept {
    if (this != &other) {
      reset();
      take(other);
    }
    return *this;
  }
  ComponentSlot(const ComponentSlot& other) : ptr_(other.ptr_ ? other.ptr_->clone(buffer_) : nullptr) {}
  ComponentSlot& operator=(const ComponentSlot& other) {
    if (this != &other) {
      ComponentSlot copy(other);
      *this = std::move(copy);
    }
    return *this;
  }

  template <class C, class... A>
  void emplace(A&&... args) {
    reset();
    if constexpr (fits_inline<C>()) {
      ptr_ = ::new (static_cast<void*>(buffer_)) C(std::forward<A>(args)...);
    } else {
      ptr_ = new C(std::forward<A>(args)...);
    }
  }
  template <class C>
  static constexpr bool fits_inline() {
    return sizeof(C) <= kInlineSize && alignof(C) <= kInlineAlign && std::is_nothrow_move_constructible_v<C>;
  }

  void reset() noexcept {
    if (ptr_ != nullptr) std::exchange(ptr_, nullptr)->destroy();
  }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }
  const ComponentBase* get() const noexcept { return ptr_; }
  const ComponentBase& operator*() const noexcept { return *ptr_; }
  const ComponentBase* operator->() const noexcept { return ptr_; }

 private:
  void take(ComponentSlot& other) noexcept {
    if (other.ptr_ != nullptr) ptr_ = std::exchange(other.ptr_, nullptr)->relocate(buffer_);
  }

  ComponentBase* ptr_ = nullptr;
  alignas(kInlineAlign) unsigned char buffer_[kInlineSize];
};

// The storage half of ComponentBase for a concrete component type.
template <class Self>
class ComponentStorage : public ComponentBase {
 public:
  ComponentBase* relocate(void* where) noexcept override {
    auto& self = static_cast<Self&>(*this);
    if constexpr (ComponentSlot::fits_inline<Self>()) {
      auto* moved = ::new (where) Self(std::move(self));
      self.~Self();
      return moved;
    } else {
      return &self;
    }
  }
  ComponentBase* clone(void* where) const override {
    const auto& self = static_cast<const Self&>(*this);
    if constexpr (ComponentSlot::fits_inline<Self>()) {
      return ::new (where) Self(self);
    } else {
      return new Self(self);
    }
  }
  void destroy() noexcept override {
    auto& self = static_cast<Self&>(*this);
    if constexpr (ComponentSlot::fits_inline<Self>()) {
      self.~Self();
    } else {
      delete &self;
    }
  }
};

}  // namespace detail
}  // namespace platform::reactive
