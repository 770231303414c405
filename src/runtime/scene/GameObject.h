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
#include "runtime/scene/Fields.h"
#include "runtime/scene/Math.h"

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

// Maps objects and components of an original subtree to their copies while
// a subtree is cloned; references pointing outside the subtree stay as they are.
class CloneMap {
 public:
  void Add(const void* from, void* to) { map_[from] = to; }
  template <class T>
  void Remap(Ref<T>& ref) const {
    T* p = ref.get();
    if (!p) return;
    auto it = map_.find(static_cast<const void*>(p));
    if (it != map_.end()) ref = Ref<T>(static_cast<T*>(it->second));
  }

 private:
  std::map<const void*, void*> map_;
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
  // Re-points references into a cloned subtree at the copies.
  virtual void RemapRefs(const CloneMap&) {}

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
  std::unique_ptr<Component> CloneComponent() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

// Placement of an object inside its parent's rectangle, in canvas units with
// y upwards: anchors (fractions of the parent rectangle), pivot (fraction of
// the own rectangle), size delta (size beyond the anchors' span), anchored
// position (pivot relative to the anchors' reference point), plus rotation
// and scale. Every object has one; it is always the first component.
class RectTransform final : public ComponentOf<RectTransform> {
 public:
  static constexpr const char* kTypeName = "RectTransform";

  // --- hierarchy ---
  RectTransform* parent() const;
  // Re-parents under `parent` (nullptr: a root of the scene). With
  // worldPositionStays the object keeps its world position, rotation and scale.
  void SetParent(RectTransform* parent, bool worldPositionStays = true);
  int childCount() const;
  RectTransform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by path of names relative to this ("Panel/Title"); includes
  // inactive objects; nullptr when absent.
  RectTransform* Find(std::string_view path) const;
  bool IsChildOf(const RectTransform* ancestor) const;
  // The path from the root ("Canvas/Panel/Title").
  std::string Path() const;

  // --- rectangle placement ---
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  // Sets the size along one axis (0 x, 1 y) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // The own rectangle in local space (relative to the pivot).
  Rect rect() const;

  // --- transform ---
  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 p);
  Vector3 localEulerAngles() const { return euler_; }
  void SetLocalEulerAngles(Vector3 e) { euler_ = e; }
  Vector3 localScale() const { return scale_; }
  void SetLocalScale(Vector3 s) { scale_ = s; }
  // World space is screen pixels with y upwards from the bottom-left corner.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Vector3 eulerAngles() const;  // z only is meaningful in 2D
  void SetEulerAngles(Vector3 e);
  Vector3 lossyScale() const;
  // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  void GetLocalCorners(Vector3 out[4]) const;
  // Axis-aligned world bounds of the corners.
  Rect WorldRect() const;
  Matrix2D LocalToWorld() const;
  Matrix2D WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vector2 InverseTransformPoint(Vector2 world) const { return WorldToLocal().Apply(world); }
  Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }

  void Fields(FieldVisitor& v) override;

 private:
  Matrix2D LocalMatrix() const;
  Vector2 AnchorReference() const;
  Rect ParentRect() const;

  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100}, anchoredPosition_;
  float z_ = 0;
  Vector3 euler_;
  Vector3 scale_ = Vector3::one();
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
  if constexpr (std::is_same_v<T, GameObject>) {
    return {[&ref] { return ref.get(); }, [&ref](GameObject* o) { ref = Ref<GameObject>(o); }};
  } else {
    return {[&ref]() -> GameObject* { return ref ? &ref->gameObject() : nullptr; },
            [&ref](GameObject* o) { ref = Ref<T>(o ? o->GetComponent<T>() : nullptr); }};
  }
}

}  // namespace xq::runtime
