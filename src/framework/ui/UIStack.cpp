/*
 * Runs screens as a stack of pages, each a list of groups, on top of a pool that reuses screen
 * instances. Cover and Overlay check the templates and pause what was on top, then AddGroup spawns
 * the items and Enter delivers the show callbacks. Back and BackTo take groups off the top,
 * despawn their items and resume what is left there. Screen callbacks can re-enter the stack, so
 * the code holds groups through Ref, walks copies of item lists and compares the top page again
 * after a removal.
 */
#include "framework/ui/UIStack.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/core/Log.h"

namespace xq::framework {

using runtime::GameObject;
using runtime::Log;
using runtime::Ref;

std::string detail::TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates the name with malloc, hence the free below, which also accepts the
  // null of a failed call. On failure the raw type name is used.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

bool UIBehaviour::DeliverShowArgs(const UIArgs& args) {
  if (!showArgs_) return false;
  std::string why;
  if (showArgs_(*this, args, why)) return true;
  Log::Error("[UI] " + gameObject().name() + ": show arguments do not match its handler: " + why);
  return false;
}

bool UIBehaviour::IsTopLayer() const {
  UIGroup* g = group_.get();
  return g && g->Stack && g->Stack->IsTopLayer(g);
}

// --- pool ---

UIPool::UIPool(const UIPool& o) : Component(o) {}

void UIPool::Awake() {
  _prefabToList.clear();
  _insToList.clear();
}

GameObject* UIPool::Spawn(GameObject* prefab) {
  if (!prefab) {
    Log::Error("[UI] cannot spawn a missing template");
    return nullptr;
  }
  auto& list = _prefabToList[prefab];
  if (!list || list->prefab.get() != prefab) {
    // A new template, or a dead one whose address was reused.
    list = std::make_unique<UIPoolObjList>();
    list->prefab = Ref<GameObject>(prefab);
    list->name = prefab->name();
  }
  GameObject* instance = nullptr;
  // Kept instances are reused oldest first. One destroyed while it was kept is logged and dropped,
  // and the search goes on; a new instance is made only when none is left.
  while (!list->_despawned.empty() && !instance) {
    Ref<GameObject> front = list->_despawned.front();
    list->_despawned.erase(list->_despawned.begin());
    if (!front || front->destroyed()) {
      Log::Error("生成物体:" + list->name +
                 "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
      continue;
    }
    instance = front.get();
  }
  if (!instance) instance = GameObject::Instantiate(*prefab, &gameObject(), false);
  // Recorded before it is activated, so a callback that despawns the instance right away finds its
  // entry.
  list->_spawned.emplace_back(instance);
  _insToList[instance] = list.get();
  instance->SetActive(true);
  for (auto* p : instance->GetComponents<IUIPoolBehaviour>()) p->OnUISpawned();
  return instance;
}

void UIPool::Despawn(GameObject* instance, bool destroy) {
  if (!instance) return;
  auto it = _insToList.find(instance);
  // An instance that this pool did not spawn, or that was already despawned, has no entry, so a
  // second Despawn does nothing.
  if (it == _insToList.end()) return;
  UIPoolObjList* list = it->second;
  auto sp = std::find_if(list->_spawned.begin(), list->_spawned.end(),
                         [instance](const Ref<GameObject>& r) { return r.get() == instance; });
  _insToList.erase(it);
  if (sp == list->_spawned.end()) return;  // a stale entry of an instance destroyed elsewhere
  list->_spawned.erase(sp);
  for (auto* p : instance->GetComponents<IUIPoolBehaviour>()) p->OnUIDespawn();
  if (destroy) {
    GameObject::Destroy(instance);
    return;
  }
  instance->SetActive(false);
  // Moves the instance out of its group's container, which Remove destroys afterwards; left there,
  // the kept instance would go with it.
  instance->transform().SetParent(&transform(), false);
  list->_despawned.emplace_back(instance);
}

// With destroy false the instances are only forgotten: they stay in the scene, and a later Despawn
// of one does nothing.
void UIPool::Clean(bool destroy) {
  if (destroy) {
    for (auto& [prefab, list] : _prefabToList) {
      for (auto& r : list->_spawned)
        if (r) GameObject::Destroy(r.get());
      for (auto& r : list->_despawned)
        if (r) GameObject::Destroy(r.get());
    }
  }
  for (auto& [prefab, list] : _prefabToList) {
    list->_spawned.clear();
    list->_despawned.clear();
  }
  _insToList.clear();
}

size_t UIPool::DespawnedCount(const GameObject* prefab) const {
  auto it = _prefabToList.find(prefab);
  return it == _prefabToList.end() ? 0 : it->second->_despawned.size();
}

size_t UIPool::SpawnedCount(const GameObject* prefab) const {
  auto it = _prefabToList.find(prefab);
  return it == _prefabToList.end() ? 0 : it->second->_spawned.size();
}

// --- groups ---

UIGroup::UIGroup(UIStack& stack, const std::vector<GameObject*>& templates) : Stack(&stack) {
  GameObject* container = nullptr;
  if (stack.CreateGroupGameObject) {
    GameObject* parent = stack.GroupParent ? stack.GroupParent.get() : &stack.gameObject();
    container = GameObject::Create("Group", parent);
    auto& rt = container->transform();
    // Anchors at the parent's opposite corners with a zero size delta make the container exactly
    // as large as its parent, and it follows the parent's size.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    gameObject = Ref<GameObject>(container);
  }
  for (GameObject* t : templates) items.push_back(stack.PrefabToUIItem(t, container));
}

// --- stack ---

UIStack::UIStack(const UIStack& o) : UIPool(o), CreateGroupGameObject(o.CreateGroupGameObject) {}

void UIStack::Awake() {
  UIPool::Awake();
  ThisCanvas = Ref<runtime::Canvas>(GetComponent<runtime::Canvas>());
}

// When the spawn fails the item has a null Instance and no behaviours, and the walks over items
// skip it.
UIItem UIStack::PrefabToUIItem(GameObject* prefab, GameObject* parent) {
  UIItem item;
  item.Prefab = Ref<GameObject>(prefab);
  GameObject* instance = Spawn(prefab);
  item.Instance = Ref<GameObject>(instance);
  if (!instance) return item;
  if (parent) instance->transform().SetParent(&parent->transform(), true);
  // Only components on the instance's own object are captured, not those of its children. Each
  // interface pointer is paired with a Ref to its component, so the slot reads null once the
  // component is gone.
  for (auto& c : instance->components()) {
    if (auto* b = dynamic_cast<IUIStackBehaviour*>(c.get()))
      item.UiStackBehaviours.push_back({Ref<runtime::Component>(c.get()), b});
  }
  return item;
}

template <class Fn>
void UIStack::EachBehaviour(const UIGroup& group, Fn fn) {
  // Copy: a callback may change the stack, and the group with it.
  std::vector<UIItem> items = group.items;
  for (const auto& item : items) {
    // Tested just before the calls, so a screen destroyed by an earlier callback of the same walk
    // is passed over.
    if (!item.Instance) continue;
    for (const auto& slot : item.UiStackBehaviours)
      if (auto* b = slot.get()) fn(*b, slot.component.get());
  }
}

// Runs before anything is paused or hidden, so a refused Cover or Overlay leaves the screens as
// they were.
bool UIStack::AllPresent(const std::vector<GameObject*>& templates) const {
  for (auto* t : templates) {
    if (!t) {
      Log::Error("[UI] a screen template is missing; nothing was shown");
      return false;
    }
  }
  return true;
}

void UIStack::SetPageActive(UIPage& page, bool active) {
  for (auto& g : page.groups)
    for (auto& item : g->items)
      if (item.Instance) item.Instance->SetActive(active);
}

namespace {
// The screens of a group by name ("MainBoard", "Bottom+TopPanel+MallBoard"),
// for the log that a walk through the app follows.
std::string GroupName(const UIGroup& group) {
  std::string name;
  for (const UIItem& item : group.items) {
    if (!item.Instance) continue;
    if (!name.empty()) name += "+";
    name += item.Instance->name();
  }
  return name;
}
}  // namespace

void UIStack::Enter(UIGroup& group, const UIArgs& args) {
  Log::Info("[UI] shows " + GroupName(group));
  Ref<UIGroup> ref(&group);
  EachBehaviour(group, [&](IUIStackBehaviour& b, runtime::Component* c) {
    if (!ref) return;  // an earlier screen of the group closed it
    auto* ui = dynamic_cast<UIBehaviour*>(c);
    // Set before OnUIShow, so a screen can already ask IsTopLayer there. The typed show arguments
    // follow after OnUIShow.
    if (ui) ui->group_ = ref;
    b.OnUIShow(args);
    if (ui && ui->HasShowArgsHandler()) ui->DeliverShowArgs(args);
  });
}

Ref<UIGroup> UIStack::AddGroup(UIPage& page, const std::vector<GameObject*>& templates,
                               const UIArgs& args) {
  // The group joins its page before its screens are shown, so TopGroup already returns it inside
  // their callbacks. The returned Ref reads null if a screen closed the group while it was being
  // shown.
  page.groups.push_back(std::make_unique<UIGroup>(*this, templates));
  UIGroup& group = *page.groups.back();
  OnUIGroupCreated(group);
  Ref<UIGroup> ref(&group);
  Enter(group, args);
  return ref;
}

Ref<UIGroup> UIStack::Cover(const std::vector<GameObject*>& templates, bool, const UIArgs& args) {
  if (!AllPresent(templates)) return {};
  if (!pages_.empty()) {
    UIPage& top = *pages_.back();
    // Every group of the page is paused, with true for covered, while its objects are still
    // active; hiding comes after.
    for (auto& g : top.groups)
      EachBehaviour(*g, [](IUIStackBehaviour& b, runtime::Component*) { b.OnUIPause(true); });
    SetPageActive(top, false);
  }
  pages_.push_back(std::make_unique<UIPage>());
  UIPage* page = pages_.back().get();
  return AddGroup(*page, templates, args);
}

Ref<UIGroup> UIStack::Overlay(const std::vector<GameObject*>& templates, const UIArgs& args) {
  if (!AllPresent(templates)) return {};
  if (pages_.empty()) pages_.push_back(std::make_unique<UIPage>());
  UIPage* page = pages_.back().get();
  // Only the group directly beneath is paused, with false because its page stays visible.
  if (UIGroup* last = page->Last())
    EachBehaviour(*last, [](IUIStackBehaviour& b, runtime::Component*) { b.OnUIPause(false); });
  return AddGroup(*page, templates, args);
}

void UIStack::Remove(UIGroup& group, bool destroy) {
  // The link to the group is cut after OnUIClose, so the closing screen can still use it there.
  EachBehaviour(group, [](IUIStackBehaviour& b, runtime::Component* c) {
    b.OnUIClose();
    if (auto* ui = dynamic_cast<UIBehaviour*>(c)) ui->group_.reset();
  });
  for (auto& item : group.items) Despawn(item.Instance.get(), destroy);
  if (group.gameObject) GameObject::Destroy(group.gameObject.get());
}

// Takes the top group out of its page (the page keeps owning nothing of it);
// the group stays alive until the returned pointer goes.
static std::unique_ptr<UIGroup> PopGroup(UIPage& page) {
  std::unique_ptr<UIGroup> g = std::move(page.groups.back());
  page.groups.pop_back();
  return g;
}

void UIStack::Back(bool destroy) {
  if (pages_.empty() || !pages_.back()->Last() || pages_.back()->Last() == rootGroup.get()) {
    Log::Error(kNothingToBack);
    return;
  }
  UIPage* page = pages_.back().get();
  // The group leaves its page before its close callbacks run, so a callback that calls Back acts
  // on the group beneath and cannot remove this one twice.
  std::unique_ptr<UIGroup> gone = PopGroup(*page);
  Remove(*gone, destroy);
  gone.reset();
  // A callback of the closing screen may have changed the stack meanwhile.
  if (pages_.empty() || pages_.back().get() != page) return;
  if (UIGroup* last = page->Last()) {
    Log::Info("[UI] back to " + GroupName(*last));
    EachBehaviour(*last, [](IUIStackBehaviour& b, runtime::Component*) { b.OnUIResume(false); });
    return;
  }
  pages_.pop_back();
  if (pages_.empty()) return;
  UIPage& below = *pages_.back();
  if (UIGroup* last = below.Last()) Log::Info("[UI] back to " + GroupName(*last));
  // Activated first, so the screens are visible again when OnUIResume(true) reaches them.
  SetPageActive(below, true);
  // The resume callbacks may remove groups, which would break a loop over the page's own list; a
  // Ref to a removed group reads null and is skipped.
  std::vector<Ref<UIGroup>> groups;
  for (auto& g : below.groups) groups.emplace_back(g.get());
  for (auto& g : groups)
    if (g) EachBehaviour(*g, [](IUIStackBehaviour& b, runtime::Component*) { b.OnUIResume(true); });
}

// Removes groups until the target is on top. With pages [A], [B, C], [D] and target B, D goes and
// its page is dropped, which sets uncovered; then C goes, which sets leftPage. B therefore gets
// OnUIResume(true) and then OnUIResume(false). Pages dropped on the way are never activated. A
// target that is not in the stack empties it down to rootGroup, or completely when no rootGroup is
// set.
void UIStack::BackTo(UIGroup* target, bool destroy) {
  if (pages_.empty()) {
    Log::Error("fail");
    return;
  }
  Ref<UIGroup> targetRef(target);
  if (TopGroup() == target) return;
  bool uncovered = false;
  bool leftPage = false;
  while (!pages_.empty()) {
    UIPage* page = pages_.back().get();
    UIGroup* top = page->Last();
    if (!top) {
      pages_.pop_back();
      continue;
    }
    if (top == targetRef.get()) break;
    if (top == rootGroup.get()) {
      Log::Error(kNothingToBack);
      // The root takes the target's place, so it gets the resume call if a group above it on its
      // page was removed.
      targetRef = rootGroup;
      break;
    }
    std::unique_ptr<UIGroup> gone = PopGroup(*page);
    Remove(*gone, destroy);
    gone.reset();
    if (pages_.empty() || pages_.back().get() != page) break;  // changed by a callback
    if (page->groups.empty()) {
      pages_.pop_back();
      if (pages_.empty()) return;
      uncovered = true;
      // Removals on the dropped page no longer matter; the flag now describes the page just
      // reached.
      leftPage = false;
    } else {
      leftPage = true;
    }
  }
  if (pages_.empty()) return;
  if (uncovered) {
    UIPage& now = *pages_.back();
    SetPageActive(now, true);
    std::vector<Ref<UIGroup>> groups;
    for (auto& g : now.groups) groups.emplace_back(g.get());
    for (auto& g : groups)
      if (g)
        EachBehaviour(*g, [](IUIStackBehaviour& b, runtime::Component*) { b.OnUIResume(true); });
  }
  if (leftPage && targetRef)
    EachBehaviour(*targetRef,
                  [](IUIStackBehaviour& b, runtime::Component*) { b.OnUIResume(false); });
}

UIGroup* UIStack::TopGroup() const { return pages_.empty() ? nullptr : pages_.back()->Last(); }

bool UIStack::IsTopLayer(const UIGroup* group) const { return group && TopGroup() == group; }

}  // namespace xq::framework
