#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/scene/DrawList.h"
#include "runtime/scene/Math.h"

namespace xq::runtime {

class CloneMap;
class GameObject;

// A reference field of a component that points at another object of the
// tree (a button's target graphic, a scroll view's content). Layout files
// write it as the target's path from the layout root.
struct RefSlot {
  std::function<GameObject*()> get;
  std::function<void(GameObject*)> set;  // set(nullptr) clears
  // A slot over a Ref<> member (SlotFor) also carries the member itself, so
  // that a clone copies it from its original and re-points it into the
  // cloned subtree. Slots without it are left to the component.
  void* ref = nullptr;
  void (*copy)(void* ref, const void* fromRef) = nullptr;
  void (*remap)(void* ref, const CloneMap& map) = nullptr;
};

// Visits a component's stored fields by name. Layout files are read and
// written through it, and a cloned component copies them and re-points its
// references through it, so each component lists its fields once. Readers
// leave a field untouched when the file does not mention it.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Bool(const char* name, bool& v) = 0;
  virtual void Int(const char* name, int& v) = 0;
  virtual void Float(const char* name, float& v) = 0;
  virtual void String(const char* name, std::string& v) = 0;
  virtual void Vec2(const char* name, Vector2& v) = 0;
  virtual void Vec3(const char* name, Vector3& v) = 0;
  virtual void Colour(const char* name, Color& v) = 0;
  virtual void Strings(const char* name, std::vector<std::string>& v) = 0;
  virtual void Reference(const char* name, const RefSlot& slot) = 0;
  // An enumeration written by member name; `names` lists the members in
  // value order starting at 0.
  virtual void EnumNamed(const char* name, int& v, const std::vector<const char*>& names) = 0;

  template <class E>
  void Enum(const char* name, E& v, std::initializer_list<const char*> names) {
    int i = static_cast<int>(v);
    EnumNamed(name, i, std::vector<const char*>(names));
    v = static_cast<E>(i);
  }
};

}  // namespace xq::runtime
