#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

namespace xq::json {

class JToken;

namespace jdetail {
inline void AddRef(const JToken* t) noexcept;
inline void Release(const JToken* t) noexcept;
}  // namespace jdetail

// Shared handle to a JSON node. Nodes are reference counted (the count lives
// in the node, not atomic: a document belongs to one thread at a time), so a
// node stored in several containers and held by callers lives until the last
// handle goes. Handles behave like std::shared_ptr; `p["name"]` and `p[3]`
// forward to the node's indexers so lookups chain: `doc["a"]["b"]->OptInt(0)`.
//
// Comparison follows the document model: two handles are equal when both are
// empty or name the same node, unequal when only one is empty, and otherwise
// equal when the nodes are Equals (scalars by value, containers by identity).
template <class T>
class JPtr {
 public:
  using element_type = T;

  constexpr JPtr() noexcept = default;
  constexpr JPtr(std::nullptr_t) noexcept {}
  // Takes a new reference on p (which may already be held elsewhere).
  explicit JPtr(T* p) noexcept : p_(p) {
    if (p_) jdetail::AddRef(p_);
  }
  JPtr(const JPtr& o) noexcept : p_(o.p_) {
    if (p_) jdetail::AddRef(p_);
  }
  JPtr(JPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
  requires std::is_convertible_v<U*, T*> JPtr(const JPtr<U>& o)
  noexcept : p_(o.get()) {
    if (p_) jdetail::AddRef(p_);
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> JPtr(JPtr<U>&& o)
  noexcept : p_(o.release()) {}
  ~JPtr() {
    if (p_) jdetail::Release(p_);
  }

  // Lvalue-only, so that `obj["k"] = v` (assigning to a lookup result, which
  // changes nothing) does not compile; use obj->Set("k", v).
  JPtr& operator=(const JPtr& o) & noexcept {
    JPtr(o).swap(*this);
    return *this;
  }
  JPtr& operator=(JPtr&& o) & noexcept {
    JPtr(std::move(o)).swap(*this);
    return *this;
  }
  JPtr& operator=(std::nullptr_t) & noexcept {
    reset();
    return *this;
  }

  T* get() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }

  void reset() noexcept { JPtr().swap(*this); }
  void swap(JPtr& o) noexcept { std::swap(p_, o.p_); }

  // Gives up this handle's reference without dropping it.
  T* release() noexcept {
    T* p = p_;
    p_ = nullptr;
    return p;
  }
  // Wraps a pointer whose reference the caller already holds.
  static JPtr Adopt(T* p) noexcept {
    JPtr r;
    r.p_ = p;
    return r;
  }

  // Indexers of the node (defined with JToken).
  JPtr<JToken> operator[](std::string_view name) const;
  JPtr<JToken> operator[](const char* name) const { return (*this)[std::string_view(name)]; }
  JPtr<JToken> operator[](int index) const;

 private:
  T* p_ = nullptr;
};

// Casts between handle types; DynamicJCast gives an empty handle on mismatch.
template <class T, class U>
JPtr<T> StaticJCast(const JPtr<U>& p) noexcept {
  return JPtr<T>(static_cast<T*>(p.get()));
}
template <class T, class U>
JPtr<T> DynamicJCast(const JPtr<U>& p) noexcept {
  return JPtr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace xq::json
