#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xq::board {

// Works out a puzzle's solution with the engine playing both sides until black
// is mated. Every solve is bounded: the position is checked first, and the
// solve gives up after a number of plies, at a repeated position, when the
// total time is spent, or when asked to stop.
class EndGameSolver {
 public:
  // Milliseconds of a monotonic clock; the same clock bounds the search.
  using Clock = std::function<double()>;

  struct Limits {
    int depth = 5;               // engine depth for each ply, both sides
    int plyMillis = 10000;       // time limit of one ply's search
    int maxPlies = 41;           // red's 21st move is the last one tried
    double totalMillis = 30000;  // the whole solve
  };

  enum class Status { Mated, NoSolution, InvalidPosition, Repetition, PlyLimit, TimedOut, Stopped };

  struct Result {
    Status status = Status::NoSolution;
    std::vector<int> moves;  // the plies found (complete only when Mated)
    std::string reason;      // why the solve failed; empty when Mated
    bool solved() const { return status == Status::Mated; }
  };

  static Result Solve(std::string_view fen, const Limits& limits, Clock clock = {},
                      const std::atomic<bool>* stop = nullptr);

  // The system's monotonic clock in milliseconds.
  static double SteadyMillis();
};

const char* StatusName(EndGameSolver::Status status);

}  // namespace xq::board
