/*
 * Shows the VIP status and plays an entrance driven by frame time. OnEnable puts the emblem, mask
 * and timer at their start; Update then runs the sweep, which at 0.5 s starts the emblem's scale
 * tween and the mask's slide, the slide having a clock of its own. StatusLine and OnVipClick both
 * read the VIP time left and the IAP setting through the two helpers below, so text and click
 * follow the same state.
 */
#include "shop/activity/VipPage.h"

#include <algorithm>
#include <cmath>

#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/links/PlayerLinks.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/Tweens.h"
#include "shop/activity/ScreensByName.h"
#include "shop/vip/VipModel.h"

namespace xq::shop {

using framework::LocalizedUtil;

namespace {

// Null without a client or when its VIP object is of another type; callers then count the time
// left as 0.
VipModel* Vip() {
  core::Client* c = core::Client::Ins();
  return c ? dynamic_cast<VipModel*>(c->VIP) : nullptr;
}

bool Iap() {
  core::Client* c = core::Client::Ins();
  return c && c->Config && c->Config->SupportIAP;
}

}  // namespace

void LightSweep::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Float("Duration", Duration);
  v.Float("RunTime", RunTime);
}

std::string VipPage::StatusLine() {
  VipModel* vip = Vip();
  const int64_t left = vip ? vip->GetCurTime() : 0;
  if (Iap()) return LocalizedUtil::t(left > 0 ? "UI_VIPPAGE_ONENABLE" : "UI_VIPPAGE_ONENABLE_1");
  if (left >= 1) return LocalizedUtil::t("UI_USERINFODIALOH_VIP_1", {vip->RemainDayTime()});
  return LocalizedUtil::t("UI_VIPPAGE_ONENABLE_1");
}

void VipPage::Awake() {
  if (btnVip) btnVip->onClick.AddListener([this] { OnVipClick(); }, gameObject().Token());
}

void VipPage::OnEnable() {
  if (labVip) labVip->SetText(StatusLine());
  timer = 0;
  totalTime = flow ? flow->Duration : 0;
  if (UiTweenerVip) {
    UiTweenerVip->SetActive(false);
    UiTweenerVip->transform().SetLocalScale({0.6f, 0.6f, 1});
  }
  setLowerOffset(value);
  sliding_ = false;
  sweeping_ = true;
}

void VipPage::Update() {
  const float dt = static_cast<float>(runtime::FrameLoop::Ins().DeltaTime());
  if (sweeping_) {
    // The clamp makes timer end at exactly totalTime, which stops the sweep below. totalTime has
    // to be at least 0.5 for the emblem to enter.
    timer = std::min(timer + dt, totalTime);
    if (flow) flow->RunTime = timer;
    if (timer >= 0.5f && UiTweenerVip && !UiTweenerVip->activeSelf()) {
      UiTweenerVip->SetActive(true);
      runtime::TweenScale(UiTweenerVip->transform(), 1.0f, 0.3f);
      sliding_ = true;
      slideFrom_ = value;
      slideTime_ = 0;
    }
    if (timer >= totalTime) sweeping_ = false;
  }
  if (sliding_) {
    slideTime_ += dt;
    // A dure of 0 or less finishes the slide in one frame and avoids the division.
    const float t = dure > 0 ? std::min(slideTime_ / dure, 1.0f) : 1.0f;
    // From 480 down to -100: an eased value of 0.5 gives 480 - 290 = 190.
    value = slideFrom_ + (-100 - slideFrom_) * runtime::Evaluate(runtime::Ease::InSine, t);
    setLowerOffset(value);
    if (t >= 1) {
      sliding_ = false;
      // Ready for the next OnEnable; the mask itself stays at -100.
      value = 480;
    }
  }
}

void VipPage::setLowerOffset(float v) {
  if (!mask) return;
  // The mask stretches over its parent; its top edge stays, its bottom edge
  // sits v above the parent's.
  const float top = mask->anchoredPosition().y + mask->sizeDelta().y / 2;
  // The height is relative to the parent's and the pivot is taken as central: with top 0 and v 480
  // the mask is 480 shorter than its parent and its centre moves up by 240. top is worked out
  // before either setter changes what it is read from.
  mask->SetSizeDelta({mask->sizeDelta().x, top - v});
  mask->SetAnchoredPosition({mask->anchoredPosition().x, (top + v) / 2});
}

void VipPage::RefreshUI() {
  BaseActivityPage::RefreshUI();
  if (labVip) labVip->SetText(StatusLine());
}

void VipPage::OnVipClick() {
  VipModel* vip = Vip();
  if ((vip ? vip->GetCurTime() : 0) == 0 || Iap()) {
    ScreensByName::Show("VipDialog");
    return;
  }
  core::PlayerLinks::ShowTip(LocalizedUtil::t("UI_VIPDIALOG_ONBUYCLICK_10"));
}

void VipPage::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("labVip", runtime::SlotFor(labVip));
  v.Reference("flow", runtime::SlotFor(flow));
  v.Reference("flowDesc", runtime::SlotFor(flowDesc));
  v.Reference("UiTweenerVip", runtime::SlotFor(UiTweenerVip));
  v.Reference("mask", runtime::SlotFor(mask));
  v.Reference("btnVip", runtime::SlotFor(btnVip));
  v.Float("dure", dure);
  v.Float("value", value);
}

void RegisterVipPage() {
  auto add = [](auto tag) {
    using T = typename decltype(tag)::type;
    if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
  };
  add(std::type_identity<LightSweep>{});
  add(std::type_identity<VipPage>{});
}

}  // namespace xq::shop
