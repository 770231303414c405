/*
 * Runs the life of scene objects and their components: creation, activation hooks, destruction,
 * lookup by name or path, and cloning. Each object is owned by its parent's child list or by the
 * scene's root list, and raw pointers elsewhere do not own. Activity flows from parent to child
 * through RefreshActive, which calls Awake, OnEnable and OnDisable as an object's effective state
 * changes. Per-component flags record which hooks have run and are set before the hook is called,
 * so a hook that throws or re-enters is not repeated. Cloning copies the whole tree first, then
 * re-points references, and wakes the copy last.
 */
#include "runtime/scene/GameObject.h"

#include <cstring>
#include <exception>
#include <variant>

#include "runtime/core/Log.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Layout.h"
#include "runtime/scene/Scene.h"

namespace xq::runtime {

namespace {

// Runs one hook; a hook that throws is logged and the others still run.
template <class F>
void Guard(const Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Scene] ") + c->TypeName() + "." + hook + " on " +
               c->transform().Path() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("[Scene] ") + c->TypeName() + "." + hook + " on " +
               c->transform().Path() + " failed");
  }
}

}  // namespace

// ---------------------------------------------------------------- Component

Component::~Component() = default;

// Copies the enabled flag alone. The owner and the hook flags keep their initial values, because
// the copy belongs to another object and goes through its own Awake and OnEnable.
Component::Component(const Component& o) : enabled_(o.enabled_) {}

RectTransform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // The flag is stored even while the object is inactive; RefreshActive reads it when the object
  // becomes active and calls OnEnable then.
  enabled_ = on;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
  // onEnabled_ tells whether OnEnable has run without a matching OnDisable, which keeps the two
  // hooks paired whatever switched the component.
  if (on && !onEnabled_) {
    onEnabled_ = true;
    Guard(this, "OnEnable", [&] { OnEnable(); });
  } else if (!on && onEnabled_) {
    onEnabled_ = false;
    Guard(this, "OnDisable", [&] { OnDisable(); });
  }
}

void Component::Fields(FieldVisitor& v) { v.Bool("enabled", enabled_); }

namespace {

// Visits the reference fields alone.
class ReferenceVisitor : public FieldVisitor {
 public:
  void Bool(const char*, bool&) override {}
  void Int(const char*, int&) override {}
  void Float(const char*, float&) override {}
  void String(const char*, std::string&) override {}
  void Vec2(const char*, Vector2&) override {}
  void Vec3(const char*, Vector3&) override {}
  void Colour(const char*, Color&) override {}
  void Strings(const char*, std::vector<std::string>&) override {}
  void EnumNamed(const char*, int&, const std::vector<const char*>&) override {}
};

// Re-points references after cloning through the slot's own remap function; a slot without one is
// left as it is.
class RemapVisitor : public ReferenceVisitor {
 public:
  explicit RemapVisitor(const CloneMap& map) : map_(map) {}
  void Reference(const char*, const RefSlot& slot) override {
    if (slot.remap) slot.remap(slot.ref, map_);
  }

 private:
  const CloneMap& map_;
};

// One field's value as an original holds it, by name.
struct FieldValue {
  // The name is kept as a pointer, not copied, so it must outlive the reader and writer; string
  // literals passed by Fields do.
  const char* name;
  std::variant<bool, int, float, std::string, Vector2, Vector3, Color, std::vector<std::string>,
               const void*>
      value;
};

// Reads every field of the original.
class FieldReader : public FieldVisitor {
 public:
  std::vector<FieldValue> values;
  void Bool(const char* n, bool& v) override { values.push_back({n, v}); }
  void Int(const char* n, int& v) override { values.push_back({n, v}); }
  void Float(const char* n, float& v) override { values.push_back({n, v}); }
  void String(const char* n, std::string& v) override { values.push_back({n, v}); }
  void Vec2(const char* n, Vector2& v) override { values.push_back({n, v}); }
  void Vec3(const char* n, Vector3& v) override { values.push_back({n, v}); }
  void Colour(const char* n, Color& v) override { values.push_back({n, v}); }
  void Strings(const char* n, std::vector<std::string>& v) override { values.push_back({n, v}); }
  void EnumNamed(const char* n, int& v, const std::vector<const char*>&) override {
    values.push_back({n, v});
  }
  void Reference(const char* n, const RefSlot& slot) override {
    // Stores the address of the original's Ref member, not the object it points at. The original
    // must therefore stay alive until the writer has copied from it; slots without a member store
    // null.
    values.push_back({n, static_cast<const void*>(slot.ref)});
  }
};

// Writes them into the copy in the same order; it stops at the first field
// that does not match by name and kind (a type whose fields depend on its state).
class FieldWriter : public FieldVisitor {
 public:
  explicit FieldWriter(const std::vector<FieldValue>& values) : values_(values) {}
  void Bool(const char* n, bool& v) override { Take(n, v); }
  void Int(const char* n, int& v) override { Take(n, v); }
  void Float(const char* n, float& v) override { Take(n, v); }
  void String(const char* n, std::string& v) override { Take(n, v); }
  void Vec2(const char* n, Vector2& v) override { Take(n, v); }
  void Vec3(const char* n, Vector3& v) override { Take(n, v); }
  void Colour(const char* n, Color& v) override { Take(n, v); }
  void Strings(const char* n, std::vector<std::string>& v) override { Take(n, v); }
  void EnumNamed(const char* n, int& v, const std::vector<const char*>&) override { Take(n, v); }
  void Reference(const char* n, const RefSlot& slot) override {
    const void* from = nullptr;
    // Take runs first so that the writer moves past this entry even when the slot cannot be
    // copied.
    if (Take(n, from) && slot.copy && slot.ref && from) slot.copy(slot.ref, from);
  }

 private:
  template <class T>
  bool Take(const char* name, T& v) {
    if (next_ >= values_.size()) return false;
    const FieldValue& f = values_[next_];
    const T* value = std::get_if<T>(&f.value);
    // Position, kind and name must all agree. If the original listed "enabled", "size" and the
    // copy asks for "enabled", "color", the first is copied, the second fails, and moving next_ to
    // the end leaves all later fields of the copy untouched.
    if (!value || std::strcmp(f.name, name) != 0) {
      next_ = values_.size();
      return false;
    }
    next_++;
    v = *value;
    return true;
  }

  const std::vector<FieldValue>& values_;
  size_t next_ = 0;
};

}  // namespace

void Component::RemapRefs(const CloneMap& map) {
  RemapVisitor v(map);
  Fields(v);
}

// Runs Fields on both components, so they should list the same fields in the same order. The
// source is not const because Fields takes its values by mutable reference, though the reader does
// not change them.
void Component::CopyFields(Component& from) {
  FieldReader reader;
  from.Fields(reader);
  FieldWriter writer(reader.values);
  Fields(writer);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children go first so that handles to them die before their parent's.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
  GameObject* raw = obj.get();
  // The RectTransform is attached before the object joins the scene, so transform() works for
  // anything that meets it there.
  raw->rect_ = raw->AddComponent<RectTransform>();
  raw->parent_ = parent;
  Scene::Ins().ContainerOf(parent).push_back(std::move(obj));
  // Needs parent_ to be set already, since the effective state depends on the parent's.
  raw->RefreshActive();
  return raw;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  // Records the component's kinds as bits once, so later checks need no dynamic_cast. A component
  // that matches several types gets several bits.
  raw->kinds_ = (dynamic_cast<Graphic*>(raw) ? kKindGraphic : 0) |
                (dynamic_cast<CanvasGroup*>(raw) ? kKindCanvasGroup : 0) |
                (dynamic_cast<RectMask2D*>(raw) ? kKindMask : 0) |
                (dynamic_cast<LayoutGroup*>(raw) ? kKindLayoutGroup : 0) |
                (dynamic_cast<ContentSizeFitter*>(raw) ? kKindFitter : 0) |
                (dynamic_cast<LayoutElement*>(raw) ? kKindLayoutElement : 0);
  raw->layout_ = dynamic_cast<ILayoutElement*>(raw);
  components_.push_back(std::move(c));
  Scene::Ins().RegisterComponent(raw);
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    Guard(raw, "Awake", [&] { raw->Awake(); });
    // Checked after Awake, which may have disabled the component or started its destruction.
    if (raw->enabled_ && !raw->onEnabled_ && !raw->destroying_) {
      raw->onEnabled_ = true;
      Guard(raw, "OnEnable", [&] { raw->OnEnable(); });
    }
  }
  return raw;
}

bool GameObject::ParentActive() const { return parent_ ? parent_->activeInHierarchy_ : true; }

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActive();
}

void GameObject::RefreshActive() {
  // An object can be switched on itself and still be inactive under an inactive parent;
  // activeSelf_ keeps its own setting for when the parent comes back.
  bool now = activeSelf_ && !suspended_ && ParentActive();
  // An object waiting for destruction may still go inactive, but once inactive it does not wake
  // again.
  if (destroyPending_ && !activeInHierarchy_) return;
  // With no change here the children are not visited, as their result depends on this object's
  // state and their own flags.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Indexing with a fresh size() survives a hook that adds components, which could invalidate
  // iterators.
  for (size_t i = 0; i < components_.size(); i++) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    if (now) {
      if (!c->awoken_) {
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
      }
      // Awake may have switched the object off again, in which case OnEnable must not follow.
      if (activeInHierarchy_ && c->enabled_ && !c->onEnabled_) {
        c->onEnabled_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
      }
    } else if (c->onEnabled_) {
      c->onEnabled_ = false;
      Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
  for (size_t i = 0; i < children_.size(); i++) children_[i]->RefreshActive();
}

// Forces a subtree inactive ahead of destruction without changing activeSelf_. OnDisable runs on
// an object before its children and goes to components whose OnEnable has run; a subtree that is
// already inactive is skipped.
void GameObject::RunDisable() {
  if (!activeInHierarchy_) return;
  activeInHierarchy_ = false;
  for (size_t i = 0; i < components_.size(); i++) {
    Component* c = components_[i].get();
    if (c->onEnabled_) {
      c->onEnabled_ = false;
      Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
  for (size_t i = 0; i < children_.size(); i++) children_[i]->RunDisable();
}

void GameObject::RunDestroyHooks() {
  destroyPending_ = true;
  for (size_t i = 0; i < components_.size(); i++) {
    Component* c = components_[i].get();
    bool awoken = c->awoken_;
    // Set before OnDestroy, so during the hook isActiveAndEnabled is false and SetEnabled calls no
    // further hooks.
    c->destroying_ = true;
    // A component that never woke (its object never active) gets no OnDestroy.
    if (awoken) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  for (size_t i = 0; i < children_.size(); i++) children_[i]->RunDestroyHooks();
}

void GameObject::Destroy(GameObject* obj) {
  if (!obj || obj->destroyPending_) return;
  // Marks the object and leaves the removal to the scene's queue, so the pointer stays valid after
  // this call returns. The mark also makes a second Destroy do nothing.
  obj->destroyPending_ = true;
  Scene::Ins().QueueDestroy(obj);
}

void GameObject::Destroy(Component* c) {
  if (!c || c->destroying_) return;
  // rect_ points at this component without owning it, and transform() relies on it for as long as
  // the object lives.
  if (dynamic_cast<RectTransform*>(c)) {
    Log::Error("[Scene] a RectTransform cannot be destroyed without its object: " +
               c->transform().Path());
    return;
  }
  Scene::Ins().QueueDestroy(c);
}

void GameObject::DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  Ref<GameObject> ref(obj);
  // The whole subtree gets its OnDisable calls before the first OnDestroy, and memory is released
  // after both passes.
  obj->RunDisable();
  obj->RunDestroyHooks();
  if (!ref) return;  // a hook destroyed it already
  auto& container = Scene::Ins().ContainerOf(obj->parent_);
  for (auto it = container.begin(); it != container.end(); ++it) {
    if (it->get() == obj) {
      // Taken out of the list before it is freed, so destructors run when the container no longer
      // holds an entry for the object.
      std::unique_ptr<GameObject> doomed = std::move(*it);
      container.erase(it);
      return;  // doomed frees the subtree here
    }
  }
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj;
  while (root->parent_) root = root->parent_;
  // The flag goes on the topmost ancestor because a child is owned through its root and cannot
  // outlive it.
  root->persistent_ = true;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  auto slash = nameOrPath.find('/');
  const auto& roots = Scene::Ins().roots();
  // A slash selects path lookup, starting at a root. "/Canvas/Panel/Title" loses its leading
  // slash, matches the root "Canvas" and searches "Panel/Title" below it. "/Canvas" has nothing
  // left after the root and returns the root itself. If one root fails, later roots of the same
  // name are still tried.
  if (slash != std::string_view::npos) {
    std::string_view path = nameOrPath;
    if (path.front() == '/') path.remove_prefix(1);
    slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots) {
      if (r->name() != first || !r->activeInHierarchy()) continue;
      if (slash == std::string_view::npos) return r.get();
      if (auto* t = r->transform().Find(path.substr(slash + 1));
          t && t->gameObject().activeInHierarchy())
        return &t->gameObject();
    }
    return nullptr;
  }
  std::vector<GameObject*> stack;
  // Pushed in reverse so that the stack pops them in order. With roots A (children B, C) and D,
  // the visit order is A, B, C, D and the first match wins; an inactive object hides its whole
  // subtree.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (o->name() == nameOrPath) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  return nullptr;
}

std::unique_ptr<GameObject> GameObject::CloneTree(
    const GameObject& src, CloneMap& map,
    std::vector<std::pair<Component*, const Component*>>& comps) {
  std::unique_ptr<GameObject> dst(new GameObject(src.name_));
  dst->tag_ = src.tag_;
  dst->layer_ = src.layer_;
  dst->activeSelf_ = src.activeSelf_;
  // The map and the pair list are shared by the entire recursion, so they cover every copied
  // object and component by the time the outermost call returns.
  map.Add(&src, dst.get());
  for (const auto& c : src.components_) {
    if (c->destroying_) continue;
    Component* copy = dst->Attach(c->CloneComponent());
    if (auto* rt = dynamic_cast<RectTransform*>(copy); rt && !dst->rect_) dst->rect_ = rt;
    map.Add(c.get(), copy);
    comps.emplace_back(copy, c.get());
  }
  for (const auto& ch : src.children_) {
    if (ch->destroyPending_) continue;
    auto copy = CloneTree(*ch, map, comps);
    // Linked by hand, since the copied tree is not yet part of the scene.
    copy->parent_ = dst.get();
    dst->children_.push_back(std::move(copy));
  }
  return dst;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent,
                                    bool worldPositionStays) {
  CloneMap map;
  std::vector<std::pair<Component*, const Component*>> comps;
  auto tree = CloneTree(original, map, comps);
  GameObject* raw = tree.get();
  // Holds the copy inactive: RefreshActive yields false while this is set, so nothing in between
  // can wake components whose references still point into the original.
  raw->suspended_ = true;
  raw->parent_ = parent;
  Scene::Ins().ContainerOf(parent).push_back(std::move(tree));
  // Has to wait for the full tree, because a component may refer to a sibling that is copied after
  // it.
  for (auto& [copy, from] : comps) copy->RemapRefs(map);
  // Applied once the new parent is set, so the original's world position and rotation are
  // reproduced under that parent.
  if (worldPositionStays) {
    raw->transform().SetPosition(original.transform().position());
    raw->transform().SetEulerAngles(original.transform().eulerAngles());
  }
  raw->suspended_ = false;
  // Awake and OnEnable of the copy run here if it is active under its parent, with its references
  // already re-pointed.
  raw->RefreshActive();
  return raw;
}

}  // namespace xq::runtime
