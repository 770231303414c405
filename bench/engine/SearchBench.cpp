// Search timing: each depth on the start position and on middlegame and
// endgame positions, book off, with the 10,000 ms limit the game uses.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/CChessSearch.h"
#include "runtime/core/Log.h"

using namespace xq::engine;

namespace {

const char* const kPositions[] = {
    "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w",
    // Openings a few moves in.
    "r1bakabr1/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1CN1C1N2/9/R1BAKAB1R w",
    "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/2P6/P3P1P1P/1C2C1N2/9/RNBAKAB1R b",
    // Middlegames.
    "r2akab1r/9/1cn1b1n2/p1p1p3p/6p2/2P6/P3P1c1P/1CN1C1N2/9/R1BAKAB1R w",
    "2bakab2/9/2n1c1n2/p1r1p1p1p/9/2p3P2/P3P3P/2N1C1N2/4A4/R1B1KAB2 w",
    "3akab2/9/4b1n2/p3p1c1p/2p3p2/6P2/P1r1P3P/2N1B1N2/4A4/2BAK4 b",
    "r1bakab2/9/2n1c1n2/p3p1p1p/2p4r1/9/P1P1P1P1P/2N1C1N2/R8/2BAKAB1R w",
    "4kab2/4a4/4b4/p3R3p/2p6/6B2/P3r3P/4B4/4A4/3AK4 w",
    // Endgames.
    "3ak4/4a4/4b4/9/9/9/9/4B4/4A4/2R1K4 w",
    "4k4/4a4/9/9/9/9/4P4/9/9/4K4 w",
    "3k5/9/9/9/9/9/9/9/4N4/4K4 w",
    "2bak4/4a4/9/9/4C4/9/9/9/9/3K5 w",
    "3k5/4a4/4b4/9/2R6/9/9/9/4p4/4K4 b",
};

struct Run {
  double millis;
  long long nodes;
};

Run SearchOnce(const char* fen, int depth, int millis) {
  CChessPosition pos;
  pos.ParseFen(fen);
  CChessSearch search(pos);
  search.SetBook(nullptr);
  search.SetRandom(std::make_unique<SeededRandom>(7));
  auto t0 = std::chrono::steady_clock::now();
  int mv = search.searchMain(depth, millis);
  benchmark::DoNotOptimize(mv);
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return {ms, search.allNodes};
}

// The start position at each depth.
void BM_SearchStartPosition(benchmark::State& state) {
  xq::runtime::Log::SetConsole(false);
  const int depth = static_cast<int>(state.range(0));
  long long nodes = 0;
  double millis = 0;
  for (auto _ : state) {
    Run r = SearchOnce(kPositions[0], depth, 10000);
    nodes += r.nodes;
    millis += r.millis;
  }
  state.counters["nodes"] = static_cast<double>(nodes) / static_cast<double>(state.iterations());
  state.counters["knps"] = millis > 0 ? static_cast<double>(nodes) / millis : 0;
}
BENCHMARK(BM_SearchStartPosition)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

// Median time over all positions of one depth, per iteration.
void BM_SearchDepth(benchmark::State& state) {
  xq::runtime::Log::SetConsole(false);
  const int depth = static_cast<int>(state.range(0));
  std::vector<double> times;
  long long nodes = 0;
  double total = 0;
  for (auto _ : state) {
    times.clear();
    for (const char* fen : kPositions) {
      Run r = SearchOnce(fen, depth, 10000);
      times.push_back(r.millis);
      nodes += r.nodes;
      total += r.millis;
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["worst_ms"] = times.back();
  state.counters["knps"] = total > 0 ? static_cast<double>(nodes) / total : 0;
}
BENCHMARK(BM_SearchDepth)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game's call: depth 8 with the 10,000 ms limit, one position per run.
void BM_SearchDepth8Position(benchmark::State& state) {
  xq::runtime::Log::SetConsole(false);
  const char* fen = kPositions[state.range(0)];
  long long nodes = 0;
  for (auto _ : state) nodes = SearchOnce(fen, 8, 10000).nodes;
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_SearchDepth8Position)
    ->DenseRange(0, static_cast<int>(std::size(kPositions)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Time to depth 8 over the middlegames: each run searches all of them once;
// the counters are the median over the runs of the total, the worst single
// position (by its median over the runs) and the nodes, which must not move
// when only the speed changes.
void BM_SearchDepth8Middlegames(benchmark::State& state) {
  xq::runtime::Log::SetConsole(false);
  constexpr std::size_t kFirst = 3, kCount = 5;
  std::vector<double> totals;
  std::vector<std::vector<double>> perPosition(kCount);
  long long nodes = 0;
  for (auto _ : state) {
    double total = 0;
    nodes = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
      Run r = SearchOnce(kPositions[kFirst + i], 8, 10000);
      perPosition[i].push_back(r.millis);
      total += r.millis;
      nodes += r.nodes;
    }
    totals.push_back(total);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  double worst = 0;
  for (const auto& times : perPosition) worst = std::max(worst, median(times));
  state.counters["total_median_ms"] = median(totals);
  state.counters["worst_position_ms"] = worst;
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_SearchDepth8Middlegames)->Unit(benchmark::kMillisecond)->Iterations(7);

// A short limit at depth 8: how far past 200 ms the search runs.
void BM_SearchDepth8Limit200(benchmark::State& state) {
  xq::runtime::Log::SetConsole(false);
  double worst = 0;
  for (auto _ : state) {
    for (const char* fen : kPositions) worst = std::max(worst, SearchOnce(fen, 8, 200).millis);
  }
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_SearchDepth8Limit200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
