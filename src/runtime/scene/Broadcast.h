#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/scene/GameObject.h"

namespace xq::runtime {

// Named messages sent to every component under an object: a component type
// answers a message name with one of its methods, registered once; the
// broadcast calls that method on each such component it finds.
class Broadcast {
 public:
  // Components of type T answer the message `name` with `method`.
  template <class T>
  static void On(std::string name, void (T::*method)()) {
    Add(std::move(name), [method](Component& c) {
      T* t = dynamic_cast<T*>(&c);
      if (!t) return false;
      (t->*method)();
      return true;
    });
  }
  // Sends the message to every component of `root` and of the objects below
  // it, inactive ones included when asked; the number of calls made.
  static int Send(GameObject& root, std::string_view name, bool includeInactive = true);
  // Forgets every registered answer.
  static void Clear();

 private:
  static void Add(std::string name, std::function<bool(Component&)> call);
};

}  // namespace xq::runtime
