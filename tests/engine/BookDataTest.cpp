#include <gtest/gtest.h>

#include <queue>
#include <set>

#include "EngineTestSupport.h"
#include "engine/CChessBook.h"
#include "runtime/core/Log.h"

namespace xq::engine {
namespace {

using runtime::LogCapture;
using runtime::LogLevel;
using test::FromFen;
using test::Mv;
using U = CChessUtil;

// The shipped book is read through the program's loader, then walked from the
// start position along its own moves: every row must be reached, and every
// move must be playable where it is found.
TEST(BookData, EveryRowIsAPlayableMoveReachedFromTheStart) {
  LogCapture cap;
  const CChessBook& book = CChessBook::BOOK_DAT();
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);
  ASSERT_FALSE(book.empty());

  std::vector<bool> reached(book.rows().size());
  std::set<std::int32_t> seen;
  std::queue<CChessPosition> todo;
  todo.push(FromFen(CChessDef::START_FEN));
  while (!todo.empty()) {
    CChessPosition pos = todo.front();
    todo.pop();
    if (!seen.insert(pos.zobristLock()).second) continue;
    std::int32_t lock = pos.zobristLock();
    bool mirrored = false;
    int i = book.binarySearch(lock);
    if (i < 0) {
      lock = pos.mirror().zobristLock();
      mirrored = true;
      i = book.binarySearch(lock);
    }
    if (i < 0) continue;
    while (i > 0 && book.rows()[i - 1].lock == lock) --i;
    for (; i < static_cast<int>(book.rows().size()) && book.rows()[i].lock == lock; ++i) {
      reached[i] = true;
      int mv = mirrored ? U::MIRROR_MOVE(book.rows()[i].mv) : book.rows()[i].mv;
      ASSERT_TRUE(pos.legalMove(mv)) << pos.GenerateFen() << " move " << mv;
      EXPECT_GT(book.rows()[i].weight, 0);
      CChessPosition next = pos;
      ASSERT_TRUE(next.makeMove(mv)) << pos.GenerateFen() << " move " << mv;
      todo.push(next);
    }
  }
  for (std::size_t r = 0; r < reached.size(); ++r) {
    EXPECT_TRUE(reached[r]) << "row " << r << " is not reached from the start position";
  }
}

TEST(BookData, StartPositionHasTheMainOpenings) {
  CChessPosition pos = FromFen(CChessDef::START_FEN);
  std::set<int> moves;
  for (int r = 0; r < 200; ++r) {
    SeededRandom rnd(static_cast<std::uint64_t>(r));
    int mv = pos.bookMove(rnd);
    ASSERT_TRUE(pos.legalMove(mv));
    moves.insert(mv);
  }
  EXPECT_GE(moves.size(), 3u);
  // The central cannon, from one side or the other.
  EXPECT_TRUE(moves.count(Mv(10, 10, 7, 10)) + moves.count(Mv(4, 10, 7, 10)) > 0);
}

}  // namespace
}  // namespace xq::engine
