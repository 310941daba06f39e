/*
 * Keeps an owning pointer copyable: a copy deep-copies the pointee, a move transfers it, and an
 * empty box stays null until get_or_make default-constructs a value.
 */
#pragma once
// An owning pointer that copies what it points to.

#include <memory>

namespace platform::reactive::detail {

template <class T>
class CopiedBox {
 public:
  CopiedBox() = default;
  CopiedBox(CopiedBox&&) noexcept = default;
  CopiedBox& operator=(CopiedBox&&) noexcept = default;
  // Copying an empty box gives an empty box, not a default value.
  CopiedBox(const CopiedBox& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
  CopiedBox& operator=(const CopiedBox& other) {
    if (this != &other) ptr_ = other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr;
    return *this;
  }
  T& get_or_make() {
    if (!ptr_) ptr_ = std::make_unique<T>();
    return *ptr_;
  }
  T* get() const noexcept { return ptr_.get(); }

 private:
  std::unique_ptr<T> ptr_;
};

}  // namespace platform::reactive::detail
