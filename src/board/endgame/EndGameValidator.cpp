/*
 * Screens an endgame puzzle and reports failures as text, with an empty string for success.
 * CheckPosition tests a parsed board and stops at its first failure; CheckFen parses text and
 * passes it on. CheckMateLine replays moves on the very board it has just validated, and
 * CheckLevel combines the text check, the optional move list and the solver. No state is kept
 * between calls.
 */
#include "board/endgame/EndGameValidator.h"

#include <array>

#include "engine/CChessDef.h"
#include "engine/CChessPosition.h"
#include "engine/CChessUtil.h"

namespace xq::board {

namespace {

using engine::CChessDef;
using U = engine::CChessUtil;

// Board coordinates counted from 0: file from red's left, rank from black's side.
struct Point {
  int file;
  int rank;
};

Point PointOf(int sq) {
  return {U::FILE_X(sq) - CChessDef::FILE_LEFT, U::RANK_Y(sq) - CChessDef::RANK_TOP};
}

// The rank as red sees it: 0 is red's back rank.
int OwnRank(Point p, int side) { return side == 0 ? 9 - p.rank : p.rank; }

// Only the rank is turned round for each side. The file sets are symmetric about file 4, so one
// table serves both.
bool ReachablePoint(int type, int side, Point p) {
  int r = OwnRank(p, side);
  switch (type) {
    case CChessDef::PIECE_KING:
      return p.file >= 3 && p.file <= 5 && r <= 2;
    case CChessDef::PIECE_ADVISOR:
      return (r == 1 && p.file == 4) || ((r == 0 || r == 2) && (p.file == 3 || p.file == 5));
    case CChessDef::PIECE_BISHOP:
      return ((r == 0 || r == 4) && (p.file == 2 || p.file == 6)) ||
             (r == 2 && (p.file == 0 || p.file == 4 || p.file == 8));
    case CChessDef::PIECE_PAWN:
      // A pawn never steps back and moves sideways only across the river.
      if (r < 3) return false;
      // Pawns start on even files and keep them until they cross, so file 3 is refused at own rank
      // 4 but accepted at own rank 5.
      return r >= 5 || p.file % 2 == 0;
    default:
      return true;
  }
}

std::string Describe(int pc, int sq) {
  Point p = PointOf(sq);
  std::string s(1, CChessDef::FEN_PIECE[pc]);
  return s + " at file " + std::to_string(p.file) + " rank " + std::to_string(p.rank);
}

}  // namespace

std::string EndGameValidator::CheckPosition(const engine::CChessPosition& pos) {
  static constexpr std::array<int, 7> kMaxCount = {1, 2, 2, 2, 2, 2, 5};
  std::array<std::array<int, 7>, 2> count{};
  std::array<int, 2> king = {0, 0};
  for (int sq = 0; sq < 256; ++sq) {
    int pc = pos.squares(sq);
    if (pc == 0) continue;
    int side = (pc & U::SIDE_TAG(1)) != 0 ? 1 : 0;
    int type = pc & 7;
    // The mask can yield 7, one past the seven-entry tables, so this must come before they are
    // indexed.
    if (type > CChessDef::PIECE_PAWN) return "unknown piece code " + std::to_string(pc);
    if (++count[side][type] > kMaxCount[type]) return "too many pieces like " + Describe(pc, sq);
    if (!ReachablePoint(type, side, PointOf(sq))) return "unreachable point: " + Describe(pc, sq);
    if (type == CChessDef::PIECE_KING) king[side] = sq;
  }
  // A second king was already refused in the loop, so a count other than 1 here means 0.
  if (count[0][CChessDef::PIECE_KING] != 1) return "red has no king";
  if (count[1][CChessDef::PIECE_KING] != 1) return "black has no king";
  if (U::SAME_FILE(king[0], king[1])) {
    bool blocked = false;
    // The palace test has put black's king above red's, so stepping 16 squares, one rank, runs
    // down the file from black to red.
    for (int sq = king[1] + 16; sq < king[0]; sq += 16) blocked = blocked || pos.squares(sq) != 0;
    if (!blocked) return "the kings face each other";
  }
  if (pos.sdPlayer() != 0) return "black is to move; red must move first";
  // The side change is made on a copy, leaving the caller's position with red to move.
  engine::CChessPosition other = pos;
  other.ChangeSide();
  if (other.Checked()) return "black is in check before red moves";
  return {};
}

std::string EndGameValidator::CheckFen(std::string_view fen) {
  if (fen.empty()) return "empty position text";
  engine::CChessPosition pos;
  pos.ParseFen(fen);
  return CheckPosition(pos);
}

std::string EndGameValidator::CheckMateLine(std::string_view fen, const std::vector<int>& moves) {
  engine::CChessPosition pos;
  pos.ParseFen(fen);
  std::string reason = CheckPosition(pos);
  if (!reason.empty()) return reason;
  if (moves.empty()) return "empty move list";
  for (size_t i = 0; i < moves.size(); ++i) {
    int mv = moves[i];
    // The order matters: range, then legality, and only then makeMove, which changes the board for
    // the next round.
    if (!U::MOVE_IN_BOARD(mv) || !pos.legalMove(mv) || !pos.makeMove(mv)) {
      return "move " + std::to_string(i + 1) + " (" + std::to_string(mv) + ") is not legal";
    }
    // The last move is exempt, since mate is wanted there; mate after move 3 of 5 is refused.
    if (i + 1 < moves.size() && pos.isMate()) {
      return "the game ends after move " + std::to_string(i + 1) + " of " +
             std::to_string(moves.size());
    }
  }
  // Red moves first, so a list of even length leaves red to move and fails here.
  if (pos.sdPlayer() != 1 || !pos.isMate()) return "the move list does not end in mate";
  return {};
}

std::string EndGameValidator::CheckLevel(std::string_view fen,
                                         const std::optional<std::vector<int>>& moves,
                                         const EndGameSolver::Limits& limits,
                                         EndGameSolver::Clock clock) {
  std::string reason = CheckFen(fen);
  if (!reason.empty()) return reason;
  if (moves) {
    std::string line = CheckMateLine(fen, *moves);
    if (!line.empty()) reason = "move list: " + line;
  }
  // The search runs even after a bad move list, so that both failures reach the caller.
  auto solved = EndGameSolver::Solve(fen, limits, std::move(clock));
  if (!solved.solved()) {
    if (!reason.empty()) reason += "; ";
    reason += std::string("search: ") + StatusName(solved.status) + ", " + solved.reason;
  }
  return reason;
}

}  // namespace xq::board
