#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "EngineTestSupport.h"
#include "engine/CChessPosition.h"
#include "engine/Perft.h"

namespace xq::engine {
namespace {

using test::FromFen;
using test::Mv;
using test::Sq;
using U = CChessUtil;

TEST(MoveGen, PerftFromStartPosition) {
  // Depth 4 (3.3 million leaves) stays within a second or two under the sanitizers.
  const std::uint64_t expected[] = {1, 44, 1920, 79666, 3290240};
  CChessPosition pos = FromFen(CChessDef::START_FEN);
  for (int depth = 0; depth <= 4; ++depth) {
    EXPECT_EQ(Perft(pos, depth), expected[depth]) << "depth " << depth;
  }
  EXPECT_EQ(pos.GenerateFen(), CChessDef::START_FEN);
  std::uint64_t sum = 0;
  for (auto [mv, n] : PerftDivide(pos, 3)) sum += n;
  EXPECT_EQ(sum, 79666u);
}

TEST(MoveGen, StartPositionMovesAreGroupedBySquare) {
  CChessPosition pos = FromFen(CChessDef::START_FEN);
  std::vector<int> mvs = pos.GenerateMoves();
  ASSERT_EQ(mvs.size(), 44u);
  EXPECT_TRUE(
      std::is_sorted(mvs.begin(), mvs.end(), [](int a, int b) { return U::SRC(a) < U::SRC(b); }));
  for (int mv : mvs) {
    ASSERT_TRUE(pos.makeMove(mv));
    pos.UndoMakeMove();
  }
}

struct CaptureCase {
  const char* fen;
  int mv;
  int value;
};

TEST(MoveGen, CaptureValuesAreVictimMinusMover) {
  const CaptureCase cases[] = {
      {"3k5/9/9/9/9/4r4/4P4/9/9/4K4 w", Mv(7, 9, 7, 8), 38},   // pawn takes rook
      {"3k5/9/9/9/9/4p4/9/9/4R4/3K5 w", Mv(7, 11, 7, 8), 16},  // rook takes pawn
      {"3k5/9/9/9/9/9/9/9/3a5/4K4 w", Mv(7, 12, 6, 11), -1},   // king cannot go diagonally
      {"4k4/9/9/9/9/9/9/9/4a4/4K4 w", Mv(7, 12, 7, 11), 5},    // king takes advisor
  };
  for (const CaptureCase& c : cases) {
    CChessPosition pos = FromFen(c.fen);
    int mvs[CChessDef::MAX_GEN_MOVES], vls[CChessDef::MAX_GEN_MOVES];
    int n = pos.GenerateMoves(mvs, vls);
    int found = -1;
    for (int i = 0; i < n; ++i) {
      if (mvs[i] == c.mv) found = vls[i];
    }
    EXPECT_EQ(found, c.value) << c.fen;
  }
}

struct PieceCase {
  const char* name;
  const char* fen;
  int sq;
  std::set<int> targets;
};

TEST(MoveGen, PieceRules) {
  const PieceCase cases[] = {
      {"knight with a blocked leg",
       "3k5/9/9/9/9/9/9/4P4/4N4/4K4 w",
       Sq(7, 11),
       {Sq(5, 10), Sq(9, 10), Sq(5, 12), Sq(9, 12)}},
      {"bishop cannot jump its eye", "3k5/9/9/9/9/9/9/9/3P5/2B1K4 w", Sq(5, 12), {Sq(3, 10)}},
      {"bishop stops at the river",
       "3k5/9/9/9/9/2B6/9/9/9/4K4 w",
       Sq(5, 8),
       {Sq(3, 10), Sq(7, 10)}},
      // Bishops set up off their usual points stay on the board and their half.
      {"bishop beside the edge", "3k5/9/9/9/9/9/9/9/1B7/4K4 w", Sq(4, 11), {Sq(6, 9)}},
      {"bishop by the river", "3k5/9/9/9/9/9/2B6/9/9/4K4 w", Sq(5, 9), {Sq(3, 11), Sq(7, 11)}},
      {"pawn before the river goes forward only",
       "3k5/9/9/9/9/9/4P4/9/9/4K4 w",
       Sq(7, 9),
       {Sq(7, 8)}},
      {"pawn across the river also sideways",
       "3k5/9/9/9/4P4/9/9/9/9/4K4 w",
       Sq(7, 7),
       {Sq(7, 6), Sq(6, 7), Sq(8, 7)}},
      {"cannon captures over exactly one screen",
       "3k5/9/9/4r4/9/4p4/9/9/9/3KC4 w",
       Sq(7, 12),
       {Sq(7, 11), Sq(7, 10), Sq(7, 9), Sq(7, 6), Sq(8, 12), Sq(9, 12), Sq(10, 12), Sq(11, 12)}},
      {"cannon cannot capture through two screens",
       "3k5/9/9/4r4/4p4/4p4/9/9/9/3KC4 w",
       Sq(7, 12),
       {Sq(7, 11), Sq(7, 10), Sq(7, 9), Sq(7, 7), Sq(8, 12), Sq(9, 12), Sq(10, 12), Sq(11, 12)}},
      {"advisor stays in the palace", "3k5/9/9/9/9/9/9/9/9/3AK4 w", Sq(6, 12), {Sq(7, 11)}},
  };
  for (const PieceCase& c : cases) {
    CChessPosition pos = FromFen(c.fen);
    std::set<int> got;
    for (int mv : pos.GeneratePieceMove(c.sq)) {
      EXPECT_EQ(U::SRC(mv), c.sq);
      got.insert(U::DST(mv));
    }
    EXPECT_EQ(got, c.targets) << c.name;
    for (int dst = 0; dst < 256; ++dst) {
      EXPECT_EQ(pos.legalMove(U::MOVE(c.sq, dst)), c.targets.count(dst) == 1)
          << c.name << " to " << dst;
    }
  }
}

// An independent attack test: some enemy move lands on the king, or the two
// kings face each other on an open file.
bool SlowChecked(const CChessPosition& pos) {
  int own = U::SIDE_TAG(pos.sdPlayer());
  int king = -1, enemyKing = -1;
  for (int sq = 0; sq < 256; ++sq) {
    if (pos.squares(sq) == own) king = sq;
    if (pos.squares(sq) == U::OPP_SIDE_TAG(pos.sdPlayer())) enemyKing = sq;
  }
  if (king < 0) return false;
  if (enemyKing >= 0 && U::SAME_FILE(king, enemyKing)) {
    int step = enemyKing > king ? 16 : -16;
    int sq = king + step;
    while (sq != enemyKing && pos.squares(sq) == 0) sq += step;
    if (sq == enemyKing) return true;
  }
  CChessPosition other = pos;
  other.ChangeSide();
  for (int mv : other.GenerateMoves()) {
    if (U::DST(mv) == king) return true;
  }
  return false;
}

// Random games from the start position; at sampled plies every (src, dst)
// pair is checked against the generated list.
TEST(MoveGen, GenerationLegalityAndCheckAgreeOnRandomGames) {
  std::mt19937 rng(777);
  int checksSeen = 0;
  for (int game = 0; game < 20; ++game) {
    CChessPosition pos = FromFen(CChessDef::START_FEN);
    for (int ply = 0; ply < 120; ++ply) {
      std::vector<int> mvs = pos.GenerateMoves();
      ASSERT_EQ(pos.Checked(), SlowChecked(pos)) << pos.GenerateFen();
      if (pos.Checked()) ++checksSeen;

      int all[CChessDef::MAX_GEN_MOVES], caps[CChessDef::MAX_GEN_MOVES],
          vls[CChessDef::MAX_GEN_MOVES];
      int nAll = pos.GenerateMoves(all);
      int nCaps = pos.GenerateMoves(caps, vls);
      std::vector<int> expectedCaps;
      for (int i = 0; i < nAll; ++i) {
        if (pos.squares(U::DST(all[i])) != 0) expectedCaps.push_back(all[i]);
      }
      ASSERT_EQ(std::vector<int>(caps, caps + nCaps), expectedCaps);
      for (int i = 0; i < nCaps; ++i) {
        int mover = pos.squares(U::SRC(caps[i])) & 7;
        ASSERT_EQ(vls[i], CChessDef::MVV_VALUE[pos.squares(U::DST(caps[i])) & 7] -
                              CChessDef::LVA_VALUE[mover]);
      }

      if (ply % 10 == 0) {
        std::vector<bool> generated(65536);
        for (int mv : mvs) generated[mv] = true;
        for (int mv = 0; mv < 65536; ++mv) {
          if (pos.legalMove(mv) != generated[mv]) {
            FAIL() << pos.GenerateFen() << " move " << mv;
          }
        }
      }

      int legal = 0;
      for (int mv : mvs) {
        if (pos.makeMove(mv)) {
          ++legal;
          pos.UndoMakeMove();
        }
      }
      ASSERT_EQ(pos.CountLegalMoves(), legal) << pos.GenerateFen();
      ASSERT_EQ(pos.isMate(), legal == 0);
      if (legal == 0) break;
      std::shuffle(mvs.begin(), mvs.end(), rng);
      for (int mv : mvs) {
        if (pos.makeMove(mv)) break;
      }
    }
  }
  EXPECT_GT(checksSeen, 0);
}

// makeMove tests only what a move changes when the history vouches for both
// kings; every generated move is compared with a from-scratch test of the
// moved board, also right after null moves (one or two in a row, in check
// or not).
TEST(MoveGen, MakeMoveAgreesWithFromScratchKingTests) {
  std::mt19937 rng(4242);
  int refused = 0, checks = 0;
  for (int game = 0; game < 8; ++game) {
    CChessPosition pos = FromFen(CChessDef::START_FEN);
    for (int ply = 0; ply < 80; ++ply) {
      if (rng() % 5 == 0) {
        pos.nullMove();
        continue;
      }
      const CChessPosition board = FromFen(pos.GenerateFen());
      std::vector<int> legal;
      for (int mv : pos.GenerateMoves()) {
        CChessPosition after = board;
        after.movePiece(mv);
        const bool exposed = SlowChecked(after);
        ASSERT_EQ(pos.makeMove(mv), !exposed) << pos.GenerateFen() << " move " << mv;
        if (exposed) {
          ++refused;
          continue;
        }
        after.ChangeSide();
        ASSERT_EQ(pos.inCheck(), SlowChecked(after)) << pos.GenerateFen();
        if (pos.inCheck()) ++checks;
        pos.UndoMakeMove();
        legal.push_back(mv);
      }
      if (legal.empty()) break;
      ASSERT_TRUE(pos.makeMove(legal[rng() % legal.size()]));
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(checks, 0);
}

struct PlyCase {
  const char* name;
  const char* fen;
  std::vector<int> before;  // moves made first; 0 is a null move
  int mv;
  bool accepted;
  bool check;
};

// Attacks that open or start through a single square of a move, off the
// kings' lines, and king safety known or unknown after null moves.
TEST(MoveGen, KingSafetyAndCheckAfterOneMove) {
  const PlyCase cases[] = {
      {"vacated knight leg exposes the own king",
       "3k5/9/9/9/9/9/9/9/5An2/4K4 b",
       {Mv(6, 3, 6, 4)},
       Mv(8, 11, 7, 10),
       false,
       false},
      {"vacated knight leg gives check",
       "4k4/5RN2/9/p8/9/9/9/9/9/3K5 b",
       {Mv(3, 6, 3, 7)},
       Mv(8, 4, 8, 8),
       true,
       true},
      {"pawn steps beside the king",
       "4k4/3P5/9/p8/9/9/9/9/9/3K5 b",
       {Mv(3, 6, 3, 7)},
       Mv(6, 4, 6, 3),
       true,
       true},
      {"knight jumps to check",
       "4k4/9/9/1N7/p8/9/9/9/9/3K5 b",
       {Mv(3, 7, 3, 8)},
       Mv(4, 6, 6, 5),
       true,
       true},
      {"knight lands with its leg blocked",
       "4k4/3a5/9/1N7/p8/9/9/9/9/3K5 b",
       {Mv(3, 7, 3, 8)},
       Mv(4, 6, 6, 5),
       true,
       false},
      {"knight becomes a cannon's screen",
       "4k4/9/9/p8/2N6/4C4/9/9/9/3K5 b",
       {Mv(3, 6, 3, 7)},
       Mv(5, 7, 7, 6),
       true,
       true},
      {"a move outside the rules takes the king in front of a rook",
       "1RN1k4/9/9/p8/9/9/9/9/9/3K5 b",
       {Mv(3, 6, 3, 7)},
       Mv(5, 3, 7, 3),
       true,
       false},
      {"still in check after two null moves",
       "3k5/9/4r4/9/9/9/P8/9/9/4K4 w",
       {0, 0},
       Mv(3, 9, 3, 8),
       false,
       false},
      {"the other side still in check after two null moves",
       "4k4/9/9/9/9/4R4/P8/9/9/3K5 w",
       {0, 0},
       Mv(3, 9, 3, 8),
       true,
       true},
  };
  for (const PlyCase& c : cases) {
    CChessPosition pos = FromFen(c.fen);
    for (int mv : c.before) {
      if (mv == 0) {
        pos.nullMove();
      } else {
        ASSERT_TRUE(pos.makeMove(mv)) << c.name;
      }
    }
    const std::string fen = pos.GenerateFen();
    EXPECT_EQ(pos.makeMove(c.mv), c.accepted) << c.name;
    if (!c.accepted) {
      EXPECT_EQ(pos.GenerateFen(), fen) << c.name;
      continue;
    }
    EXPECT_EQ(pos.inCheck(), c.check) << c.name;
    pos.UndoMakeMove();
    EXPECT_EQ(pos.GenerateFen(), fen) << c.name;
  }
}

TEST(MoveGen, KingRules) {
  // Kings alone on one open file: the side to move is in check and may only
  // step off the file.
  CChessPosition facing = FromFen("4k4/9/9/9/9/9/9/9/9/4K4 w");
  EXPECT_TRUE(facing.Checked());
  for (int mv : facing.GenerateMoves()) {
    EXPECT_EQ(facing.makeMove(mv), !U::SAME_FILE(U::DST(mv), Sq(7, 3))) << mv;
    if (facing.listSize() > 1) facing.UndoMakeMove();
  }
  EXPECT_FALSE(FromFen("4k4/9/9/9/9/9/9/9/9/4R4 w").Checked());  // no red king
  // Not in check but every move exposes the king: mated all the same.
  CChessPosition stalemate = FromFen("4k4/9/9/9/9/9/9/9/r8/3K5 w");
  EXPECT_FALSE(stalemate.Checked());
  EXPECT_TRUE(stalemate.isMate());
  // legalMove tests the piece rules only; makeMove refuses exposing the king.
  CChessPosition pinned = FromFen("4r4/9/9/9/9/9/9/9/4N4/4K4 w");
  EXPECT_TRUE(pinned.legalMove(Mv(7, 11, 5, 10)));
  EXPECT_FALSE(pinned.makeMove(Mv(7, 11, 5, 10)));
}

// Generation walks each side's pieces from a square set kept alongside the
// board: whatever changes the board (bare moves onto any point, an own piece
// included, moves, take-backs, pieces put on or taken off by hand), the
// lists stay those of the same board set up afresh.
TEST(MoveGen, GenerationFollowsEveryBoardChange) {
  auto lists = [](const CChessPosition& pos) {
    int mvs[CChessDef::MAX_GEN_MOVES], caps[CChessDef::MAX_GEN_MOVES],
        vls[CChessDef::MAX_GEN_MOVES];
    const int n = pos.GenerateMoves(mvs);
    const int c = pos.GenerateMoves(caps, vls);
    return std::make_pair(std::vector<int>(mvs, mvs + n), std::vector<int>(caps, caps + c));
  };
  std::mt19937 rng(4242);
  for (int game = 0; game < 20; ++game) {
    CChessPosition pos = FromFen(CChessDef::START_FEN);
    int bare = 0;
    for (int step = 0; step < 80; ++step) {
      const int src = Sq(3 + static_cast<int>(rng() % 9), 3 + static_cast<int>(rng() % 10));
      const int dst = Sq(3 + static_cast<int>(rng() % 9), 3 + static_cast<int>(rng() % 10));
      switch (rng() % 6) {
        case 0:
          // A bare move of any piece to any other point.
          if (pos.squares(src) != 0 && src != dst) {
            pos.movePiece(CChessUtil::MOVE(src, dst));
            ++bare;
          }
          break;
        case 1:
          if (bare > 0) {
            pos.undoMovePiece();
            --bare;
          }
          break;
        case 2:
          if (pos.squares(src) != 0) pos.AddPiece(src, pos.squares(src), CChessDef::DEL_PIECE);
          break;
        case 3:
          pos.AddPiece(src, (rng() % 2 == 0 ? 8 : 16) + 1 + static_cast<int>(rng() % 6));
          break;
        default: {
          std::vector<int> mvs = pos.GenerateMoves();
          if (!mvs.empty()) pos.makeMove(mvs[rng() % mvs.size()]);
          break;
        }
      }
      const CChessPosition fresh = FromFen(pos.GenerateFen());
      ASSERT_EQ(lists(pos), lists(fresh)) << pos.GenerateFen() << " step " << step;
    }
  }
}

TEST(MoveGen, CrowdedPositionStaysInBuffer) {
  // Knights on every other point have free legs and eight moves each: far
  // more moves than a game can have. The list is cut, never overrun.
  CChessPosition pos;
  pos.clearBoard();
  for (int y = 3; y <= 12; ++y) {
    for (int x = 3; x <= 11; ++x) {
      if ((x + y) % 2 == 0) pos.AddPiece(Sq(x, y), 11);
    }
  }
  pos.AddPiece(Sq(7, 12), 8);
  pos.SetIrrev();
  int uncapped = 0;
  for (int sq = 0; sq < 256; ++sq) uncapped += static_cast<int>(pos.GeneratePieceMove(sq).size());
  int mvs[CChessDef::MAX_GEN_MOVES];
  int n = pos.GenerateMoves(mvs);
  EXPECT_LT(n, uncapped);
  EXPECT_LE(n, CChessDef::MAX_GEN_MOVES);
  EXPECT_GT(pos.CountLegalMoves(), 0);
  EXPECT_FALSE(pos.isMate());
}

}  // namespace
}  // namespace xq::engine
