/*
 * Plays a puzzle out with one engine search per ply for both sides and collects the moves until a
 * side is mated or a bound is reached. The stop flag and the total time are checked between plies,
 * and the same clock is given to the search. On failure the result carries a reason, and the moves
 * found so far stay in it.
 */
#include "board/endgame/EndGameSolver.h"

#include <algorithm>
#include <chrono>

#include "board/endgame/EndGameValidator.h"
#include "engine/CChessPosition.h"
#include "engine/CChessSearch.h"
#include "engine/CChessUtil.h"

namespace xq::board {

using engine::CChessUtil;

double EndGameSolver::SteadyMillis() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

EndGameSolver::Result EndGameSolver::Solve(std::string_view fen, const Limits& limits, Clock clock,
                                           const std::atomic<bool>* stop) {
  Result result;
  if (!clock) clock = &SteadyMillis;
  engine::CChessPosition pos;
  pos.ParseFen(fen);
  if (std::string reason = EndGameValidator::CheckPosition(pos); !reason.empty()) {
    result.status = Status::InvalidPosition;
    result.reason = reason;
    return result;
  }
  engine::CChessSearch search(pos, 16);
  search.SetBook(nullptr);
  search.SetClock(clock);
  const double start = clock();
  for (int ply = 0; ply < limits.maxPlies; ++ply) {
    if (stop && stop->load()) {
      result.status = Status::Stopped;
      result.reason = "stopped";
      return result;
    }
    double left = limits.totalMillis - (clock() - start);
    if (left <= 0) {
      result.status = Status::TimedOut;
      result.reason =
          "no mate within " + std::to_string(static_cast<long long>(limits.totalMillis)) + " ms";
      return result;
    }
    // A ply gets the smaller of its own limit and the time left: with limits of 10000 and 30000
    // and 25000 already spent, it gets 5000.
    int millis = static_cast<int>(std::min<double>(limits.plyMillis, left));
    // A remainder below one millisecond is cut to 0 by the cast, so at least 1 is passed.
    int mv = search.searchMain(limits.depth, std::max(1, millis));
    // The order matters: makeMove changes the position, so it runs only for a move that is on the
    // board and legal.
    if (!CChessUtil::MOVE_IN_BOARD(mv) || !pos.legalMove(mv) || !pos.makeMove(mv)) {
      result.status = Status::NoSolution;
      result.reason = "the engine found no move at ply " + std::to_string(ply + 1);
      return result;
    }
    result.moves.push_back(mv);
    if (pos.isMate()) {
      // The move has been made, so the side to move is the mated one; 1 is black, which is the
      // wanted ending.
      if (pos.sdPlayer() == 1) {
        result.status = Status::Mated;
        return result;
      }
      result.status = Status::NoSolution;
      result.reason = "red is mated";
      return result;
    }
    // Checked after mate, so a mating move ends the solve as a success first.
    if (pos.repStatus(1) != 0) {
      result.status = Status::Repetition;
      result.reason = "the position repeats at ply " + std::to_string(ply + 1);
      return result;
    }
  }
  result.status = Status::PlyLimit;
  result.reason = "no mate within " + std::to_string(limits.maxPlies) + " plies";
  return result;
}

const char* StatusName(EndGameSolver::Status status) {
  using S = EndGameSolver::Status;
  switch (status) {
    case S::Mated:
      return "mated";
    case S::NoSolution:
      return "no solution";
    case S::InvalidPosition:
      return "invalid position";
    case S::Repetition:
      return "repetition";
    case S::PlyLimit:
      return "ply limit";
    case S::TimedOut:
      return "timed out";
    case S::Stopped:
      return "stopped";
  }
  // Reached only for a value outside the enumerators, as each of them returns above.
  return "?";
}

}  // namespace xq::board
