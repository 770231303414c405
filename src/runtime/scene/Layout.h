#pragma once

#include <vector>

#include "runtime/scene/DrawList.h"
#include "runtime/scene/GameObject.h"

namespace xq::runtime {

// Something with a size of its own that layout groups and fitters ask for
// (a text's measured size, an image's sprite size, a group's content). A
// value below 0 means "no opinion".
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float minWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // Priority among several elements of one object; the highest opinion wins.
  virtual int layoutPriority() const { return 0; }
};

// Overrides an object's layout sizes, or takes it out of its parent's
// layout group entirely (ignoreLayout).
class LayoutElement final : public ComponentOf<LayoutElement>, public ILayoutElement {
 public:
  static constexpr const char* kTypeName = "LayoutElement";
  bool ignoreLayout = false;
  float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  float minWidth() const override { return minWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredWidth() const override { return preferredWidth_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return 1; }
  void Fields(FieldVisitor& v) override;
};

// The combined layout sizes of an object (every ILayoutElement on it).
struct LayoutUtility {
  static float GetMinSize(const RectTransform& t, int axis);
  static float GetPreferredSize(const RectTransform& t, int axis);
  static float GetFlexibleSize(const RectTransform& t, int axis);
  // Lays out the subtree of `t` now (what a rebuild of that branch does).
  static void ForceRebuildLayoutImmediate(RectTransform& t);
};

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// The base of the layout groups: places the active children (those without
// ignoreLayout) inside its rectangle, less padding, during the layout pass.
class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float minWidth() const override { return total_[0][0]; }
  float minHeight() const override { return total_[1][0]; }
  float preferredWidth() const override { return total_[0][1]; }
  float preferredHeight() const override { return total_[1][1]; }
  float flexibleWidth() const override { return total_[0][2]; }
  float flexibleHeight() const override { return total_[1][2]; }

  // The layout pass: compute the sizes wanted along an axis from the
  // children, then place the children along it.
  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;

  void Fields(FieldVisitor& v) override;
  std::vector<RectTransform*> rectChildren() const;

 protected:
  // Places a child along an axis at pos (from the top-left, inward) with size.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
  float GetStartOffset(int axis, float requiredSpace) const;
  float AlignmentOnAxis(int axis) const;
  float total_[2][3] = {{0, 0, -1}, {0, 0, -1}};  // [axis][min, preferred, flexible]
};

// A row (horizontal) or column (vertical) of children with spacing.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool reverseArrangement = false;

  void Fields(FieldVisitor& v) override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
};

class HorizontalLayoutGroup final
    : public ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  static constexpr const char* kTypeName = "HorizontalLayoutGroup";
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup final
    : public ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  static constexpr const char* kTypeName = "VerticalLayoutGroup";
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

// Children in cells of one size, filled row by row or column by column from
// a start corner, with a fixed column or row count or as many as fit.
class GridLayoutGroup final : public ComponentOf<GridLayoutGroup, LayoutGroup> {
 public:
  static constexpr const char* kTypeName = "GridLayoutGroup";
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
  void Fields(FieldVisitor& v) override;

 private:
  void CellCounts(int n, int& cols, int& rows) const;
};

// Sizes its own rectangle to its content's minimum or preferred size.
class ContentSizeFitter final : public ComponentOf<ContentSizeFitter> {
 public:
  static constexpr const char* kTypeName = "ContentSizeFitter";
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayout(int axis);
  void Fields(FieldVisitor& v) override;
};

// Runs the layout pass over one subtree: for x then y, sizes are computed
// bottom-up and then applied top-down.
void RunLayout(RectTransform& root);

}  // namespace xq::runtime
