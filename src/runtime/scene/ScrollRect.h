#pragma once

#include "runtime/scene/Event.h"
#include "runtime/scene/Input.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::runtime {

// A scroll view: the content rectangle moves inside the viewport (its own
// rectangle when no viewport is set) by dragging, with inertia after release.
// Clamped keeps the content inside, Elastic lets it overshoot while dragged
// and springs back, Unrestricted does neither. Normalised positions run 0..1:
// vertical 1 is the top, 0 the bottom; horizontal 0 is the left edge.
class ScrollRect final : public ComponentOf<ScrollRect>,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  static constexpr const char* kTypeName = "ScrollRect";
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* c) { content_ = Ref<RectTransform>(c); }
  RectTransform* viewport() const { return viewport_ ? viewport_.get() : &transform(); }
  Scrollbar* verticalScrollbar() const { return vbar_.get(); }
  void SetVerticalScrollbar(Scrollbar* s);
  Scrollbar* horizontalScrollbar() const { return hbar_.get(); }
  void SetHorizontalScrollbar(Scrollbar* s);

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 40;  // canvas units per wheel notch

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
  }
  float horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
  float verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

  // Raised with the normalised position whenever the content moved.
  Event<Vector2> onValueChanged;
  Event<PointerEventData&> onBeginDrag;
  Event<PointerEventData&> onDrag;
  Event<PointerEventData&> onEndDrag;

  void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = {}; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e, Vector2 delta) override;

  // Content bounds and view bounds in the viewport's local space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;

  void Fields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  float NormalizedOnAxis(int axis) const;
  void SetNormalizedOnAxis(float v, int axis);
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void UpdateScrollbars();

  Ref<RectTransform> content_, viewport_;
  Ref<Scrollbar> vbar_, hbar_;
  ListenerId vbarListener_ = 0, hbarListener_ = 0;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_, contentStart_, prevPosition_;
  bool hasPrev_ = false;
  Vector2 lastNormalized_{-1, -1};
};

}  // namespace xq::runtime
