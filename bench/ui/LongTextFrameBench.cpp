// The longest frame while texts from outside are shown over the shipped
// layouts: a 64,000-character name on a label, a 1 MB refusal in the alert
// (as sent, and as the network module caps it), and 200 pushed dialogs in
// one frame. Each iteration builds the scene afresh, shows the text, then
// runs frames until the screen is steady; "longest_ms" is the slowest of
// those frames (headless: scene layout and draw list, fixed font metrics).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedLayouts.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/UiTestDriver.h"

namespace {

using xq::framework::CommonDialog;
using xq::runtime::GameObject;
using xq::runtime::Text;

class BenchStack final
    : public xq::runtime::ComponentOf<BenchStack, xq::framework::UIMod<BenchStack>> {
 public:
  static constexpr const char* kTypeName = "BenchStack";
};

// The app's layouts and Chinese texts, a canvas and a stack for dialogs.
struct Screen {
  xq::runtime::LogCapture quiet;
  xq::runtime::UiTestDriver ui{720, 1280, 1.0 / 60};
  GameObject* canvas = nullptr;

  Screen() {
    xq::runtime::ResPaths p = xq::runtime::ResPaths::FromEnvironment();
    p.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    xq::runtime::ResManager::Reset(p);
    xq::framework::UITemplates::Clear();
    xq::framework::RegisterUiComponents();
    xq::framework::RegisterLocalisationComponents();
    xq::framework::LocalizedLayouts::Install();
    xq::framework::Localization::Init(xq::framework::LanguageEnum::zh);
    xq::framework::LocalizedDict::Ins().UnLoad();
    xq::framework::LString::Load_UIPrefabText();
    xq::framework::LString::Load_ClientScriptText();
    canvas = GameObject::Create("UIRoot");
    canvas->AddComponent<xq::runtime::Canvas>();
    canvas->AddComponent<xq::runtime::CanvasScaler>()->referenceResolution = {720, 1280};
    auto* stack = canvas->AddComponent<BenchStack>();
    xq::framework::AppStacks::SetMenu(stack);
    xq::framework::AppStacks::SetTip(stack);
  }
  ~Screen() {
    xq::runtime::LayoutLoader::SetSource(nullptr);
    xq::framework::LocalizedDict::Ins().UnLoad();
    xq::framework::Localization::Init(xq::framework::LanguageEnum::unkonwn);
    xq::framework::UITemplates::Clear();
    xq::runtime::ResManager::Drop();
  }

  // Runs frames and gives the slowest one in milliseconds.
  double Frames(int n) {
    double longest = 0;
    for (int i = 0; i < n; i++) {
      auto t0 = std::chrono::steady_clock::now();
      ui.Step();
      std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
      longest = std::max(longest, d.count());
    }
    return longest;
  }
};

void Report(benchmark::State& state, double longest) {
  state.counters["longest_ms"] = benchmark::Counter(longest, benchmark::Counter::kAvgIterations);
}

// A name label of the width of a seat plate.
void BM_LongNameOnALabel(benchmark::State& state) {
  const std::string name(64000, 'n');
  double longest = 0;
  for (auto _ : state) {
    Screen s;
    auto* label = GameObject::Create("Name", s.canvas);
    label->transform().SetSizeDelta({300, 40});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(24);
    text->SetText(name);
    longest += s.Frames(10);
  }
  Report(state, longest);
}
BENCHMARK(BM_LongNameOnALabel)->Unit(benchmark::kMillisecond);

// The login refusal's alert; arg 1: the reason as the network module shows
// it (capped), arg 0: as the server sent it.
void BM_MegabyteRefusalAlert(benchmark::State& state) {
  std::string reason;
  for (int i = 0; reason.size() < (1u << 20); i++)
    reason += "登录失败 reason " + std::to_string(i) + " ";
  if (state.range(0) == 1) reason = Text::Capped(reason, Text::kMaxMessageShown);
  double longest = 0;
  for (auto _ : state) {
    Screen s;
    s.Frames(2);
    CommonDialog::Alert(reason);
    longest += s.Frames(10);
  }
  Report(state, longest);
}
BENCHMARK(BM_MegabyteRefusalAlert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 200 battle invitations arrive in one frame, each a dialog over the last.
void BM_TwoHundredPushedDialogs(benchmark::State& state) {
  double longest = 0;
  for (auto _ : state) {
    Screen s;
    s.Frames(2);
    for (int i = 0; i < 200; i++) {
      CommonDialog::Confirm(
          "棋友" + std::to_string(100000 + i) + " 邀请你下一盘好棋，是否接受？", [] {}, [] {});
    }
    longest += s.Frames(20);
  }
  Report(state, longest);
}
BENCHMARK(BM_TwoHundredPushedDialogs)->Unit(benchmark::kMillisecond);

}  // namespace
