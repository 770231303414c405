#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "runtime/scene/GameObject.h"

namespace xq::framework {

// The arguments a screen receives when it is shown, in the order its typed
// handler declares them.
using UIArgs = std::vector<std::any>;

// Builds UIArgs from values; text literals become std::string so that a
// handler taking a string accepts them.
template <class... A>
UIArgs MakeArgs(A&&... a) {
  UIArgs out;
  out.reserve(sizeof...(A));
  auto add = [&out](auto&& v) {
    using V = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
      const char* p = v;
      out.emplace_back(std::string(p ? p : ""));
    } else if constexpr (std::is_same_v<V, std::string_view>)
      out.emplace_back(std::string(v));
    else
      out.emplace_back(std::forward<decltype(v)>(v));
  };
  (add(std::forward<A>(a)), ...);
  return out;
}

namespace detail {

// A readable name of a type for error messages.
std::string TypeName(const std::type_info& type);

// Reads one positional argument as the handler's parameter type. Besides the
// exact type it accepts text as std::string, numbers of another arithmetic
// type, and nullptr for actions and pointers.
template <class T>
bool ArgAs(const std::any& a, T& out) {
  if (auto p = std::any_cast<T>(&a)) {
    out = *p;
    return true;
  }
  if constexpr (std::is_same_v<T, std::string>) {
    if (auto p = std::any_cast<const char*>(&a)) {
      out = *p ? *p : "";
      return true;
    }
    if (auto p = std::any_cast<std::string_view>(&a)) {
      out = std::string(*p);
      return true;
    }
  } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    if (auto p = std::any_cast<int>(&a)) return out = static_cast<T>(*p), true;
    if (auto p = std::any_cast<int64_t>(&a)) return out = static_cast<T>(*p), true;
    if (auto p = std::any_cast<float>(&a)) return out = static_cast<T>(*p), true;
    if (auto p = std::any_cast<double>(&a)) return out = static_cast<T>(*p), true;
  }
  if constexpr (std::is_constructible_v<T, std::nullptr_t>) {
    if (std::any_cast<std::nullptr_t>(&a) || !a.has_value()) {
      out = T(nullptr);
      return true;
    }
  }
  return false;
}

}  // namespace detail

// The stack's notifications to a shown screen.
class IUIStackBehaviour {
 public:
  virtual ~IUIStackBehaviour() = default;
  virtual void OnUIShow(const UIArgs& args) = 0;
  virtual void OnUIClose() = 0;
  virtual void OnUIPause(bool cover) = 0;
  virtual void OnUIResume(bool fromCover) = 0;
};

// The pool's notifications when an instance is taken out or put back.
class IUIPoolBehaviour {
 public:
  virtual ~IUIPoolBehaviour() = default;
  virtual void OnUISpawned() = 0;
  virtual void OnUIDespawn() = 0;
};

class UIGroup;

// The base component of every screen, board and dialog. All hooks are empty
// here. A screen that takes positional show arguments registers a typed
// handler (SetShowArgsHandler) in its constructor; the stack calls it right
// after OnUIShow with the arguments of Cover or Overlay.
class UIBehaviour : public runtime::Component, public IUIStackBehaviour, public IUIPoolBehaviour {
 public:
  void OnUISpawned() override {}
  void OnUIDespawn() override {}
  void OnUIShow(const UIArgs&) override {}
  void OnUIClose() override {}
  void OnUIPause(bool) override {}
  void OnUIResume(bool) override {}

  bool HasShowArgsHandler() const { return static_cast<bool>(showArgs_); }
  // Calls the typed handler with `args`. A count or type mismatch calls
  // nothing, logs which argument is wrong and returns false.
  bool DeliverShowArgs(const UIArgs& args);

  // The group this screen was shown in, while that group is on its stack.
  UIGroup* Group() const { return group_.get(); }
  // Whether this screen's group is the last group of its stack's top page.
  bool IsTopLayer() const;

 protected:
  UIBehaviour() = default;
  // A copy keeps the handler but belongs to no group yet.
  UIBehaviour(const UIBehaviour& o) : Component(o), showArgs_(o.showArgs_) {}

  template <class Self, class... A>
  void SetShowArgsHandler(void (Self::*fn)(A...)) {
    showArgs_ = [fn](UIBehaviour& self, const UIArgs& args, std::string& why) {
      return Invoke<Self, std::decay_t<A>...>(static_cast<Self&>(self), fn, args, why,
                                              std::index_sequence_for<A...>{});
    };
  }

 private:
  friend class UIStack;

  template <class Self, class... P, class Fn, size_t... I>
  static bool Invoke(Self& self, Fn fn, const UIArgs& args, std::string& why,
                     std::index_sequence<I...>) {
    if (args.size() != sizeof...(P)) {
      why = "expects " + std::to_string(sizeof...(P)) + " arguments, got " +
            std::to_string(args.size());
      return false;
    }
    std::tuple<P...> values;
    bool ok = true;
    ((ok = ok && Read(args[I], std::get<I>(values), I, why)), ...);
    if (!ok) return false;
    (self.*fn)(std::get<I>(values)...);
    return true;
  }
  template <class T>
  static bool Read(const std::any& a, T& out, size_t index, std::string& why) {
    if (detail::ArgAs(a, out)) return true;
    why = "argument " + std::to_string(index) + " is " +
          (a.has_value() ? detail::TypeName(a.type()) : std::string("empty")) + ", expected " +
          detail::TypeName(typeid(T));
    return false;
  }

  std::function<bool(UIBehaviour&, const UIArgs&, std::string&)> showArgs_;
  runtime::Ref<UIGroup> group_;
};

// A screen of which one instance is the current one: Ins() is the instance
// of T that was last shown and has not been closed since (a covered or
// overlaid screen stays current). The reference is weak, so a screen that
// was destroyed without closing is never reached either.
template <class T>
class SingleUiBehaviour : public UIBehaviour {
 public:
  static T* Ins() { return static_cast<T*>(ins_.get()); }

  void OnUIShow(const UIArgs& args) override {
    ins_ = runtime::Ref<UIBehaviour>(this);
    UIBehaviour::OnUIShow(args);
  }
  void OnUIClose() override {
    UIBehaviour::OnUIClose();
    if (ins_.get() == this) ins_.reset();
  }

 protected:
  SingleUiBehaviour() = default;
  SingleUiBehaviour(const SingleUiBehaviour&) = default;

 private:
  static inline runtime::Ref<UIBehaviour> ins_;
};

}  // namespace xq::framework
