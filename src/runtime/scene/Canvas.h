#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Math.h"

namespace xq::runtime {

// A root of drawn UI. A canvas on a root object covers the screen: every
// frame its rectangle is set to the screen size divided by the scale factor
// (from a CanvasScaler on the same object), so its children are laid out in
// canvas units. Canvases draw in ascending sortingOrder, then scene order.
class Canvas final : public ComponentOf<Canvas> {
 public:
  static constexpr const char* kTypeName = "Canvas";
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int v) { sortingOrder_ = v; }
  float scaleFactor() const { return scaleFactor_; }
  // Set by the layout pass from the scaler; code does not call it.
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  void Fields(FieldVisitor& v) override;

 private:
  int sortingOrder_ = 0;
  float scaleFactor_ = 1;
};

// How a canvas's units relate to screen pixels.
class CanvasScaler final : public ComponentOf<CanvasScaler> {
 public:
  static constexpr const char* kTypeName = "CanvasScaler";
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vector2 referenceResolution{720, 1280};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 width, 1 height, blended logarithmically

  // Canvas units per screen pixel's inverse: pixels per canvas unit for a screen.
  float ScaleFor(float screenWidth, float screenHeight) const;
  void Fields(FieldVisitor& v) override;
};

// Fades and gates a subtree: alpha multiplies into every graphic below;
// interactable false makes the controls below non-interactable;
// blocksRaycasts false lets pointer hits fall through the subtree.
// ignoreParentGroups stops the effect of groups above.
class CanvasGroup final : public ComponentOf<CanvasGroup> {
 public:
  static constexpr const char* kTypeName = "CanvasGroup";
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = Clamp01(a); }
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  void Fields(FieldVisitor& v) override;

 private:
  float alpha_ = 1;
};

// The combined effect of the canvas groups above an object (itself included).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& obj);

}  // namespace xq::runtime
