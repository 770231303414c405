#include <gtest/gtest.h>

#include <random>

#include "EngineTestSupport.h"
#include "engine/CChessPosition.h"
#include "engine/RC4.h"

namespace xq::engine {
namespace {

using test::FromFen;
using test::Mv;
using test::Sq;
using U = CChessUtil;

TEST(RC4, AllZeroKeyGivesPublicKeystream) {
  RC4 rc4;
  const int expected[] = {0xde, 0x18, 0x89, 0x41, 0xa3, 0x37, 0x5d, 0x3a};
  for (int b : expected) EXPECT_EQ(rc4.nextByte(), b);
  RC4 words;
  EXPECT_EQ(static_cast<std::uint32_t>(words.nextLong()), 0x418918deu);
}

TEST(RC4, TablesAreTheGeneratorsAndRepeatable) {
  ZobristTables fresh = MakeZobristTables();
  EXPECT_EQ(fresh.keyPlayer, kZobrist.keyPlayer);
  EXPECT_EQ(fresh.lockPlayer, kZobrist.lockPlayer);
  EXPECT_EQ(fresh.keyTable, kZobrist.keyTable);
  EXPECT_EQ(fresh.lockTable, kZobrist.lockTable);
  // Order of draws: key of black to move, one discarded, then the lock.
  RC4 rc4;
  EXPECT_EQ(rc4.nextLong(), kZobrist.keyPlayer);
  rc4.nextLong();
  EXPECT_EQ(rc4.nextLong(), kZobrist.lockPlayer);
  EXPECT_EQ(rc4.nextLong(), kZobrist.keyTable[0][0]);
  rc4.nextLong();
  EXPECT_EQ(rc4.nextLong(), kZobrist.lockTable[0][0]);
}

TEST(Position, StartPositionRoundTripsAndBalances) {
  CChessPosition pos = FromFen(CChessDef::START_FEN);
  EXPECT_EQ(pos.GenerateFen(), CChessDef::START_FEN);
  EXPECT_EQ(pos.vlWhite(), 888);
  EXPECT_EQ(pos.vlBlack(), 888);
  EXPECT_EQ(pos.listSize(), 1);
  EXPECT_FALSE(pos.inCheck());

  CChessPosition black = FromFen("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR b");
  EXPECT_EQ(black.sdPlayer(), 1);
  EXPECT_EQ(pos.zobristKey() ^ black.zobristKey(), kZobrist.keyPlayer);
  EXPECT_EQ(pos.zobristLock() ^ black.zobristLock(), kZobrist.lockPlayer);
}

struct FenCase {
  const char* fen;
  const char* expected;
};

TEST(Position, ParseFenIsLenient) {
  const FenCase cases[] = {
      {"9/9/9/9/9/9/9/9/9/4K4", "9/9/9/9/9/9/9/9/9/4K4 w"},
      {"9/9/9/9/9/9/9/9/9/4K4 b", "9/9/9/9/9/9/9/9/9/4K4 b"},
      {"9/9/9/9/9/9/9/9/9/4K4 x", "9/9/9/9/9/9/9/9/9/4K4 w"},
      {"9/9/9/9/9/9/9/9/9/4K4 ", "9/9/9/9/9/9/9/9/9/4K4 w"},
      // A tenth letter in a rank is dropped.
      {"RNBAKABNRR/9/9/9/9/9/9/9/9/9 w", "RNBAKABNR/9/9/9/9/9/9/9/9/9 w"},
      // Unknown letters leave their point empty but take a file; E and H are read.
      {"XeHz5/9/9/9/9/9/9/9/9/9 w", "1bN6/9/9/9/9/9/9/9/9/9 w"},
      // Missing ranks stay empty; digits past the last file are ignored.
      {"8r9", "8r/9/9/9/9/9/9/9/9/9 w"},
      {"", "9/9/9/9/9/9/9/9/9/9 w"},
      // The side letter follows the slash that would start an eleventh rank.
      {"9/9/9/9/9/9/9/9/9/4K4/b", "9/9/9/9/9/9/9/9/9/4K4 b"},
      {"9/9/9/9/9/9/9/9/9/4K4 w 0 1", "9/9/9/9/9/9/9/9/9/4K4 w"},
      {"4k4/9/9/9/9/9/9/9/9/9 b#", "4k4/9/9/9/9/9/9/9/9/9 b"},
  };
  for (const FenCase& c : cases) {
    CChessPosition pos = FromFen(c.fen);
    EXPECT_EQ(pos.GenerateFen(), c.expected) << "fen: \"" << c.fen << "\"";
  }
  CChessPosition king = FromFen("9/9/9/9/9/9/9/9/9/4K4");
  EXPECT_EQ(king.squares(Sq(7, 12)), 8);
}

TEST(Position, OutOfRangeInputIsRefused) {
  CChessPosition pos = FromFen(CChessDef::START_FEN);
  std::string before = pos.GenerateFen();
  const int bad[] = {0,
                     -1,
                     -65536,
                     0x10000,
                     0x7FFFFFFF,
                     INT32_MIN,
                     U::MOVE(0, 0),
                     U::MOVE(Sq(7, 12), 0),
                     U::MOVE(Sq(2, 12), Sq(3, 12)),
                     U::MOVE(0xCC, 0xCB)};
  for (int mv : bad) {
    EXPECT_FALSE(pos.legalMove(mv)) << mv;
    EXPECT_FALSE(pos.makeMove(mv)) << mv;
  }
  EXPECT_EQ(pos.squares(-1), 0);
  EXPECT_EQ(pos.squares(256), 0);
  EXPECT_TRUE(pos.GeneratePieceMove(-5).empty());
  EXPECT_TRUE(pos.GeneratePieceMove(300).empty());
  pos.AddPiece(-3, 12);
  pos.AddPiece(Sq(1, 1), 12);  // the border stays empty
  pos.AddPiece(Sq(4, 7), 99);
  pos.movePiece(-7);
  EXPECT_EQ(pos.GenerateFen(), before);
  EXPECT_EQ(pos.squares(Sq(1, 1)), 0);
  // Taking back with nothing to take back keeps the sentinel.
  pos.UndoMakeMove();
  pos.undoNullMove();
  pos.undoMovePiece();
  EXPECT_EQ(pos.listSize(), 1);
  EXPECT_EQ(pos.GenerateFen(), before);
}

TEST(Position, RefusedMoveChangesNothing) {
  // Red's rook on the king's file shields it from black's rook; kings face
  // each other once the central cannon steps aside.
  struct Case {
    const char* fen;
    int mv;
  } cases[] = {
      {"4r4/9/9/9/9/9/9/9/4R4/4K4 w", Mv(7, 11, 3, 11)},
      {"4k4/9/9/9/4C4/9/9/9/9/4K4 w", Mv(7, 7, 3, 7)},
  };
  for (const Case& c : cases) {
    CChessPosition pos = FromFen(c.fen);
    ASSERT_TRUE(pos.legalMove(c.mv));
    int key = pos.zobristKey(), lock = pos.zobristLock(), w = pos.vlWhite(), b = pos.vlBlack();
    EXPECT_FALSE(pos.makeMove(c.mv)) << c.fen;
    EXPECT_EQ(pos.GenerateFen(), FromFen(c.fen).GenerateFen());
    EXPECT_EQ(pos.zobristKey(), key);
    EXPECT_EQ(pos.zobristLock(), lock);
    EXPECT_EQ(pos.vlWhite(), w);
    EXPECT_EQ(pos.vlBlack(), b);
    EXPECT_EQ(pos.listSize(), 1);
  }
}

TEST(Position, PiecesAddedByHandAreSeenByTheKingSafetyTest) {
  // Red's king is safe at set-up; a black rook put on its file by hand gives
  // check, so a far pawn move no longer keeps the king safe.
  CChessPosition pos = FromFen("3k5/9/9/9/9/9/P8/9/9/4K4 w");
  ASSERT_TRUE(pos.makeMove(Mv(3, 9, 3, 8)));
  pos.UndoMakeMove();
  pos.AddPiece(Sq(7, 5), 20);
  EXPECT_FALSE(pos.makeMove(Mv(3, 9, 3, 8)));
  EXPECT_TRUE(pos.makeMove(Mv(7, 12, 8, 12)));
  // A red rook put by hand on black's king file: after any red move, even
  // one far from that king, black is in check.
  CChessPosition other = FromFen("3k5/9/9/9/9/9/P8/9/9/4K4 w");
  ASSERT_TRUE(other.makeMove(Mv(3, 9, 3, 8)));
  ASSERT_TRUE(other.makeMove(Mv(6, 3, 6, 4)));
  other.AddPiece(Sq(6, 8), 12);
  ASSERT_TRUE(other.makeMove(Mv(3, 8, 3, 7)));
  EXPECT_TRUE(other.inCheck());
}

// Taking back a ply after the board or side was changed by hand keeps the
// hash values and sums those of the board as it then stands.
TEST(Position, UndoAfterChangesByHandFitsTheBoard) {
  struct Case {
    const char* name;
    void (*change)(CChessPosition&);
  } cases[] = {
      {"side changed", [](CChessPosition& p) { p.ChangeSide(); }},
      {"piece added", [](CChessPosition& p) { p.AddPiece(Sq(3, 7), 20); }},
      {"piece taken off",
       [](CChessPosition& p) { p.AddPiece(Sq(11, 9), 14, CChessDef::DEL_PIECE); }},
  };
  for (const Case& c : cases) {
    CChessPosition pos = FromFen(CChessDef::START_FEN);
    ASSERT_TRUE(pos.makeMove(Mv(4, 10, 4, 3)));  // cannon takes knight
    c.change(pos);
    pos.UndoMakeMove();
    CChessPosition fresh = FromFen(pos.GenerateFen());
    EXPECT_EQ(pos.zobristKey(), fresh.zobristKey()) << c.name;
    EXPECT_EQ(pos.zobristLock(), fresh.zobristLock()) << c.name;
    EXPECT_EQ(pos.vlWhite(), fresh.vlWhite()) << c.name;
    EXPECT_EQ(pos.vlBlack(), fresh.vlBlack()) << c.name;
  }
}

TEST(Position, MirrorKeepsSideAndMovesMirrorTwice) {
  CChessPosition pos = FromFen("rnbakab1r/9/1c4nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKAB1R b");
  CChessPosition m = pos.mirror();
  EXPECT_EQ(m.sdPlayer(), 1);
  EXPECT_EQ(m.GenerateFen(), "r1bakabnr/9/1cn4c1/p1p1p1p1p/9/9/P1P1P1P1P/2N1C2C1/9/R1BAKABNR b");
  EXPECT_EQ(m.mirror().zobristLock(), pos.zobristLock());
  for (int mv : pos.GenerateMoves()) {
    EXPECT_EQ(U::MIRROR_MOVE(U::MIRROR_MOVE(mv)), mv);
    EXPECT_TRUE(m.legalMove(U::MIRROR_MOVE(mv)));
  }
}

// Takes back the last ply, a null move or a move as nulls says.
void TakeBack(CChessPosition& pos, std::vector<bool>& nulls) {
  if (nulls.back()) {
    pos.undoNullMove();
  } else {
    pos.UndoMakeMove();
  }
  nulls.pop_back();
}

// Plays random games and checks the incremental state against a position
// rebuilt from scratch, then takes every ply back.
TEST(Position, MakeUndoAndNullMovesRestoreEverything) {
  std::mt19937 rng(12345);
  for (int game = 0; game < 30; ++game) {
    CChessPosition pos = FromFen(CChessDef::START_FEN);
    std::vector<std::string> fens{pos.GenerateFen()};
    std::vector<int> keys{pos.zobristKey()};
    std::vector<bool> nulls;
    for (int ply = 0; ply < 80; ++ply) {
      if (rng() % 7 == 0) {
        pos.nullMove();
        nulls.push_back(true);
      } else {
        std::vector<int> mvs = pos.GenerateMoves();
        std::shuffle(mvs.begin(), mvs.end(), rng);
        bool made = false;
        for (int mv : mvs) {
          if (pos.makeMove(mv)) {
            made = true;
            break;
          }
        }
        if (!made) break;
        nulls.push_back(false);
      }
      CChessPosition fresh = FromFen(pos.GenerateFen());
      ASSERT_EQ(pos.zobristKey(), fresh.zobristKey());
      ASSERT_EQ(pos.zobristLock(), fresh.zobristLock());
      ASSERT_EQ(pos.vlWhite(), fresh.vlWhite());
      ASSERT_EQ(pos.vlBlack(), fresh.vlBlack());
      ASSERT_EQ(pos.listSize(), static_cast<int>(nulls.size()) + 1);
      ASSERT_EQ(pos.distance(), static_cast<int>(nulls.size()));
      ASSERT_EQ(pos.keyList(pos.listSize() - 1), keys.back());
      if (!nulls.back()) {
        ASSERT_EQ(pos.inCheck(), fresh.Checked());
      }
      fens.push_back(pos.GenerateFen());
      keys.push_back(pos.zobristKey());
    }
    while (!nulls.empty()) {
      TakeBack(pos, nulls);
      fens.pop_back();
      keys.pop_back();
      ASSERT_EQ(pos.GenerateFen(), fens.back());
      ASSERT_EQ(pos.zobristKey(), keys.back());
    }
    CChessPosition start = FromFen(CChessDef::START_FEN);
    EXPECT_EQ(pos.zobristLock(), start.zobristLock());
    EXPECT_EQ(pos.vlWhite(), 888);
    EXPECT_EQ(pos.vlBlack(), 888);
    EXPECT_EQ(pos.listSize(), 1);
  }
}

// The sums of a position against those of the same board read afresh.
void ExpectSumsFitBoard(const CChessPosition& pos, const std::string& where) {
  CChessPosition fresh = FromFen(pos.GenerateFen());
  EXPECT_EQ(pos.zobristKey(), fresh.zobristKey()) << where;
  EXPECT_EQ(pos.zobristLock(), fresh.zobristLock()) << where;
  EXPECT_EQ(pos.vlWhite(), fresh.vlWhite()) << where;
  EXPECT_EQ(pos.vlBlack(), fresh.vlBlack()) << where;
}

// The bare board update, kings and captures included, moved and taken back
// in random order.
TEST(Position, MovePieceAndUndoKeepTheSums) {
  std::mt19937 rng(777);
  for (int game = 0; game < 20; ++game) {
    CChessPosition pos = FromFen(CChessDef::START_FEN);
    std::vector<std::string> fens{pos.GenerateFen()};
    for (int ply = 0; ply < 60; ++ply) {
      std::vector<int> mvs = pos.GenerateMoves();
      if (mvs.empty() || rng() % 5 == 0) {
        if (fens.size() == 1) continue;
        pos.undoMovePiece();
        fens.pop_back();
        ASSERT_EQ(pos.GenerateFen().substr(0, fens.back().size() - 2),
                  fens.back().substr(0, fens.back().size() - 2));
      } else {
        pos.movePiece(mvs[rng() % mvs.size()]);
        // movePiece leaves the side to move alone; let the other side move next.
        pos.ChangeSide();
        fens.push_back(pos.GenerateFen());
      }
      CChessPosition fresh = FromFen(pos.GenerateFen());
      ASSERT_EQ(pos.zobristLock(), fresh.zobristLock()) << pos.GenerateFen();
      ASSERT_EQ(pos.vlWhite(), fresh.vlWhite());
      ASSERT_EQ(pos.vlBlack(), fresh.vlBlack());
      ASSERT_EQ(pos.listSize(), static_cast<int>(fens.size()));
    }
  }
}

// Taking back a bare move whose piece was since taken off by hand must not
// count the empty point as a king.
TEST(Position, UndoMovePieceAfterTheMovedPieceWasTakenOff) {
  // Black's rook gives check to red's king; red's far rook moves and is then
  // taken off by hand.
  CChessPosition pos = FromFen("3k5/9/9/9/9/9/9/9/4r4/R3K4 w");
  ASSERT_TRUE(pos.Checked());
  pos.movePiece(Mv(3, 12, 4, 12));
  pos.AddPiece(Sq(4, 12), 12, CChessDef::DEL_PIECE);
  pos.undoMovePiece();
  EXPECT_EQ(pos.squares(Sq(3, 12)), 0);
  ExpectSumsFitBoard(pos, "after undo");
  EXPECT_TRUE(pos.Checked());
}

// Games longer than the history's first allocation grow it without losing
// any ply.
TEST(Position, LongGamesGrowTheHistory) {
  CChessPosition pos = FromFen("3k4r/9/9/9/9/9/9/9/R8/4K4 w");
  const int start = pos.zobristLock();
  // Both rooks shuttle; every fifth ply is a null move.
  const int red[2] = {Mv(3, 11, 3, 10), Mv(3, 10, 3, 11)};
  const int black[2] = {Mv(11, 3, 11, 4), Mv(11, 4, 11, 3)};
  std::vector<bool> nulls;
  for (int ply = 0; ply < 700; ++ply) {
    if (ply % 5 == 4) {
      pos.nullMove();
      nulls.push_back(true);
      continue;
    }
    const int* own = pos.sdPlayer() == 0 ? red : black;
    const int mv = pos.squares(U::SRC(own[0])) != 0 ? own[0] : own[1];
    ASSERT_TRUE(pos.makeMove(mv)) << ply;
    nulls.push_back(false);
  }
  EXPECT_EQ(pos.listSize(), 701);
  ExpectSumsFitBoard(pos, "after 700 plies");
  while (!nulls.empty()) TakeBack(pos, nulls);
  EXPECT_EQ(pos.zobristLock(), start);
  EXPECT_EQ(pos.listSize(), 1);
  EXPECT_EQ(pos.distance(), 0);
}

TEST(Position, CapturedAndHistoryLists) {
  CChessPosition pos = FromFen("4k4/9/9/9/9/9/4p4/9/4R4/4K4 w");
  EXPECT_FALSE(pos.captured());
  ASSERT_TRUE(pos.makeMove(Mv(7, 11, 7, 9)));
  EXPECT_TRUE(pos.captured());
  EXPECT_EQ(pos.pcList(1), 22);
  EXPECT_EQ(pos.mvList(1), Mv(7, 11, 7, 9));
  EXPECT_TRUE(pos.chkList(1));
  pos.nullMove();
  EXPECT_FALSE(pos.captured());
  EXPECT_FALSE(pos.inCheck());
  EXPECT_EQ(pos.mvList(2), 0);
  pos.undoNullMove();
  pos.UndoMakeMove();
  EXPECT_EQ(pos.squares(Sq(7, 9)), 22);
}

}  // namespace
}  // namespace xq::engine
