#include <benchmark/benchmark.h>

#include "engine/CChessPosition.h"
#include "engine/Perft.h"
#include "runtime/core/Log.h"

using namespace xq::engine;

namespace {

void BM_PerftStart(benchmark::State& state) {
  xq::runtime::Log::SetConsole(false);
  CChessPosition pos;
  pos.ParseFen(CChessDef::START_FEN);
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    nodes = Perft(pos, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes) * state.iterations(),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftStart)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

// One makeMove and UndoMakeMove pair, cycling through the replies to an
// opening move (as in the search, the position was reached by a move).
void BM_MakeUndo(benchmark::State& state) {
  xq::runtime::Log::SetConsole(false);
  CChessPosition pos;
  pos.ParseFen("r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1CN3NC1/9/R1BAKAB1R w");
  pos.makeMove(CChessUtil::MOVE(CChessUtil::COORD_XY(3, 9), CChessUtil::COORD_XY(3, 8)));
  std::vector<int> mvs = pos.GenerateMoves();
  std::size_t i = 0;
  for (auto _ : state) {
    bool ok = pos.makeMove(mvs[i]);
    benchmark::DoNotOptimize(ok);
    if (ok) pos.UndoMakeMove();
    if (++i == mvs.size()) i = 0;
  }
}
BENCHMARK(BM_MakeUndo);

// The incremental board update alone (movePiece / undoMovePiece: board, keys,
// sums, history), without the king-safety and check tests of makeMove.
void BM_MovePieceUndo(benchmark::State& state) {
  xq::runtime::Log::SetConsole(false);
  CChessPosition pos;
  pos.ParseFen("r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1CN3NC1/9/R1BAKAB1R w");
  std::vector<int> mvs = pos.GenerateMoves();
  std::size_t i = 0;
  for (auto _ : state) {
    pos.movePiece(mvs[i]);
    pos.undoMovePiece();
    benchmark::DoNotOptimize(pos.zobristKey());
    if (++i == mvs.size()) i = 0;
  }
}
BENCHMARK(BM_MovePieceUndo);

void BM_GenerateMoves(benchmark::State& state) {
  xq::runtime::Log::SetConsole(false);
  CChessPosition pos;
  pos.ParseFen("r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1CN3NC1/9/R1BAKAB1R w");
  int mvs[CChessDef::MAX_GEN_MOVES];
  for (auto _ : state) benchmark::DoNotOptimize(pos.GenerateMoves(mvs));
}
BENCHMARK(BM_GenerateMoves);

}  // namespace
