#pragma once

#include "framework/ui/focus/FocusItem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Math.h"

namespace xq::framework {

// Keeps the focused button of a scroll view in sight: when a button is
// focused that lies (with the edge margin) outside the view, the content
// glides by the overflow, with linear interpolation factor 8 x frame time.
class FocusScrollViewItem : public runtime::ComponentOf<FocusScrollViewItem> {
 public:
  static constexpr const char* kTypeName = "FocusScrollViewItem";
  static constexpr float kLerpSpeed = 8;

  runtime::Ref<runtime::RectTransform> viewRect;
  runtime::Ref<runtime::RectTransform> contentRect;
  float edgeTop = 20, edgeBottom = 20, edgeLeft = 20, edgeRight = 20;

  // Computes the content position that shows `button` and starts gliding.
  void Recompute(const FocusItem& button);
  bool IsMoving() const { return moving_; }
  runtime::Vector2 TargetPosition() const { return target_; }

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Update() override;
  // Whether the target is kept inside the content's extent.
  virtual bool ClampToContent() const { return false; }

 private:
  runtime::Vector2 target_;
  bool moving_ = false;
};

// The same, but the content never moves past its own ends, so no blank
// shows beyond the first or last row.
class FocusScrollViewFix final
    : public runtime::ComponentOf<FocusScrollViewFix, FocusScrollViewItem> {
 public:
  static constexpr const char* kTypeName = "FocusScrollViewFix";

 protected:
  bool ClampToContent() const override { return true; }
};

// A focus item inside a scroll view: on focus the view scrolls to it.
class FocusScrollViewButton final : public runtime::ComponentOf<FocusScrollViewButton, FocusItem> {
 public:
  static constexpr const char* kTypeName = "FocusScrollViewButton";
  runtime::Ref<FocusScrollViewItem> mItem;
  void OnFocused() override;
  void Fields(runtime::FieldVisitor& v) override;
};

// Keeps a long list scrolled to the focus: focusing an item farther than
// closeContentEdge from the content's origin moves the content so that the
// item sits in the middle of the game area, for updateTime seconds.
class ScrollFocusItem final : public runtime::ComponentOf<ScrollFocusItem, FocusItem> {
 public:
  static constexpr const char* kTypeName = "ScrollFocusItem";
  runtime::Ref<runtime::RectTransform> contentRect;
  float targetY = 0;
  bool isMove = false;
  float updateTime = 0.2f;
  float timer = 0;
  float closeContentEdge = 320;

  void OnFocused() override;
  void OnLostFocuse() override;
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace xq::framework
