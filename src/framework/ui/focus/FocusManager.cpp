/*
 * Decides which control has the focus and passes keys to it. Key events reach FocusInputListener,
 * which turns them into direction, confirm, back, menu and home events; the manager's handlers act
 * on the current item or on the most recently enabled key receiver. Items are queued when enabled
 * and sorted into one container per root at the end of the frame, where list changes lead to at
 * most one new choice of focus. The first SetEnable(true) connects the handlers, so the listener's
 * events go nowhere before it.
 */
#include "framework/ui/focus/FocusManager.h"

#include <algorithm>

#include "framework/ui/TempPieceItem.h"
#include "framework/ui/focus/FocusCancelItem.h"
#include "framework/ui/focus/FocusFinger.h"
#include "framework/ui/focus/FocusScrollView.h"
#include "framework/ui/focus/MenuBackBtn.h"
#include "runtime/core/Log.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"

namespace xq::framework {

using runtime::KeyCode;
using runtime::Ref;

namespace {

Ref<FocusManager>& Live() {
  static Ref<FocusManager> live;
  return live;
}

template <class T>
T* LastAlive(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  return list.empty() ? nullptr : list.back().get();
}

// Taking the item out before appending moves it to the back when it is enabled again, and
// LastAlive reads the back as the most recent: A, B, then A again leaves B, A.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
  list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, const T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

}  // namespace

// --- input ---

void FocusInputListener::OnEnable() {
  listener_ = runtime::Scene::Ins().eventSystem().onKey.AddListener(
      [this](KeyCode key, bool down) { OnKey(key, down); }, Token());
}

void FocusInputListener::OnDisable() {
  runtime::Scene::Ins().eventSystem().onKey.RemoveListener(listener_);
  listener_ = 0;
}

// Arrows, menu and home act on release only. Confirm and back pass on both edges, because a held
// confirm must reach OnPointerDown to start repeating clicks.
void FocusInputListener::OnKey(KeyCode key, bool down) {
  switch (key) {
    case KeyCode::LeftArrow:
      if (!down) OnDirection.Invoke(FocusDirType::Left);
      break;
    case KeyCode::RightArrow:
      if (!down) OnDirection.Invoke(FocusDirType::Right);
      break;
    case KeyCode::UpArrow:
      if (!down) OnDirection.Invoke(FocusDirType::Up);
      break;
    case KeyCode::DownArrow:
      if (!down) OnDirection.Invoke(FocusDirType::Down);
      break;
    case KeyCode::Return:
    case KeyCode::LineFeed:
    case KeyCode::JoystickButton0:
    case KeyCode::JoystickButton2:
    case KeyCode::JoystickButton11:
      OnConfirm.Invoke(down);
      break;
    case KeyCode::Escape:
    case KeyCode::Pause:
    case KeyCode::JoystickButton1:
    case KeyCode::JoystickButton10:
      OnBack.Invoke(down);
      break;
    case KeyCode::Menu:
    case KeyCode::RightControl:
      if (!down) OnMenu.Invoke();
      break;
    case KeyCode::Home:
      if (!down) OnHome.Invoke();
      break;
    default:
      break;
  }
}

// --- the manager ---

FocusManager& FocusManager::Ins() {
  if (FocusManager* m = Live().get()) return *m;
  auto* obj = runtime::GameObject::Create(kAutoName);
  runtime::GameObject::DontDestroyOnLoad(obj);
  auto* m = obj->AddComponent<FocusManager>();
  m->listener_ = Ref<FocusInputListener>(obj->AddComponent<FocusInputListener>());
  return *m;
}

FocusManager* FocusManager::Existing() { return Live().get(); }

void FocusManager::Awake() {
  Live() = Ref<FocusManager>(this);
  // After the scene's own end-of-frame work, so that the items of groups
  // destroyed this frame have left their lists already.
  runtime::FrameLoop::Ins().AddCallback(
      runtime::FramePhase::EndOfFrame, [this] { EndOfFrame(); }, Token());
}

void FocusManager::OnDestroy() {
  // A manager that is no longer the live one must not clear its successor.
  if (Live().get() == this) Live().reset();
}

void FocusManager::SetEnable(bool on) {
  bool was = _Enable;
  _Enable = on;
  // inited_ lets the handlers be connected once only; a second pass would answer each key twice.
  // While navigation is off, newly enabled items wait in pending_.
  if (on && !was && !inited_) {
    inited_ = true;
    InitFocus();
  }
}

void FocusManager::InitFocus() {
  OnLoseFocus.Invoke();
  ClickEnable = true;
  BackEnable = true;
  // Register and UnRegister copy canUpdate into _needUpdate, so without this no list change would
  // move the focus.
  canUpdate = true;
  if (!listener_) listener_ = Ref<FocusInputListener>(GetComponent<FocusInputListener>());
  if (!listener_)
    listener_ = Ref<FocusInputListener>(gameObject().AddComponent<FocusInputListener>());
  auto owner = Token();
  listener_->OnDirection.AddListener([this](FocusDirType d) { OnDirection(d); }, owner);
  listener_->OnConfirm.AddListener([this](bool down) { OnConfirm(down); }, owner);
  listener_->OnBack.AddListener([this](bool down) { OnBack(down); }, owner);
  listener_->OnMenu.AddListener([this] { OnMenu(); }, owner);
  listener_->OnHome.AddListener([this] { OnHome(); }, owner);
  OnGetFocus.AddListener(
      [](FocusItem* item) {
        if (FocusFinger* finger = FocusFinger::Ins()) finger->SetData(item);
      },
      owner);
}

void FocusManager::QueueRegister(FocusItem* item) {
  if (item) AddOnce(pending_, item);
}

void FocusManager::EndOfFrame() {
  if (_Enable && !pending_.empty()) {
    // The queue is moved out first, so items enabled during registration go into the empty
    // pending_ and wait for the next frame instead of changing the list being walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& ref : pending) {
      FocusItem* item = ref.get();
      if (!item || !item->isActiveAndEnabled()) continue;
      Register(item->FindRoot(), item);
    }
  }
  if (_needUpdate) UpdateFocus();
}

// hasRoot tells two null cases apart: items that never had a root, and a container whose root has
// since been destroyed.
FocusContainer* FocusManager::ContainerOf(const FocusRoot* root, bool hasRoot) {
  for (auto& c : Containers)
    if (c.hasRoot == hasRoot && c.Root.get() == root) return &c;
  return nullptr;
}

void FocusManager::Register(FocusRoot* root, FocusItem* item, const std::function<void()>& onDone) {
  if (!item) return;
  FocusContainer* c = ContainerOf(root, root != nullptr);
  if (!c) {
    Containers.push_back({Ref<FocusRoot>(root), root != nullptr, {}});
    c = &Containers.back();
  }
  if (std::none_of(c->Items.begin(), c->Items.end(),
                   [item](const Ref<FocusItem>& r) { return r.get() == item; }))
    c->Items.emplace_back(item);
  if (onDone) onDone();
  _needUpdate = canUpdate;
}

void FocusManager::UnRegister(FocusRoot*, FocusItem* item) {
  // By item rather than by root: the root may have gone before the item.
  RemoveFrom(pending_, item);
  bool removed = false;
  for (auto& c : Containers) {
    auto before = c.Items.size();
    std::erase_if(c.Items, [item](const Ref<FocusItem>& r) { return r.address() == item; });
    removed = removed || c.Items.size() != before;
  }
  std::erase_if(Containers, [](const FocusContainer& c) { return c.Items.empty(); });
  if (removed) _needUpdate = canUpdate;
}

// The old item hears of the loss while it is still current; the new one is stored before its hooks
// run, so they see it as current. The manager's OnLoseFocus is raised here when no item is left,
// not for a change between two. Focusing the current item again raises nothing.
void FocusManager::Focus(FocusItem* item) {
  FocusItem* old = CurrentFocusItem.get();
  if (item == old) return;
  if (old) old->OnLostFocuse();
  CurrentFocusItem = Ref<FocusItem>(item);
  if (item) {
    item->OnFocused();
    OnGetFocus.Invoke(item);
  } else {
    OnLoseFocus.Invoke();
  }
}

void FocusManager::AddFirstFocus(const std::string& key) { FirstFocusItems.push_back(key); }

void FocusManager::RemoveFirstFocus(const std::string& key) { std::erase(FirstFocusItems, key); }

bool FocusManager::ContainsFirstFocus(const std::string& key) const {
  return std::find(FirstFocusItems.begin(), FirstFocusItems.end(), key) != FirstFocusItems.end();
}

// --- candidates ---

void FocusManager::Prune() {
  for (auto& c : Containers) std::erase_if(c.Items, [](const Ref<FocusItem>& r) { return !r; });
  // Empty containers go too, or TopContainer could pick one and leave UpdateFocus nothing to
  // focus.
  std::erase_if(Containers, [](const FocusContainer& c) { return c.Items.empty(); });
}

namespace {
void AppendItems(std::vector<FocusItem*>& out, const FocusContainer& c) {
  for (const auto& r : c.Items)
    if (FocusItem* i = r.get()) out.push_back(i);
}
void AppendLayer(std::vector<FocusItem*>& out, const std::vector<FocusContainer>& all, int layer) {
  for (const auto& c : all)
    if (c.Root && c.RootLayer() == layer) AppendItems(out, c);
}
}  // namespace

// A non-zero RootLayer joins all roots of that layer: with A and B on layer 2 and C on 0, a search
// from A covers A and B, one from C only C.
std::vector<FocusItem*> FocusManager::Candidates(const FocusItem& item) const {
  std::vector<FocusItem*> out;
  const FocusRoot* root = item.Root.get();
  if (root && root->RootLayer != 0) {
    AppendLayer(out, Containers, root->RootLayer);
    return out;
  }
  for (const auto& c : Containers)
    if (c.Root.get() == root && c.hasRoot == (root != nullptr)) AppendItems(out, c);
  return out;
}

const FocusContainer* FocusManager::TopContainer() {
  Prune();
  const FocusContainer* top = nullptr;
  // With >= the later container wins a tie: levels 0, 1, 1 pick the third. The pointer is valid
  // only until Containers changes.
  for (const auto& c : Containers)
    if (!top || c.PriorityLevel() >= top->PriorityLevel()) top = &c;
  return top;
}

std::vector<FocusItem*> FocusManager::TopItems() {
  std::vector<FocusItem*> out;
  const FocusContainer* top = TopContainer();
  if (!top) return out;
  // A top group of priority 1 or more stands alone even when it has a layer; below that its whole
  // layer is offered: layer 2 with priority 0 merges, with priority 1 it does not.
  if (top->RootLayer() != 0 && top->PriorityLevel() < 1)
    AppendLayer(out, Containers, top->RootLayer());
  else
    AppendItems(out, *top);
  return out;
}

void FocusManager::UpdateFocus() {
  // Cleared first, so that a registration made by a focus handler below can ask for another
  // choice.
  _needUpdate = false;
  std::vector<FocusItem*> top = TopItems();
  if (top.empty()) {
    Focus(nullptr);
    return;
  }
  auto usable = [](FocusItem* i) { return i->IsActive(); };
  FocusItem* chosen = nullptr;
  for (FocusItem* i : top)
    if (i->ForceFirstFocus && usable(i)) {
      chosen = i;
      break;
    }
  // The current item stays without a usable test, so a button that turns grey keeps the focus
  // while its group is on top.
  if (!chosen && std::find(top.begin(), top.end(), CurrentFocusItem.get()) != top.end())
    chosen = CurrentFocusItem.get();
  // FirstFocus is the item's own flag; the stored key also covers a rebuilt item with the same
  // names, whose flag is not set.
  if (!chosen)
    for (FocusItem* i : top)
      if (usable(i) && (i->FirstFocus || ContainsFirstFocus(i->EncodeString()))) {
        chosen = i;
        break;
      }
  // The first usable item; a group with none usable still gets its first.
  if (!chosen)
    for (FocusItem* i : top)
      if (usable(i)) {
        chosen = i;
        break;
      }
  if (!chosen) chosen = top.front();
  // Makes the highlight jump when the focus is chosen here rather than moved by an arrow key;
  // FocusFinger reads the flag in Update.
  chosen->UseLerpEffect = false;
  Focus(chosen);
}

// --- keys ---

void FocusManager::OnDirection(FocusDirType dir) {
  FocusItem* cur = CurrentFocusItem.get();
  if (!cur) {
    // With nothing focused, an arrow key only asks for a choice at the end of the frame.
    _needUpdate = true;
    return;
  }
  FocusItem* next = cur->Get(dir, Candidates(*cur));
  if (next != cur) Focus(next);
}

void FocusManager::OnConfirm(bool down) {
  FocusItem* cur = CurrentFocusItem.get();
  if (!cur) return;
  if (down)
    cur->OnPointerDown();
  else
    cur->OnPointerUp();
}

// Without a shield the newest cancel item answers wherever it sits. With one, its root must be the
// top container's root and, when the shield has a root, that root too; with no match, back does
// nothing.
FocusCancelItem* FocusManager::ActiveCancelItem() {
  if (!BackEnable) return nullptr;
  FocusCancelItem* cancel = LastAlive(CancelItems);
  if (!cancel) return nullptr;
  if (FocusShieldCancelItem* shield = LastAlive(ShieldCancelItems)) {
    const FocusContainer* top = TopContainer();
    if (!top || cancel->Root() != top->Root.get()) return nullptr;
    // A shielded dialog with no focusable item of its own leaves the screen
    // below as the top container: its back key must not reach through.
    FocusRoot* shieldRoot = shield->GetComponentInParent<FocusRoot>();
    if (shieldRoot && cancel->Root() != shieldRoot) return nullptr;
  }
  return cancel;
}

void FocusManager::OnBack(bool down) {
  FocusCancelItem* cancel = ActiveCancelItem();
  // The tests are ordered so that ClaimBackKey is called only on a release with an item to click.
  if (cancel && !down && MenuBackBtn::ClaimBackKey())
    runtime::ExecutePointerClick(&cancel->gameObject());
}

FocusCancelItem* FocusManager::TopGroupCancelItem() {
  // Called for its pruning; the result is not needed. The walk then runs from newest to oldest.
  LastAlive(CancelItems);
  for (auto it = CancelItems.rbegin(); it != CancelItems.rend(); ++it) {
    FocusCancelItem* item = it->get();
    if (item && item->isActiveAndEnabled() && MenuBackBtn::InTopGroup(item->gameObject()))
      return item;
  }
  return nullptr;
}

void FocusManager::OnMenu() {
  if (FocusMenuItem* item = LastAlive(MenuItems)) runtime::ExecutePointerClick(&item->gameObject());
}

void FocusManager::OnHome() {
  if (FocusHomeItem* item = LastAlive(HomeItems)) runtime::ExecutePointerClick(&item->gameObject());
}

// --- key receivers ---

void FocusCancelItem::OnEnable() { AddOnce(FocusManager::Ins().CancelItems, this); }
// Existing, unlike Ins, does not create a manager, so a disable during shutdown leaves no new
// object behind.
void FocusCancelItem::OnDisable() {
  if (auto* m = FocusManager::Existing()) RemoveFrom(m->CancelItems, this);
}
void FocusCancelItem::Update() {
  // In television mode the key arrives through OnBack instead. Otherwise each enabled cancel item
  // polls it, and the comparison with TopGroupCancelItem leaves one to click.
  if (FocusManager::TVMode || !runtime::Input::GetKeyUp(runtime::KeyCode::Escape)) return;
  if (GetComponent<MenuBackBtn>()) return;
  FocusManager* m = FocusManager::Existing();
  if (!m || m->TopGroupCancelItem() != this || !MenuBackBtn::ClaimBackKey()) return;
  runtime::ExecutePointerClick(&gameObject());
}
void FocusShieldCancelItem::OnEnable() { AddOnce(FocusManager::Ins().ShieldCancelItems, this); }
void FocusShieldCancelItem::OnDisable() {
  if (auto* m = FocusManager::Existing()) RemoveFrom(m->ShieldCancelItems, this);
}
void FocusMenuItem::OnEnable() { AddOnce(FocusManager::Ins().MenuItems, this); }
void FocusMenuItem::OnDisable() {
  if (auto* m = FocusManager::Existing()) RemoveFrom(m->MenuItems, this);
}
void FocusHomeItem::OnEnable() { AddOnce(FocusManager::Ins().HomeItems, this); }
void FocusHomeItem::OnDisable() {
  if (auto* m = FocusManager::Existing()) RemoveFrom(m->HomeItems, this);
}

namespace {
// Showing or hiding an object from inside its own enable hook would re-enter
// the activation walk; the change waits for the end of the frame, before
// anything is drawn.
void ShowWhenNavigation(runtime::Component& c, bool showWhenOn) {
  // The state is read now and applied later: with navigation off, EnableOnFocusable gets false ==
  // true and hides, DisableOnFocusable false == false and shows.
  bool on = FocusManager::Ins().Enable();
  runtime::GameObject* obj = &c.gameObject();
  runtime::FrameLoop::Ins().EndOfFrame([obj, on, showWhenOn] { obj->SetActive(on == showWhenOn); },
                                       c.Token());
}
}  // namespace

void EnableOnFocusable::OnEnable() { ShowWhenNavigation(*this, true); }
void DisableOnFocusable::OnEnable() { ShowWhenNavigation(*this, false); }

// FocusManager and FocusInputListener are not registered here; Ins adds them in code.
void RegisterFocusComponents() {
  using runtime::ComponentRegistry;
  ComponentRegistry::Register<FocusRoot>();
  ComponentRegistry::Register<FocusItem>();
  ComponentRegistry::Register<FocusItemMulti>();
  ComponentRegistry::Register<FocusItemWithExcept>();
  ComponentRegistry::Register<FocusItemPress>();
  ComponentRegistry::Register<FocusGuideItem>();
  ComponentRegistry::Register<FocusInputItem>();
  ComponentRegistry::Register<FocusScrollViewButton>();
  ComponentRegistry::Register<FocusScrollViewItem>();
  ComponentRegistry::Register<FocusScrollViewFix>();
  ComponentRegistry::Register<ScrollFocusItem>();
  ComponentRegistry::Register<FocusCancelItem>();
  ComponentRegistry::Register<FocusShieldCancelItem>();
  ComponentRegistry::Register<FocusMenuItem>();
  ComponentRegistry::Register<FocusHomeItem>();
  ComponentRegistry::Register<EnableOnFocusable>();
  ComponentRegistry::Register<DisableOnFocusable>();
  ComponentRegistry::Register<FocusFinger>();
  ComponentRegistry::Register<FingerTV>();
  ComponentRegistry::Register<TempPieceItem>();
  ComponentRegistry::Register<MenuBackBtn>();
}

}  // namespace xq::framework
