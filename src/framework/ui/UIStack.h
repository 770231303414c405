#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/core/Lifetime.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/GameObject.h"

namespace xq::framework {

class UIStack;

// One live screen object made from a template, with its stack components
// captured once when the item is made.
struct UIItem {
  struct Slot {
    runtime::Ref<runtime::Component> component;
    IUIStackBehaviour* behaviour = nullptr;
    IUIStackBehaviour* get() const { return component ? behaviour : nullptr; }
  };
  runtime::Ref<runtime::GameObject> Prefab;
  runtime::Ref<runtime::GameObject> Instance;
  std::vector<Slot> UiStackBehaviours;
};

// Items that are shown and removed together, optionally parented under a
// container object "Group". Owned by its stack's page; code outside the stack
// holds it through Ref<UIGroup>, which reads null once the group has left.
class UIGroup {
 public:
  UIGroup(UIStack& stack, const std::vector<runtime::GameObject*>& templates);
  UIGroup(const UIGroup&) = delete;
  UIGroup& operator=(const UIGroup&) = delete;

  std::vector<UIItem> items;
  runtime::Ref<runtime::GameObject> gameObject;
  UIStack* Stack = nullptr;

  runtime::OwnerToken Token() const { return life_.Token(); }

 private:
  runtime::Lifetime life_;
};

// Groups in the order they were added; the last one is the top group.
struct UIPage {
  std::vector<std::unique_ptr<UIGroup>> groups;
  UIGroup* Last() const { return groups.empty() ? nullptr : groups.back().get(); }
};

// Keeps the instances of templates for reuse: Spawn takes a kept one (or
// makes one), Despawn puts it back (or destroys it).
class UIPool : public runtime::Component {
 public:
  runtime::GameObject* Spawn(runtime::GameObject* prefab);
  void Despawn(runtime::GameObject* instance, bool destroy);
  void Clean(bool destroy);

  // The number of kept and in-use instances of a template (tests, diagnostics).
  size_t DespawnedCount(const runtime::GameObject* prefab) const;
  size_t SpawnedCount(const runtime::GameObject* prefab) const;

 protected:
  UIPool() = default;
  UIPool(const UIPool&);
  void Awake() override;

  struct UIPoolObjList {
    runtime::Ref<runtime::GameObject> prefab;
    std::string name;
    std::vector<runtime::Ref<runtime::GameObject>> _spawned;
    std::vector<runtime::Ref<runtime::GameObject>> _despawned;
  };
  std::map<const runtime::GameObject*, std::unique_ptr<UIPoolObjList>> _prefabToList;
  std::map<const runtime::GameObject*, UIPoolObjList*> _insToList;
};

// The two-level screen stack: pages of groups. Cover starts a new page and
// hides the one beneath; Overlay adds a group on the top page; Back and
// BackTo remove groups from the top. rootGroup, when set, is never removed.
class UIStack : public UIPool {
 public:
  static constexpr const char* kNothingToBack = "没有任何界面可以回退";

  bool CreateGroupGameObject = true;
  // Where group containers are made; the stack's own object when unset (the
  // app puts its screens in the screen fit's safe area).
  runtime::Ref<runtime::GameObject> GroupParent;
  runtime::Ref<runtime::Canvas> ThisCanvas;
  runtime::Ref<UIGroup> rootGroup;

  // The new group, or null (logged, stack unchanged) when a template is missing.
  runtime::Ref<UIGroup> Cover(const std::vector<runtime::GameObject*>& templates,
                              bool destroyBefore = false, const UIArgs& args = {});
  runtime::Ref<UIGroup> Overlay(const std::vector<runtime::GameObject*>& templates,
                                const UIArgs& args = {});
  virtual void Back(bool destroy);
  void BackTo(UIGroup* target, bool destroy);
  UIItem PrefabToUIItem(runtime::GameObject* prefab, runtime::GameObject* parent);

  // Whether the group is the last group of the top page.
  bool IsTopLayer(const UIGroup* group) const;
  UIGroup* TopGroup() const;
  const std::vector<std::unique_ptr<UIPage>>& Pages() const { return pages_; }

  virtual void OnUIGroupCreated(UIGroup&) {}

 protected:
  UIStack() = default;
  UIStack(const UIStack&);
  void Awake() override;

 private:
  friend class UIGroup;

  bool AllPresent(const std::vector<runtime::GameObject*>& templates) const;
  void Enter(UIGroup& group, const UIArgs& args);
  // Puts a new group of the templates on `page` and shows it.
  runtime::Ref<UIGroup> AddGroup(UIPage& page, const std::vector<runtime::GameObject*>& templates,
                                 const UIArgs& args);
  // OnUIClose to its items, despawn them, destroy the container.
  void Remove(UIGroup& group, bool destroy);
  void SetPageActive(UIPage& page, bool active);
  template <class Fn>
  void EachBehaviour(const UIGroup& group, Fn fn);

  std::vector<std::unique_ptr<UIPage>> pages_;
};

}  // namespace xq::framework
