/*
 * Computes canvas scale factors and the combined state of nested canvas groups, and exposes the
 * components' settings to a field visitor.
 */
#include "runtime/scene/Canvas.h"

#include <cmath>

namespace xq::runtime {

void Canvas::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Int("sortingOrder", sortingOrder_);
}

float CanvasScaler::ScaleFor(float w, float h) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  // A ratio of zero or below has no usable logarithm, so such sizes give 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
  float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      float t = Clamp01(matchWidthOrHeight);
      // Blending logarithms makes doubling and halving cancel out: sx 2 and sy 0.5 at t 0.5 give
      // 1, where a plain average gives 1.25.
      return std::pow(2.0f, Lerp(std::log2(sx), std::log2(sy), t));
    }
  }
}

void CanvasScaler::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Enum("uiScaleMode", uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
  v.Float("scaleFactor", scaleFactor);
  v.Vec2("referenceResolution", referenceResolution);
  v.Enum("screenMatchMode", screenMatchMode, {"MatchWidthOrHeight", "Expand", "Shrink"});
  v.Float("matchWidthOrHeight", matchWidthOrHeight);
}

void CanvasGroup::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Float("alpha", alpha_);
  v.Bool("interactable", interactable);
  v.Bool("blocksRaycasts", blocksRaycasts);
  v.Bool("ignoreParentGroups", ignoreParentGroups);
  // The visitor is handed alpha_ directly, bypassing the clamp in SetAlpha.
  alpha_ = Clamp01(alpha_);
}

// Walks from the object up to the root, so two nested groups at 0.5 give 0.25. A group that
// ignores its parents ends the walk only after the remaining groups on its own object are counted.
GroupState GroupStateOf(const GameObject& obj) {
  GroupState s;
  for (const GameObject* o = &obj; o; o = o->parentObject()) {
    bool stop = false;
    for (const auto& c : o->components()) {
      if (!(c->kinds() & kKindCanvasGroup) || !c->enabled()) continue;
      auto* g = static_cast<CanvasGroup*>(c.get());
      s.alpha *= g->alpha();
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace xq::runtime
