#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/core/Lifetime.h"
#include "runtime/scene/CloneMap.h"
#include "runtime/scene/Fields.h"
#include "runtime/scene/Math.h"
#include "runtime/scene/Ref.h"

namespace xq::runtime {

class GameObject;
class Component;
class RectTransform;
class Scene;
class ILayoutElement;

// What a component is, worked out once when it is attached, so the per-frame
// passes need no type tests.
enum ComponentKind : uint16_t {
  kKindGraphic = 1,
  kKindCanvasGroup = 2,
  kKindMask = 4,
  kKindLayoutGroup = 8,
  kKindFitter = 16,
  kKindLayoutElement = 32,  // the LayoutElement component (ignoreLayout)
};

// The base of every behaviour attached to a scene object. The hooks run on
// the main thread in this order: Awake (once, when the object is first active
// in the hierarchy), OnEnable (each time the component becomes active and
// enabled), Start (once, before its first Update), Update and LateUpdate
// (every frame while active and enabled), OnDisable, OnDestroy.
//
// Concrete components derive through ComponentOf<Self, Base> so they can be
// cloned with their object.
class Component {
 public:
  virtual ~Component();
  Component(const Component&);
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  RectTransform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Active in the hierarchy, enabled, and not being destroyed.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  OwnerToken Token() const { return life_.Token(); }
  uint16_t kinds() const { return kinds_; }
  // The component's layout sizes, when it has an opinion (text, groups).
  ILayoutElement* layoutElement() const { return layout_; }

  // Name of the type in layout files and the component registry.
  virtual const char* TypeName() const = 0;
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  // The stored fields, for layout files. Overrides call their base first.
  virtual void Fields(FieldVisitor& v);
  // Called after a layout file set the fields (before Awake).
  virtual void OnFieldsLoaded() {}
  // Re-points references into a cloned subtree at the copies: every
  // reference field of Fields. An override adds references that are no
  // fields, and calls its base first.
  virtual void RemapRefs(const CloneMap& map);
  // Copies every field of Fields from an original of the same type: a clone
  // takes its fields from here, so a copy constructor need not list them.
  void CopyFields(Component& from);

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* gameObject_ = nullptr;
  Lifetime life_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnabled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroying_ = false;
  uint16_t kinds_ = 0;
  ILayoutElement* layout_ = nullptr;
};

template <class Self, class Base = Component>
class ComponentOf : public Base {
 public:
  const char* TypeName() const override { return Self::kTypeName; }
  // A copy of what the copy constructor copies (a default-made one when the
  // type has none), with every field copied from this one.
  std::unique_ptr<Component> CloneComponent() const override {
    std::unique_ptr<Self> copy;
    if constexpr (std::is_copy_constructible_v<Self>) {
      copy = std::make_unique<Self>(static_cast<const Self&>(*this));
    } else {
      copy = std::make_unique<Self>();
    }
    copy->CopyFields(const_cast<ComponentOf&>(*this));
    return copy;
  }
};

// A named node of the scene tree. Objects are owned by their parent (roots
// by the scene); code holds plain pointers for the current call and Ref<>
// handles for anything longer. Objects are made with GameObject::Create,
// cloned with Instantiate and removed with Destroy at the end of the frame.
class GameObject {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // A new active object under `parent` (a scene root when null).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // A deep copy of `original` and its components under `parent`; references
  // inside the copied subtree point at the copies.
  static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                                 bool worldPositionStays = false);
  // Clones the component's object and gives back the copy's matching component.
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Instantiate(const T& original, GameObject* parent = nullptr,
                        bool worldPositionStays = false) {
    const GameObject& src = original.gameObject();
    size_t index = 0;
    while (index < src.components_.size() && src.components_[index].get() != &original) index++;
    GameObject* copy = Instantiate(src, parent, worldPositionStays);
    return index < copy->components_.size() ? dynamic_cast<T*>(copy->components_[index].get())
                                            : nullptr;
  }
  // Marks the object for destruction at the end of the frame; its components
  // get OnDisable and OnDestroy then and handles to it read as dead after.
  static void Destroy(GameObject* obj);
  static void Destroy(Component* c);
  // Destroys at once; for the scene's own teardown and tests.
  static void DestroyImmediate(GameObject* obj);
  // Keeps a root object (or the root above it) across scene loads.
  static void DontDestroyOnLoad(GameObject* obj);
  // An active object by name anywhere in the scene, or by path from a root
  // when the name contains '/'.
  static GameObject* Find(std::string_view nameOrPath);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool destroyed() const { return destroyPending_; }
  bool persistent() const { return persistent_; }

  RectTransform& transform() const { return *rect_; }
  GameObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // --- components ---
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds an already-made component (the layout reader, the registry).
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroying_) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroying_) out.push_back(p);
    return out;
  }
  // Depth-first from this object; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto p = GetComponent<T>()) return p;
    for (const auto& ch : children_)
      if (auto p = ch->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto p = o->GetComponent<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  OwnerToken Token() const { return life_.Token(); }

 private:
  friend class RectTransform;
  friend class Scene;
  friend class Component;
  friend class LayoutReader;

  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* p : GetComponents<T>()) out.push_back(p);
    for (const auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  // Re-evaluates activeInHierarchy for this subtree and runs the hooks.
  void RefreshActive();
  bool ParentActive() const;
  void RunDisable();
  void RunDestroyHooks();
  static std::unique_ptr<GameObject> CloneTree(
      const GameObject& src, CloneMap& map,
      std::vector<std::pair<Component*, const Component*>>& comps);

  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool persistent_ = false;
  bool suspended_ = false;  // being built or cloned: no hooks until released
  GameObject* parent_ = nullptr;
  RectTransform* rect_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  Lifetime life_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

// A layout-file slot for a reference field (see FieldVisitor::Reference).
template <class T>
RefSlot SlotFor(Ref<T>& ref) {
  RefSlot slot;
  if constexpr (std::is_same_v<T, GameObject>) {
    slot.get = [&ref] { return ref.get(); };
    slot.set = [&ref](GameObject* o) { ref = Ref<GameObject>(o); };
  } else {
    slot.get = [&ref]() -> GameObject* { return ref ? &ref->gameObject() : nullptr; };
    slot.set = [&ref](GameObject* o) { ref = Ref<T>(o ? o->GetComponent<T>() : nullptr); };
  }
  slot.ref = &ref;
  slot.copy = [](void* to, const void* from) {
    *static_cast<Ref<T>*>(to) = *static_cast<const Ref<T>*>(from);
  };
  slot.remap = [](void* r, const CloneMap& map) { map.Remap(*static_cast<Ref<T>*>(r)); };
  return slot;
}

}  // namespace xq::runtime

// Every object has a rectangle; users of objects expect its full type.
#include "runtime/scene/RectTransform.h"  // IWYU pragma: export
