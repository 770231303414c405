#pragma once

#include <any>
#include <unordered_map>
#include <vector>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Layout.h"
#include "runtime/scene/ScrollRect.h"

namespace xq::runtime {

class SimpleScroller;

// The part of a list cell that shows a row. Cells derive from it (through
// ComponentOf<MyCell, SimpleCellView>) and fill themselves in UpdateCell,
// called each time the cell is bound to a row; cells are reused for other
// rows, so UpdateCell must set everything it shows.
class SimpleCellView : public ComponentOf<SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "SimpleCellView";
  virtual void UpdateCell(SimpleScroller& holder, const std::any& row) {
    (void)holder;
    (void)row;
  }
  // The row the cell shows now (-1 when it is in the pool).
  int rowIndex() const { return rowIndex_; }

 private:
  friend class SimpleScroller;
  int rowIndex_ = -1;
};

// A virtualised list on a scroll view (a ScrollRect on the same object):
// only the cells in view exist, made from the cell template and recycled as
// rows scroll in and out. Vertical lists run top to bottom, horizontal ones
// left to right; cellsPerLine > 1 makes a grid (columns of a vertical list,
// rows of a horizontal one). In loop mode the rows repeat without end.
// Normalised positions run from 1 at the first row to 0 at the end.
class SimpleScroller final : public ComponentOf<SimpleScroller> {
 public:
  static constexpr const char* kTypeName = "SimpleScroller";
  enum class Orientation { Vertical, Horizontal };

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  RectOffset padding;
  int cellsPerLine = 1;
  bool loop = false;

  Orientation orientation() const { return orientation_; }
  // Switching orientation re-initialises the list (cells back to the pool,
  // back to the first row).
  void SetOrientation(Orientation o);
  void SetCellTemplate(GameObject* t) { template_ = Ref<GameObject>(t); }

  // Gives the list its rows (initialising it first) and binds the cells in view.
  void SetDatas(std::vector<std::any> rows);
  template <class T>
  void SetDatas(const std::vector<T>& rows) {
    SetDatas(std::vector<std::any>(rows.begin(), rows.end()));
  }
  const std::vector<std::any>& Datas() const { return rows_; }
  int DataCount() const { return static_cast<int>(rows_.size()); }

  // Prepares content and pool; false (logged) without a scroll view, content or template.
  bool Init();
  bool IsInitialised() const { return initialised_; }
  // Binds the cells in view again (after the rows changed in place or shrank).
  void Refresh();
  // Drops every row and the cells in view.
  void Clear();
  void StopMovement();
  float NormalizedPosition() const;
  void SetNormalizedPosition(float p);
  // Scrolls so that the row's line is first in view (as far as the end allows).
  void ScrollToRow(int row);

  // What exists now, for tests and tools.
  int CreatedCellCount() const { return created_; }
  int VisibleCellCount() const { return static_cast<int>(cells_.size()); }
  std::vector<int> VisibleRows() const;
  GameObject* CellForRow(int row) const;

  void Fields(FieldVisitor& v) override;

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Cell {
    Ref<GameObject> obj;
    int row = -1;
  };
  int Lines() const;
  float Pitch() const;
  float ContentLength() const;
  float Offset() const;
  void SetOffset(float offset);
  float ViewLength() const;
  void UpdateContentSize();
  void UpdateVisible(bool rebindAll);
  void Recycle(Cell& c);
  void Bind(GameObject& obj, int row);
  void Place(GameObject& obj, int slot);

  Orientation orientation_ = Orientation::Vertical;
  Ref<GameObject> template_;
  Ref<ScrollRect> scroll_;
  std::vector<std::any> rows_;
  std::unordered_map<int, Cell>
      cells_;  // by slot (a virtual position; equals the row unless looping)
  std::vector<Ref<GameObject>> pool_;
  bool initialised_ = false;
  int created_ = 0;
};

}  // namespace xq::runtime
