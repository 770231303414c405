// Stopping a search: before it starts, at an exact look at the request, and
// from another thread at random moments.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>

#include "EngineTestSupport.h"
#include "SearchProbe.h"
#include "engine/CChessSearch.h"

namespace xq::engine {
namespace {

using test::FromFen;
using test::Mv;

const char* kMiddlegame = "r2akab1r/9/1cn1b1n2/p1p1p3p/6p2/2P6/P3P1c1P/1CN1C1N2/9/R1BAKAB1R w";
const char* kOpening = "rnbakab1r/9/1c4nc1/p1p1p1p1p/9/2P6/P3P1P1P/1C2C1N2/9/RNBAKAB1R b";

std::unique_ptr<CChessSearch> NewSearch(CChessPosition& pos, std::uint64_t seed = 7) {
  auto search = std::make_unique<CChessSearch>(pos, 14);
  search->SetBook(nullptr);
  search->SetRandom(std::make_unique<SeededRandom>(seed));
  // Time stands still: only a stop ends an iteration early.
  search->SetClock([] { return 0.0; });
  return search;
}

// What a search must leave as it found it.
struct PositionState {
  std::string fen;
  int key, lock, size, distance;

  explicit PositionState(const CChessPosition& pos)
      : fen(pos.GenerateFen()),
        key(pos.zobristKey()),
        lock(pos.zobristLock()),
        size(pos.listSize()),
        distance(pos.distance()) {}
  bool operator==(const PositionState&) const = default;
};

bool Accepted(CChessPosition& pos, int mv) {
  if (!pos.makeMove(mv)) return false;
  pos.UndoMakeMove();
  return true;
}

TEST(SearchStop, RequestBeforeTheSearchGivesTheFirstLegalMove) {
  // Kings step to and fro; after three rounds the book's move would make a
  // position stand a fourth time, so it is refused.
  const int shuffle[] = {Mv(6, 12, 6, 11), Mv(7, 3, 7, 4), Mv(6, 11, 6, 12), Mv(7, 4, 7, 3)};
  struct Case {
    const char* name;
    const char* fen;
    int cycles;
    int expected;
  } cases[] = {
      // The knight is the first piece generated, but it shields its king.
      {"pinned first piece", "4k4/9/9/9/9/9/9/9/4N4/4K4 w", 0, Mv(7, 12, 6, 12)},
      {"no legal move", "4k4/9/9/9/9/9/9/9/r8/3K5 w", 0, 0},
      {"refused book move", "4k4/9/9/8p/9/9/P8/9/9/3K5 w", 3, Mv(3, 9, 3, 8)},
  };
  for (const Case& c : cases) {
    CChessPosition pos = FromFen(c.fen);
    for (int i = 0; i < c.cycles; ++i) {
      for (int mv : shuffle) ASSERT_TRUE(pos.makeMove(mv));
    }
    pos.setDistance(0);
    CChessBook book({{pos.zobristLock(), shuffle[0], 1}});
    auto search = NewSearch(pos);
    search->SetBook(&book);
    const PositionState before(pos);
    search->RequestStop();
    EXPECT_EQ(search->searchMain(8, 10000), c.expected) << c.name;
    EXPECT_TRUE(search->Stopped()) << c.name;
    EXPECT_EQ(search->allNodes, 0) << c.name;
    EXPECT_EQ(PositionState(pos), before) << c.name;
    // The request holds until it is cleared; then the search runs again.
    EXPECT_EQ(search->searchMain(2, 10000), c.expected) << c.name;
    search->ClearStop();
    int mv = search->searchMain(2, 10000);
    EXPECT_FALSE(search->Stopped()) << c.name;
    if (c.expected == 0) {
      EXPECT_EQ(mv, 0) << c.name;
    } else {
      EXPECT_TRUE(Accepted(pos, mv)) << c.name;
      EXPECT_GT(search->allNodes, 0) << c.name;
    }
  }
}

TEST(SearchStop, StopAtALookLeavesTheTablesAsTheyWereThen) {
  // Iterations 1..d of a depth-8 search are those of a depth-d search for
  // d >= 5 (the same strength row), so the nodes and result of each such
  // iteration are known from shorter searches.
  for (const char* fen : {kMiddlegame, kOpening}) {
    long long nodesAt[9] = {};
    int mvAt[9] = {};
    for (int d = 5; d <= 7; ++d) {
      CChessPosition pos = FromFen(fen);
      auto search = NewSearch(pos);
      mvAt[d] = search->searchMain(d, 10000);
      nodesAt[d] = search->allNodes;
    }
    const long long poll = CChessSearch::STOP_POLL_NODES;
    const long long looks[] = {1, 2, nodesAt[5] / poll + 1, nodesAt[6] / poll + 1,
                               (nodesAt[6] + nodesAt[7]) / poll / 2};
    for (long long look : looks) {
      CChessPosition pos = FromFen(fen);
      const PositionState before(pos);
      auto search = NewSearch(pos);
      test::SearchProbe probe(*search);
      test::SearchProbe::Tables atStop;
      long long seen = 0;
      probe.OnPoll([&] {
        if (++seen == look) {
          atStop = probe.Snapshot();
          search->RequestStop();
        }
      });
      const int mv = search->searchMain(8, 10000);
      const std::string at = std::string(fen) + " look " + std::to_string(look);
      ASSERT_TRUE(search->Stopped()) << at;
      // Nothing was visited after the look that saw the request...
      EXPECT_EQ(search->allNodes, look * poll) << at;
      // ...and the cut-short nodes wrote nothing.
      test::SearchProbe::Tables after = probe.Snapshot();
      EXPECT_TRUE(after.hash == atStop.hash) << at;
      EXPECT_EQ(after.history, atStop.history) << at;
      EXPECT_EQ(after.killers, atStop.killers) << at;
      EXPECT_EQ(PositionState(pos), before) << at;
      EXPECT_TRUE(Accepted(pos, mv)) << at;
      // The move is the last completed iteration's.
      for (int d = 5; d < 7; ++d) {
        if (nodesAt[d] < look * poll && look * poll <= nodesAt[d + 1]) {
          EXPECT_EQ(mv, mvAt[d]) << at << " after iteration " << d;
        }
      }
    }
  }
}

TEST(SearchStop, StopFromAnotherThreadAtRandomMoments) {
  std::mt19937 rnd(2024);
  for (int round = 0; round < 24; ++round) {
    const char* fen = round % 2 == 0 ? kMiddlegame : kOpening;
    CChessPosition pos = FromFen(fen);
    const PositionState before(pos);
    CChessSearch search(pos, 14);
    search.SetBook(nullptr);
    search.SetRandom(std::make_unique<SeededRandom>(static_cast<std::uint64_t>(round)));
    // Some requests come before the search has started, most while it runs.
    const int delayMicros = round < 3 ? 0 : static_cast<int>(rnd() % 60000);
    int mv = -1;
    std::thread worker([&] { mv = search.searchMain(8, 10000); });
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
      search.RequestStop();
    });
    stopper.join();
    worker.join();
    const std::string at = "round " + std::to_string(round);
    EXPECT_EQ(PositionState(pos), before) << at;
    EXPECT_TRUE(Accepted(pos, mv)) << at;
    // A stopped search object searches again once the request is cleared.
    search.ClearStop();
    EXPECT_TRUE(Accepted(pos, search.searchMain(3, 10000))) << at;
    EXPECT_FALSE(search.Stopped()) << at;
  }
}

}  // namespace
}  // namespace xq::engine
