/*
 * Brings an online desk game to its end state on the board and opens the result dialog over it,
 * then runs the frame loop by hand so the dialog has settled before the picture is taken. Result
 * turns a set of outcome values into a table entry, while the VIP win has its own opener because
 * it changes the dialog afterwards. The review prompt is a plain overlay and uses no board.
 */
#include "OnlineResultShots.h"

#include <memory>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "framework/ui/UIMod.h"
#include "game/board/GameBoard.h"
#include "game/online/OnlineGameOverDialog.h"
#include "game/online/RequestPraiseDialog.h"
#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"

namespace xq::gallery {

namespace {

using engine::GameResult;
using engine::OnlineGameMode;

void CloseBoard() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu || !game::GameBoard::Group) return;
  // Drops whatever lies over the board first, so that the Back after it leaves the board itself.
  menu->BackTo(game::GameBoard::Group.get(), true);
  menu->Back(true);
}

std::shared_ptr<board::DeskInfo> Desk(OnlineGameMode mode, bool zh) {
  const std::string me = zh ? "楚河汉界" : "RiverBank";
  const std::string opp = zh ? "炮打翻山" : "CannonFire";
  // The own player has id 42 on side 0 and the opponent id 77 on side 1. The names are pasted into
  // the JSON as they are, so they must hold no quotes or backslashes.
  return board::DeskInfo::FromJson(*json::JToken::Parse(
      R"({"id":5,"state":3,"watcher":0,"recordID":1,"mode":)" +
      std::to_string(static_cast<int>(mode)) + R"(,"myPlayer":{"id":42,"name":")" + me +
      R"(","avatar":3,"side":0,"nScore":1236,"rScore":1420},"oppPlayer":{"id":77,"name":")" + opp +
      R"(","avatar":7,"side":1,"nScore":1310,"rScore":1388}})"));
}

// The board on a desk game ended with the verdict, and the result over it
// once its delay and count have run.
game::OnlineGameOverDialog* EndWith(bool zh, OnlineGameMode mode, GameResult result, int winSide,
                                    std::vector<int> score, int reward) {
  core::Client* c = core::Client::Ins();
  if (c && c->Config) c->Config->SupportIAA = true;
  game::GameBoard::Show(board::GameInfo::OnlinePvp(mode), Desk(mode, zh));
  game::GameBoard* b = game::GameBoard::Ins();
  board::CChess* chess = board::CChess::Ins();
  if (!b || !chess) return nullptr;
  b->OnStart(*json::JObject::Parse(R"({"side":0})"));
  // No moves are played, so the verdict is written straight into the shared chess state. It must
  // be there before the dialog is shown.
  chess->State = engine::GameState::End;
  chess->Result = result;
  chess->WinSide = winSide;
  game::OnlineGameOverDialog::Show(score, reward, 0.3f, b->gameInfo, b->deskInfo);
  runtime::FrameLoop& loop = runtime::FrameLoop::Ins();
  // The frames add up to 0.95 s, well past the 0.3 s given to Show.
  loop.Frame(0.05);
  loop.Frame(0.3);
  loop.Frame(0.6);
  return game::OnlineGameOverDialog::ins.get();
}

BoardPartShot Result(const char* name, OnlineGameMode mode, GameResult result, int winSide,
                     std::vector<int> score, int reward) {
  // Captures by copy because the entry outlives this call. A winSide of 0 is the own side, 1 the
  // opponent's, and the draw passes -1.
  return {name, [=](bool zh) { EndWith(zh, mode, result, winSide, score, reward); }, CloseBoard};
}

}  // namespace

std::vector<BoardPartShot> OnlineResultShots() {
  return {
      {"OnlineResultVipWin",
       [](bool zh) {
         game::OnlineGameOverDialog* d =
             EndWith(zh, OnlineGameMode::Normal10, GameResult::Mate, 0, {15, -15}, 40);
         if (!d) return;
         // As a VIP's win leaves it: the bonus note and the bonus counted in.
         if (d->VipTip) d->VipTip->SetActive(true);
         // Raises the total from the 40 given to EndWith to 90. This has to precede the tick,
         // which then runs with the new value.
         d->_finalReward = 90;
         d->Tick(1);
       },
       CloseBoard},
      Result("OnlineResultLossAddScore", OnlineGameMode::Normal10, GameResult::Mate, 1, {-20, 20},
             -30),
      Result("OnlineResultDraw", OnlineGameMode::Normal20, GameResult::Draw, -1, {0, 0}, 0),
      Result("OnlineResultRanked", OnlineGameMode::Rank, GameResult::Timeout, 0, {18, -18}, 0),
      {"RequestPraiseDialog",
       [](bool) {
         if (framework::UIMod<>* menu = framework::AppStacks::Menu())
           menu->Overlay(game::RequestPraiseDialog::UINames);
       },
       [] {
         if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
       }},
  };
}

}  // namespace xq::gallery
