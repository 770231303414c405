/*
 * Shows a long list with just enough cells to cover the view. SetDatas stores the rows,
 * initialises the list if needed and refreshes it; from then on LateUpdate reads the content's
 * position and UpdateVisible moves cells between cells_, keyed by slot, and pool_. The geometry
 * helpers share one offset that grows towards later rows in both orientations, so most of the code
 * need not know which axis scrolls. Init has to succeed before cells are made, because it sets the
 * anchors that this offset relies on.
 */
#include "runtime/scene/ScrollList.h"

#include <cmath>

#include "runtime/core/Log.h"

namespace xq::runtime {

// Before Init this only stores the value. Afterwards it runs Init again; if that fails, the list
// stays uninitialised and Refresh does nothing.
void SimpleScroller::SetOrientation(Orientation o) {
  if (o == orientation_ && initialised_) return;
  orientation_ = o;
  if (initialised_) {
    initialised_ = false;
    Init();
    Refresh();
  }
}

bool SimpleScroller::Init() {
  auto* sr = GetComponent<ScrollRect>();
  scroll_ = Ref<ScrollRect>(sr);
  if (!sr || !sr->content() || !template_) {
    Log::Error("[UI] scroll list " + transform().Path() +
               " needs a ScrollRect with content and a cell template");
    return false;
  }
  // Recycle leaves the map entry in place, so each caller erases or clears it afterwards.
  for (auto& [slot, c] : cells_) Recycle(c);
  cells_.clear();
  bool vertical = orientation_ == Orientation::Vertical;
  sr->vertical = vertical;
  sr->horizontal = !vertical;
  // Without edges the scroll view does not pull the content back, leaving UpdateVisible to wrap
  // the offset.
  if (loop) sr->movementType = ScrollRect::MovementType::Unrestricted;
  sr->StopMovement();
  RectTransform& content = *sr->content();
  // The content hangs from the edge where the list starts and stretches across the other axis, so
  // an anchored position of zero shows the first row.
  if (vertical) {
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
  } else {
    content.SetAnchorMin({0, 0});
    content.SetAnchorMax({0, 1});
    content.SetPivot({0, 0.5f});
  }
  content.SetAnchoredPosition({0, 0});
  // The template is a hidden pattern; UpdateVisible activates the copies made from it.
  if (template_->activeSelf()) template_->SetActive(false);
  // Lines and Place divide by this, so it must be at least 1.
  cellsPerLine = std::max(1, cellsPerLine);
  initialised_ = true;
  UpdateContentSize();
  return true;
}

// Rounds up so a part-filled last line counts: 7 rows at 3 per line give (7 + 2) / 3 = 3, and no
// rows give 0.
int SimpleScroller::Lines() const {
  int n = DataCount();
  return (n + cellsPerLine - 1) / cellsPerLine;
}

float SimpleScroller::Pitch() const {
  return orientation_ == Orientation::Vertical ? cellSize.y + spacing.y : cellSize.x + spacing.x;
}

float SimpleScroller::ContentLength() const {
  int lines = Lines();
  if (lines == 0) return 0;
  if (loop) return 3 * lines * Pitch();  // three periods; the offset is kept in the middle one
  bool v = orientation_ == Orientation::Vertical;
  float pad = v ? padding.top + padding.bottom : padding.left + padding.right;
  // The last line has no gap after it: 10 lines of 100 with spacing 10 and padding 5 + 5 give 10 +
  // 1100 - 10 = 1100.
  return pad + lines * Pitch() - (v ? spacing.y : spacing.x);
}

float SimpleScroller::ViewLength() const {
  RectTransform* vp = scroll_ ? scroll_->viewport() : nullptr;
  if (!vp) return 0;
  return orientation_ == Orientation::Vertical ? vp->rect().height : vp->rect().width;
}

// Scrolling on moves vertical content up (y grows) but horizontal content left (x falls), hence
// the sign change. SetOffset mirrors it.
float SimpleScroller::Offset() const {
  RectTransform* c = scroll_ ? scroll_->content() : nullptr;
  if (!c) return 0;
  return orientation_ == Orientation::Vertical ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

void SimpleScroller::SetOffset(float offset) {
  RectTransform* c = scroll_ ? scroll_->content() : nullptr;
  if (!c) return;
  Vector2 p = c->anchoredPosition();
  if (orientation_ == Orientation::Vertical)
    p.y = offset;
  else
    p.x = -offset;
  c->SetAnchoredPosition(p);
}

void SimpleScroller::UpdateContentSize() {
  RectTransform* c = scroll_ ? scroll_->content() : nullptr;
  if (!c) return;
  Vector2 sd = c->sizeDelta();
  float len = ContentLength();
  if (orientation_ == Orientation::Vertical)
    sd.y = len;
  else
    sd.x = len;
  c->SetSizeDelta(sd);
}

// Hides the cell and keeps it for reuse. An object that has been destroyed meanwhile reads as null
// and is not pooled.
void SimpleScroller::Recycle(Cell& c) {
  if (GameObject* o = c.obj.get()) {
    o->SetActive(false);
    for (auto* v : o->GetComponents<SimpleCellView>()) v->rowIndex_ = -1;
    pool_.push_back(c.obj);
  }
  c.obj.reset();
}

// The row must be a valid index into rows_. The index is stored before UpdateCell so the view can
// read it, and a view that throws is logged without stopping the others.
void SimpleScroller::Bind(GameObject& obj, int row) {
  for (auto* v : obj.GetComponents<SimpleCellView>()) {
    v->rowIndex_ = row;
    try {
      v->UpdateCell(*this, rows_[row]);
    } catch (const std::exception& e) {
      Log::Error("[UI] list cell update failed at row " + std::to_string(row) + ": " + e.what());
    }
  }
}

void SimpleScroller::Place(GameObject& obj, int slot) {
  int line = slot / cellsPerLine, k = slot % cellsPerLine;
  RectTransform& t = obj.transform();
  t.SetAnchorMin({0, 1});
  t.SetAnchorMax({0, 1});
  t.SetPivot({0, 1});
  t.SetSizeDelta(cellSize);
  bool v = orientation_ == Orientation::Vertical;
  float lead = loop ? 0.0f : (v ? padding.top : padding.left);
  float main = lead + line * Pitch();
  float cross =
      v ? padding.left + k * (cellSize.x + spacing.x) : padding.top + k * (cellSize.y + spacing.y);
  t.SetAnchoredPosition(v ? Vector2{cross, -main} : Vector2{main, -cross});
}

// With rebindAll false, cells that still show the right row are left untouched, which keeps the
// per-frame call cheap.
void SimpleScroller::UpdateVisible(bool rebindAll) {
  if (!initialised_ || !scroll_) return;
  int n = DataCount();
  int lines = Lines();
  float pitch = Pitch();
  // A pitch of zero or less would break the divisions below.
  if (n == 0 || pitch <= 0) {
    for (auto& [slot, c] : cells_) Recycle(c);
    cells_.clear();
    return;
  }
  float offset = Offset();
  if (loop) {
    // Keep the view inside the middle period; the rows there repeat the others.
    float period = lines * pitch;
    // Moving by whole periods keeps the same rows in view. With a period of 400, an offset of 390
    // becomes 790, 850 becomes 450, and -30 becomes 770.
    if (offset < period || offset >= 2 * period) {
      float shifted = std::fmod(offset, period);
      if (shifted < 0) shifted += period;
      SetOffset(shifted + period);
      offset = shifted + period;
    }
  }
  bool v = orientation_ == Orientation::Vertical;
  float lead = loop ? 0.0f : (v ? padding.top : padding.left);
  float view = ViewLength();
  // With pitch 110, offset 250, view 300 and no padding, first is 2 and last is 4.
  int first = static_cast<int>(std::floor((offset - lead) / pitch));
  // A sliver under a quarter pixel (float rounding far down a long list) is not "in view".
  int last = static_cast<int>(std::floor((offset + view - lead - 0.25f) / pitch));
  if (!loop) {
    // Dragging past the start makes first negative, and a short list leaves last beyond the final
    // line.
    first = std::max(first, 0);
    last = std::min(last, lines - 1);
  }
  auto rowOf = [&](int slot) -> int {
    if (!loop) return slot < n ? slot : -1;
    int span = lines * cellsPerLine;
    // The double remainder keeps negative slots in range. With 5 rows at 2 per line the span is 6:
    // slot 7 maps to row 1, while slot 11 maps to 5, the empty place in the last line, and yields
    // -1.
    int m = ((slot % span) + span) % span;
    return m < n ? m : -1;
  };
  // Cells out of view (or beyond the rows) go back to the pool first.
  for (auto it = cells_.begin(); it != cells_.end();) {
    int line = it->first / cellsPerLine;
    int row = rowOf(it->first);
    if (line < first || line > last || row < 0 || !it->second.obj) {
      Recycle(it->second);
      it = cells_.erase(it);
    } else {
      ++it;
    }
  }
  for (int line = first; line <= last; line++) {
    for (int k = 0; k < cellsPerLine; k++) {
      int slot = line * cellsPerLine + k;
      int row = rowOf(slot);
      if (row < 0) continue;
      auto it = cells_.find(slot);
      if (it != cells_.end()) {
        // In loop mode a change in the row count can give a kept slot another row, so the row is
        // compared even without rebindAll.
        if (rebindAll || it->second.row != row) {
          it->second.row = row;
          Bind(*it->second.obj, row);
        }
        continue;
      }
      GameObject* obj = nullptr;
      // Pooled objects may have been destroyed since, so dead handles are popped until a live one
      // turns up.
      while (!pool_.empty() && !obj) {
        obj = pool_.back().get();
        pool_.pop_back();
      }
      if (!obj) {
        obj = GameObject::Instantiate(*template_, &scroll_->content()->gameObject());
        created_++;
      }
      Place(*obj, slot);
      obj->SetActive(true);
      cells_[slot] = {Ref<GameObject>(obj), row};
      // Bound last, so UpdateCell runs when the cell is placed, active and already found by
      // CellForRow.
      Bind(*obj, row);
    }
  }
}

void SimpleScroller::SetDatas(std::vector<std::any> rows) {
  // Kept even when Init fails, so the rows are there once a later Init succeeds.
  rows_ = std::move(rows);
  if (!initialised_ && !Init()) return;
  Refresh();
}

void SimpleScroller::Refresh() {
  if (!initialised_) return;
  UpdateContentSize();
  if (!loop) {
    // Keep the offset inside the (possibly shorter) content.
    float maxOffset = std::max(0.0f, ContentLength() - ViewLength());
    float o = Offset();
    if (o > maxOffset) SetOffset(maxOffset);
    if (o < 0) SetOffset(0);
  }
  UpdateVisible(true);
}

void SimpleScroller::Clear() {
  rows_.clear();
  for (auto& [slot, c] : cells_) Recycle(c);
  cells_.clear();
  if (initialised_) {
    UpdateContentSize();
    SetOffset(0);
  }
}

void SimpleScroller::StopMovement() {
  if (scroll_) scroll_->StopMovement();
}

float SimpleScroller::NormalizedPosition() const {
  if (!scroll_) return 1;
  // ScrollRect counts horizontally from 0 at the left, so it is flipped to give 1 at the first row
  // on both axes.
  return orientation_ == Orientation::Vertical ? scroll_->verticalNormalizedPosition()
                                               : 1 - scroll_->horizontalNormalizedPosition();
}

void SimpleScroller::SetNormalizedPosition(float p) {
  if (!scroll_) return;
  if (orientation_ == Orientation::Vertical)
    scroll_->SetVerticalNormalizedPosition(p);
  else
    scroll_->SetHorizontalNormalizedPosition(1 - p);
  UpdateVisible(false);
}

void SimpleScroller::ScrollToRow(int row) {
  if (!initialised_ || DataCount() == 0) return;
  row = std::clamp(row, 0, DataCount() - 1);
  bool v = orientation_ == Orientation::Vertical;
  float lead = loop ? 0.0f : (v ? padding.top : padding.left);
  // Row 7 at 3 per line with pitch 110 and a leading padding of 20 gives 20 + 2 * 110 = 240. A
  // looping list adds one period to land in the middle copy.
  float offset = (loop ? Lines() * Pitch() : 0.0f) + lead + (row / cellsPerLine) * Pitch();
  if (!loop) offset = std::clamp(offset, 0.0f, std::max(0.0f, ContentLength() - ViewLength()));
  StopMovement();
  SetOffset(offset);
  UpdateVisible(false);
}

std::vector<int> SimpleScroller::VisibleRows() const {
  std::vector<int> out;
  // Map order is arbitrary, hence the sort. A looping view longer than one period lists a row more
  // than once.
  for (const auto& [slot, c] : cells_) out.push_back(c.row);
  std::sort(out.begin(), out.end());
  return out;
}

GameObject* SimpleScroller::CellForRow(int row) const {
  for (const auto& [slot, c] : cells_)
    if (c.row == row) return c.obj.get();
  return nullptr;
}

void SimpleScroller::LateUpdate() { UpdateVisible(false); }

void SimpleScroller::OnDestroy() {
  cells_.clear();
  pool_.clear();
}

void SimpleScroller::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Enum("orientation", orientation_, {"Vertical", "Horizontal"});
  v.Reference("cell", SlotFor(template_));
  v.Vec2("cellSize", cellSize);
  v.Vec2("spacing", spacing);
  v.Int("paddingLeft", padding.left);
  v.Int("paddingRight", padding.right);
  v.Int("paddingTop", padding.top);
  v.Int("paddingBottom", padding.bottom);
  v.Int("cellsPerLine", cellsPerLine);
  v.Bool("loop", loop);
  if (cellsPerLine < 1) cellsPerLine = 1;
}

}  // namespace xq::runtime
