#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/scene/GameObject.h"

namespace xq::runtime {

// Makes components by the type name layout files use. The runtime's own
// widgets are registered from the start; screens register theirs with
// Register<T>() (T needs a public default constructor and kTypeName).
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Register(const std::string& type, Factory make);
  template <class T>
  static void Register() {
    Register(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  static bool Has(const std::string& type);
  // nullptr for an unknown type.
  static std::unique_ptr<Component> Create(const std::string& type);
};

}  // namespace xq::runtime
