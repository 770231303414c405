/*
 * Implements the controls a remote can focus: how they join the manager, where an arrow key leads
 * from them and what focus and confirm do. An enabled item queues itself, and the manager asks it
 * for its root later. An arrow key enters through Get, which tries the fixed neighbour and then
 * the virtual Next; the base Next scores candidates in Search, while two variants first apply
 * their own lists.
 */
#include "framework/ui/focus/FocusItem.h"

#include <algorithm>

#include "framework/ui/focus/FocusManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Scene.h"

namespace xq::framework {

using runtime::Ref;
using runtime::Vector2;
using runtime::Vector3;

Vector2 FocusDirVector(FocusDirType dir) {
  switch (dir) {
    case FocusDirType::Left:
      return {-1, 0};
    case FocusDirType::Right:
      return {1, 0};
    case FocusDirType::Up:
      return {0, 1};
    case FocusDirType::Down:
      return {0, -1};
  }
  return {};
}

namespace {

bool Usable(const FocusItem* c) { return c && c->IsActive(); }

template <class T>
void RemapAll(const runtime::CloneMap& m, std::vector<Ref<T>>& list) {
  for (auto& r : list) m.Remap(r);
}

}  // namespace

// --- life ---

void FocusItem::OnEnable() { FocusManager::Ins().QueueRegister(this); }

void FocusItem::OnDisable() {
  if (FocusManager* m = FocusManager::Existing()) m->UnRegister(Root.get(), this);
  // A pooled screen may come back under another group: find the root again.
  if (rootFound_) {
    Root.reset();
    rootFound_ = false;
  }
}

void FocusItem::OnDestroy() {
  if (FocusManager* m = FocusManager::Existing()) m->UnRegister(Root.get(), this);
}

// A Root set beforehand wins over the search. rootFound_ marks a searched one, so that OnDisable
// clears only that and keeps a root that was set from outside.
FocusRoot* FocusItem::FindRoot() {
  if (!Root) {
    Root = Ref<FocusRoot>(GetComponentInParent<FocusRoot>());
    rootFound_ = static_cast<bool>(Root);
  }
  return Root.get();
}

bool FocusItem::IsActive() const {
  if (!isActiveAndEnabled() || !isActive) return false;
  if (auto* g = GetComponent<runtime::Graphic>()) {
    if (!g->raycastTarget() || g->IsGrey()) return false;
    if (!IgnoreAlpha && g->color().a <= 0) return false;
  }
  if (!IgnoreAlpha)
    if (auto* group = GetComponent<runtime::CanvasGroup>();
        group && group->enabled() && group->alpha() <= 0)
      return false;
  return true;
}

// --- moves ---

bool FocusItem::IsDisabled(FocusDirType dir) const {
  switch (dir) {
    case FocusDirType::Left:
      return DisableLeft;
    case FocusDirType::Right:
      return DisableRight;
    case FocusDirType::Up:
      return DisableUp;
    case FocusDirType::Down:
      return DisableDown;
  }
  return false;
}

FocusItem* FocusItem::Fixed(FocusDirType dir) const {
  switch (dir) {
    case FocusDirType::Left:
      return Left.get();
    case FocusDirType::Right:
      return Right.get();
    case FocusDirType::Up:
      return Up.get();
    case FocusDirType::Down:
      return Down.get();
  }
  return nullptr;
}

// An unusable fixed neighbour does not block the move; the search still runs. Whatever the
// outcome, the arrow key ends the item's first-focus claim, even when the focus stays.
FocusItem* FocusItem::Get(FocusDirType dir, const std::vector<FocusItem*>& list) {
  FocusItem* result = this;
  if (!list.empty() && !IsDisabled(dir)) {
    FocusItem* fixed = Fixed(dir);
    if (Usable(fixed))
      result = fixed;
    else if (FocusItem* next = Next(dir, list))
      result = next;
  }
  ReleaseFirst();
  return result;
}

FocusItem* FocusItem::Next(FocusDirType dir, const std::vector<FocusItem*>& list) {
  return Search(FocusDirVector(dir), list);
}

// Candidates are compared by their own centres, without ForceFocusPos. The cosine must exceed Dot,
// 0.2 by default, which lets through anything within about 78 degrees of the direction. On equal
// scores the earlier entry wins, and a score of 0 or less never does.
FocusItem* FocusItem::Search(Vector2 dir, const std::vector<FocusItem*>& list) {
  Vector2 p = GetFocusPos(true);
  const runtime::GameObject* parent = gameObject().parentObject();
  FocusItem* best = nullptr;
  float bestScore = 0;
  for (FocusItem* c : list) {
    if (c == this || !Usable(c)) continue;
    Vector2 d = c->GetFocusPos(true) - p;
    float dist = d.magnitude();
    float dot = Vector2::Dot(d.normalized(), dir);
    if (!(dot > Dot)) continue;
    if (dist == 0) {
      runtime::Log::Error(std::string(kSamePoint) + c->name());
      continue;
    }
    // With both weights at 1 the angle outweighs the distance: straight ahead at 100 units scores
    // 0.01 + 1 = 1.01, while 50 units away at a cosine of 0.5 scores 0.02 + 0.5 = 0.52. A larger
    // DisWeight favours near items.
    float closeness = DisWeight / dist;
    float score = closeness + dot * AngleWeight;
    const runtime::GameObject* cParent = c->gameObject().parentObject();
    // A sibling or child almost straight ahead gets a large bonus when it is near enough: with
    // DisWeight 1000, closeness passes 1.1 below about 909 units.
    if (dot > 0.99f && closeness > 1.1f && (cParent == parent || cParent == &gameObject()))
      score += 1500;
    if (c->Root.get() == Root.get()) score += RootWeight;
    if (score > bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

// --- focus and clicks ---

void FocusItem::OnFocused() {
  if (!FocusManager::Ins().ClickEnable) return;
  OnGetFocus.Invoke();
  runtime::Scene::Ins().eventSystem().SetSelectedGameObject(nullptr);
}

void FocusItem::OnLostFocuse() {
  if (FocusManager::Ins().ClickEnable) OnLoseFocus.Invoke();
}

void FocusItem::DoPointerClick() {
  if (IsShowEffect && FocusManager::Ins().ClickEnable) runtime::ExecutePointerClick(&gameObject());
}

Vector2 FocusItem::GetFocusPos(bool ignorePos) const {
  const runtime::RectTransform* t = &transform();
  if (!ignorePos && ForceFocusPos && ForceFocusPos->gameObject().activeInHierarchy())
    t = ForceFocusPos.get();
  Vector3 corners[4];
  t->GetWorldCorners(corners);
  return (corners[0].xy() + corners[2].xy()) / 2 + OffsetPos;
}

// --- first focus ---

std::string FocusItem::EncodeString() const {
  // Names alone make the key: root Home, grandparent Panel, parent Row and item Play give
  // HomePanelRowPlay, so equally named items in equal places share one claim.
  std::string key;
  // The root as registration will find it, so that a claim made before the
  // item registered names the same key.
  const FocusRoot* root = Root ? Root.get() : GetComponentInParent<FocusRoot>();
  if (root) key += root->name();
  const runtime::GameObject* parent = gameObject().parentObject();
  const runtime::GameObject* grand = parent ? parent->parentObject() : nullptr;
  if (grand) key += grand->name();
  if (parent) key += parent->name();
  key += name();
  return key;
}

void FocusItem::HoldFirst() {
  FirstFocus = true;
  if (TraceFirstFocus) {
    FocusManager& m = FocusManager::Ins();
    std::string key = EncodeString();
    if (!m.ContainsFirstFocus(key)) m.AddFirstFocus(key);
  }
}

// The key is built anew here, so it matches the one HoldFirst stored only if the object was not
// renamed or moved under another parent in between.
void FocusItem::ReleaseFirst() {
  FirstFocus = false;
  if (TraceFirstFocus) FocusManager::Ins().RemoveFirstFocus(EncodeString());
}

// --- layout fields ---

void FocusItem::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.Bool("ForceFirstFocus", ForceFirstFocus);
  v.Bool("FirstFocus", FirstFocus);
  v.Bool("TraceFirstFocus", TraceFirstFocus);
  v.Reference("Root", runtime::SlotFor(Root));
  v.Reference("Target", runtime::SlotFor(Target));
  v.Vec2("OffsetPos", OffsetPos);
  v.Reference("ForceFocusPos", runtime::SlotFor(ForceFocusPos));
  v.Bool("IsShowEffect", IsShowEffect);
  v.Bool("UseLerpEffect", UseLerpEffect);
  v.Bool("IgnoreAlpha", IgnoreAlpha);
  v.Float("DisWeight", DisWeight);
  v.Float("AngleWeight", AngleWeight);
  v.Float("RootWeight", RootWeight);
  v.Float("Dot", Dot);
  v.Bool("DisableLeft", DisableLeft);
  v.Reference("Left", runtime::SlotFor(Left));
  v.Bool("DisableRight", DisableRight);
  v.Reference("Right", runtime::SlotFor(Right));
  v.Bool("DisableUp", DisableUp);
  v.Reference("Up", runtime::SlotFor(Up));
  v.Bool("DisableDown", DisableDown);
  v.Reference("Down", runtime::SlotFor(Down));
  v.Bool("isActive", isActive);
}

// --- variants ---

namespace {
template <class L>
const L& ByDir(FocusDirType dir, const L& left, const L& right, const L& up, const L& down) {
  switch (dir) {
    case FocusDirType::Left:
      return left;
    case FocusDirType::Right:
      return right;
    case FocusDirType::Up:
      return up;
    case FocusDirType::Down:
      return down;
  }
  return left;
}
}  // namespace

// List order decides, not distance, and the entries need not be in `list`. When none is usable the
// normal search takes over. Get tries the fixed neighbour before any of this.
FocusItem* FocusItemMulti::Next(FocusDirType dir, const std::vector<FocusItem*>& list) {
  const auto& preferred = ByDir(dir, Lefts, Rights, Ups, Downs);
  if (!preferred.empty()) {
    for (const auto& r : preferred)
      if (Usable(r.get())) return r.get();
  }
  return FocusItem::Next(dir, list);
}

void FocusItemMulti::RemapRefs(const runtime::CloneMap& m) {
  FocusItem::RemapRefs(m);
  RemapAll(m, Lefts);
  RemapAll(m, Rights);
  RemapAll(m, Ups);
  RemapAll(m, Downs);
}

// Excluded items are taken out before scoring, so the next best one wins. A usable fixed neighbour
// is chosen in Get and does not pass through this filter.
FocusItem* FocusItemWithExcept::Next(FocusDirType dir, const std::vector<FocusItem*>& list) {
  const auto& except = ByDir(dir, LeftExcept, RightExcept, UpExcept, DownExcept);
  std::vector<FocusItem*> rest;
  rest.reserve(list.size());
  for (FocusItem* c : list)
    if (std::none_of(except.begin(), except.end(),
                     [c](const Ref<FocusItem>& e) { return e.get() == c; }))
      rest.push_back(c);
  return Search(FocusDirVector(dir), rest);
}

void FocusItemWithExcept::RemapRefs(const runtime::CloneMap& m) {
  FocusItem::RemapRefs(m);
  RemapAll(m, LeftExcept);
  RemapAll(m, RightExcept);
  RemapAll(m, UpExcept);
  RemapAll(m, DownExcept);
}

void FocusItemPress::OnPointerDown() {
  // Stop comes before Token, so an earlier press loses its timers and the new ones hang on a fresh
  // token. perSec is a pause in seconds, not a rate; zero or less becomes 0.1.
  Stop();
  pressing_ = true;
  auto owner = pressLife_.Token();
  auto& loop = runtime::FrameLoop::Ins();
  loop.After(
      needWaitforSec,
      [this, owner] {
        runtime::FrameLoop::Ins().Every(
            perSec > 0 ? perSec : 0.1, [this] { Click(); }, owner, true);
      },
      owner, true);
}

void FocusItemPress::OnPointerUp() {
  // Read before Stop clears it. A release whose press went to another item, or was cut short by
  // losing the focus, does not click.
  bool wasPressing = pressing_;
  Stop();
  if (wasPressing) Click();
}

void FocusItemPress::OnLostFocuse() {
  Stop();
  FocusItem::OnLostFocuse();
}

void FocusItemPress::OnDisable() {
  Stop();
  FocusItem::OnDisable();
}

void FocusItemPress::Stop() {
  pressing_ = false;
  pressLife_.Reset();
}

void FocusItemPress::Click() {
  DoPointerClick();
  // The claim makes UpdateFocus prefer this item if the click rebuilds the lists; the next arrow
  // key drops it.
  HoldFirst();
}

void FocusItemPress::Fields(runtime::FieldVisitor& v) {
  FocusItem::Fields(v);
  v.Float("needWaitforSec", needWaitforSec);
  v.Float("perSec", perSec);
}

// Leaves out the ClickEnable test of the base class; OnLostFocuse is inherited and still applies
// it.
void FocusGuideItem::OnFocused() {
  OnGetFocus.Invoke();
  runtime::Scene::Ins().eventSystem().SetSelectedGameObject(nullptr);
}

void FocusInputItem::OnFocused() {
  FocusItem::OnFocused();
  isFoucsed = true;
  // Takes the text at focus time, since Update copies it only while the field itself is being
  // edited.
  if (inputItem) strInput = inputItem->text();
}

void FocusInputItem::OnLostFocuse() {
  isFoucsed = false;
  FocusItem::OnLostFocuse();
}

void FocusInputItem::Update() {
  if (inputItem && inputItem->isFocused()) strInput = inputItem->text();
}

void FocusInputItem::Fields(runtime::FieldVisitor& v) {
  FocusItem::Fields(v);
  v.Reference("inputItem", runtime::SlotFor(inputItem));
}

}  // namespace xq::framework
