/*
 * Opens the game board in its different modes with made-up players, desks and moves, so that each
 * can be photographed. Each shot function prepares its data first and then calls GameBoard::Show;
 * what acts on the open board, such as a menu, a bubble or a back click, follows through
 * GameBoard::Ins(). Some shots build on others: the menu and leave shots first open an engine
 * game, a running desk or a replay. One shared close function unwinds whatever was stacked.
 */
#include "BoardModeShots.h"

#include <memory>
#include <string>

#include "board/CChess.h"
#include "board/CChessRecord.h"
#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "board/endgame/EndGameLevel.h"
#include "core/client/Client.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/start/ModMenu.h"
#include "game/board/GameBoard.h"
#include "game/board/PlayerInfoItem.h"
#include "game/endgame/EndGameModel.h"
#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"

namespace xq::gallery {

namespace {

using board::CChess;
using engine::GameState;

// Squares by file (a..i as 0..8) and rank (0..9 from red's side).
int Sq(int file, int rank) { return (12 - rank) * 16 + 3 + file; }
// Packs a move with its source square in the low byte and its destination above it. Mv(7, 2, 4, 2)
// has source 170 and destination 167, giving 170 + 256 * 167 = 42922. The largest square, Sq(8,
// 0), is 203, so a source never spills into the destination.
int Mv(int f0, int r0, int f1, int r1) { return Sq(f0, r0) + 256 * Sq(f1, r1); }

// Closes the board and everything above it.
void CloseBoard() {
  core::ModMenu* m = core::ModMenu::Ins();
  // Steps back until the board has neither an instance nor its open flag, since dialogs may lie
  // above it. The limit of four ends the loop if stepping back does not close it.
  for (int i = 0; m && i < 4 && (game::GameBoard::Ins() || game::GameBoard::isOpen); i++)
    m->Back(true);
}

core::PlayerInfo Player(int id, const std::string& name, int avatar) {
  core::PlayerInfo p;
  p.ID = id;
  p.Name = name;
  p.Avatar = json::JToken::Create(avatar);
  p.Ring = 401;
  p.NScore = 1480;
  return p;
}

// Gives the sample own player the id of the client's signed-in player, or 1 when the client, its
// player module or the player is absent.
int MyId() {
  core::Client* c = core::Client::Ins();
  return c && c->Player && c->Player->Me() ? c->Player->Me()->ID : 1;
}

// A desk with the own seat on red and the opponent on black.
std::shared_ptr<board::DeskInfo> Desk(bool zh, GameState state, bool oppReady) {
  auto desk = std::make_shared<board::DeskInfo>();
  desk->id = 41;
  desk->state = state;
  desk->watcher = 5;
  desk->myPlayer = std::make_shared<board::DeskPlayerInfo>();
  // Player returns a plain PlayerInfo, so only the base part of the seat is assigned here. Side
  // and Online belong to the seat and are set afterwards.
  static_cast<core::PlayerInfo&>(*desk->myPlayer) =
      Player(MyId(), zh ? "楚河汉界" : "RiverBank", 6);
  desk->myPlayer->Side = 0;
  desk->myPlayer->Online = true;
  desk->oppPlayer = std::make_shared<board::DeskPlayerInfo>();
  static_cast<core::PlayerInfo&>(*desk->oppPlayer) = Player(100002, zh ? "江边客" : "Riverside", 3);
  desk->oppPlayer->Side = 1;
  desk->oppPlayer->Online = true;
  desk->oppPlayer->Ready = oppReady;
  return desk;
}

std::shared_ptr<board::CChessRecord> StartRecord() {
  auto r = std::make_shared<board::CChessRecord>();
  r->FEN = CChess::kStartFen;
  return r;
}

void Puzzle(bool zh) {
  auto level = std::make_shared<board::EndGameLevel>(
      nullptr, 12, zh ? "七星聚会" : "Seven Stars",
      "3k2b1r/1R2a4/7n1/2p3p1p/4P4/9/2P3P1P/1cN4C1/9/R2AKAB2 w", std::vector<int>{});
  game::GameBoard::Show(board::GameInfo::LocalEndGame(level, false));
}

void Replay(bool zh) {
  board::GameInfo info =
      board::GameInfo::ViewRecord(StartRecord(), Player(MyId(), zh ? "楚河汉界" : "RiverBank", 6),
                                  Player(100002, zh ? "江边客" : "Riverside", 3), false);
  // The moves alternate from red: a cannon to the centre file, then black's cannon opposite doing
  // the same.
  game::GameBoard::Show(info, nullptr, std::vector<int>{Mv(7, 2, 4, 2), Mv(7, 7, 4, 7)});
}

void Daily(bool zh) {
  core::Client* c = core::Client::Ins();
  // The cast gives null for a null pointer or another model type; the board then opens without
  // these figures.
  if (auto* model = c ? dynamic_cast<game::EndGameModel*>(c->EndGame) : nullptr) {
    // A reference into the client's own model, so the figures stay there after the shot is closed.
    // They are filled in before the board opens.
    game::EndGameVo& vo = model->Vo();
    vo.JoinCount = 1280;
    vo.PassCount = 431;
    vo.NickName = zh ? "快棋手" : "Swift";
    vo.FastTime = 523400000;  // 52.34 s
  }
  game::GameBoard::Show(board::GameInfo::DailyEndGame(StartRecord(), false), nullptr,
                        std::vector<int>{Mv(1, 2, 4, 2), Mv(7, 9, 6, 7), Mv(7, 0, 6, 2)});
}

void Waiting(bool zh) {
  game::GameBoard::Show(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10),
                        Desk(zh, GameState::Prepare, true));
  // The countdown belongs to a plate of the open board, so it can start only after Show.
  if (game::GameBoard* b = game::GameBoard::Ins(); b && b->playerInfoItemTop)
    b->playerInfoItemTop->SetReadyTimer(true);
}

// A running desk a few moves in, red to move with eight seconds of the
// move left: its ring is red and the big countdown shows.
void Clocks(bool zh) {
  auto desk = Desk(zh, GameState::Playing, true);
  // After two moves it is red's turn again, and red is the own seat, so the countdown is the
  // player's own.
  desk->moveList = std::vector<int>{Mv(7, 2, 4, 2), Mv(7, 7, 4, 7)};
  desk->myPlayer->TimeUsed = 95;
  // Counted in milliseconds: 52 seconds used, with eight left, makes a move of sixty seconds.
  desk->myPlayer->StepUsed = 52000;
  desk->oppPlayer->TimeUsed = 61;
  game::GameBoard::Show(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10), desk);
}

void BubbleAndWait(bool zh) {
  auto desk = Desk(zh, GameState::Playing, true);
  // A single red move leaves the opponent to play, which suits the wait tip.
  desk->moveList = std::vector<int>{Mv(7, 2, 4, 2)};
  game::GameBoard::Show(board::GameInfo::OnlinePvp(engine::OnlineGameMode::Normal10), desk);
  game::GameBoard* b = game::GameBoard::Ins();
  if (!b) return;
  if (b->playerInfoItemTop) b->playerInfoItemTop->ShowChatById(2);
  b->ShowWaiting();
}

void Stall(bool zh) {
  auto stall = std::make_shared<board::StallDeskInfo>();
  stall->ID = 7;
  stall->StallId = 12;
  // The same id that Desk gives the opponent, so the opponent owns the stall.
  stall->OwnerID = 100002;
  stall->Coin = 200;
  stall->TimeOption = engine::TimeOption{1200, 90, 30, 0};
  auto desk = Desk(zh, GameState::Prepare, false);
  desk->mode = engine::OnlineGameMode::StallGame;
  // The stall and the board share this one desk object, so its mode must be set on it and not on a
  // copy.
  stall->DeskInfo = desk;
  game::GameBoard::Show(board::GameInfo::StallGame(stall), desk);
}

// The board's drop-down menu open over a game, with that mode's buttons.
void OpenMenu() {
  game::GameBoard* b = game::GameBoard::Ins();
  if (!b) return;
  b->DelayShowMenuBox(true, 0);
  // Runs one frame by hand, so the menu requested with no delay gets a step before the picture is
  // taken.
  runtime::FrameLoop::Ins().Frame(0.02);
}

void EngineGame(bool zh) {
  core::PlayerInfo opponent = Player(-1, zh ? "电脑" : "Computer", 3);
  board::GameInfo info = board::GameInfo::LocalAi(3, opponent);
  // The own player is not an argument of LocalAi, so it is filled in before the info goes to the
  // board.
  info.MyPlayer = Player(MyId(), zh ? "楚河汉界" : "RiverBank", 6);
  game::GameBoard::Show(info, nullptr, std::vector<int>{Mv(7, 2, 4, 2), Mv(7, 9, 6, 7)});
}

void MenuEngineGame(bool zh) {
  EngineGame(zh);
  OpenMenu();
}

void MenuDesk(bool zh) {
  // The desk from Clocks is in the Playing state, so the menu opens over a running online game.
  Clocks(zh);
  OpenMenu();
}

void MenuReplay(bool zh) {
  Replay(zh);
  OpenMenu();
}

// The leave flow's confirmations: leaving a local game, and leaving a desk
// while its game runs.
void LeaveLocal(bool zh) {
  EngineGame(zh);
  // Goes through the board's back button, not the menu's Back, because the confirmation belongs to
  // the button's leave flow.
  if (game::GameBoard* b = game::GameBoard::Ins()) b->OnBackClick();
  runtime::FrameLoop::Ins().Frame(0.02);
}

void LeaveDesk(bool zh) {
  Clocks(zh);
  if (game::GameBoard* b = game::GameBoard::Ins()) b->OnBackClick();
  runtime::FrameLoop::Ins().Frame(0.02);
}

}  // namespace

std::vector<BoardPartShot> BoardModeShots() {
  return {
      {"GameBoardPuzzle", Puzzle, CloseBoard},
      {"GameBoardReplay", Replay, CloseBoard},
      {"GameBoardDaily", Daily, CloseBoard},
      {"GameBoardDeskWaiting", Waiting, CloseBoard},
      {"GameBoardDeskClocks", Clocks, CloseBoard},
      {"GameBoardDeskBubble", BubbleAndWait, CloseBoard},
      {"GameBoardStallDesk", Stall, CloseBoard},
      {"GameBoardMenuEngine", MenuEngineGame, CloseBoard},
      {"GameBoardMenuDesk", MenuDesk, CloseBoard},
      {"GameBoardMenuReplay", MenuReplay, CloseBoard},
      {"GameBoardLeaveLocal", LeaveLocal, CloseBoard},
      {"GameBoardLeaveDesk", LeaveDesk, CloseBoard},
  };
}

}  // namespace xq::gallery
