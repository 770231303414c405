#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using xq::runtime::FilePrefsStore;
using xq::runtime::FrameLoop;

// A screen that stores 100 values within one frame, on a store that already
// holds 40; the frame then ends (where a store writing once a frame writes).
void BM_FilePrefs100Sets(benchmark::State& state) {
  const auto mode = static_cast<FilePrefsStore::WriteMode>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("xq-prefs-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  FrameLoop::Reset(nullptr);
  {
    FilePrefsStore store(dir / FilePrefsStore::kDefaultFileName, mode);
    for (int i = 0; i < 40; i++) store.SetString("seed." + std::to_string(i), "some stored text");
    store.Save();
    int round = 0;
    for (auto _ : state) {
      for (int i = 0; i < 100; i++) store.SetInt("key." + std::to_string(i % 10), round + i);
      FrameLoop::Ins().Frame(1.0 / 60);
      round++;
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_FilePrefs100Sets)
    ->ArgName("oncePerFrame")
    ->Arg(static_cast<int>(FilePrefsStore::WriteMode::EveryChange))
    ->Arg(static_cast<int>(FilePrefsStore::WriteMode::OncePerFrame))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
