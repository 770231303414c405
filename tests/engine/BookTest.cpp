/*
 * Looks up opening moves in small books built by hand and parses book text, both well formed and
 * broken. BookOf sorts the rows by lock, bookMove finds those of a position or of its mirror image
 * and picks one by weight, and FixedRandom fixes the pick. Where no row can be used, bookMove
 * returns 0.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/CChessBook.h"
#include "runtime/core/Log.h"

namespace xq::engine {
namespace {

using runtime::LogCapture;
using runtime::LogLevel;
using test::FixedRandom;
using test::FromFen;
using test::Mv;
using U = CChessUtil;

// Red's left cannon to the centre, one knight already out on the right.
const char* kAsymmetric = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5CN/9/RNBAKAB2 w";
// Squares are given as file and rank, with files running from 3 to 11 and the centre on 7, so this
// move goes from file 4 to file 7 along rank 10.
const int kLeftCannonCentre = Mv(4, 10, 7, 10);
const int kLeftKnightOut = Mv(4, 12, 5, 10);

CChessBook BookOf(std::vector<BookRow> rows) {
  // binarySearch needs the rows in ascending lock order, and Parse refuses text that is not.
  std::sort(rows.begin(), rows.end(),
            [](const BookRow& a, const BookRow& b) { return a.lock < b.lock; });
  return CChessBook(std::move(rows));
}

TEST(Book, MirrorImageGivesTheMirroredMove) {
  CChessPosition stored = FromFen(kAsymmetric);
  CChessBook book = BookOf({{stored.zobristLock(), kLeftCannonCentre, 1}});
  FixedRandom rnd(0);
  EXPECT_EQ(stored.bookMove(book, rnd), kLeftCannonCentre);
  // The book has no row for this position itself, so the lookup goes through its mirror image and
  // flips the move found. File 4 becomes 14 - 4 = 10.
  CChessPosition mirrored = stored.mirror();
  mirrored.SetIrrev();
  int mv = mirrored.bookMove(book, rnd);
  EXPECT_EQ(mv, U::MIRROR_MOVE(kLeftCannonCentre));
  EXPECT_EQ(U::FILE_X(U::SRC(mv)), 14 - 4);
  EXPECT_EQ(FromFen(CChessDef::START_FEN).bookMove(book, rnd), 0);
}

TEST(Book, WeightedPickWalksTheRowsInOrder) {
  CChessPosition pos = FromFen(kAsymmetric);
  CChessBook book =
      BookOf({{pos.zobristLock(), kLeftCannonCentre, 1}, {pos.zobristLock(), kLeftKnightOut, 3}});
  // The weights 1 and 3 add up to 4: a draw of 0 falls to the first row, and 1, 2 and 3 fall to
  // the second.
  struct Case {
    int r;
    int mv;
  } cases[] = {
      {0, kLeftCannonCentre}, {1, kLeftKnightOut}, {2, kLeftKnightOut}, {3, kLeftKnightOut}};
  for (const Case& c : cases) {
    FixedRandom rnd(c.r);
    EXPECT_EQ(pos.bookMove(book, rnd), c.mv) << "r = " << c.r;
  }
}

TEST(Book, RowsAtTheEndOfTheTableAreAllConsidered) {
  CChessPosition pos = FromFen(kAsymmetric);
  // Give the looked-up lock the largest value by choosing rows below it.
  std::vector<BookRow> rows;
  // Five rows with smaller locks push the three matching ones to the end of the table. With weight
  // 1 each, a draw of 2 reaches the third, which is the very last row.
  for (int i = 1; i <= 5; ++i) rows.push_back({pos.zobristLock() - i, kLeftCannonCentre, 1});
  int lastMove = Mv(3, 12, 3, 11);
  rows.push_back({pos.zobristLock(), kLeftCannonCentre, 1});
  rows.push_back({pos.zobristLock(), kLeftKnightOut, 1});
  rows.push_back({pos.zobristLock(), lastMove, 1});
  CChessBook book = BookOf(rows);
  ASSERT_EQ(book.rows().back().lock, pos.zobristLock());
  FixedRandom pickLast(2);
  EXPECT_EQ(pos.bookMove(book, pickLast), lastMove);
}

TEST(Book, NoUsableMoveGivesNothing) {
  CChessPosition pos = FromFen(kAsymmetric);
  FixedRandom rnd(0);
  // The first row moves the red king three squares and the second a black cannon on red's turn, so
  // neither may be played despite its weight.
  CChessBook illegal =
      BookOf({{pos.zobristLock(), Mv(7, 12, 7, 9), 5}, {pos.zobristLock(), Mv(4, 5, 4, 6), 5}});
  EXPECT_EQ(pos.bookMove(illegal, rnd), 0);
  CChessBook weightless = BookOf({{pos.zobristLock(), kLeftCannonCentre, 0}});
  EXPECT_EQ(pos.bookMove(weightless, rnd), 0);
  EXPECT_EQ(pos.bookMove(CChessBook(), rnd), 0);
}

TEST(Book, ParsesTheResourceText) {
  std::string error = "unset";
  CChessBook book = CChessBook::Parse(" -5, 42663 ,1,\n-5,38806,2\r\n,7,13396,0\n", &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(book.rows().size(), 3u);
  EXPECT_EQ(book.rows()[1].mv, 38806);
  EXPECT_EQ(book.rows()[2].lock, 7);
  EXPECT_EQ(book.binarySearch(7), 2);
  EXPECT_EQ(book.binarySearch(6), -1);
  // Two rows share the lock -5, and the search may land on either of them.
  EXPECT_GE(book.binarySearch(-5), 0);
}

TEST(Book, BrokenResourceGivesAnEmptyBookAndOneError) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
  } cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"not a number", "1,42663,x"},
      {"a fraction", "1,42663,1.5"},
      {"beyond 32 bits", "4294967296,42663,1"},
      {"an empty part", "1,,42663,1"},
      {"not a multiple of three", "1,42663,1,2"},
      {"out of lock order", "5,42663,1,4,42663,1"},
      {"a move off the board", "1,0,1"},
      {"a move beyond a square pair", "1,70000,1"},
      {"a negative weight", "1,42663,-1"},
  };
  // An absent or empty text is an error too. Counting errors with and without the tag shows that
  // the one error logged is the book's own.
  for (const Case& c : cases) {
    LogCapture cap;
    std::optional<std::string> text = c.text;
    CChessBook book = CChessBook::LoadResource([text] { return text; });
    EXPECT_TRUE(book.empty()) << c.name;
    EXPECT_EQ(cap.Count(LogLevel::Error), 1) << c.name;
    EXPECT_EQ(cap.Count(LogLevel::Error, "[Book]"), 1) << c.name;
  }
}

}  // namespace
}  // namespace xq::engine
