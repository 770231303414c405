// Start-up of the client: creating it (the configuration resource is read and
// deciphered), then Init of all 32 modules over the shipped "Data" tables.
// "FromProcessStart" is measured once, from this program's static start-up to
// the end of the first Init.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "framework/platform/OrrinCenter.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

// Init finishes once the native bridge's "init" answer has come (one frame
// later when there is no host).
void FinishInit(const bool& done) {
  for (int i = 0; i < 10 && !done; i++) xq::runtime::FrameLoop::Ins().Frame(0);
}

void UseAssets() {
  xq::runtime::ResPaths paths = xq::runtime::ResPaths::FromEnvironment();
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  xq::runtime::ResManager::Reset(paths);
}

double StartOnce() {
  UseAssets();
  auto* client = xq::core::Client::Create(xq::core::CoreModules({}));
  bool done = false;
  client->Init([&] { done = true; });
  FinishInit(done);
  const auto end = std::chrono::steady_clock::now();
  if (!done) return -1;
  return std::chrono::duration<double, std::milli>(end - kProcessStart).count();
}

void BM_ClientStartup(benchmark::State& state) {
  xq::runtime::Log::SetMinLevel(xq::runtime::LogLevel::Error);
  static const double fromProcessStart = StartOnce();
  xq::core::Client::Destroy();
  for (auto _ : state) {
    auto* client = xq::core::Client::Create(xq::core::CoreModules({}));
    bool done = false;
    client->Init([&] { done = true; });
    FinishInit(done);
    benchmark::DoNotOptimize(done);
    state.PauseTiming();
    if (!done) state.SkipWithError("start-up did not finish");
    xq::core::Client::Destroy();
    state.ResumeTiming();
  }
  state.counters["FromProcessStart_ms"] = fromProcessStart;
  // The analytics module started the platform service; it must end before
  // the stored preferences do at exit.
  xq::framework::OrrinCenter::Destroy();
}
BENCHMARK(BM_ClientStartup)->Unit(benchmark::kMicrosecond);

}  // namespace
