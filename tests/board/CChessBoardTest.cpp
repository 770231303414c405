/*
 * Checks how the board maps square indices to points and back, how pieces name their sprites, and
 * how pieces turn with a watched board. The mapping tests use a bare board component and set its
 * corners first. The turning test plays a game on BoardFixture and steers the pieces' static watch
 * hooks through two flags and an event.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/CChessBoard.h"
#include "board/CChessPiece.h"
#include "engine/CChessUtil.h"
#include "runtime/scene/Scene.h"

namespace xq::board {
namespace {

using runtime::Vector2;

class CChessBoardTest : public ::testing::Test {
 protected:
  CChessBoardTest() {
    // The scene is shared by the whole process, so it is cleared before and after each test.
    runtime::Scene::Reset();
    board = runtime::GameObject::Create("Board")->AddComponent<CChessBoard>();
  }
  ~CChessBoardTest() override { runtime::Scene::Reset(); }
  CChessBoard* board = nullptr;
};

TEST_F(CChessBoardTest, CornerSquaresSwapWhenFlipped) {
  board->SetCorners({-400, -450}, {400, 450});
  // A square is file plus 16 times row: 51 is file 3, row 3 and 203 is file 11, row 12, opposite
  // corners that a flip exchanges.
  struct Case {
    bool flip;
    int sq;
    Vector2 at;
  } cases[] = {
      {false, 51, {-400, 450}},
      {false, 203, {400, -450}},
      {true, 51, {400, -450}},
      {true, 203, {-400, 450}},
  };
  for (const auto& c : cases) {
    board->Flip = c.flip;
    Vector2 p = board->SqToPos(c.sq);
    EXPECT_FLOAT_EQ(p.x, c.at.x) << c.sq << (c.flip ? " flipped" : "");
    EXPECT_FLOAT_EQ(p.y, c.at.y) << c.sq << (c.flip ? " flipped" : "");
  }
}

// Phone (700 wide) and television (1000 high) boards, off centre.
TEST_F(CChessBoardTest, EveryPointRoundTripsAtBothSizesAndSides) {
  struct Size {
    Vector2 lb, rt;
  } sizes[] = {{{-296.6f, -333.7f}, {296.6f, 333.7f}}, {{-340.4f, -383.0f}, {510.4f, 574.3f}}};
  for (const auto& s : sizes) {
    board->SetCorners(s.lb, s.rt);
    for (bool flip : {false, true}) {
      board->Flip = flip;
      int points = 0;
      for (int sq = 0; sq < 256; sq++) {
        if (!engine::CChessUtil::IN_BOARD(sq)) continue;
        points++;
        Vector2 p = board->SqToPos(sq);
        EXPECT_EQ(board->PosToSq(p.x, p.y), sq);
        // A press a little off the point still finds it.
        EXPECT_EQ(board->PosToSq(p.x + board->squareSizeX * 0.4f, p.y - board->squareSizeY * 0.4f),
                  sq);
      }
      EXPECT_EQ(points, 90);
    }
  }
}

TEST_F(CChessBoardTest, ExactHalvesGoToTheEvenIndex) {
  board->SetCorners({0, -900}, {800, 0});
  // Half-way between files 0 and 1 goes to 0, between 1 and 2 to 2.
  EXPECT_EQ(board->PosToSq(50, 0), 51);
  // 150 is 1.5 cells and rounds to 2, giving 51 + 2. Below, -250 is 2.5 rows down and also gives
  // 2, where rounding half up would give 3.
  EXPECT_EQ(board->PosToSq(150, 0), 53);
  EXPECT_EQ(board->PosToSq(0, -250), 51 + 2 * 16);
}

TEST(CChessPieceSprites, NamesBySideAndType) {
  const char* red[] = {"rk", "ra", "rb", "rn", "rr", "rc", "rp"};
  const char* black[] = {"bk", "ba", "bb", "bn", "br", "bc", "bp"};
  for (int type = 0; type < 7; type++) {
    // The side is the base, 8 or 16, and the type is added: 11 is rn, 21 is bc.
    EXPECT_EQ(CChessPiece::SpriteName(8 + type), red[type]);
    EXPECT_EQ(CChessPiece::SpriteName(16 + type), black[type]);
  }
}

}  // namespace
}  // namespace xq::board

namespace xq::board {
namespace {

constexpr int Mv(int src, int dst) { return src + 256 * dst; }

const core::ClientEvent kTurned("Test.WatchTurned");

class WatchTurnTest : public testing::BoardFixture {
 protected:
  WatchTurnTest() {
    CChessPiece::Watch() = {&kTurned, [] { return true; }, [this] { return exchanged; },
                            [this] { return starting; }};
  }
  // The hooks are static and capture this test, so they must be cleared before it is gone.
  ~WatchTurnTest() override { CChessPiece::Watch() = {}; }
  bool exchanged = false, starting = false;
};

TEST_F(WatchTurnTest, PiecesTurnWithTheWatchedBoard) {
  GameInfo info;
  info.Mode = engine::GameMode::OnlinePvp;
  info.AiDepth0 = info.AiDepth1 = -1;
  // A capture already in the tray when the board turns.
  game->StartGame(info, std::vector<int>{Mv(170, 58), Mv(59, 58)});
  CChessPiece* onBoard = game->PieceAt(203);
  // Tray slots go by piece type: red's cannon took the horse, type 3, and black's rook then took
  // that cannon, type 5.
  CChessPiece* taken = game->Players[0].TrayPiece(3);
  ASSERT_TRUE(onBoard && taken);
  ASSERT_EQ(game->TotalMoves(), 2);
  // A turned spectator sees the trays mirrored.
  exchanged = true;
  game->StartGame(info, std::vector<int>{Mv(170, 58), Mv(59, 58)});
  EXPECT_LT(game->Players[1].TrayPiece(5)->transform().localScale().x, 0);
  exchanged = false;
  // The second StartGame set the game up anew, so the views are looked up again.
  onBoard = game->PieceAt(203);
  taken = game->Players[0].TrayPiece(3);
  kTurned.Trigger();
  EXPECT_FLOAT_EQ(onBoard->transform().localEulerAngles().z, -180);
  EXPECT_FLOAT_EQ(taken->transform().localEulerAngles().z, 0);
  exchanged = true;
  kTurned.Trigger();
  EXPECT_FLOAT_EQ(onBoard->transform().localEulerAngles().z, 0);
  starting = true;
  // Set askew by hand, so that the 0 below can only come from the trigger.
  onBoard->transform().SetLocalEulerAngles({0, 0, 90});
  kTurned.Trigger();
  EXPECT_FLOAT_EQ(onBoard->transform().localEulerAngles().z, 0);
}

}  // namespace
}  // namespace xq::board
