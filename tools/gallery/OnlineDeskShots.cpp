/*
 * Puts an online desk that is still in its prepare state on the game board, in three variants. The
 * openers share one desk builder and pass its result to the board's Show along with a matching
 * game info. Two of them then reach into the live board to start the ready marks and timers, which
 * works only after Show has made an instance. All three close through the same loop of back steps.
 */
#include "OnlineDeskShots.h"

#include <memory>
#include <string>

#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "core/client/Client.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/start/ModMenu.h"
#include "game/board/GameBoard.h"
#include "game/board/OnlineGamePanel.h"
#include "game/board/PlayerInfoItem.h"
#include "json/JToken.h"

namespace xq::gallery {

namespace {

using engine::GameState;

void CloseBoard() {
  core::ModMenu* m = core::ModMenu::Ins();
  // Steps back until there is neither a board instance nor an open flag, so the number of levels
  // over the board need not be known. The cap of four ends the loop even if Back never clears
  // them.
  for (int i = 0; m && i < 4 && (game::GameBoard::Ins() || game::GameBoard::isOpen); i++)
    m->Back(true);
}

std::shared_ptr<board::DeskPlayerInfo> Seat(int id, const std::string& name, int avatar, int side) {
  auto p = std::make_shared<board::DeskPlayerInfo>();
  p->ID = id;
  p->Name = name;
  p->Avatar = json::JToken::Create(avatar);
  p->Ring = 401;
  p->NScore = 1520;
  p->Side = side;
  p->Online = true;
  return p;
}

std::shared_ptr<board::DeskInfo> WaitingDesk(bool zh, bool opponent) {
  core::Client* c = core::Client::Ins();
  // The own seat takes the current player's ID when there is one and falls back to 1, so a desk
  // can be built without a client or a player.
  const int me = c && c->Player && c->Player->Me() ? c->Player->Me()->ID : 1;
  auto desk = std::make_shared<board::DeskInfo>();
  desk->id = 52;
  desk->state = GameState::Prepare;
  desk->mode = engine::OnlineGameMode::Normal10;
  desk->myPlayer = Seat(me, zh ? "楚河汉界" : "RiverBank", 6, 0);
  if (opponent) desk->oppPlayer = Seat(100003, zh ? "江东客" : "East Bank", 9, 1);
  return desk;
}

void Matching(bool zh) {
  game::GameBoard::Show(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10),
                        WaitingDesk(zh, false));
}

void ReadyAndCounting(bool zh) {
  game::GameBoard::Show(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10),
                        WaitingDesk(zh, true));
  game::GameBoard* b = game::GameBoard::Ins();
  // Show may leave no board, and either player item may be missing, so both are tested before use.
  if (!b) return;
  if (b->playerInfoItemBottom) b->playerInfoItemBottom->SetReady(true);
  if (b->playerInfoItemTop) b->playerInfoItemTop->SetReadyTimer(true);
}

void StallGuestBox(bool zh) {
  auto stall = std::make_shared<board::StallDeskInfo>();
  stall->ID = 8;
  stall->StallId = 12;
  // The same ID as the opponent's seat in WaitingDesk, which makes the own player the guest here.
  stall->OwnerID = 100003;
  stall->Coin = 300;
  stall->TimeOption = engine::TimeOption{1200, 90, 30, 0};
  auto desk = WaitingDesk(zh, true);
  // WaitingDesk sets Normal10, so the mode is changed before the desk goes to the stall info and
  // to the board.
  desk->mode = engine::OnlineGameMode::StallGame;
  stall->DeskInfo = desk;
  game::GameBoard::Show(board::GameInfo::StallGame(stall), desk);
  // The stall's rule dialog would cover the board: back to the board itself.
  core::ModMenu* m = core::ModMenu::Ins();
  if (m && game::GameBoard::Group) m->BackTo(game::GameBoard::Group.get(), true);
  // The box is started last, once the board is back on top.
  if (game::GameBoard* b = game::GameBoard::Ins()) b->StallSetReadyTimer(true);
}

}  // namespace

std::vector<BoardPartShot> OnlineDeskShots() {
  return {
      {"OnlineDeskMatching", Matching, CloseBoard},
      {"OnlineDeskReadyCountdown", ReadyAndCounting, CloseBoard},
      {"OnlineDeskStallReadyBox", StallGuestBox, CloseBoard},
  };
}

}  // namespace xq::gallery
