/*
 * Works out sizes and positions for rows, columns, grids and self-sizing rectangles. RunLayout
 * drives it: for each axis, groups store their wanted sizes in total_, then fitters resize their
 * own rectangles and groups place their children. A parent reads its children's totals through
 * LayoutUtility, which combines the layout elements on an object, so a child has to be calculated
 * before its parent. SetLayout in the row and column groups relies on the totals from
 * CalculateLayoutInput for the same axis. Axis 0 is x and axis 1 is y throughout.
 */
#include "runtime/scene/Layout.h"

#include <climits>
#include <cmath>

namespace xq::runtime {

// The quoted names are the JSON members that layout files use, so renaming one makes existing
// files fail with an unknown field.
void LayoutElement::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Bool("ignoreLayout", ignoreLayout);
  v.Float("minWidth", minWidth_);
  v.Float("minHeight", minHeight_);
  v.Float("preferredWidth", preferredWidth_);
  v.Float("preferredHeight", preferredHeight_);
  v.Float("flexibleWidth", flexibleWidth_);
  v.Float("flexibleHeight", flexibleHeight_);
}

namespace {

enum class Prop { Min, Preferred, Flexible };

// Combines the opinions of the enabled components on one object. The highest priority wins even
// with a smaller value, and equal priorities take the larger one. Example: an element of priority
// 0 that prefers 80 and a LayoutElement (priority 1) that prefers 50 give 50.
float Query(const RectTransform& t, int axis, Prop p, float def) {
  float best = def;
  int bestPriority = INT_MIN;
  for (const auto& c : t.gameObject().components()) {
    const ILayoutElement* e = c->layoutElement();
    if (!e || !c->enabled()) continue;
    float v = p == Prop::Min         ? (axis == 0 ? e->minWidth() : e->minHeight())
              : p == Prop::Preferred ? (axis == 0 ? e->preferredWidth() : e->preferredHeight())
                                     : (axis == 0 ? e->flexibleWidth() : e->flexibleHeight());
    // A negative value must be skipped before priorities are compared; otherwise a LayoutElement
    // left at -1 would hide the real size reported by a lower-priority element.
    if (v < 0) continue;
    int pr = e->layoutPriority();
    if (pr > bestPriority) {
      best = v;
      bestPriority = pr;
    } else if (pr == bestPriority) {
      best = std::max(best, v);
    }
  }
  return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& t, int axis) {
  return Query(t, axis, Prop::Min, 0);
}
float LayoutUtility::GetPreferredSize(const RectTransform& t, int axis) {
  // The preferred size is never below the minimum: a minimum of 100 and a preferred size of 60
  // give 100.
  return std::max(GetMinSize(t, axis), Query(t, axis, Prop::Preferred, 0));
}
float LayoutUtility::GetFlexibleSize(const RectTransform& t, int axis) {
  return Query(t, axis, Prop::Flexible, 0);
}
void LayoutUtility::ForceRebuildLayoutImmediate(RectTransform& t) { RunLayout(t); }

// ---------------------------------------------------------------- LayoutGroup

void LayoutGroup::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Int("paddingLeft", padding.left);
  v.Int("paddingRight", padding.right);
  v.Int("paddingTop", padding.top);
  v.Int("paddingBottom", padding.bottom);
  // The position of a name in this list becomes the enum's value, and AlignmentOnAxis does
  // arithmetic on that value, so the order must stay row by row from the upper left.
  v.Enum("childAlignment", childAlignment,
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
          "LowerLeft", "LowerCenter", "LowerRight"});
}

// Gathers the children that take part, in sibling order. Both the calculation and the placement
// call this, so they agree on the set of children as long as nothing is activated or ignored in
// between.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  RectTransform& t = transform();
  for (int i = 0; i < t.childCount(); i++) {
    RectTransform* c = t.GetChild(i);
    if (!c->gameObject().activeInHierarchy()) continue;
    // A disabled LayoutElement does not take its child out of the layout, even with ignoreLayout
    // set.
    bool ignored = false;
    for (const auto& comp : c->gameObject().components())
      if ((comp->kinds() & kKindLayoutElement) && comp->enabled() &&
          static_cast<LayoutElement*>(comp.get())->ignoreLayout)
        ignored = true;
    if (!ignored) out.push_back(c);
  }
  return out;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
  // With both anchors on the parent's top-left corner, sizeDelta is the child's actual size and
  // anchoredPosition is the offset of its pivot from that corner.
  child.SetAnchorMin({0, 1});
  child.SetAnchorMax({0, 1});
  Vector2 sd = child.sizeDelta();
  Vector2 ap = child.anchoredPosition();
  if (axis == 0) {
    sd.x = size;
    ap.x = pos + size * child.pivot().x;
  } else {
    sd.y = size;
    // World y points up while pos counts downwards, hence the minus signs. Example: pos 10, size
    // 40 and a pivot y of 0.5 give -10 - 20 = -30.
    ap.y = -pos - size * (1 - child.pivot().y);
  }
  child.SetSizeDelta(sd);
  child.SetAnchoredPosition(ap);
}

// Turns the anchor into a fraction, 0 for left or top, 0.5 for the middle and 1 for right or
// bottom. Example: MiddleRight is 5, so x gives 5 % 3 = 2, thus 1.0, and y gives 5 / 3 = 1, thus
// 0.5.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Finds where a block of content starts, measured from the left or top edge. Example: width 200,
// padding 10 on both sides, content 100 and centre alignment leave a surplus of 80, so the start
// is 10 + 40 = 50. Content that is too large makes the surplus negative, which moves a centred or
// right-aligned block towards or past the leading edge.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float available = axis == 0 ? transform().rect().width : transform().rect().height;
  float surplus = available - (requiredSpaceWithoutPadding + pad);
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v.Float("spacing", spacing);
  v.Bool("childForceExpandWidth", childForceExpandWidth);
  v.Bool("childForceExpandHeight", childForceExpandHeight);
  v.Bool("childControlWidth", childControlWidth);
  v.Bool("childControlHeight", childControlHeight);
  v.Bool("reverseArrangement", reverseArrangement);
}

namespace {
// Gives the three sizes of a child along an axis. A child whose size the group does not control
// counts with its current size as both minimum and preferred. Forced expansion raises the flexible
// share to at least 1, also for such a child, whose slot then grows while its own size stays.
void ChildSizes(const RectTransform& child, int axis, bool control, bool forceExpand, float& min,
                float& pref, float& flex) {
  if (!control) {
    min = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
    pref = min;
    flex = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    pref = LayoutUtility::GetPreferredSize(child, axis);
    flex = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flex = std::max(flex, 1.0f);
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float tMin = pad, tPref = pad, tFlex = 0;
  // True on the cross axis, which is y for a row and x for a column. There the largest child
  // decides; on the main axis the children add up.
  bool other = isVertical ^ (axis == 1);
  auto kids = rectChildren();
  for (auto* c : kids) {
    float mn, pf, fx;
    ChildSizes(*c, axis, control, expand, mn, pf, fx);
    if (other) {
      tMin = std::max(mn + pad, tMin);
      tPref = std::max(pf + pad, tPref);
      tFlex = std::max(fx, tFlex);
    } else {
      tMin += mn + spacing;
      tPref += pf + spacing;
      tFlex += fx;
    }
  }
  // The loop adds a gap after each child, so the last one is taken off again. Example: three
  // children of 50 with spacing 10 and a total padding of 10 give 10 + 180 - 10 = 180.
  if (!other && !kids.empty()) {
    tMin -= spacing;
    tPref -= spacing;
  }
  // The size getters of LayoutGroup return these totals, padding included, which is how an
  // enclosing group or a fitter on the same object sees this content.
  total_[axis][0] = tMin;
  total_[axis][1] = std::max(tMin, tPref);
  total_[axis][2] = tFlex;
}

// Places the children along one axis, from the rectangle's current size and, on the main axis, the
// totals that CalcAlongAxis stored before.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float size = axis == 0 ? transform().rect().width : transform().rect().height;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float align = AlignmentOnAxis(axis);
  bool other = isVertical ^ (axis == 1);
  auto kids = rectChildren();
  // Only this local list is reversed; the order of the children in the hierarchy stays.
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  if (other) {
    float inner = size - pad;
    for (auto* c : kids) {
      float mn, pf, fx;
      ChildSizes(*c, axis, control, expand, mn, pf, fx);
      // A flexible child may fill the inner space, others stop at their preferred size, and none
      // goes below its minimum. The inner std::max keeps the upper bound from falling below the
      // lower one, which std::clamp requires. Example: size 100, padding 20 and a preferred size
      // of 50 give 50, or 80 if the child is flexible.
      float required = std::clamp(inner, mn, std::max(mn, fx > 0 ? size : pf));
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*c, axis, start, required);
      } else {
        // An uncontrolled child keeps its size and is aligned inside the slot it would have
        // filled.
        float cur = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
        SetChildAlongAxis(*c, axis, start + (required - cur) * align, cur);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float flexMul = 0;
  // Space beyond the preferred total goes either to the flexible children or, if there are none,
  // into moving the whole block by the alignment. Example: size 300, preferred 180 and a flexible
  // total of 2 give 60 for each unit of flexibility.
  float surplus = size - total_[axis][1];
  if (surplus > 0) {
    if (total_[axis][2] == 0)
      pos = GetStartOffset(axis, total_[axis][1] - pad);
    else if (total_[axis][2] > 0)
      flexMul = surplus / total_[axis][2];
  }
  // Below the preferred total, all children shrink towards their minimum by the same fraction.
  // Example: minimum 100, preferred 200 and size 150 give 0.5. Below the minimum total the
  // fraction stays 0 and the children overflow. The comparison avoids dividing by zero.
  float lerp = 0;
  if (total_[axis][0] != total_[axis][1])
    lerp = Clamp01((size - total_[axis][0]) / (total_[axis][1] - total_[axis][0]));
  for (auto* c : kids) {
    float mn, pf, fx;
    ChildSizes(*c, axis, control, expand, mn, pf, fx);
    float cs = Lerp(mn, pf, lerp) + fx * flexMul;
    if (control) {
      SetChildAlongAxis(*c, axis, pos, cs);
    } else {
      float cur = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
      SetChildAlongAxis(*c, axis, pos + (cs - cur) * align, cur);
    }
    // The position advances by the slot size, not by the child's own size, so uncontrolled
    // children do not shift the slots after them.
    pos += cs + spacing;
  }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v.Vec2("cellSize", cellSize);
  v.Vec2("spacing", spacing);
  v.Enum("startCorner", startCorner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
  v.Enum("startAxis", startAxis, {"Horizontal", "Vertical"});
  v.Enum("constraint", constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"});
  v.Int("constraintCount", constraintCount);
  // A count below 1 from a file is raised here, since the count is used as a divisor.
  if (constraintCount < 1) constraintCount = 1;
}

// Computes the size wanted for the current number of children. The flexible size is -1, so the
// grid itself never asks for surplus space.
void GridLayoutGroup::CalculateLayoutInput(int axis) {
  int n = static_cast<int>(rectChildren().size());
  int cc = std::max(1, constraintCount);
  if (axis == 0) {
    // Without a constraint the grid can shrink to one column and prefers a roughly square shape:
    // 10 children prefer 4 columns. With a fixed row count the division rounds up, so 7 children
    // in 3 rows need 3 columns.
    int minCols = 1, prefCols = 1;
    if (constraint == Constraint::FixedColumnCount)
      minCols = prefCols = cc;
    else if (constraint == Constraint::FixedRowCount)
      minCols = prefCols = (n + cc - 1) / cc;
    else
      prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    minCols = std::max(minCols, 0);
    // A row of cells has one gap fewer than cells: 3 columns of 100 with spacing 10 take 330 - 10
    // = 320, plus padding.
    auto w = [&](int cols) {
      return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x;
    };
    total_[0][0] = w(minCols);
    total_[0][1] = std::max(w(minCols), w(prefCols));
    total_[0][2] = -1;
  } else {
    int rows;
    if (constraint == Constraint::FixedColumnCount)
      rows = (n + cc - 1) / cc;
    else if (constraint == Constraint::FixedRowCount)
      rows = cc;
    else {
      // The width is already settled here because RunLayout finishes x before it starts y. Adding
      // one spacing makes up for the missing last gap: width 320 without padding, cell 100 and
      // spacing 10 give 330 / 110 = 3 per row. The 0.001 keeps float rounding from losing a column
      // that fits exactly.
      float width = transform().rect().width;
      int perRow = std::max(
          1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                         std::max(cellSize.x + spacing.x, 0.001f))));
      rows = (n + perRow - 1) / perRow;
    }
    float h = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    total_[1][0] = total_[1][1] = h;
    total_[1][2] = -1;
  }
}

// Gives the number of columns and rows to fill. A fixed count is taken as it is and the other one
// is rounded up from the number of children: 7 children in 3 columns need 3 rows.
void GridLayoutGroup::CellCounts(int n, int& cols, int& rows) const {
  Rect r = transform().rect();
  cols = rows = 1;
  int cc = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cols = cc;
    if (n > cols) rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = cc;
    if (n > rows) cols = (n + rows - 1) / rows;
  } else {
    cols = cellSize.x + spacing.x <= 0
               ? INT_MAX
               : std::max(1, static_cast<int>(
                                 std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                            (cellSize.x + spacing.x))));
    rows = cellSize.y + spacing.y <= 0
               ? INT_MAX
               : std::max(1, static_cast<int>(
                                 std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                            (cellSize.y + spacing.y))));
  }
}

void GridLayoutGroup::SetLayout(int axis) {
  auto kids = rectChildren();
  int n = static_cast<int>(kids.size());
  // The x pass sets just the cell size. Positions on both axes wait for the y pass, because the
  // cell counts may depend on the final height as well as the width.
  if (axis == 0) {
    for (auto* c : kids) {
      c->SetAnchorMin({0, 1});
      c->SetAnchorMax({0, 1});
      c->SetSizeDelta(cellSize);
    }
    return;
  }
  if (n == 0) return;
  int cols, rows;
  CellCounts(n, cols, rows);
  int corner = static_cast<int>(startCorner);
  // The corner's value splits into a right-hand flag (odd values) and a lower flag (2 and above).
  int cornerX = corner % 2, cornerY = corner / 2;
  int perMain, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMain = std::max(1, cols);
    // The block is measured by the cells in use, so that alignment does not count empty columns or
    // rows. Example: 2 children where 5 columns fit are centred as 2 columns.
    actualX = std::clamp(cols, 1, n);
    actualY = std::clamp(rows, 1, (n + perMain - 1) / perMain);
  } else {
    perMain = std::max(1, rows);
    actualY = std::clamp(rows, 1, n);
    actualX = std::clamp(cols, 1, (n + perMain - 1) / perMain);
  }
  Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                   actualY * cellSize.y + (actualY - 1) * spacing.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < n; i++) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Starting from the right or the bottom mirrors the index: with 3 columns, cell 0 goes to
    // column 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(*kids[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
    SetChildAlongAxis(*kids[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::SetLayout(int axis) {
  FitMode m = axis == 0 ? horizontalFit : verticalFit;
  if (m == FitMode::Unconstrained) return;
  float size = m == FitMode::MinSize ? LayoutUtility::GetMinSize(transform(), axis)
                                     : LayoutUtility::GetPreferredSize(transform(), axis);
  transform().SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Enum("horizontalFit", horizontalFit, {"Unconstrained", "MinSize", "PreferredSize"});
  v.Enum("verticalFit", verticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
}

// ---------------------------------------------------------------- pass

namespace {
// Lists parents before their children and leaves out an inactive object with its whole branch.
// RunLayout depends on this order in both directions.
void Collect(RectTransform& t, std::vector<RectTransform*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  out.push_back(&t);
  for (int i = 0; i < t.childCount(); i++) Collect(*t.GetChild(i), out);
}
}  // namespace

void RunLayout(RectTransform& root) {
  // Only objects with a layout group or a fitter take part.
  std::vector<RectTransform*> all, nodes;
  Collect(root, all);
  for (auto* t : all)
    for (const auto& c : t->gameObject().components())
      if (c->kinds() & (kKindLayoutGroup | kKindFitter)) {
        // An object is listed once even if it carries both a group and a fitter; the loops below
        // look at all its components anyway.
        nodes.push_back(t);
        break;
      }
  // The x axis is finished for the whole tree before y begins, since a height can depend on a
  // width, as in GridLayoutGroup without a constraint.
  for (int axis = 0; axis < 2; axis++) {
    // Walking backwards reaches children before their parents, so a nested group's totals are
    // fresh when the enclosing group asks for them.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
      for (const auto& c : (*it)->gameObject().components())
        if ((c->kinds() & kKindLayoutGroup) && c->enabled())
          static_cast<LayoutGroup*>(c.get())->CalculateLayoutInput(axis);
    // Walking forwards gives each group its final size from its parent before it divides that size
    // among its own children.
    for (auto* t : nodes) {
      // The fitter comes first on each object, whatever the component order, so that the group
      // beside it places its children in the new size.
      for (const auto& c : t->gameObject().components())
        if ((c->kinds() & kKindFitter) && c->enabled())
          static_cast<ContentSizeFitter*>(c.get())->SetLayout(axis);
      for (const auto& c : t->gameObject().components())
        if ((c->kinds() & kKindLayoutGroup) && c->enabled())
          static_cast<LayoutGroup*>(c.get())->SetLayout(axis);
    }
  }
}

}  // namespace xq::runtime
