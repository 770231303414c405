#pragma once

#include <string>

#include "json/JToken.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Layout.h"
#include "runtime/scene/Math.h"

namespace xq::framework {
using json::JObject;
using json::JObjectPtr;

// One shape's layout values of an element, with a JSON text form that the
// layout stores. Reading a malformed form keeps the defaults of the fields
// it cannot read and logs which ones.
class AdaptConfig {
 public:
  virtual ~AdaptConfig() = default;
  virtual JObjectPtr ToJson() const = 0;
};

// Placement values of a rectangle transform for one shape.
class RectTransformAdaptConfig final : public AdaptConfig {
 public:
  RectTransformAdaptConfig() = default;
  // Captures the live values of a transform.
  explicit RectTransformAdaptConfig(const runtime::RectTransform& t);
  explicit RectTransformAdaptConfig(const JObject& json);

  bool isActive = false;
  runtime::Vector3 localPosition;
  runtime::Vector2 sizeDelta;
  runtime::Vector2 anchorMin;
  runtime::Vector2 anchorMax;
  runtime::Vector2 pivot;
  runtime::Vector3 localEulerAngles;
  runtime::Vector3 localScale;
  runtime::Vector3 anchoredPosition;

  JObjectPtr ToJson() const override;
  // Sets the transform in the fixed order; the active flag is not applied.
  void ApplyTo(runtime::RectTransform& t) const;
};

// Grid layout values for one shape. Corner, Axis and Constraint hold the
// grid's enumerations as integers.
class LayoutAdaptorConfig final : public AdaptConfig {
 public:
  LayoutAdaptorConfig() = default;
  explicit LayoutAdaptorConfig(const runtime::GridLayoutGroup& g);
  explicit LayoutAdaptorConfig(const JObject& json);

  runtime::RectOffset Padding;
  runtime::Vector2 CellSize;
  runtime::Vector2 Spacing;
  int Corner = 0;
  int Axis = 0;
  int Constraint = 0;
  int ConstraintCount = 0;

  JObjectPtr ToJson() const override;
  void ApplyTo(runtime::GridLayoutGroup& g) const;
};

// Whether an element takes part in its parent's layout, for one shape. It
// has no text form.
struct LayoutElementConfig {
  LayoutElementConfig() = default;
  explicit LayoutElementConfig(const runtime::LayoutElement& e) : isIgnore(e.ignoreLayout) {}
  bool isIgnore = false;
};

}  // namespace xq::framework
