#pragma once

#include <cstddef>
#include <type_traits>

#include "runtime/core/Lifetime.h"

namespace xq::runtime {

// A weak handle to a scene object or component. It reads as null once the
// target has been destroyed (at the end of the frame its Destroy was called
// in), so work bound to a widget can check before touching it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = p->Token();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when the handle was given an object that has since been destroyed.
  bool dead() const { return ptr_ && token_.expired(); }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  // The raw pointer even when dead, only for identity comparisons.
  const T* address() const { return ptr_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* ptr_ = nullptr;
  OwnerToken token_;
};

}  // namespace xq::runtime
