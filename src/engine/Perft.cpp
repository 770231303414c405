/*
 * Counts legal-move sequences by recursion on one shared position, which is restored after each
 * move and so ends as it began.
 */
#include "engine/Perft.h"

namespace xq::engine {

std::uint64_t Perft(CChessPosition& pos, int depth) {
  if (depth <= 0) return 1;
  if (depth == 1) return static_cast<std::uint64_t>(pos.CountLegalMoves());
  int mvs[CChessDef::MAX_GEN_MOVES];
  int n = pos.GenerateMoves(mvs);
  std::uint64_t nodes = 0;
  for (int i = 0; i < n; ++i) {
    // GenerateMoves may yield illegal moves; makeMove returns false for those, and only a move
    // that was made is taken back.
    if (!pos.makeMove(mvs[i])) continue;
    nodes += Perft(pos, depth - 1);
    pos.UndoMakeMove();
  }
  return nodes;
}

std::vector<std::pair<int, std::uint64_t>> PerftDivide(CChessPosition& pos, int depth) {
  std::vector<std::pair<int, std::uint64_t>> result;
  if (depth <= 0) return result;
  for (int mv : pos.GenerateMoves()) {
    if (!pos.makeMove(mv)) continue;
    result.emplace_back(mv, Perft(pos, depth - 1));
    pos.UndoMakeMove();
  }
  return result;
}

}  // namespace xq::engine
