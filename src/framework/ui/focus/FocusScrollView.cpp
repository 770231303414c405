/*
 * Scrolls content to the focused item in two ways. A focused button hands itself to its linked
 * scroll view item, which works out the smallest shift that brings it into view and glides there
 * over later updates. A scroll focus item instead moves the content itself, towards the middle of
 * the game area, for a limited time. Both start in the focus callback and write the anchored
 * position only in Update.
 */
#include "framework/ui/focus/FocusScrollView.h"

#include <algorithm>
#include <cmath>

#include "framework/ui/fit/ScreenFit.h"
#include "runtime/core/FrameLoop.h"

namespace xq::framework {

using runtime::Rect;
using runtime::Vector2;

namespace {
float FrameDelta() { return static_cast<float>(runtime::FrameLoop::Ins().DeltaTime()); }
}  // namespace

void FocusScrollViewItem::Recompute(const FocusItem& button) {
  if (!viewRect || !contentRect) return;
  Rect view = viewRect->WorldRect();
  Rect btn = button.transform().WorldRect();
  // World overflow of the button (with the margins) past each side.
  Vector2 shift;
  // Top is tested before bottom, so a button too tall for the view aligns by its top. With the
  // view's top at 500, the button's at 530 and a margin of 20, the shift is -50.
  if (btn.yMax() + edgeTop > view.yMax())
    shift.y = view.yMax() - (btn.yMax() + edgeTop);
  else if (btn.yMin() - edgeBottom < view.yMin())
    shift.y = view.yMin() - (btn.yMin() - edgeBottom);
  if (btn.xMax() + edgeRight > view.xMax())
    shift.x = view.xMax() - (btn.xMax() + edgeRight);
  else if (btn.xMin() - edgeLeft < view.xMin())
    shift.x = view.xMin() - (btn.xMin() - edgeLeft);

  // Limits the shift to what the content still has beyond that side: if its top is only 30 above
  // the view's, -50 becomes -30, and with nothing left there it becomes 0.
  if (ClampToContent()) {
    Rect content = contentRect->WorldRect();
    // Moving by shift must keep the view covered by the content where it can.
    if (shift.y < 0) shift.y = std::max(shift.y, std::min(0.0f, view.yMax() - content.yMax()));
    if (shift.y > 0) shift.y = std::min(shift.y, std::max(0.0f, view.yMin() - content.yMin()));
    if (shift.x < 0) shift.x = std::max(shift.x, std::min(0.0f, view.xMax() - content.xMax()));
    if (shift.x > 0) shift.x = std::min(shift.x, std::max(0.0f, view.xMin() - content.xMin()));
  }
  // World units to the content's anchored units (its parent's scale).
  Vector2 scale{1, 1};
  if (auto* parent = contentRect->parent()) scale = parent->lossyScale().xy();
  Vector2 local{scale.x != 0 ? shift.x / scale.x : 0, scale.y != 0 ? shift.y / scale.y : 0};
  target_ = contentRect->anchoredPosition() + local;
  // A button already in sight gives a zero shift, which also ends a glide still under way.
  moving_ = local != Vector2{};
}

void FocusScrollViewItem::Update() {
  if (!moving_ || !contentRect) return;
  Vector2 pos = contentRect->anchoredPosition();
  // Capping the factor at 1 keeps a long frame from overshooting; interpolation alone only nears
  // the target, hence the snap below 0.5.
  Vector2 next = Vector2::Lerp(pos, target_, std::min(1.0f, kLerpSpeed * FrameDelta()));
  if ((target_ - next).magnitude() < 0.5f) {
    next = target_;
    moving_ = false;
  }
  contentRect->SetAnchoredPosition(next);
}

void FocusScrollViewItem::Fields(runtime::FieldVisitor& v) {
  Component::Fields(v);
  v.Reference("viewRect", runtime::SlotFor(viewRect));
  v.Reference("contentRect", runtime::SlotFor(contentRect));
  v.Float("edgeTop", edgeTop);
  v.Float("edgeBottom", edgeBottom);
  v.Float("edgeLeft", edgeLeft);
  v.Float("edgeRight", edgeRight);
}

void FocusScrollViewButton::OnFocused() {
  FocusItem::OnFocused();
  if (mItem) mItem->Recompute(*this);
}

void FocusScrollViewButton::Fields(runtime::FieldVisitor& v) {
  FocusItem::Fields(v);
  v.Reference("mItem", runtime::SlotFor(mItem));
}

void ScrollFocusItem::OnFocused() {
  FocusItem::OnFocused();
  if (!contentRect) return;
  float a = contentRect->InverseTransformPoint(GetFocusPos(true)).y;
  if (std::fabs(a) <= closeContentEdge) return;
  float height = 0;
  if (ScreenFit* fit = ScreenFit::Ins(); fit && fit->GameArea)
    height = fit->GameArea->rect().height;
  else {
    // No screen fit: the root canvas stands for the game area.
    const runtime::RectTransform* t = &transform();
    while (t->parent()) t = t->parent();
    height = t->rect().height;
  }
  // With a height of 720 and the item at -600 in the content, targetY is -360 + 600 = 240.
  targetY = -height / 2 - a;
  isMove = true;
  timer = 0;
}

void ScrollFocusItem::OnLostFocuse() {
  // Stops this item's pull, so it can't compete with the next focused item over a shared content.
  isMove = false;
  FocusItem::OnLostFocuse();
}

void ScrollFocusItem::Update() {
  if (!isMove || !contentRect) return;
  Vector2 pos = contentRect->anchoredPosition();
  contentRect->SetAnchoredPosition(Vector2::Lerp(pos, {pos.x, targetY}, 0.1f));
  timer += FrameDelta();
  if (timer >= updateTime) isMove = false;
}

void ScrollFocusItem::Fields(runtime::FieldVisitor& v) {
  FocusItem::Fields(v);
  v.Reference("contentRect", runtime::SlotFor(contentRect));
  v.Float("updateTime", updateTime);
  v.Float("closeContentEdge", closeContentEdge);
}

}  // namespace xq::framework
