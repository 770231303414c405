#pragma once

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/CChess.h"
#include "core/links/ClientLink.h"
#include "engine/CChessUtil.h"
#include "engine/RandomSource.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/UiTestDriver.h"
#include "runtime/tween/Tween.h"
#include "support/LoopWait.h"

namespace xq::board::testing {

// A board controller on a bare board (grid 100 units a cell, centred on the
// board's origin), two trays 600 wide, a test clock, stored settings in
// memory and events switched on.
class BoardFixture : public ::testing::Test {
 protected:
  BoardFixture() : ui(720, 1280, 0.05), driver(ui.time()) {
    runtime::TweenEngine::Reset();
    core::ClientLink::SetClientExists(true);
    framework::ResetSecurityKeys();
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    auto* root = runtime::GameObject::Create("Board");
    root->transform().SetSizeDelta({900, 1000});
    board = root->AddComponent<CChessBoard>();
    board->SetCorners({-400, -450}, {400, 450});
    auto child = [root](const char* name, runtime::Vector2 size, runtime::Vector2 at) {
      auto* o = runtime::GameObject::Create(name, root);
      o->transform().SetSizeDelta(size);
      o->transform().SetAnchoredPosition(at);
      return o;
    };
    auto* pieces = child("PieceRoot", {900, 1000}, {0, 0});
    auto* hints = child("HintRoot", {900, 1000}, {0, 0});
    auto* tray1 = child("Capture1", {600, 100}, {0, -600});
    auto* tray2 = child("Capture2", {600, 100}, {0, 600});
    game = root->AddComponent<CChess>();
    game->Board = runtime::Ref(board);
    game->PieceRoot = runtime::Ref(pieces);
    game->HintRoot = runtime::Ref(hints);
    game->Capture1 = runtime::Ref(tray1);
    game->Capture2 = runtime::Ref(tray2);
    game->Search().SetRandom(std::make_unique<engine::SeededRandom>(7));
  }
  ~BoardFixture() override {
    game->StopSearch();
    runtime::TweenEngine::Reset();
    core::ClientLink::SetClientExists(false);
    framework::ResetSecurityKeys();
    CChess::GameInfo = GameInfo();
  }

  // Steps frames until no animation runs and the engine is not thinking.
  bool Settle() {
    return test::StepUntil(
        driver, [this] { return !game->Busy && !game->Thinking(); }, 0.05, 60);
  }

  // A person's move through the click paths: the piece, then the target point.
  void Click(int src, int dst) {
    game->OnPieceClick(game->PieceAt(src));
    runtime::Vector2 local = board->SqToPos(dst);
    game->OnBoardClickAt(board->transform().TransformPoint(local));
  }

  // Every point's view shows the position's piece, and no view is left over.
  void ExpectViewsMatchPosition() {
    int pieces = 0;
    for (int sq = 0; sq < 256; sq++) {
      if (!engine::CChessUtil::IN_BOARD(sq)) continue;
      int pc = game->Pos.squares(sq);
      CChessPiece* view = game->PieceAt(sq);
      if (pc) {
        pieces++;
        ASSERT_NE(view, nullptr) << "square " << sq;
        EXPECT_EQ(view->pc, pc) << "square " << sq;
        EXPECT_EQ(view->sq, sq);
        runtime::Vector3 at = view->transform().localPosition();
        runtime::Vector2 want = board->SqToPos(sq);
        EXPECT_NEAR(at.x, want.x, 0.01) << "square " << sq;
        EXPECT_NEAR(at.y, want.y, 0.01) << "square " << sq;
      } else {
        EXPECT_EQ(view, nullptr) << "square " << sq;
      }
    }
    int live = 0;
    for (auto& [sq, ref] : game->PieceMap)
      if (ref) live++;
    EXPECT_EQ(live, pieces);
  }

  // The pieces each side has captured in the played plies.
  std::array<int, 2> Captures() {
    std::array<int, 2> out{0, 0};
    int n = game->Pos.moveCount();
    int side = (game->Pos.sdPlayer() + n) % 2;  // the side that made the first ply
    for (int i = 1; i <= n; i++, side = 1 - side)
      if (game->Pos.pcList(i) > 0) out[side]++;
    return out;
  }

  void ExpectTraysMatchCaptures() {
    auto caps = Captures();
    EXPECT_EQ(game->Players[0].TrayTotal(), caps[0]);
    EXPECT_EQ(game->Players[1].TrayTotal(), caps[1]);
  }

  // A legal move of the side to move picked by the generator.
  int RandomLegalMove(std::mt19937& rng) {
    std::vector<int> legal;
    for (int mv : game->Pos.GenerateMoves()) {
      if (!game->Pos.legalMove(mv) || !game->Pos.makeMove(mv)) continue;
      game->Pos.UndoMakeMove();
      legal.push_back(mv);
    }
    if (legal.empty()) return 0;
    return legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)];
  }

  runtime::ScopedMemoryPrefs prefs;
  runtime::UiTestDriver ui;
  runtime::TestDriver& driver;
  CChessBoard* board = nullptr;
  CChess* game = nullptr;
};

}  // namespace xq::board::testing
