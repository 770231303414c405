// The longest frame the loop draws while the board's engine thinks about a
// reply. The search runs on a worker thread, so a frame should stay far below
// one 60 Hz frame (16.7 ms) whatever the depth.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "board/CChess.h"
#include "core/links/ClientLink.h"
#include "runtime/core/TestDriver.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"

namespace {

using namespace xq;

// White is to move and the player gets side 1 below, so the engine has to think as soon as the
// game starts.
constexpr const char* kMiddleGame =
    "r1bakab1r/9/1cn3nc1/p1p1p3p/6p2/2P6/P3P1P1P/1CN3NC1/9/R1BAKAB1R w";

// Plays the same reply once per iteration and reports its slowest frame, not the time of the whole
// reply. The range argument is the search depth.
void BM_LongestFrameDuringEngineReply(benchmark::State& state) {
  runtime::TestDriver driver(1.0 / 60);
  runtime::Scene::Reset();
  runtime::TweenEngine::Reset();
  core::ClientLink::SetClientExists(true);
  auto* root = runtime::GameObject::Create("Board");
  auto* board = root->AddComponent<board::CChessBoard>();
  board->SetCorners({-400, -450}, {400, 450});
  auto child = [root](const char* name) { return runtime::GameObject::Create(name, root); };
  auto* game = root->AddComponent<board::CChess>();
  game->Board = runtime::Ref(board);
  game->PieceRoot = runtime::Ref(child("PieceRoot"));
  game->HintRoot = runtime::Ref(child("HintRoot"));
  game->Capture1 = runtime::Ref(child("Capture1"));
  game->Capture2 = runtime::Ref(child("Capture2"));
  // No opening book, so the reply has to come from a search.
  game->Search().SetBook(nullptr);
  board::GameInfo info;
  info.Mode = engine::GameMode::LocalAi;
  info.MySide = 1;
  info.AiDepth0 = static_cast<int>(state.range(0));
  info.Record = std::make_shared<board::CChessRecord>(kMiddleGame, std::nullopt,
                                                      engine::GameResult::None, -1);
  // Summed over the iterations and divided by their number at the end: 90 frames in 3 replies give
  // 30 per reply.
  long frames = 0;
  for (auto _ : state) {
    game->StartGame(info, std::nullopt);
    double longest = 0;
    // Waits for both flags, so frames that still have the board busy after the search count too.
    // Stepping the driver is what moves the game on.
    while (game->Thinking() || game->Busy) {
      auto t0 = std::chrono::steady_clock::now();
      driver.Step();
      auto t1 = std::chrono::steady_clock::now();
      longest = std::max(longest, std::chrono::duration<double>(t1 - t0).count());
      frames++;
    }
    // Manual time is given in seconds: frames of 2, 5 and 3 ms report 0.005.
    state.SetIterationTime(longest);
  }
  state.counters["frames_per_reply"] =
      benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
  // The search is stopped before the scene that holds its board is reset.
  game->StopSearch();
  runtime::Scene::Reset();
  runtime::TweenEngine::Reset();
  core::ClientLink::SetClientExists(false);
}

// Iteration time is the longest frame of one reply.
BENCHMARK(BM_LongestFrameDuringEngineReply)
    ->Arg(4)
    ->Arg(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
