/*
 * Pins the evaluation numbers of a position: material sums per side, the draw, mate and ban
 * values, and the null-move thresholds. Small boards are built piece by piece so that each sum
 * lands exactly on the boundary under test.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/CChessEval.h"
#include "engine/CChessPosition.h"

namespace xq::engine {
namespace {

using test::FromFen;
using test::Sq;
using U = CChessUtil;

// Codes are 8 + type for red and 16 + type for black; kings may be missing. Side 1 gives black the
// move.
CChessPosition WithPieces(std::initializer_list<std::pair<int, int>> pieces, int side = 0) {
  CChessPosition pos;
  pos.clearBoard();
  for (auto [sq, pc] : pieces) pos.AddPiece(sq, pc);
  if (side == 1) pos.ChangeSide();
  pos.SetIrrev();
  return pos;
}

TEST(Evaluate, StartPositionAndDrawValueAvoidance) {
  CChessPosition pos = FromFen(CChessDef::START_FEN);
  // Equal sums leave only the side to move's bonus: 888 - 888 + 3.
  EXPECT_EQ(pos.evaluate(), 3);
  EXPECT_EQ(pos.drawValue(), -20);
  EXPECT_EQ(pos.mateValue(), -10000);
  EXPECT_EQ(pos.banValue(), -9900);
  // Red to move, red 23 behind: 888 - 911 + 3 = -20 is the draw value, so -21.
  CChessPosition behind = WithPieces(
      {{Sq(7, 12), 8}, {Sq(3, 12), 12}, {Sq(7, 3), 16}, {Sq(3, 3), 20}, {Sq(10, 9), 22}});
  ASSERT_EQ(behind.vlWhite() - behind.vlBlack() + 3, -20);
  EXPECT_EQ(behind.evaluate(), -21);
  // Black now moves: 911 - 888 + 3 = 26. One ply on, the draw value changes sign, so 26 needs no
  // shift.
  behind.nullMove();
  EXPECT_EQ(behind.drawValue(), 20);
  EXPECT_EQ(behind.evaluate(), 26);
}

TEST(Evaluate, BlackPiecesAreValuedAsFlippedRedOnes) {
  for (int type = 0; type < 7; ++type) {
    for (int sq = 0; sq < 256; ++sq) {
      if (!U::IN_BOARD(sq)) {
        EXPECT_EQ(CChessEval::PIECE_VALUE[type][sq], 0);
        continue;
      }
      // Type 4, for example, compares red 12 on the flipped square with black 20 on sq.
      CChessPosition red = WithPieces({{U::SQUARE_FLIP(sq), 8 + type}});
      CChessPosition black = WithPieces({{sq, 16 + type}});
      ASSERT_EQ(black.vlBlack(), red.vlWhite()) << type << " " << sq;
    }
  }
}

TEST(Evaluate, NullMoveMargins) {
  // Rook on (3, 11) is worth 200; a king on (7, 10) adds 1.
  CChessPosition at200 = WithPieces({{Sq(3, 11), 12}});
  CChessPosition at201 = WithPieces({{Sq(3, 11), 12}, {Sq(7, 10), 8}});
  ASSERT_EQ(at200.vlWhite(), 200);
  ASSERT_EQ(at201.vlWhite(), 201);
  EXPECT_FALSE(at200.nullOkay());
  EXPECT_TRUE(at201.nullOkay());
  EXPECT_FALSE(at201.nullSafe());
  // The margin reads the mover's own sum, here black's 0, not red's 201.
  CChessPosition blackToMove = WithPieces({{Sq(3, 11), 12}, {Sq(7, 10), 8}}, 1);
  EXPECT_FALSE(blackToMove.nullOkay());
  EXPECT_TRUE(FromFen(CChessDef::START_FEN).nullSafe());
}

}  // namespace
}  // namespace xq::engine
