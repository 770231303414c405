/*
 * Exercises a scrolling list that shows many rows with a few recycled cells. The fixture builds a
 * view, its content and a cell template by hand; setting data then binds cells, and scrolling
 * rebinds them to other rows. Tests compare the rows reported as visible with the cells' labels,
 * and a global counter records how often cells are bound. Scrolling is normally followed by a Step
 * before the result is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "runtime/core/Log.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/ScrollList.h"

namespace xq::runtime {
namespace {

using testing::SceneTest;

// Global because the list makes the cells itself, so a test has no single cell to ask. The fixture
// sets it back to zero for each test.
int g_binds = 0;

// Shows its row number in its label.
struct RowCell : ComponentOf<RowCell, SimpleCellView> {
  // The name by which the JSON layout in the last test refers to this component.
  static constexpr const char* kTypeName = "TestRowCell";
  void UpdateCell(SimpleScroller&, const std::any& row) override {
    g_binds++;
    // The row must hold exactly an int, as Rows makes it; any other type makes any_cast throw. A
    // Text must also exist below the cell, since the result is used without a check.
    GetComponentInChildren<Text>(true)->SetText(std::to_string(std::any_cast<int>(row)));
  }
};

// Row i holds the value i, so a label can be compared directly with its row index.
std::vector<std::any> Rows(int n) {
  std::vector<std::any> rows;
  for (int i = 0; i < n; i++) rows.emplace_back(i);
  return rows;
}

class ScrollList : public SceneTest {
 protected:
  ScrollList() {
    view = Box("List", canvas, {300, 300});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    // Without inertia the content stays where a drag leaves it, which makes the visible rows
    // predictable.
    scroll->inertia = false;
    GameObject* content = Box("Content", view, {300, 0});
    // The content and the finished template, with its RowCell and label, are in place before the
    // list is given the template.
    scroll->SetContent(&content->transform());
    GameObject* cell = Box("Cell", content, {100, 100});
    cell->AddComponent<Image>();
    cell->AddComponent<RowCell>();
    Box("Label", cell, {100, 100})->AddComponent<Text>();
    list = view->AddComponent<SimpleScroller>();
    // Rows of 100 px in a 300 px view show exactly three when aligned and four when scrolled part
    // of a row.
    list->cellSize = {300, 100};
    list->SetCellTemplate(cell);
    // Reset last, so that no binding during setup is counted.
    g_binds = 0;
  }

  // Every shown cell shows the row it is bound to, and no row twice.
  void ExpectCellsConsistent() {
    // Comparing neighbours finds duplicates because the rows are expected in ascending order, also
    // in loop mode.
    std::vector<int> rows = list->VisibleRows();
    for (size_t i = 1; i < rows.size(); i++) EXPECT_NE(rows[i], rows[i - 1]);
    for (int r : rows) {
      GameObject* c = list->CellForRow(r);
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(c->activeSelf());
      EXPECT_EQ(c->GetComponentInChildren<Text>()->text(), std::to_string(r));
      EXPECT_LT(r, list->DataCount());
    }
  }

  GameObject* view;
  ScrollRect* scroll;
  SimpleScroller* list;
};

TEST_F(ScrollList, TenThousandRowsBindOnlyTheVisibleCellsAndRecycle) {
  list->SetDatas(Rows(10000));
  EXPECT_TRUE(list->IsInitialised());
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(g_binds, 3);
  ExpectCellsConsistent();
  EXPECT_NEAR(list->NormalizedPosition(), 1, 1e-4);

  ui.Step();
  // Taken after a frame, so the jump to row 5000 is measured against the settled number of cells.
  int created = list->CreatedCellCount();
  list->ScrollToRow(5000);
  ui.Step();
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{5000, 5001, 5002}));
  EXPECT_EQ(list->CreatedCellCount(), created);  // rebinding, not making cells
  ExpectCellsConsistent();

  // Half a cell further: four rows partly in view.
  scroll->content()->SetAnchoredPosition(scroll->content()->anchoredPosition() + Vector2{0, 50});
  ui.Step();
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{5000, 5001, 5002, 5003}));
  EXPECT_LE(list->CreatedCellCount(), 4);

  // Position 1 is the start of the list and 0 the end. The last three rows then fill the view
  // exactly.
  list->SetNormalizedPosition(0);
  ui.Step();
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{9997, 9998, 9999}));
  EXPECT_NEAR(list->NormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollList, RefreshAfterTheDataShrinksLeavesNoStaleCell) {
  list->SetDatas(Rows(10000));
  list->ScrollToRow(5000);
  ui.Step();
  // The old offset lies far beyond the new 200 px of content, so the list has to come back to the
  // start as well as hide surplus cells.
  list->SetDatas(Rows(2));
  ui.Step();
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{0, 1}));
  ExpectCellsConsistent();
  int shown = 0;
  for (int i = 0; i < scroll->content()->childCount(); i++)
    if (scroll->content()->GetChild(i)->gameObject().activeSelf()) shown++;
  EXPECT_EQ(shown, 2);  // the template and pooled cells are hidden
  list->Clear();
  EXPECT_EQ(list->DataCount(), 0);
  EXPECT_EQ(list->VisibleCellCount(), 0);
}

TEST_F(ScrollList, DraggingRebindsAsRowsEnterTheView) {
  list->SetDatas(Rows(50));
  ui.Step();
  // The list is centred on the 720x1280 screen, so both ends of the drag are inside it. Moving 200
  // px passes two rows of 100.
  ui.Drag(360, 750, 360, 550, 4);  // 200 px up
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{2, 3, 4}));
  ExpectCellsConsistent();
  list->StopMovement();
  EXPECT_EQ(scroll->velocity(), Vector2{});
}

TEST_F(ScrollList, GridPlacesCellsInLinesAndScrollsByLine) {
  list->cellSize = {100, 100};
  list->cellsPerLine = 3;
  list->spacing = {0, 10};
  list->SetDatas(Rows(10));
  // Lines of three; 110 per line: lines 0..2 are in a 300 px view.
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  Rect c4 = list->CellForRow(4)->transform().WorldRect();
  Rect c0 = list->CellForRow(0)->transform().WorldRect();
  EXPECT_NEAR(c4.x - c0.x, 100, 1e-3);
  EXPECT_NEAR(c0.y - c4.y, 110, 1e-3);
  // Row 9 starts at 330, but four lines are only about 430 px long, so the offset stops near 130
  // and earlier lines stay visible.
  list->ScrollToRow(9);  // last line, clamped to the end
  ui.Step();
  EXPECT_EQ(list->VisibleRows().back(), 9);
  ExpectCellsConsistent();
}

TEST_F(ScrollList, SwitchingOrientationReinitialises) {
  list->SetDatas(Rows(100));
  list->ScrollToRow(50);
  // Changed before the orientation, so that the restart already lays out columns 100 wide, three
  // to the view.
  list->cellSize = {100, 300};
  list->SetOrientation(SimpleScroller::Orientation::Horizontal);
  EXPECT_TRUE(scroll->horizontal);
  EXPECT_FALSE(scroll->vertical);
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(list->NormalizedPosition(), 1, 1e-4);
  list->ScrollToRow(97);
  ui.Step();
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{97, 98, 99}));
  EXPECT_NEAR(list->NormalizedPosition(), 0, 1e-4);
  Rect first = list->CellForRow(97)->transform().WorldRect();
  Rect second = list->CellForRow(98)->transform().WorldRect();
  EXPECT_NEAR(second.x - first.x, 100, 1e-3);
}

TEST_F(ScrollList, LoopModeWrapsPastTheLastRow) {
  list->loop = true;
  list->SetDatas(Rows(5));
  ui.Step();
  list->ScrollToRow(3);
  ui.Step();
  // The rows are reported in ascending order, not in the order on screen. Without looping, five
  // rows could scroll no further than row 2 at the top.
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{0, 3, 4}));  // 3, 4, then 0 again
  Rect r4 = list->CellForRow(4)->transform().WorldRect();
  Rect r0 = list->CellForRow(0)->transform().WorldRect();
  EXPECT_NEAR(r4.y - r0.y, 100, 1e-3);  // row 0 follows row 4
  ExpectCellsConsistent();
}

TEST_F(ScrollList, WithoutATemplateItRefusesToStart) {
  // The capture has to exist before the data is set, because that call logs the error.
  LogCapture cap;
  list->SetCellTemplate(nullptr);
  list->SetDatas(Rows(3));
  EXPECT_FALSE(list->IsInitialised());
  EXPECT_EQ(cap.Count(LogLevel::Error, "needs a ScrollRect with content and a cell template"), 1);
}

TEST_F(ScrollList, LayoutDeclaresTheListAndItsTemplate) {
  // Registered before loading, so that the loader can find the type by its name. The list is 200
  // px high, which shows two rows of 100.
  ComponentRegistry::Register<RowCell>();
  auto r = LayoutLoader::FromText(R"({"name": "Records", "rect": {"sizeDelta": [300, 200]},
    "components": [{"type": "ScrollRect", "content": "Content"},
                   {"type": "SimpleScroller", "cell": "Content/Cell", "cellSize": [300, 100]}],
    "children": [{"name": "Content", "children": [
      {"name": "Cell", "components": [{"type": "TestRowCell"}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]})",
                                  "UI/Records", canvas);
  ASSERT_TRUE(r.ok()) << r.error;
  auto* l = r.root->GetComponent<SimpleScroller>();
  l->SetDatas(Rows(20));
  EXPECT_EQ(l->VisibleRows(), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace xq::runtime
