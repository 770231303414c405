#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/CChessBook.h"
#include "engine/CChessPosition.h"
#include "engine/RandomSource.h"

// The engine's move choice: the opening book first, else an iterative-deepening
// principal-variation search with a transposition table, null-move pruning,
// killer and history ordering, check and single-reply extensions and a
// capture search. One number, the depth, sets the strength and how often the
// final choice is randomised among the better moves.
//
// A search touches only its own position and tables, so it may run on a
// worker thread while nothing else uses that position. Another thread may
// stop it at any moment (RequestStop).

namespace xq::engine {

namespace test {
class SearchProbe;
}

// One transposition-table entry; all zero when new. Sixteen bytes, so that
// an entry never straddles two cache lines (depths are 0..LIMIT_DEPTH, moves
// 16 bits).
struct alignas(16) HashData {
  std::int8_t depth = 0;
  std::int8_t flag = 0;
  std::uint16_t mv = 0;
  int vl = 0;
  int zobristLock = 0;

  bool operator==(const HashData&) const = default;
};

// A root move and the value the last iteration gave it.
struct RootRecord {
  int mv = 0;
  int vl = 0;
};

// One row of the strength settings: from which depth it applies, the chance
// (out of 10) of a random pick after each iteration, and the range of the
// pick in tenths of the root list sorted best first.
struct AiRandomRow {
  double minDepth;
  double rate;
  double low;
  double high;
};

class CChessSearch {
 public:
  static constexpr int LIMIT_DEPTH = 8;
  static constexpr int NULL_DEPTH = 2;
  static constexpr int RANDOMNESS = 8;
  static constexpr int HASH_ALPHA = 1;
  static constexpr int HASH_BETA = 2;
  static constexpr int HASH_PV = 3;
  static constexpr int SHELL_STEP[8] = {0, 1, 4, 13, 40, 121, 364, 1093};
  static constexpr AiRandomRow AI_RANDOM[3] = {{1, 3.0, 0, 5}, {3, 1.5, 0, 3}, {5, 0, 0, 0}};

  // Real-time clock in milliseconds.
  using Clock = std::function<double()>;

  // Searches pos, which must outlive the search. The table has 2^hashLevel entries.
  explicit CChessSearch(CChessPosition& pos, int hashLevel = 16);

  // The move to play: a book move, else the search's best move; 0 when depth
  // is below 1 and the book has none, or when there is no legal move. depth
  // is clamped to 0..LIMIT_DEPTH; millis is the time limit.
  int searchMain(int depth, int millis);

  // Every legal root move with its exact value at this depth, best first
  // (the book builder's view of a position). No book, no randomness.
  std::vector<RootRecord> scoreRootMoves(int depth);

  // The random pick among root records: the chosen move, or 0 for no pick.
  static int RandomAI(std::vector<RootRecord> records, double rate, double low, double high,
                      RandomSource& rnd);
  static void shellSort(int* mvs, int* vls, int n);

  void SetRandom(std::unique_ptr<RandomSource> rnd) { rnd_ = std::move(rnd); }
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // The book to consult; nullptr plays without one. Defaults to the program's book.
  void SetBook(const CChessBook* book) { book_ = book; }

  // Stopping, safe from any thread. A request makes the running search, or
  // the next one when none runs, return at once with the best move of its
  // last completed iteration (or, when none completed, the first legal move),
  // the position as it was and nothing of the cut-short nodes in the tables.
  // The request holds until ClearStop, so one made just before a search
  // starts is not lost.
  void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
  void ClearStop() { stop_.store(false, std::memory_order_relaxed); }
  bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }
  // Whether the last search was cut short by a stop request.
  bool Stopped() const { return stopped_; }

  // Nodes between two looks at the stop request.
  static constexpr long long STOP_POLL_NODES = 4096;

  // Statistics of the last search.
  int mvResult = 0;
  long long allNodes = 0;
  double allMillis = 0;
  // The value of the last completed iteration, from the side to move's view
  // (with the root's randomness), and how many iterations completed; both 0
  // for a book move.
  int vlResult = 0;
  int depthReached = 0;

 private:
  friend class MoveSort;
  friend class test::SearchProbe;

  int searchRoot(int depth, double startTime, int millis, double rate, double low, double high);
  int searchFull(int vlAlpha, int vlBeta, int depth, bool noNull);
  int searchQuiesc(int vlAlpha, int vlBeta);
  int probeHash(int vlAlpha, int vlBeta, int depth, int& mv);
  void recordHash(int flag, int vl, int depth, int mv);
  HashData& getHashItem();
  void setBestMove(int mv, int depth);
  void resetTables();
  // Counts a node; every STOP_POLL_NODES nodes looks at the stop request.
  // Returns false once the search is to stop.
  bool countNode();
  void pollStop();
  // The fallback of a search stopped before its first iteration completed:
  // the first generated move that makeMove accepts, or 0.
  int firstLegalMove();

  CChessPosition& pos;
  std::vector<HashData> hashTable;
  int hashMask;
  double startTime = 0;
  std::array<std::array<int, 2>, LIMIT_DEPTH + 1> killerTable{};
  std::array<int, 4096> historyTable{};
  std::unique_ptr<RandomSource> rnd_;
  Clock clock_;
  const CChessBook* book_;
  std::atomic<bool> stop_{false};
  bool stopped_ = false;
  // Called at each look at the stop request (tests only).
  std::function<void()> pollHook_;
};

// The move picker of one node: hash move, two killers, then the rest by
// history score. In check it lists only the moves that are legal.
class MoveSort {
 public:
  static constexpr int PHASE_HASH = 0;
  static constexpr int PHASE_KILLER_1 = 1;
  static constexpr int PHASE_KILLER_2 = 2;
  static constexpr int PHASE_GEN_MOVES = 3;
  static constexpr int PHASE_REST = 4;

  MoveSort(int mvHash, CChessPosition& pos, const std::array<int, 2>& killers,
           const std::array<int, 4096>& history);
  int next();

  bool singleReply = false;

 private:
  int mvs[CChessDef::MAX_GEN_MOVES];
  int vls[CChessDef::MAX_GEN_MOVES];
  int count = 0;
  int mvHash = 0;
  int mvKiller1 = 0;
  int mvKiller2 = 0;
  CChessPosition& pos;
  const std::array<int, 4096>& historyTable;
  int phase = PHASE_HASH;
  int index = 0;
};

}  // namespace xq::engine
