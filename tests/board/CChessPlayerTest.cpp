/*
 * Plays two-person local games on a board fixture and checks what each side's seat keeps: the
 * captured-piece trays, the step count and the clock. A test starts through StartPvp, adds moves,
 * lets Settle run them out and only then reads the seat, since a move is still being animated when
 * AddMove returns. Tray layout is read from the placeholder objects under the two capture roots.
 */
#include <vector>

#include "BoardFixture.h"

namespace xq::board {
namespace {

using engine::GameMode;

// Source square in the low byte, target in the next, which the loop below splits with & 255 and >>
// 8. A square is x + 16 * y, with files at x 3 to 11 and ranks at y 3 to 12, so 195 is x 3, y 12.
constexpr int Mv(int src, int dst) { return src + 256 * dst; }

class CChessPlayerTest : public testing::BoardFixture {
 protected:
  void StartPvp(const char* fen, bool flipOpponent = true) {
    GameInfo info;
    info.Mode = GameMode::LocalPvp;
    info.FlipOpponent = flipOpponent;
    info.Record = std::make_shared<CChessRecord>(fen, std::nullopt, engine::GameResult::None, -1);
    game->StartGame(info, std::nullopt);
  }
  // Keeps the child order, because the tests use the index as the slot number; destroyed children
  // are passed over.
  std::vector<runtime::RectTransform*> Slots(runtime::GameObject* tray) {
    std::vector<runtime::RectTransform*> out;
    auto& t = tray->transform();
    for (int i = 0; i < t.childCount(); i++) {
      auto& o = t.GetChild(i)->gameObject();
      if (!o.destroyed() && o.name() == "PlaceHolder") out.push_back(t.GetChild(i));
    }
    return out;
  }
};

// Red's rook takes three black rooks, then every capture is taken back.
TEST_F(CChessPlayerTest, TrayCounterCountsUpAndBackDown) {
  StartPvp("5k3/9/9/9/9/r1r1r4/9/9/9/R2K5 w");
  CChessPlayer& red = game->Players[0];
  struct Step {
    int mv;
    int rooks;
  } steps[] = {
      {Mv(195, 131), 1}, {Mv(56, 72), 1}, {Mv(131, 133), 2}, {Mv(72, 56), 2}, {Mv(133, 135), 3}};
  for (const auto& s : steps) {
    ASSERT_TRUE(game->AddMove(s.mv & 255, s.mv >> 8, false));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(red.TrayCount(4), s.rooks);
    ExpectViewsMatchPosition();
  }
  // Undoing runs the steps in reverse: the third capture goes first (3 to 2), then a king step
  // that leaves the count alone, and so on down to 0.
  int back[] = {2, 2, 1, 1, 0};
  for (int want : back) {
    ASSERT_TRUE(game->UndoLastMove());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(red.TrayCount(4), want);
    ExpectViewsMatchPosition();
  }
  EXPECT_EQ(red.TrayPiece(4), nullptr);
  EXPECT_EQ(game->TotalMoves(), 0);
}

TEST_F(CChessPlayerTest, PortraitTraysFillFromOppositeEnds) {
  StartPvp(CChess::kStartFen);
  auto red = Slots(game->Capture1.get()), black = Slots(game->Capture2.get());
  ASSERT_EQ(red.size(), 6u);
  ASSERT_EQ(black.size(), 6u);
  for (int i = 0; i < 6; i++) {
    // Slot centres are 100 apart, so red runs from -250 to 250 while black runs from 250 to -250.
    EXPECT_FLOAT_EQ(red[i]->localPosition().x, -300 + 50 + 100 * i);
    EXPECT_FLOAT_EQ(black[i]->localPosition().x, 300 - 50 - 100 * i);
    EXPECT_FLOAT_EQ(red[i]->localEulerAngles().z, 0);
    // The second player sits across the device: black's tray faces them.
    EXPECT_FLOAT_EQ(black[i]->localEulerAngles().z, 180);
  }
}

TEST_F(CChessPlayerTest, LandscapeTraysRunUpAndDown) {
  ui.backend().SetScreenSize(1920, 1080);
  game->Capture1->transform().SetSizeDelta({100, 600});
  game->Capture2->transform().SetSizeDelta({100, 600});
  StartPvp(CChess::kStartFen, false);
  ASSERT_TRUE(game->isVerticalPlacement());
  auto red = Slots(game->Capture1.get()), black = Slots(game->Capture2.get());
  ASSERT_EQ(red.size(), 6u);
  for (int i = 0; i < 6; i++) {
    EXPECT_FLOAT_EQ(red[i]->localPosition().y, -300 + 50 + 100 * i);
    EXPECT_FLOAT_EQ(black[i]->localPosition().y, 300 - 50 - 100 * i);
  }
}

TEST_F(CChessPlayerTest, StepCountsEachSidesMoves) {
  StartPvp(CChess::kStartFen);
  EXPECT_EQ(game->Players[0].Step(), 0);
  ASSERT_TRUE(game->AddMove(170, 167, false));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game->Players[0].Step(), 1);
  EXPECT_EQ(game->Players[1].Step(), 0);
  ASSERT_TRUE(game->AddMove(59, 75, false));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(game->Players[1].Step(), 1);
  EXPECT_EQ(game->Players[0].UpDir(), 1);
  EXPECT_EQ(game->Players[1].UpDir(), -1);
}

TEST_F(CChessPlayerTest, LocalGamesHaveNoClock) {
  StartPvp(CChess::kStartFen);
  EXPECT_FALSE(game->Players[0].HasClock());
  EXPECT_FALSE(game->Players[1].HasClock());
}

}  // namespace
}  // namespace xq::board
