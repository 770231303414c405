#pragma once

#include <memory>

namespace xq::runtime {

// A weak reference to "is my owner still alive". Timers, tasks, listeners and
// handlers take one so that work belonging to a dead object never runs.
using OwnerToken = std::weak_ptr<const void>;

// Held by value in an object whose death must cancel the work it scheduled.
// Copying gives the copy its own, separate life.
class Lifetime {
 public:
  Lifetime() : alive_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }

  OwnerToken Token() const { return alive_; }
  // Ends this life early (the object is closed but not yet destroyed).
  void Reset() { alive_ = std::make_shared<char>(0); }

 private:
  std::shared_ptr<char> alive_;
};

// True when the token was never bound to an owner (work with no owner).
inline bool IsUnowned(const OwnerToken& t) {
  return !t.owner_before(OwnerToken{}) && !OwnerToken{}.owner_before(t);
}

// Work may run: it has no owner, or its owner still lives.
inline bool OwnerAlive(const OwnerToken& t) { return IsUnowned(t) || !t.expired(); }

}  // namespace xq::runtime
