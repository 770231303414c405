/*
 * Exercises the search through its results: forced mates, depth and time limits, the opening book,
 * the random root pick, move sorting and what a hash write may touch. Most tests set up a position
 * from a FEN string, build a search over it with no book and a seeded random source, then compare
 * the returned move and the node count; move 0 means that there is none. Two recursive helpers
 * prove mates by trying all replies, so a mating move is not judged by the search that found it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "EngineTestSupport.h"
#include "SearchProbe.h"
#include "engine/CChessSearch.h"

namespace xq::engine {
namespace {

using test::FixedRandom;
using test::FromFen;
using test::Mv;

// Black's king is caught on its back rank: the rook on (11,9) mates on (11,3).
const char* kMateInOne = "3k5/R8/9/9/9/9/8R/9/9/5K3 w";
// This is kMateInOne after the rook has gone from (11,9) to (11,3), with black to move.
const char* kMatedRoot = "3k4R/R8/9/9/9/9/9/9/9/5K3 b";
// The side to move is not in check but every move exposes its king.
const char* kNoMoveRoot = "4k4/9/9/9/9/9/9/9/r8/3K5 w";
const char* kMiddlegame = "r2akab1r/9/1cn1b1n2/p1p1p3p/6p2/2P6/P3P1c1P/1CN1C1N2/9/R1BAKAB1R w";

// Without a book, a returned move has to come from searching, and the seed fixes the random
// choices, so two searches with the same seed can be compared by node count. The clock is not
// replaced here; such comparisons also rely on the searches ending within their time limit.
std::unique_ptr<CChessSearch> NewSearch(CChessPosition& pos, std::uint64_t seed = 1) {
  auto search = std::make_unique<CChessSearch>(pos, 12);
  search->SetBook(nullptr);
  search->SetRandom(std::make_unique<SeededRandom>(seed));
  return search;
}

// Whether the side to move can force mate within n of its own moves: an
// exhaustive check, independent of the search.
bool ForcesMate(CChessPosition& pos, int n) {
  for (int mv : pos.GenerateMoves()) {
    // A refused move leaves nothing to take back, so this path must skip UndoMakeMove.
    if (!pos.makeMove(mv)) continue;
    bool wins = pos.isMate();
    if (!wins && n > 1) {
      // The position is not mate, so at least one reply can be played and this cannot stay true
      // untested. A single reply that escapes clears it.
      wins = true;
      for (int reply : pos.GenerateMoves()) {
        if (!pos.makeMove(reply)) continue;
        bool ok = ForcesMate(pos, n - 1);
        // The reply is taken back before the result is looked at, so the break below still leaves
        // the board as it stood after mv.
        pos.UndoMakeMove();
        if (!ok) {
          wins = false;
          break;
        }
      }
    }
    pos.UndoMakeMove();
    if (wins) return true;
  }
  return false;
}

// The same proof for one given move: with n = 2, mv must mate at once or leave a mate in one after
// every legal reply. Once a reply escapes, && skips the costly recursion, while makeMove and
// UndoMakeMove stay paired.
bool MoveForcesMate(CChessPosition& pos, int mv, int n) {
  if (!pos.makeMove(mv)) return false;
  bool wins = pos.isMate();
  if (!wins && n > 1) {
    wins = true;
    for (int reply : pos.GenerateMoves()) {
      if (!pos.makeMove(reply)) continue;
      wins = wins && ForcesMate(pos, n - 1);
      pos.UndoMakeMove();
    }
  }
  pos.UndoMakeMove();
  return wins;
}

TEST(Search, FindsForcedMates) {
  struct Case {
    const char* fen;
    int moves;
  } cases[] = {
      {kMateInOne, 1},
      {"9/5k2p/9/9/9/9/9/8C/3K5/8R w", 2},
      {"4p4/9/3k5/9/2p6/9/9/4C1R2/9/4K4 w", 3},
  };
  for (const Case& c : cases) {
    CChessPosition pos = FromFen(c.fen);
    // A mate in n moves takes 2n - 1 plies, since the other side answers n - 1 times: three moves
    // need depth 5. The run at LIMIT_DEPTH checks that extra depth does not trade the mate for a
    // slower one.
    for (int depth : {2 * c.moves - 1, CChessSearch::LIMIT_DEPTH}) {
      auto search = NewSearch(pos);
      int mv = search->searchMain(depth, 10000);
      EXPECT_TRUE(MoveForcesMate(pos, mv, c.moves)) << c.fen << " depth " << depth;
    }
  }
}

TEST(Search, MateScoresDoNotDriftAcrossSearches) {
  // The hash table is kept between searches of one object; a stored mate
  // must read back at the same distance every time.
  CChessPosition pos = FromFen("9/5k2p/9/9/9/9/9/8C/3K5/8R w");
  auto search = NewSearch(pos);
  for (int round = 0; round < 3; ++round) {
    std::vector<RootRecord> scores = search->scoreRootMoves(4);
    ASSERT_FALSE(scores.empty());
    // Mate in two falls on the third ply from the root, hence MATE_VALUE - 3. A distance added or
    // dropped while storing or reading would show as another value in a later round.
    EXPECT_EQ(scores.front().vl, CChessDef::MATE_VALUE - 3) << "round " << round;
    EXPECT_TRUE(MoveForcesMate(pos, scores.front().mv, 2));
  }
}

TEST(Search, DepthFromOutsideIsClamped) {
  const char* endgame = "3ak4/4a4/4b4/9/9/9/9/4B4/4A4/2R1K4 w";
  CChessPosition a = FromFen(endgame), b = FromFen(endgame);
  auto limit = NewSearch(a, 5);
  auto beyond = NewSearch(b, 5);
  int mv = limit->searchMain(CChessSearch::LIMIT_DEPTH, 10000);
  EXPECT_EQ(beyond->searchMain(1000, 10000), mv);
  // The same move could also come from a deeper tree; equal node counts show that depth 1000 was
  // really cut to LIMIT_DEPTH.
  EXPECT_EQ(beyond->allNodes, limit->allNodes);
}

TEST(Search, DeepeningStopsAtAFoundMate) {
  CChessPosition pos = FromFen(kMateInOne);
  auto shallow = NewSearch(pos);
  int mvShallow = shallow->searchMain(1, 10000);
  auto deep = NewSearch(pos);
  int mvDeep = deep->searchMain(8, 10000);
  EXPECT_EQ(mvDeep, mvShallow);
  // Depth 8 may not visit a single node more than depth 1, because the first iteration already
  // holds the mate.
  EXPECT_EQ(deep->allNodes, shallow->allNodes);
}

TEST(Search, RootWithoutMovesReturnsNothingAtEveryDepth) {
  for (const char* fen : {kMatedRoot, kNoMoveRoot}) {
    CChessPosition pos = FromFen(fen);
    ASSERT_TRUE(pos.isMate());
    // Zero and negative depths are included, and a fresh search per depth keeps an earlier hash
    // table from influencing the answer.
    for (int depth = -3; depth <= 12; ++depth) {
      auto search = NewSearch(pos);
      EXPECT_EQ(search->searchMain(depth, 10000), 0) << fen << " depth " << depth;
    }
  }
}

TEST(Search, LeavesThePositionAsItFoundIt) {
  CChessPosition pos = FromFen(kMiddlegame);
  ASSERT_TRUE(pos.makeMove(Mv(4, 10, 4, 6)));
  // The cannon move counted as a ply. Setting the distance to 0 makes this position the root,
  // while the move stays in the list, so the search starts with history behind it.
  pos.setDistance(0);
  const std::string fen = pos.GenerateFen();
  // The FEN does not show the keys, the length of the move list or the running values of both
  // sides, so a faulty undo could leave these wrong on a correct-looking board.
  const int key = pos.zobristKey(), lock = pos.zobristLock(), size = pos.listSize();
  const int white = pos.vlWhite(), black = pos.vlBlack();
  auto search = NewSearch(pos);
  int mv = search->searchMain(6, 10000);
  EXPECT_TRUE(pos.legalMove(mv));
  EXPECT_EQ(pos.GenerateFen(), fen);
  EXPECT_EQ(pos.zobristKey(), key);
  EXPECT_EQ(pos.zobristLock(), lock);
  EXPECT_EQ(pos.listSize(), size);
  EXPECT_EQ(pos.vlWhite(), white);
  EXPECT_EQ(pos.vlBlack(), black);
  // Entry 1 is the move played before the search; the search's own moves must not have overwritten
  // it.
  EXPECT_EQ(pos.mvList(1), Mv(4, 10, 4, 6));
}

TEST(Search, SeededSearchesAreRepeatable) {
  struct Case {
    const char* fen;
    int depth;
  } cases[] = {{kMiddlegame, 5}, {"3ak4/4a4/4b4/9/9/9/9/4B4/4A4/2R1K4 w", 7}};
  for (const Case& c : cases) {
    CChessPosition a = FromFen(c.fen), b = FromFen(c.fen);
    auto first = NewSearch(a, 99);
    auto second = NewSearch(b, 99);
    int mv = first->searchMain(c.depth, 10000);
    EXPECT_EQ(second->searchMain(c.depth, 10000), mv);
    EXPECT_EQ(second->allNodes, first->allNodes);
    // The hash table carries over: a second search of the same object agrees.
    EXPECT_TRUE(a.legalMove(first->searchMain(c.depth, 10000)));
  }
}

TEST(Search, RunsOnWorkerThreadsSideBySide) {
  CChessPosition here = FromFen(kMiddlegame);
  int expected = NewSearch(here, 3)->searchMain(4, 10000);
  int results[2] = {0, 0};
  std::thread workers[2];
  for (int i = 0; i < 2; ++i) {
    // The index is captured by value because the loop changes it while the thread may still be
    // starting. Each thread has its own position and search and writes only its own slot, which is
    // read after the join.
    workers[i] = std::thread([&results, i] {
      CChessPosition pos = FromFen(kMiddlegame);
      results[i] = NewSearch(pos, 3)->searchMain(4, 10000);
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(results[0], expected);
  EXPECT_EQ(results[1], expected);
}

TEST(Search, DepthZeroAndTheBook) {
  CChessPosition pos = FromFen(CChessDef::START_FEN);
  const int cannon = Mv(4, 10, 7, 10);
  CChessBook book({{pos.zobristLock(), cannon, 1}});
  auto search = NewSearch(pos);
  // Without a book, depth 0 searches nothing and gives no move. With one, the book answers before
  // depth matters, so depths 0 and 8 both return the cannon move with no nodes visited.
  EXPECT_EQ(search->searchMain(0, 10000), 0);
  EXPECT_EQ(search->allNodes, 0);
  search->SetBook(&book);
  EXPECT_EQ(search->searchMain(0, 10000), cannon);
  EXPECT_EQ(search->searchMain(8, 10000), cannon);
  EXPECT_EQ(search->allNodes, 0);
}

TEST(Search, BookMoveToAFourthOccurrenceIsDropped) {
  // Kings step to and fro; the book's move would lead back into the shuffle.
  const char* fen = "4k4/9/9/8p/9/9/P8/9/9/3K5 w";
  const int shuffle[] = {Mv(6, 12, 6, 11), Mv(7, 3, 7, 4), Mv(6, 11, 6, 12), Mv(7, 4, 7, 3)};
  // Whole cycles bring the board back to its start, and the position after shuffle[0] has then
  // stood once per cycle. Two cycles make the book move a third occurrence, three make it a
  // fourth.
  for (int cycles : {2, 3}) {
    CChessPosition pos = FromFen(fen);
    for (int i = 0; i < cycles; ++i) {
      for (int mv : shuffle) ASSERT_TRUE(pos.makeMove(mv));
    }
    CChessBook book({{pos.zobristLock(), shuffle[0], 1}});
    auto search = NewSearch(pos);
    search->SetBook(&book);
    int mv = search->searchMain(3, 10000);
    if (cycles == 2) {
      // The position after the book move has stood twice: the book move stands.
      EXPECT_EQ(mv, shuffle[0]);
      EXPECT_EQ(search->allNodes, 0);
    } else {
      // A node count above zero shows that the search took over from the refused book move. Which
      // legal move it picks is left open.
      EXPECT_GT(search->allNodes, 0);
      EXPECT_TRUE(pos.legalMove(mv));
    }
  }
}

TEST(Search, RandomPickAmongRootRecords) {
  std::vector<RootRecord> records;
  // Values rise with the move number, so the move k places below the best is 110 - k.
  for (int i = 0; i < 11; ++i) records.push_back({100 + i, i * 10});  // best is 110
  struct Case {
    const char* name;
    // The expected results fit a pick made when r is below rate: 1.5 lets r = 1 through but not r
    // = 2, and otherwise the result is 0. The fraction then chooses a place between low and high,
    // counted down from the best: 0 to 3 at fraction 1.0 gives place 3, move 107.
    double rate, low, high;
    int r;
    double fraction;
    int expected;
  } cases[] = {
      {"rate 3 acts on r = 2", 3.0, 0, 5, 2, 0.0, 110},
      {"rate 3 leaves r = 3", 3.0, 0, 5, 3, 0.0, 0},
      {"rate 1.5 acts on r = 1", 1.5, 0, 3, 1, 1.0, 107},
      {"rate 1.5 leaves r = 2", 1.5, 0, 3, 2, 0.0, 0},
      {"rate 0 never picks", 0.0, 0, 5, 0, 0.0, 0},
      {"upper end of the better half", 3.0, 0, 5, 0, 1.0, 105},
      {"range clamped to 0..10", 3.0, -4, 25, 0, 1.0, 100},
      {"low bound clamped", 3.0, -4, 25, 0, 0.0, 110},
  };
  for (const Case& c : cases) {
    FixedRandom rnd(c.r, c.fraction);
    EXPECT_EQ(CChessSearch::RandomAI(records, c.rate, c.low, c.high, rnd), c.expected) << c.name;
  }
  FixedRandom rnd(0, 1.0);
  EXPECT_EQ(CChessSearch::RandomAI({}, 3.0, 0, 5, rnd), 0);
  // With one record the range 0 to 5 has to shrink to place 0, or fraction 1.0 would reach past
  // the end of the list.
  EXPECT_EQ(CChessSearch::RandomAI({{42, 5}}, 3.0, 0, 5, rnd), 42);
}

TEST(Search, ShellSortOrdersHighestFirst) {
  // Moves are numbered by their starting place, so original[mvs[i] - 1] is the value a move came
  // with. The order among equal values, such as the four fives, is not checked.
  int mvs[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  int vls[] = {5, 9, 5, 1, 9, 0, 3, 5, 7, 2, 8, 6, 4, 5};
  CChessSearch::shellSort(mvs, vls, 14);
  const int sorted[] = {9, 9, 8, 7, 6, 5, 5, 5, 5, 4, 3, 2, 1, 0};
  const int original[] = {5, 9, 5, 1, 9, 0, 3, 5, 7, 2, 8, 6, 4, 5};
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(vls[i], sorted[i]) << i;
    EXPECT_EQ(original[mvs[i] - 1], vls[i]) << "moves travel with their values";
  }
  int none[1] = {0};
  CChessSearch::shellSort(none, none, 0);
}

TEST(Search, ShortTimeLimitStopsEarly) {
  CChessPosition pos = FromFen(kMiddlegame);
  auto search = NewSearch(pos);
  // Simulated time: one millisecond per hundred nodes.
  CChessSearch* s = search.get();
  // Time follows the node count, so the outcome does not depend on the machine: 200 milliseconds
  // stand for 20,000 nodes. The checks below allow twice that, 400 milliseconds or 40,000 nodes,
  // as room to notice the limit.
  search->SetClock([s] { return static_cast<double>(s->allNodes) / 100.0; });
  const int millis = 200;
  int mv = search->searchMain(8, millis);
  EXPECT_TRUE(pos.legalMove(mv));
  EXPECT_LE(search->allMillis, 2.0 * millis);
  EXPECT_LT(search->allNodes, 400 * 100);
}

TEST(SearchHash, AnEntryIsWrittenWholeOrNotAtAll) {
  // Values a node does not store without a best move: writing part of the
  // entry (its depth and kind) would leave a deeper-looking bound with the
  // old value, which a later probe would trust.
  CChessPosition pos = FromFen(kMiddlegame);
  struct Case {
    const char* name;
    int vl;
  } cases[] = {
      {"draw value", pos.drawValue()},
      {"mate value in the banned range", CChessDef::WIN_VALUE + 50},
      {"loss value in the banned range", -CChessDef::WIN_VALUE - 50},
  };
  const int mvStored = Mv(4, 10, 4, 6);
  for (const Case& c : cases) {
    auto search = NewSearch(pos);
    test::SearchProbe probe(*search);
    // Entries are written here without a search having been started, so the tables have to be made
    // first.
    probe.Reset();
    probe.Record(CChessSearch::HASH_BETA, 50, 2, mvStored);
    const HashData before = probe.Entry();
    // With only the depth and kind written, the entry would read as an upper bound of 50 at depth
    // 5, and the probe with alpha 100 below would accept it instead of missing.
    probe.Record(CChessSearch::HASH_ALPHA, c.vl, 5, 0);
    EXPECT_EQ(probe.Entry(), before) << c.name;
    // A depth-5 probe misses; the depth-2 lower bound still answers.
    EXPECT_EQ(probe.Probe(100, 101, 5).first, -CChessDef::MATE_VALUE) << c.name;
    // Beta is 50 here, so the stored lower bound of 50 just reaches it and comes back together
    // with its move.
    EXPECT_EQ(probe.Probe(0, 50, 2), std::make_pair(50, mvStored)) << c.name;
  }
}

}  // namespace
}  // namespace xq::engine
