#include <benchmark/benchmark.h>

#include "engine/CChessPosition.h"
#include "engine/Perft.h"
#include "engine/RandomSource.h"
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

// The same pair over a mix of positions: 64 positions from one seeded random
// game, each reached by its last move, their replies taken in turn so that
// branches see no short repeating pattern.
void BM_MakeUndoMixed(benchmark::State& state) {
  xq::runtime::Log::SetConsole(false);
  SeededRandom rnd(20261226);
  CChessPosition game;
  game.ParseFen(CChessDef::START_FEN);
  std::vector<CChessPosition> positions;
  std::vector<std::vector<int>> replies;
  while (positions.size() < 64) {
    std::vector<int> mvs = game.GenerateMoves();
    std::vector<int> legal;
    for (int mv : mvs) {
      if (game.makeMove(mv)) {
        game.UndoMakeMove();
        legal.push_back(mv);
      }
    }
    if (legal.empty() || game.moveCount() > 160) {
      game.ParseFen(CChessDef::START_FEN);
      continue;
    }
    const int mv = legal[static_cast<std::size_t>(rnd.NextInt(0, static_cast<int>(legal.size())))];
    CChessPosition pos;
    pos.ParseFen(game.GenerateFen());
    pos.makeMove(mv);
    game.makeMove(mv);
    std::vector<int> next = pos.GenerateMoves();
    if (next.empty()) continue;
    positions.push_back(pos);
    replies.push_back(next);
  }
  // One reply of each position in turn.
  std::vector<std::pair<std::size_t, int>> pairs;
  for (std::size_t round = 0; pairs.size() < 4096; ++round) {
    for (std::size_t k = 0; k < positions.size(); ++k) {
      pairs.emplace_back(k, replies[k][round % replies[k].size()]);
    }
  }
  std::size_t i = 0;
  for (auto _ : state) {
    CChessPosition& pos = positions[pairs[i].first];
    bool ok = pos.makeMove(pairs[i].second);
    benchmark::DoNotOptimize(ok);
    if (ok) pos.UndoMakeMove();
    if (++i == pairs.size()) i = 0;
  }
}
BENCHMARK(BM_MakeUndoMixed);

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
