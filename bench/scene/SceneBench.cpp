// Per-frame costs of the scene: a layout pass over a screen-sized tree,
// the tween engine with many tweens, and a long list while it scrolls.

#include <benchmark/benchmark.h>

#include <any>
#include <string>

#include "runtime/scene/Canvas.h"
#include "runtime/scene/Layout.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/UiTestDriver.h"
#include "runtime/scene/widgets/Widgets.h"
#include "runtime/tween/Tweens.h"

namespace xq::runtime {
namespace {

GameObject* MakeCanvas() {
  GameObject* c = GameObject::Create("Canvas");
  c->AddComponent<Canvas>();
  c->AddComponent<CanvasScaler>();
  return c;
}

// 200 widgets (panels, images, buttons, labels) of which 50 are labels, in a
// vertical column of grids and of lists whose rows take their labels'
// measured heights: the size of a busy screen.
void BuildScreen(GameObject* canvas) {
  GameObject* column = GameObject::Create("Column", canvas);
  column->transform().SetAnchorMin({0, 0});
  column->transform().SetAnchorMax({1, 1});
  column->transform().SetSizeDelta({0, 0});
  auto* v = column->AddComponent<VerticalLayoutGroup>();
  v->spacing = 8;
  v->childControlHeight = true;
  v->childForceExpandHeight = false;
  int widgets = 1, labels = 0;
  for (int g = 0; widgets < 200; g++) {
    GameObject* group = GameObject::Create("Group" + std::to_string(g), column);
    widgets++;
    bool list = g % 2 == 0;
    if (list) {
      auto* rows = group->AddComponent<VerticalLayoutGroup>();
      rows->childControlHeight = true;
      rows->childForceExpandHeight = false;
    } else {
      auto* gl = group->AddComponent<GridLayoutGroup>();
      gl->cellSize = {160, 60};
      gl->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
      gl->constraintCount = 4;
    }
    for (int i = 0; i < 12 && widgets < 200; i++) {
      GameObject* cell = GameObject::Create("Cell" + std::to_string(i), group);
      widgets++;
      if (list && labels < 50) {
        auto* t = cell->AddComponent<Text>();
        t->SetText("Row " + std::to_string(labels) +
                   ": a line of words long enough to wrap once or twice here");
        t->resizeTextForBestFit = labels % 5 == 0;
        labels++;
        continue;
      }
      cell->AddComponent<Image>();
      if (i % 2 == 0) cell->AddComponent<Button>();
    }
  }
}

void BM_LayoutPass200Widgets50Labels(benchmark::State& state) {
  UiTestDriver ui;
  BuildScreen(MakeCanvas());
  for (auto _ : state) Scene::Ins().LayoutNow();
}
BENCHMARK(BM_LayoutPass200Widgets50Labels);

// The same with every label's text changed before each pass (no cached layout).
void BM_LayoutPass200Widgets50LabelsTextsChanging(benchmark::State& state) {
  UiTestDriver ui;
  GameObject* canvas = MakeCanvas();
  BuildScreen(canvas);
  auto labels = canvas->GetComponentsInChildren<Text>();
  int n = 0;
  for (auto _ : state) {
    n++;
    for (auto* t : labels)
      t->SetText("Row text number " + std::to_string(n) + " long enough to wrap once or twice");
    Scene::Ins().LayoutNow();
  }
}
BENCHMARK(BM_LayoutPass200Widgets50LabelsTextsChanging);

void BM_DrawList200Widgets50Labels(benchmark::State& state) {
  UiTestDriver ui;
  BuildScreen(MakeCanvas());
  Scene::Ins().LayoutNow();
  DrawList list;
  for (auto _ : state) {
    Scene::Ins().BuildDrawList(list);
    benchmark::DoNotOptimize(list.Size());
  }
}
BENCHMARK(BM_DrawList200Widgets50Labels);

void BM_Frame1000RunningTweens(benchmark::State& state) {
  UiTestDriver ui;
  TweenEngine::Reset();
  GameObject* holder = GameObject::Create("Pieces");  // no canvas: the frame is the tweens' work
  for (int i = 0; i < 1000; i++) {
    GameObject* o = GameObject::Create("P", holder);
    auto t = TweenAnchorPos(o->transform(), {100, 100}, 0.5f + i % 7 * 0.1f);
    t->SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  for (auto _ : state) TweenEngine::Ins().Update(1.0 / 60, 1.0 / 60);
  state.counters["tweens"] = static_cast<double>(TweenEngine::Ins().Count());
  TweenEngine::Reset();
}
BENCHMARK(BM_Frame1000RunningTweens);

// Scrolls a 10,000-row list a few rows per frame; each iteration is one whole
// frame (input, update, layout, list rebinding, draw list).
void BM_Frame10000RowListScrolling(benchmark::State& state) {
  UiTestDriver ui;
  GameObject* canvas = MakeCanvas();
  GameObject* view = GameObject::Create("List", canvas);
  view->transform().SetSizeDelta({700, 1200});
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  GameObject* content = GameObject::Create("Content", view);
  scroll->SetContent(&content->transform());
  GameObject* cell = GameObject::Create("Cell", content);
  cell->AddComponent<Image>();
  GameObject* label = GameObject::Create("Label", cell);
  label->AddComponent<Text>()->SetText("row");
  auto* list = view->AddComponent<SimpleScroller>();
  list->cellSize = {700, 100};
  list->SetCellTemplate(cell);
  std::vector<std::any> rows;
  for (int i = 0; i < 10000; i++) rows.emplace_back(i);
  list->SetDatas(std::move(rows));
  float y = 0;
  for (auto _ : state) {
    y += 37;  // a brisk fling: a new row every few frames
    if (y > 990000) y = 0;
    content->transform().SetAnchoredPosition({0, y});
    ui.Step();
  }
  state.counters["cells"] = list->CreatedCellCount();
}
BENCHMARK(BM_Frame10000RowListScrolling);

}  // namespace
}  // namespace xq::runtime
