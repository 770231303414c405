#pragma once

#include <string>
#include <string_view>

#include "runtime/scene/GameObject.h"

namespace xq::runtime {

// Placement of an object inside its parent's rectangle, in canvas units with
// y upwards: anchors (fractions of the parent rectangle), pivot (fraction of
// the own rectangle), size delta (size beyond the anchors' span), anchored
// position (pivot relative to the anchors' reference point), plus rotation
// and scale. Every object has one; it is always the first component.
class RectTransform final : public ComponentOf<RectTransform> {
 public:
  static constexpr const char* kTypeName = "RectTransform";

  // --- hierarchy ---
  RectTransform* parent() const;
  // Re-parents under `parent` (nullptr: a root of the scene). With
  // worldPositionStays the object keeps its world position, rotation and scale.
  void SetParent(RectTransform* parent, bool worldPositionStays = true);
  int childCount() const;
  RectTransform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by path of names relative to this ("Panel/Title"); includes
  // inactive objects; nullptr when absent.
  RectTransform* Find(std::string_view path) const;
  bool IsChildOf(const RectTransform* ancestor) const;
  // The path from the root ("Canvas/Panel/Title").
  std::string Path() const;

  // --- rectangle placement ---
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  // Sets the size along one axis (0 x, 1 y) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // The own rectangle in local space (relative to the pivot).
  Rect rect() const;

  // --- transform ---
  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 p);
  Vector3 localEulerAngles() const { return euler_; }
  void SetLocalEulerAngles(Vector3 e) { euler_ = e; }
  Vector3 localScale() const { return scale_; }
  void SetLocalScale(Vector3 s) { scale_ = s; }
  // World space is screen pixels with y upwards from the bottom-left corner.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Vector3 eulerAngles() const;  // z only is meaningful in 2D
  void SetEulerAngles(Vector3 e);
  Vector3 lossyScale() const;
  // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  void GetLocalCorners(Vector3 out[4]) const;
  // Axis-aligned world bounds of the corners.
  Rect WorldRect() const;
  Matrix2D LocalToWorld() const;
  Matrix2D WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vector2 InverseTransformPoint(Vector2 world) const { return WorldToLocal().Apply(world); }
  Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }

  void Fields(FieldVisitor& v) override;

 private:
  Matrix2D LocalMatrix() const;
  Vector2 AnchorReference() const;
  Rect ParentRect() const;

  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100}, anchoredPosition_;
  float z_ = 0;
  Vector3 euler_;
  Vector3 scale_ = Vector3::one();
};

}  // namespace xq::runtime
