// Frame time of a busy screen in the software renderer: 200 widgets (plain
// and rounded rectangles, circles, nine-sliced buttons, sprites) and 50 text
// labels on a 720x1280 offscreen surface, measured once every text line is
// cached (the steady state of a screen that is only being looked at).

#include <benchmark/benchmark.h>

#include <string>

#include "runtime/core/TestDriver.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/Text.h"

namespace {

using namespace xq::runtime;

// Anchors and pivot sit at the parent's top left corner, so x and y are offsets from there.
// Anchored positions grow upwards, hence the sign change: y = 67 is stored as -67.
GameObject* At(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
  GameObject* o = GameObject::Create(name, parent);
  auto& t = o->transform();
  t.SetAnchorMin({0, 1});
  t.SetAnchorMax({0, 1});
  t.SetPivot({0, 1});
  t.SetSizeDelta({w, h});
  t.SetAnchoredPosition({x, -y});
  return o;
}

std::string Numbered(const char* prefix, int i) {
  std::string s(prefix);
  s += std::to_string(i);
  return s;
}

// Holds the scene that all the benchmarks below measure. Scene, resources and sprite sheets are
// global state, so the constructor resets them before building and the destructor clears them; two
// of these must not be alive at once.
struct BusyScreen {
  TestDriver driver{1.0 / 60};
  std::unique_ptr<SdlRenderBackend> backend;

  BusyScreen() {
    ResPaths paths = ResPaths::FromEnvironment();
    // Assets come from the source tree, so the benchmark does not depend on the directory it is
    // started from.
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    ResManager::Reset(paths);
    UseResourceSpriteSheets();
    Scene::Reset();
    backend = SdlRenderBackend::CreateOffscreen(720, 1280);
    Scene::Ins().SetBackend(backend.get());
    // BM_PaintOneKind picks out the backdrop by this name, so both must change together.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<Image>()->SetColor({0.15f, 0.12f, 0.1f, 1});
    // 20 rows of 10 widgets, 72x56 each.
    for (int i = 0; i < 200; i++) {
      // Ten columns and twenty rows fit the surface: the last widget starts at 647.5, 1201 and
      // ends at 713.5, 1257.
      float x = 4 + (i % 10) * 71.5f, y = 4 + (i / 10) * 63.0f;
      GameObject* o = At(Numbered("W", i), canvas, x, y, 66, 56);
      // Five kinds in turn give 40 widgets of each; i = 7 is a circle.
      switch (i % 5) {
        case 0:
          o->AddComponent<Image>()->SetColor({0.8f, 0.3f, 0.2f, 1});
          break;
        case 1: {
          auto* s = o->AddComponent<Shape>();
          s->kind = Shape::Kind::RoundRect;
          s->radius = 12;
          // Alpha 0.9 makes these the one kind of shape here that has to be blended with what lies
          // below.
          s->SetColor({0.2f, 0.5f, 0.8f, 0.9f});
          break;
        }
        case 2: {
          auto* s = o->AddComponent<Shape>();
          s->kind = Shape::Kind::Circle;
          s->SetColor({0.3f, 0.7f, 0.3f, 1});
          break;
        }
        case 3: {
          auto* img = o->AddComponent<Image>();
          img->SetSprite("art/UI", "button_red");
          img->type = Image::Type::Sliced;
          break;
        }
        default:
          o->AddComponent<Image>()->SetSprite("art/Pieces", i % 2 ? "rk" : "bc");
          break;
      }
    }
    for (int i = 0; i < 50; i++) {
      float x = 8 + (i % 5) * 142.0f, y = 8 + (i / 5) * 126.0f;
      auto* t = At(Numbered("L", i), canvas, x, y, 136, 40)->AddComponent<Text>();
      // The number makes every label a different string, so the text cache has 50 lines to hold
      // instead of one.
      t->SetText(Numbered("标签 ", i) + " Label");
      t->SetFontSize(22);
      t->SetColor({1, 1, 1, 1});
    }
    // Frames run before any timing, so that layout is settled, the text lines are cached and
    // lastDrawList() has a frame to return.
    driver.Steps(3);
  }
  ~BusyScreen() {
    // The scene holds a raw pointer to the backend and outlives this object, so it must let go
    // before the unique_ptr member is destroyed.
    Scene::Ins().SetBackend(nullptr);
    Scene::Reset();
    SpriteSheetLibrary::Clear();
  }
};

// Everything a frame does: update, layout, draw list and painting.
void BM_SteadyFrame(benchmark::State& state) {
  BusyScreen screen;
  // Taken after the warm-up frames. A higher count after the loop means some text missed the
  // cache, and the times would not be those of a steady screen.
  int64_t renders = screen.backend->textRenders();
  for (auto _ : state) screen.driver.Step();
  if (screen.backend->textRenders() != renders)
    state.SkipWithError("text was rendered again in a steady frame");
  state.counters["commands"] = static_cast<double>(Scene::Ins().lastDrawList().Size());
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMillisecond);

// The painting alone, of the same frame's draw list.
void BM_PaintOnly(benchmark::State& state) {
  BusyScreen screen;
  // A reference to the scene's own list; it stays the same because no frame is stepped inside the
  // loop.
  const DrawList& list = Scene::Ins().lastDrawList();
  for (auto _ : state) screen.backend->Execute(list);
}
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The painting of one kind of command of that frame, to see where time goes.
void BM_PaintOneKind(benchmark::State& state) {
  // Copies the commands of one kind into a separate list before the timing starts, so the loop
  // paints nothing else. The backdrop is kept apart from the other filled rectangles by its
  // source, and the sliced buttons from the plain sprites by sliceLeft.
  BusyScreen screen;
  const DrawList& full = Scene::Ins().lastDrawList();
  DrawList list;
  int k = static_cast<int>(state.range(0));
  for (const auto& c : full.Commands()) {
    if (k == 0 && c.source == "Canvas") list.Add(c);
    if (k == 1 && c.kind == DrawKind::FillRect && c.source != "Canvas") list.Add(c);
    if (k == 2 && c.kind == DrawKind::RoundRect) list.Add(c);
    if (k == 3 && c.kind == DrawKind::Circle) list.Add(c);
    if (k == 4 && c.kind == DrawKind::Sprite && c.sliceLeft > 0) list.Add(c);
    if (k == 5 && c.kind == DrawKind::Sprite && c.sliceLeft == 0) list.Add(c);
    if (k == 6 && c.kind == DrawKind::Text) list.Add(c);
  }
  for (auto _ : state) screen.backend->Execute(list);
  // Indexed by k, so the order must follow the conditions above and the length the upper end of
  // DenseRange.
  const char* kinds[] = {"backdrop",       "rects",          "round rects", "circles",
                         "sliced sprites", "scaled sprites", "text"};
  state.SetLabel(kinds[k]);
}
BENCHMARK(BM_PaintOneKind)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
}  // namespace
