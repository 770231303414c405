/*
 * Builds a carousel of banners and dots from the model's activities and moves it by timer or drag.
 * RefreshDialog tears the old objects down and builds new ones; stepAuto picks the next banner,
 * CalculateBarValue turns its index into a target scroll position, and Update glides towards that
 * target. The banners pass their drag events to the parent Notice, where onDrag suspends the glide
 * and a pause holds back the next advance. Target and step are measured on a scroll range from 0
 * to 1.
 */
#include "shop/activity/Notice.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/TextUtil.h"
#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "core/start/ActivityNoticeDialog.h"
#include "framework/ui/SurfaceTexture.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"
#include "runtime/scene/widgets/Button.h"
#include "shop/activity/ScreensByName.h"
#include "shop/events/ActivityModel.h"

namespace xq::shop {

using runtime::GameObject;
using runtime::Log;

namespace {

template <class T>
void RegisterOnce() {
  if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
}

}  // namespace

// --- one banner

void ActivityItem::SetData(const ActivityInfoPtr& info) {
  activity = info;
  if (!info) return;
  // The picture may arrive after clear() has destroyed this banner; the token, captured by value,
  // lets the callback find that out before it touches a member.
  runtime::OwnerToken alive = Token();
  info->LoadTexture([this, alive](runtime::AssetPtr pic) {
    if (alive.expired()) return;
    if (pic && bg) {
      if (runtime::TextureRef tex = framework::UploadSurface(pic->Picture()); tex.valid())
        bg->SetTexture(tex);
    }
    // Runs without a picture as well, so a failed load still reaches the check.
    if (ActivityModel* model = ActivityModel::Ins()) model->CheckBannerLoading();
  });
}

void ActivityItem::GoToMenu() {
  if (!activity) return;
  switch (activity->GotoType) {
    case GoToType::GotoContent:
      core::ActivityNoticeDialog::Show(activity->Title.value_or(""), activity->Content.value_or(""),
                                       nullptr, nullptr);
      return;
    case GoToType::GotoDialog: {
      const std::string name(base::Trim(activity->GotoViewName.value_or("")));
      if (name.empty()) {
        Log::Error("跳转界面为空");
        return;
      }
      ScreensByName::Show(name);
      return;
    }
    default:
      return;
  }
}

void ActivityItem::OnBeginDrag(runtime::PointerEventData&) {
  if (parent) parent->onDrag = true;
}

void ActivityItem::OnDrag(runtime::PointerEventData& e) {
  if (parent) parent->OnDragMove(e.delta.x);
}

void ActivityItem::OnEndDrag(runtime::PointerEventData&) {
  if (parent) parent->OnDragEnd();
}

void ActivityItem::OnPointerClick(runtime::PointerEventData& e) {
  // A drag that ends on the banner must not open it as a tap.
  if (e.dragging || (parent && parent->onDrag)) return;
  GoToMenu();
}

void ActivityItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("bg", runtime::SlotFor(bg));
}

// --- the carousel

Notice::Notice(const Notice& o)
    : ComponentOf(o),
      itemSize(o.itemSize),
      AutoScanVelocity(o.AutoScanVelocity),
      AutoScanInterval(o.AutoScanInterval),
      PauseTime(o.PauseTime) {}

void Notice::Register() {
  RegisterOnce<Notice>();
  RegisterOnce<ActivityItem>();
  RegisterOnce<ActivityClickOnTV>();
}

void Notice::OnEnable() {
  velocityCache = AutoScanVelocity;
  RefreshDialog();
  if (!onFind_) {
    onFind_ = core::EventManager::Activity_FindActivity.Register(
        [this](const core::ClientEvent&, const core::EventArgs&) { OnFindActivity(); }, Token());
  }
}

void Notice::OnDisable() {
  if (onFind_) core::EventManager::Activity_FindActivity.Remove(onFind_);
  onFind_ = 0;
  autoRunning_ = false;
}

void Notice::OnFindActivity() { RefreshDialog(); }

void Notice::clear() {
  for (auto& obj : built_) {
    if (!obj) continue;
    obj->SetActive(false);
    GameObject::Destroy(obj.get());
  }
  // dots and activitiesItems hold bare pointers into the objects just destroyed, so they have to
  // be emptied together with built_.
  built_.clear();
  dots.clear();
  activities.clear();
  activitiesItems.clear();
}

void Notice::RefreshDialog() {
  clear();
  ActivityModel* model = ActivityModel::Ins();
  if (model) activities = model->GetAllShowActivity();
  const int count = static_cast<int>(activities.size());
  InitializeDot(count);
  // Back to the normal speed before the advance starts again from banner 0.
  AutoScanVelocity = velocityCache;
  curIndex = 0;
  lastIndex = 0;
  curBarValue = 0;
  // InitScroll has not set the new step yet, but the advance starts at banner 0, whose position is
  // 0 for any step. The dots must exist by now: AutoChange does nothing without them.
  AutoChange();
  InitScroll();
  onDrag = false;
}

void Notice::InitializeDot(int count) {
  if (!dotParent) return;
  runtime::RectTransform& bar = dotParent->transform();
  // Up to three dots the bar is 300 wide, then it grows by 50 for each: four give 350, five give
  // 400.
  bar.SetSizeDelta({count < 4 ? 300.0f : 50.0f * count + 150.0f, 50.0f});
  auto* group = dotParent->GetComponent<runtime::ToggleGroup>();
  for (int i = 0; i < count && dot; i++) {
    GameObject* d = GameObject::Instantiate(*dot, dotParent.get());
    d->SetName("Dot(" + std::to_string(i) + ")");
    d->SetActive(true);
    if (auto* t = d->GetComponent<runtime::Toggle>()) {
      t->SetGroup(group);
      t->SetInteractable(false);
      dots.push_back(t);
    }
    built_.emplace_back(d);
  }
  dotParent->SetActive(count > 1);
}

void Notice::InitScroll() {
  const int count = static_cast<int>(activities.size());
  step = 0;
  if (count <= 0 || !scroller || !scroller->content() || !ActivityItemTemplate) return;
  scroller->content()->SetSizeDelta({itemSize.x * count, itemSize.y});
  // Spreads the banners over the range 0 to 1: five give a step of 0.25, so banner 3 sits at 0.75.
  if (count >= 2) step = 1.0f / static_cast<float>(count - 1);
  const runtime::Vector2 origin = ActivityItemTemplate->transform().anchoredPosition();
  for (int i = 0; i < count; i++) {
    GameObject* banner =
        GameObject::Instantiate(*ActivityItemTemplate, &scroller->content()->gameObject());
    banner->SetName("Banner" + std::to_string(i));
    banner->SetActive(true);
    banner->transform().SetAnchoredPosition({origin.x + itemSize.x * i, origin.y});
    built_.emplace_back(banner);
    auto* item = banner->GetComponent<ActivityItem>();
    if (!item) continue;
    item->parent = this;
    item->SetData(activities[i]);
    activitiesItems.push_back(item);
  }
  SetScrollPosition(0);
}

void Notice::AutoChange() {
  autoRunning_ = false;
  autoI_ = 0;
  if (dots.empty()) return;
  autoRunning_ = true;
  autoWaiting_ = false;
  stepAuto(0);
}

// Alternates between two states. While waiting it counts AutoScanInterval down and then moves
// autoI_ on, from the last dot back to 0; otherwise it makes banner autoI_ current and starts the
// next wait. A pause is counted only after the wait has run out: with an interval of 4 and a
// PauseTime of 3, a drag 1 s into the wait leaves 3 s of waiting and then a little over 3 s of
// pause.
void Notice::stepAuto(float dt) {
  if (autoWaiting_) {
    autoWaitLeft_ -= dt;
    if (autoWaitLeft_ > 1e-6f) return;
    autoWaiting_ = false;
    const int n = static_cast<int>(dots.size());
    autoI_ = autoI_ == n - 1 ? 0 : autoI_ + 1;
    if (autoI_ >= n) {
      autoRunning_ = false;
      return;
    }
    dt = 0;  // the pause check starts in the frame the wait ended
  }
  if (isPause) {
    pauseTimer += dt;
    if (pauseTimer > static_cast<float>(PauseTime)) {
      pauseTimer = 0;
      isPause = false;
    }
    return;
  }
  CalculateBarValue(autoI_);
  autoWaiting_ = true;
  autoWaitLeft_ = AutoScanInterval;
}

void Notice::Initialize() { AutoChange(); }

// Sets only the target; Update does the moving. With a step of 0.25, index 2 gives 0.5. The old
// index is saved before it is overwritten because the speed depends on both.
float Notice::CalculateBarValue(int index) {
  if (index < 0 || index >= static_cast<int>(activities.size())) return -1;
  lastIndex = static_cast<float>(curIndex);
  curIndex = index;
  const int last = static_cast<int>(activities.size()) - 1;
  // Last to first has to cross the whole range: with four banners, going from 3 to 0 runs at five
  // times velocityCache, going from 3 to 2 at velocityCache itself.
  AutoScanVelocity =
      static_cast<int>(lastIndex) == last && index == 0 ? velocityCache * 5 : velocityCache;
  if (index < static_cast<int>(dots.size())) dots[index]->SetIsOn(true);
  curBarValue = step * static_cast<float>(index);
  return curBarValue;
}

void Notice::PauseAutoChange() {
  isPause = true;
  pauseTimer = 0;
}

void Notice::OnDragMove(float pixelsX) {
  PauseAutoChange();
  // Dragging right lowers the position: 110 pixels change it by -0.1.
  SetScrollPosition(ScrollPosition() + pixelsX / -kDragPixels);
}

int Notice::NearestBanner() const {
  // With fewer than two banners there is no step between them: banner 0.
  if (activities.size() < 2 || step <= 0) return 0;
  // Adding 0.5 before the cast rounds to the nearest: at a step of 0.25, position 0.6 gives 2.9
  // and so banner 2, while 0.65 gives 3.1 and so banner 3.
  return static_cast<int>(ScrollPosition() / step + 0.5f);
}

void Notice::OnDragEnd() {
  onDrag = false;
  const int nearest = NearestBanner();
  CalculateBarValue(nearest);
  // Update leaves the position alone with fewer than two banners, so the return to the start is
  // made here.
  if (activities.size() < 2) SetScrollPosition(0);
}

float Notice::ScrollPosition() const {
  return scroller ? scroller->horizontalNormalizedPosition() : 0;
}

void Notice::SetScrollPosition(float p) {
  if (scroller) scroller->SetHorizontalNormalizedPosition(p);
}

void Notice::Update() {
  const float dt = static_cast<float>(runtime::FrameLoop::Ins().DeltaTime());
  if (autoRunning_) stepAuto(dt);
  if (onDrag || activities.size() < 2) return;
  const float pos = ScrollPosition();
  const float most = dt * AutoScanVelocity;
  const float diff = curBarValue - pos;
  // The last stretch lands exactly on the target instead of stepping past it and back: with a
  // frame of 0.02 s and a speed of 1, a gap of 0.015 is closed at once and a gap of 0.3 shrinks by
  // 0.02.
  SetScrollPosition(std::fabs(diff) <= most ? curBarValue : pos + (diff > 0 ? most : -most));
}

void Notice::ClickCurrentActivity() {
  if (curIndex < 0 || curIndex >= static_cast<int>(activitiesItems.size())) return;
  activitiesItems[curIndex]->GoToMenu();
}

// Paints the dots whose state equals isOn black and the others white: with true a lit dot turns
// black, with false it turns white.
void Notice::DotColorChange(bool isOn) {
  for (runtime::Toggle* t : dots) {
    if (runtime::Graphic* g = t->targetGraphic())
      g->SetColor(t->isOn() == isOn ? runtime::Color{0, 0, 0, 1} : runtime::Color{1, 1, 1, 1});
  }
}

void Notice::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("dotParent", runtime::SlotFor(dotParent));
  v.Reference("dot", runtime::SlotFor(dot));
  v.Reference("scroller", runtime::SlotFor(scroller));
  v.Vec2("itemSize", itemSize);
  v.Reference("ActivityItem", runtime::SlotFor(ActivityItemTemplate));
  v.Float("AutoScanVelocity", AutoScanVelocity);
  v.Float("AutoScanInterval", AutoScanInterval);
  v.Int("PauseTime", PauseTime);
}

// --- the television relay

void ActivityClickOnTV::Awake() {
  if (auto* button = GetComponent<runtime::Button>())
    button->onClick.AddListener([this] { OnClick(); }, Token());
}

void ActivityClickOnTV::OnClick() {
  core::Client* c = core::Client::Ins();
  // Outside TV mode this click does nothing; a tap is then handled by the banner's own
  // OnPointerClick.
  if (!c || !c->Config || !c->Config->TVMode) return;
  if (notice) notice->ClickCurrentActivity();
}

void ActivityClickOnTV::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("notice", runtime::SlotFor(notice));
}

}  // namespace xq::shop
