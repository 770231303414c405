/*
 * Moves a content rectangle behind a viewport in answer to drags, the wheel, scrollbars and
 * leftover speed. Input handlers place the content at once; LateUpdate then springs it back,
 * glides or clamps it, and reports a changed normalised position to the scrollbars and listeners.
 * Scroll state is derived from the two rectangles, both measured in the viewport's space, and
 * CalculateOffset tells how far the content must move to be within bounds. Final positions go
 * through SetContentAnchoredPosition, which holds the axes that may not scroll.
 */
#include "runtime/scene/ScrollRect.h"

#include <cmath>

#include "runtime/core/FrameLoop.h"

namespace xq::runtime {

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
  // Unhooked first so the old bar stops driving this view. Passing the current bar again, as Awake
  // does, therefore leaves one listener rather than two.
  if (Scrollbar* old = vbar_.get()) old->onValueChanged.RemoveListener(vbarListener_);
  vbar_ = Ref<Scrollbar>(s);
  vbarListener_ = s ? s->onValueChanged.AddListener(
                          [this](float v) { SetVerticalNormalizedPosition(v); }, Token())
                    : 0;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
  if (Scrollbar* old = hbar_.get()) old->onValueChanged.RemoveListener(hbarListener_);
  hbar_ = Ref<Scrollbar>(s);
  hbarListener_ = s ? s->onValueChanged.AddListener(
                          [this](float v) { SetHorizontalNormalizedPosition(v); }, Token())
                    : 0;
}

void ScrollRect::Awake() {
  // Scrollbars set in a layout or kept from a template get their listeners here.
  SetVerticalScrollbar(vbar_.get());
  SetHorizontalScrollbar(hbar_.get());
}

Rect ScrollRect::ViewBounds() const { return viewport()->rect(); }

// Takes the smallest upright box around the four transformed corners, so scaled or rotated content
// is measured too. Without content the result is an empty rectangle.
Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content_.get();
  if (!c) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Matrix2D toView = viewport()->WorldToLocal();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& w : corners) {
    Vector2 p = toView.Apply(w.xy());
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

float ScrollRect::NormalizedOnAxis(int axis) const {
  Rect cb = ContentBounds(), vb = ViewBounds();
  float cs = axis == 0 ? cb.width : cb.height, vs = axis == 0 ? vb.width : vb.height;
  float cmin = axis == 0 ? cb.x : cb.y, vmin = axis == 0 ? vb.x : vb.y;
  // Content that fits has nothing to scroll, and dividing by the difference would give zero or
  // negative divisors, so the answer is one end or the other.
  if (cs <= vs) return vmin > cmin ? 1.0f : 0.0f;
  // For content 1000 high in a view of 300 whose bottom is at 0, a content bottom of -700 gives
  // 700 / 700 = 1, the top.
  return (vmin - cmin) / (cs - vs);
}

void ScrollRect::SetNormalizedOnAxis(float v, int axis) {
  RectTransform* c = content_.get();
  // A NaN or infinite value would otherwise end up in the content's position.
  if (!c || !std::isfinite(v)) return;
  Rect cb = ContentBounds(), vb = ViewBounds();
  float cs = axis == 0 ? cb.width : cb.height, vs = axis == 0 ? vb.width : vb.height;
  float cmin = axis == 0 ? cb.x : cb.y, vmin = axis == 0 ? vb.x : vb.y;
  float hidden = cs - vs;
  // Inverts NormalizedOnAxis: with 700 hidden and the view's edge at 0, a value of 0.5 wants the
  // content's edge at -350.
  float wantMin = vmin - v * hidden;
  float delta = wantMin - cmin;
  if (std::fabs(delta) < 1e-4f) return;
  // Move in the viewport's space, converted to the content parent's space.
  Vector2 d = axis == 0 ? Vector2{delta, 0} : Vector2{0, delta};
  Matrix2D viewToWorld = viewport()->LocalToWorld();
  Vector2 worldD = viewToWorld.ApplyVector(d);
  Vector2 parentD = c->parent() ? c->parent()->WorldToLocal().ApplyVector(worldD) : worldD;
  SetContentAnchoredPosition(c->anchoredPosition() + parentD);
  UpdateScrollbars();
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p == cur) return;
  c->SetAnchoredPosition(p);
}

// Returns the correction needed after the content has moved by delta, not including delta itself.
// If the view spans 0 to 300 and the content's top would drop from 350 to 270, the vertical
// correction is +30. Zero means it is within bounds or unrestricted.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted || !content_) return offset;
  Rect cb = ContentBounds(), vb = ViewBounds();
  Vector2 mn = cb.min() + delta, mx = cb.max() + delta;
  if (horizontal) {
    if (cb.width <= vb.width) {
      // Smaller than the view: keep it against the left edge.
      offset.x = vb.xMin() - mn.x;
    } else if (mn.x > vb.xMin()) {
      offset.x = vb.xMin() - mn.x;
    } else if (mx.x < vb.xMax()) {
      offset.x = vb.xMax() - mx.x;
    }
  }
  if (vertical) {
    if (cb.height <= vb.height) {
      offset.y = vb.yMax() - mx.y;  // keep it against the top
    } else if (mx.y < vb.yMax()) {
      offset.y = vb.yMax() - mx.y;
    } else if (mn.y > vb.yMin()) {
      offset.y = vb.yMin() - mn.y;
    }
  }
  return offset;
}

namespace {
// Turns an overshoot into a smaller visible one that approaches viewSize without reaching it: 100
// past the edge in a view of 300 shows about 46. The sign is kept.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1 : 1);
}
}  // namespace

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content_) return;
  // From the press point, so the content stays under the finger.
  pointerStart_ = viewport()->InverseTransformPoint(e.pressPosition);
  // OnDrag works from this start and the press point instead of adding up small moves, so rounding
  // does not build up.
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
  onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content_) return;
  Vector2 local = viewport()->InverseTransformPoint(e.position);
  Vector2 delta = local - pointerStart_;
  Vector2 pos = contentStart_ + delta;
  // Offsets are in the viewport's space; the content usually shares its scale.
  Vector2 offset = CalculateOffset(pos - content_->anchoredPosition());
  // This puts the content back at the edge. Elastic then subtracts the damped offset, which has
  // the opposite sign to the overshoot, so part of the pull stays visible.
  pos = pos + offset;
  if (movementType == MovementType::Elastic) {
    Rect vb = ViewBounds();
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, vb.width);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, vb.height);
  }
  SetContentAnchoredPosition(pos);
  onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (!dragging_) return;
  // velocity_ is left as it is, so LateUpdate can carry on from the drag's speed.
  dragging_ = false;
  onEndDrag.Invoke(e);
}

void ScrollRect::OnScroll(PointerEventData&, Vector2 delta) {
  if (!isActiveAndEnabled() || !content_) return;
  // Wheel up (y > 0) shows earlier rows, so the content moves down.
  Vector2 d = delta * scrollSensitivity;
  if (vertical && !horizontal) d = {0, d.y};
  if (horizontal && !vertical) d = {d.x, 0};
  Vector2 pos = content_->anchoredPosition() - d;
  // Elastic content may overshoot here, since LateUpdate springs it back.
  if (movementType == MovementType::Clamped)
    pos = pos + CalculateOffset(pos - content_->anchoredPosition());
  SetContentAnchoredPosition(pos);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  float dt = static_cast<float>(FrameLoop::Ins().UnscaledDeltaTime());
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 pos = c->anchoredPosition();
    for (int axis = 0; axis < 2; axis++) {
      float& v = axis == 0 ? velocity_.x : velocity_.y;
      float& p = axis == 0 ? pos.x : pos.y;
      float off = axis == 0 ? offset.x : offset.y;
      if (movementType == MovementType::Elastic && off != 0) {
        // Spring back: close the gap with a time constant of `elasticity`.
        float k = elasticity > 0 ? std::min(1.0f, dt / elasticity) : 1.0f;
        // A gap of 100 with dt 0.02 and elasticity 0.1 closes by 20 in this frame, then by a fifth
        // of what remains.
        float step = off * k;
        // Closing a fraction at a time would not finish, so the last half unit is taken in one
        // step.
        if (std::fabs(off - step) < 0.5f) step = off;
        p += step;
        v = 0;
      } else if (inertia) {
        // The rate is the share of speed kept after one second, whatever the frame rate: at 0.25,
        // half remains after 0.5 s and a quarter after 1 s.
        v *= std::pow(decelerationRate, dt);
        // Ends the endless decay, so the block can be skipped once the content rests.
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vector2 cur = c->anchoredPosition();
      // CalculateOffset measures the actual rectangles, so the new position is applied for the
      // measurement and then undone. Speed is dropped on an axis that hit its edge.
      c->SetAnchoredPosition(pos);
      Vector2 o = CalculateOffset({});
      c->SetAnchoredPosition(cur);
      pos = pos + o;
      if (o.x != 0) velocity_.x = 0;
      if (o.y != 0) velocity_.y = 0;
    }
    SetContentAnchoredPosition(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 now = c->anchoredPosition();
    // Without a previous position from an enabled frame, the difference would read as a sudden
    // jump. The blend smooths uneven drag steps, and holding still lets the speed fade before
    // release.
    if (hasPrev_)
      velocity_ = Vector2::Lerp(velocity_, (now - prevPosition_) / dt, std::min(1.0f, dt * 10));
  }
  prevPosition_ = c->anchoredPosition();
  hasPrev_ = true;
  Vector2 n = normalizedPosition();
  // Covers moves from any source, since the position is compared with the last one reported. The
  // bars are updated before listeners run.
  if (n != lastNormalized_) {
    lastNormalized_ = n;
    UpdateScrollbars();
    onValueChanged.Invoke(n);
  }
}

void ScrollRect::UpdateScrollbars() {
  Rect cb = ContentBounds(), vb = ViewBounds();
  if (Scrollbar* s = vbar_.get()) {
    // The handle's size is the visible share: a view of 300 over content of 1000 gives 0.3.
    s->SetSize(cb.height > 0 ? Clamp01(vb.height / cb.height) : 1);
    // Set without notifying, because the bar's listener would scroll the content again.
    s->SetValueWithoutNotify(verticalNormalizedPosition());
  }
  if (Scrollbar* s = hbar_.get()) {
    s->SetSize(cb.width > 0 ? Clamp01(vb.width / cb.width) : 1);
    s->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
}

// A drag cut off here is forgotten, so a later OnEndDrag returns without invoking its event.
// Clearing hasPrev_ keeps moves made while disabled from counting as speed.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  hasPrev_ = false;
}

void ScrollRect::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Reference("content", SlotFor(content_));
  v.Reference("viewport", SlotFor(viewport_));
  v.Reference("verticalScrollbar", SlotFor(vbar_));
  v.Reference("horizontalScrollbar", SlotFor(hbar_));
  v.Bool("horizontal", horizontal);
  v.Bool("vertical", vertical);
  v.Enum("movementType", movementType, {"Unrestricted", "Elastic", "Clamped"});
  v.Float("elasticity", elasticity);
  v.Bool("inertia", inertia);
  v.Float("decelerationRate", decelerationRate);
  v.Float("scrollSensitivity", scrollSensitivity);
}

}  // namespace xq::runtime
