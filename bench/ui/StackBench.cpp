#include <benchmark/benchmark.h>

#include "framework/ui/UIMod.h"
#include "runtime/core/TestDriver.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/widgets/Widgets.h"

namespace {

using xq::framework::UIMod;
using xq::framework::UITemplates;
using xq::runtime::GameObject;

class BenchMod final : public xq::runtime::ComponentOf<BenchMod, UIMod<BenchMod>> {
 public:
  static constexpr const char* kTypeName = "BenchMod";
};

class Screen final : public xq::runtime::ComponentOf<Screen, xq::framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "BenchScreen";
};

// A dialog-sized template: a panel with a title, a content and two buttons.
void BuildDialog(GameObject& root) {
  root.AddComponent<Screen>();
  auto* panel = GameObject::Create("Panel", &root);
  for (const char* n : {"Title", "Content"})
    GameObject::Create(n, panel)->AddComponent<xq::runtime::Text>();
  for (const char* n : {"BtnConfirm", "BtnCancel"}) {
    auto* b = GameObject::Create(n, panel);
    b->AddComponent<xq::runtime::Button>();
    GameObject::Create("Label", b)->AddComponent<xq::runtime::Text>();
  }
}

// Opening and closing a dialog over a screen: kept for reuse, or destroyed
// and made again each time.
void OpenClose(benchmark::State& state, bool reuse) {
  xq::runtime::TestDriver driver(0.016);
  xq::runtime::Scene::Reset();
  UITemplates::Clear();
  UITemplates::Register("UI/Screen", [](GameObject& o) { o.AddComponent<Screen>(); });
  UITemplates::Register("UI/Dialog", BuildDialog);
  auto* stack = GameObject::Create("UIRoot")->AddComponent<BenchMod>();
  stack->Cover({"UI/Screen"});
  for (auto _ : state) {
    stack->Overlay({"UI/Dialog"});
    stack->Back(!reuse);
    xq::runtime::Scene::Ins().FlushDestroys();  // the end of the frame
  }
  xq::runtime::Scene::Reset();
  UITemplates::Clear();
}

void BM_OverlayBackReused(benchmark::State& state) { OpenClose(state, true); }
void BM_OverlayBackDestroyed(benchmark::State& state) { OpenClose(state, false); }
BENCHMARK(BM_OverlayBackReused);
BENCHMARK(BM_OverlayBackDestroyed);

}  // namespace
