/*
 * Checks UI rectangle placement, canvas scaling, layout groups and text fitting by building small
 * object trees, triggering a layout and comparing the resulting world rectangles with numbers
 * worked out by hand. Plain anchor tests read a rectangle straight after the setters, while layout
 * groups and fitters take effect in LayoutNow and drawn text is read after a Step. Table tests run
 * a list of cases through one body and stream a case label or index into most checks. The
 * canvas-scaling and safe-area tests build their own driver, because their screen size differs
 * from the fixture's.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"

namespace xq::runtime {
namespace {

using testing::SceneTest;

// A 400x300 screen at one unit per pixel puts the canvas centre at (200, 150), which the expected
// world coordinates below rely on.
class RectLayout : public SceneTest {
 protected:
  RectLayout() : SceneTest(400, 300) {}
};

// World rectangles (y upwards, pixels) of a child in a 200x100 parent whose
// bottom-left corner sits at (100, 100).
TEST_F(RectLayout, AnchorsAndPivotsPlaceTheRectangle) {
  // With point anchors sizeDelta is the size itself; with stretched anchors it is added to the
  // span between them. "Stretch with margins" thus gives 200 - 20 = 180 by 100 - 10 = 90. For
  // "top-left pivot" the anchor is at (100, 200), the position moves the pivot to (105, 195), and
  // the rectangle hangs 10 below it, so its y is 185.
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, pos;
    Rect want;
  } cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 10}, {0, 0}, {190, 145, 20, 10}},
      {"top-left pivot", {0, 1}, {0, 1}, {0, 1}, {20, 10}, {5, -5}, {105, 185, 20, 10}},
      {"bottom-right", {1, 0}, {1, 0}, {1, 0}, {20, 10}, {0, 0}, {280, 100, 20, 10}},
      {"stretch with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-20, -10},
       {0, 0},
       {110, 105, 180, 90}},
      {"stretch width, top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {100, 170, 200, 30}},
      {"pivot offsets position",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {20, 10},
       {10, 0},
       {210, 150, 20, 10}},
  };
  // Anchor and pivot are both (0, 0), so the position is directly the world position of the
  // bottom-left corner.
  GameObject* parent = Box("Parent", canvas, {200, 100}, {100, 100}, {0, 0}, {0, 0});
  // The children pile up under the same parent. That is harmless here, since the parent has no
  // layout group and siblings do not move one another.
  for (const auto& c : cases) {
    GameObject* o = GameObject::Create(c.name, parent);
    auto& t = o->transform();
    t.SetAnchorMin(c.anchorMin);
    t.SetAnchorMax(c.anchorMax);
    t.SetPivot(c.pivot);
    t.SetSizeDelta(c.sizeDelta);
    t.SetAnchoredPosition(c.pos);
    Rect r = t.WorldRect();
    EXPECT_NEAR(r.x, c.want.x, 1e-3) << c.name;
    EXPECT_NEAR(r.y, c.want.y, 1e-3) << c.name;
    EXPECT_NEAR(r.width, c.want.width, 1e-3) << c.name;
    EXPECT_NEAR(r.height, c.want.height, 1e-3) << c.name;
  }
}

// The local position is measured from the parent's pivot and the anchored position from the
// anchor, so the two differ by a fixed offset and setting one must update the other.
TEST_F(RectLayout, LocalPositionAndAnchoredPositionAgree) {
  GameObject* parent = Box("Parent", canvas, {200, 100});
  GameObject* o = Box("O", parent, {10, 10}, {0, 0}, {0, 0}, {0.5f, 0.5f});
  // Anchored at the parent's bottom-left corner, which is (-100, -50) from its pivot.
  EXPECT_EQ(o->transform().localPosition(), (Vector3{-100, -50, 0}));
  // Moving to the parent's pivot is (100, 50) away from the bottom-left anchor. The z of 3 has no
  // anchored counterpart and must survive the conversion.
  o->transform().SetLocalPosition({0, 0, 3});
  EXPECT_EQ(o->transform().anchoredPosition(), (Vector2{100, 50}));
  EXPECT_EQ(o->transform().localPosition().z, 3);
}

// Corner 0 follows the object's own bottom-left through rotation and scale; it is not whichever
// corner ends up lowest and leftmost in the world.
TEST_F(RectLayout, RotationAndNegativeScaleMoveTheCorners) {
  GameObject* o = Box("O", canvas, {40, 20});
  // The corner's offset from the centre is (-20, -10). A quarter turn maps (x, y) to (-y, x),
  // giving (10, -20) and so (210, 130).
  o->transform().SetLocalEulerAngles({0, 0, 90});
  Vector3 c[4];
  o->transform().GetWorldCorners(c);
  // The bottom-left corner turns to the bottom-right around the centre (200, 150).
  EXPECT_NEAR(c[0].x, 210, 1e-3);
  EXPECT_NEAR(c[0].y, 130, 1e-3);
  // The rotation is cleared first so that the mirror is tested alone: the offset (-20, -10)
  // becomes (20, -10), and x is 220.
  o->transform().SetLocalEulerAngles({});
  o->transform().SetLocalScale({-1, 1, 1});
  o->transform().GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, 220, 1e-3);  // mirrored: "left" corner now on the right
  // The world rectangle keeps a positive width even though the mirrored corners run from right to
  // left.
  Rect r = o->transform().WorldRect();
  EXPECT_NEAR(r.width, 40, 1e-3);
}

// Canvas units per pixel at the reference sizes and on a tall phone.
TEST(CanvasScaling, ReferenceSizesAndTallPhone) {
  // On 1080x2400 with reference 720x1280 the width ratio is 1.5 and the height ratio 1.875. Match
  // 0 takes the width ratio, Expand the smaller one and Shrink the larger. The canvas size is the
  // screen divided by the scale, so Shrink gives 1080 / 1.875 = 576 wide. In the last case both
  // ratios are 1.5, so the match value makes no difference.
  struct Case {
    int w, h;
    Vector2 ref;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float scale;
    Vector2 canvasSize;
  } cases[] = {
      {720,
       1280,
       {720, 1280},
       CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
       0,
       1,
       {720, 1280}},
      {1920,
       1080,
       {1920, 1080},
       CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
       1,
       1,
       {1920, 1080}},
      {1080,
       2400,
       {720, 1280},
       CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
       0,
       1.5f,
       {720, 1600}},
      {1080, 2400, {720, 1280}, CanvasScaler::ScreenMatchMode::Expand, 0, 1.5f, {720, 1600}},
      {1080, 2400, {720, 1280}, CanvasScaler::ScreenMatchMode::Shrink, 0, 1.875f, {576, 1280}},
      {1080,
       1920,
       {720, 1280},
       CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
       0.5f,
       1.5f,
       {720, 1280}},
  };
  for (const auto& c : cases) {
    // A new driver for each case sets the screen size before the canvas is created.
    UiTestDriver ui(c.w, c.h);
    GameObject* root = GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    // The scale mode is left at its default, and the expected values hold only if that default
    // scales with the screen size.
    auto* s = root->AddComponent<CanvasScaler>();
    s->referenceResolution = c.ref;
    s->screenMatchMode = c.mode;
    s->matchWidthOrHeight = c.match;
    // The scale factor and the canvas size are read only after a frame has run.
    ui.Step();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h;
    // The local rectangle is in canvas units, while the world rectangle below is in pixels: 720
    // units at 1.5 make the 1080 px of the screen.
    Rect r = root->transform().rect();
    EXPECT_NEAR(r.width, c.canvasSize.x, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(r.height, c.canvasSize.y, 0.01) << c.w << "x" << c.h;
    // The canvas covers the screen exactly.
    Rect world = root->transform().WorldRect();
    EXPECT_NEAR(world.width, c.w, 0.01);
    EXPECT_NEAR(world.height, c.h, 0.01);
  }
}

// The safe area falls back to the full screen, and setting one leaves the reported screen width as
// it was.
TEST(SafeArea, WholeScreenUnlessSet) {
  UiTestDriver ui(1080, 2400);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2400}));
  ui.scene().SetSafeArea(Rect{0, 0, 1080, 2320});
  EXPECT_EQ(Screen::safeArea().height, 2320);
  EXPECT_EQ(Screen::width(), 1080);
}

// Child i has its top 5 + 24 * i below the list's top, from the padding of 5 and a step of 20
// height + 4 spacing: 5, 29 and 53. The width is 200 less 10 of padding on both sides.
TEST_F(RectLayout, VerticalLayoutStacksChildrenFromTheTop) {
  GameObject* list = Box("List", canvas, {200, 300}, {}, {0.5f, 0.5f}, {0.5f, 1});
  auto* v = list->AddComponent<VerticalLayoutGroup>();
  v->padding = {10, 10, 5, 5};
  v->spacing = 4;
  // With height neither controlled nor expanded, the children keep their own 20 px instead of
  // sharing the 300 px of the list.
  v->childControlHeight = false;
  v->childForceExpandHeight = false;
  for (const char* n : {"A", "B", "C"}) Box(n, list, {50, 20});
  // An ignored child neither takes a slot nor is resized, so its 50x20 has to come through the
  // layout unchanged.
  GameObject* skipped = Box("Skipped", list, {50, 20});
  skipped->AddComponent<LayoutElement>()->ignoreLayout = true;
  ui.scene().LayoutNow();
  for (int i = 0; i < 3; i++) {
    Rect r = list->transform().GetChild(i)->WorldRect();
    EXPECT_NEAR(r.width, 180, 1e-3) << i;  // width controlled and expanded, less padding
    EXPECT_NEAR(r.height, 20, 1e-3) << i;
    EXPECT_NEAR(r.yMax(), list->transform().WorldRect().yMax() - 5 - i * 24, 1e-3) << i;
  }
  EXPECT_EQ(skipped->transform().sizeDelta(), (Vector2{50, 20}));
}

// Cells of 50 with 5 between them repeat each 55 px, and three of them fill the 160 px exactly.
// Index 4 is the middle cell along either axis. Index 2 ends the first row at (110, 0) when
// filling horizontally, or the first column at (0, 110) when filling vertically.
TEST_F(RectLayout, GridFillsRowsFromTheStartCorner) {
  struct Case {
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    int index;
    Vector2 topLeft;  // within the grid, from its top-left corner, y downwards
  } cases[] = {
      {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, 4, {55, 55}},
      {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical, 4, {55, 55}},
      {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, 2, {110, 0}},
      {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical, 2, {0, 110}},
      {GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::Axis::Horizontal, 0, {110, 0}},
      {GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::Axis::Horizontal, 0, {0, 110}},
  };
  for (const auto& c : cases) {
    GameObject* grid = Box("Grid", canvas, {160, 160}, {}, {0, 1}, {0, 1});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {50, 50};
    g->spacing = {5, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    g->startCorner = c.corner;
    g->startAxis = c.axis;
    // The cells start at 10x10 so that a width of 50 afterwards proves the grid resized them.
    for (int i = 0; i < 9; i++) Box("Cell", grid, {10, 10});
    ui.scene().LayoutNow();
    Rect gr = grid->transform().WorldRect();
    Rect r = grid->transform().GetChild(c.index)->WorldRect();
    EXPECT_NEAR(r.x - gr.x, c.topLeft.x, 1e-3) << c.index;
    // World y grows upwards, so the distance down from the grid's top is the grid's yMax less the
    // cell's.
    EXPECT_NEAR(gr.yMax() - r.yMax(), c.topLeft.y, 1e-3) << c.index;
    EXPECT_NEAR(r.width, 50, 1e-3);
    // Removing the grid at once keeps one case's objects out of the next case's layout.
    GameObject::DestroyImmediate(grid);
  }
}

// One column of five 40 px rows plus 10 of top padding gives 5 * 40 + 10 = 210, replacing the
// initial height of 10. Spacing and bottom padding are left unset and have to count as zero.
TEST_F(RectLayout, ContentSizeFitterGrowsWithAGridsRows) {
  GameObject* content = Box("Content", canvas, {100, 10}, {}, {0, 1}, {0, 1});
  auto* g = content->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 40};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 1;
  g->padding.top = 10;
  content->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 5; i++) Box("Row", content, {1, 1});
  ui.scene().LayoutNow();
  EXPECT_NEAR(content->transform().rect().height, 210, 1e-3);
}

// The two children and their gap take 50 + 10 + 50 = 110 of the 180 px between the paddings.
// Centred, half of the spare 70 goes in front, so the first child starts at 10 + 35 = 45;
// vertically it starts at (100 - 40) / 2 = 30.
TEST_F(RectLayout, HorizontalRowAlignsChildrenThatDoNotFill) {
  struct Case {
    TextAnchor align;
    float firstX, firstTop;  // from the row's top-left corner
  } cases[] = {
      {TextAnchor::UpperLeft, 10, 0},
      {TextAnchor::MiddleCenter, 10 + (180 - 110) / 2.0f, 30},
      {TextAnchor::LowerRight, 10 + 180 - 110, 60},
  };
  for (const auto& c : cases) {
    GameObject* row = Box("Row", canvas, {200, 100}, {}, {0, 1}, {0, 1});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->padding = {10, 10, 0, 0};
    h->spacing = 10;
    h->childAlignment = c.align;
    // Sizes must be neither controlled nor expanded, or the children would fill the row and leave
    // no slack to align.
    h->childControlWidth = h->childControlHeight = false;
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    Box("A", row, {50, 40});
    Box("B", row, {50, 40});
    ui.scene().LayoutNow();
    Rect rr = row->transform().WorldRect();
    Rect a = row->transform().GetChild(0)->WorldRect(),
         b = row->transform().GetChild(1)->WorldRect();
    EXPECT_NEAR(a.x - rr.x, c.firstX, 1e-3) << static_cast<int>(c.align);
    EXPECT_NEAR(rr.yMax() - a.yMax(), c.firstTop, 1e-3) << static_cast<int>(c.align);
    EXPECT_NEAR(b.x - a.x, 60, 1e-3);
    GameObject::DestroyImmediate(row);
  }
}

TEST_F(RectLayout, FitterSizesALabelToItsText) {
  GameObject* o = Box("Label", canvas, {10, 10});
  auto* t = o->AddComponent<Text>();
  t->SetFontSize(20);
  // Without Overflow the text could wrap at the label's initial 10 px instead of setting the
  // width.
  t->horizontalOverflow = Text::HorizontalWrap::Overflow;
  auto* f = o->AddComponent<ContentSizeFitter>();
  f->horizontalFit = f->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  t->SetText("abcd");
  ui.scene().LayoutNow();
  EXPECT_EQ(o->transform().sizeDelta(), (Vector2{40, 25}));
  t->SetText("abcdefgh\nx");
  ui.scene().LayoutNow();
  EXPECT_EQ(o->transform().sizeDelta(), (Vector2{80, 50}));
}

TEST_F(RectLayout, TextWrapsAndBestFitShrinksWithinItsRange) {
  GameObject* o = Box("Label", canvas, {100, 30});
  auto* t = o->AddComponent<Text>();
  t->SetFontSize(20);
  t->SetText("aaaa bbbb cccc");  // 10 px per ASCII character at size 20
  // Ten characters fit in 100 px. "aaaa bbbb" takes 90 and adding " cccc" would need 140, so the
  // break falls at the second space, which is dropped from both lines.
  auto lines = t->Layout(DefaultTextMeasurer(), 20, 100);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].runs[0].text, "aaaa bbbb");
  EXPECT_EQ(lines[1].runs[0].text, "cccc");
  // Two CJK characters per line at 50 px each: wraps anywhere.
  t->SetText("\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80");
  EXPECT_EQ(t->Layout(DefaultTextMeasurer(), 50, 100).size(), 2u);

  t->SetText("aaaa bbbb cccc");
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 8;
  t->resizeTextMaxSize = 40;
  // A character is half the font size wide, so 14 * size / 2 <= 100 allows 14. A line is 1.25
  // times the size high, so 30 px would allow 24, and the width decides.
  ui.Step();
  // One line of 14 characters must fit 100 px (size <= 14) and 30 px high (<= 24).
  EXPECT_EQ(t->shownFontSize(), 14);
  t->resizeTextMaxSize = 12;
  ui.Step();
  EXPECT_EQ(t->shownFontSize(), 12);
  // At size 8 these 200 characters need 800 px of line, and the 30 px height has room for only
  // three lines of 100 px. The text cannot fit, yet the size stays at the minimum.
  t->SetText(std::string(200, 'x'));
  ui.Step();
  EXPECT_EQ(t->shownFontSize(), 8);  // never below the minimum
}

TEST_F(RectLayout, RichColourTagsOnlyWhenEnabled) {
  GameObject* o = Box("Label", canvas, {400, 40});
  auto* t = o->AddComponent<Text>();
  t->SetText("a<color=#FF0000>b</color>c");
  ui.Step();
  // With rich text off, the tags are ordinary characters and are drawn as one piece.
  ASSERT_NE(ui.LastFrame().FindText("a<color=#FF0000>b</color>c"), nullptr);
  // Turning the flag on is enough: the same text is split into three draws on the next frame
  // without being set again.
  t->supportRichText = true;
  ui.Step();
  auto texts = ui.LastFrame().OfKind(DrawKind::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1]->text, "b");
  EXPECT_EQ(texts[1]->color.To32(), (Color32{255, 0, 0, 255}));
  EXPECT_GT(texts[1]->rect.x, texts[0]->rect.x);
  EXPECT_EQ(t->PlainText(), "abc");
}

}  // namespace
}  // namespace xq::runtime
