#pragma once

namespace xq::framework {

// Gives a scene component class one well-known live instance: the one created
// last. Ins never creates an instance. A component derives from its own
// Singleton<T> and runs OnCreated when it is created (overrides call the base
// first) and OnDestroyed when it goes.
template <class T>
class Singleton {
 public:
  static T* Ins() { return static_cast<T*>(ins_); }

  virtual void OnCreated() { ins_ = this; }
  virtual void OnDestroyed() {
    if (ins_ == this) ins_ = nullptr;
  }

 protected:
  Singleton() = default;
  // A component destroyed without OnDestroyed must not stay reachable.
  virtual ~Singleton() {
    if (ins_ == this) ins_ = nullptr;
  }
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static inline Singleton* ins_ = nullptr;
};

}  // namespace xq::framework
