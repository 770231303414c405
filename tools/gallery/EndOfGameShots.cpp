/*
 * Stages finished local games and the undo button on the real game board. The result pictures
 * build a GameInfo, and EndWith shows the board, writes the verdict into the running game, opens
 * the dialog and runs the frame loop until its count is over. ShowUndo instead opens a game in
 * progress and attaches a badge to the undo button by hand. CloseBoard ends both kinds, since each
 * has the game board at the bottom.
 */
#include "EndOfGameShots.h"

#include <memory>
#include <string>

#include "board/CChess.h"
#include "board/endgame/EndGameBook.h"
#include "board/endgame/EndGameChapter.h"
#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/RedPoint.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiGrey.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalGameOverDialog.h"
#include "game/board/widgets/UndoBtn.h"
#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Text.h"

namespace xq::gallery {

namespace {

using engine::GameMode;
using engine::GameResult;
using runtime::GameObject;

// Closes the dialog and the board under it.
void CloseBoard() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  // With no board there is nothing of this picture to close, and the Back below would take away
  // another screen.
  if (!menu || !game::GameBoard::Group) return;
  menu->BackTo(game::GameBoard::Group.get(), true);
  menu->Back(true);
}

// Runs the loop past the dialog's reveal and its count.
void PastTheCount() {
  runtime::FrameLoop& loop = runtime::FrameLoop::Ins();
  // The three frames add up to kRevealSeconds plus 0.65 seconds.
  loop.Frame(0.05);
  loop.Frame(game::LocalGameOverDialog::kRevealSeconds);
  loop.Frame(0.6);
}

board::GameInfo EngineGame(bool zh, int mySide = 0) {
  core::PlayerInfo opponent;
  opponent.ID = -1;
  opponent.Name = framework::LocalizedUtil::t("LOCAL_SELECT_BOARD_1");
  board::GameInfo info = board::GameInfo::LocalAi(3, opponent);
  info.MySide = mySide;
  // The player's own side gets 0 and the other side -1: mySide 0 gives the pair 0 and -1, mySide 1
  // gives -1 and 0.
  info.AiDepth0 = mySide == 0 ? 0 : -1;
  info.AiDepth1 = mySide == 0 ? -1 : 0;
  info.MyPlayer.Name = zh ? "楚河汉界" : "RiverBank";
  return info;
}

// A level of the shipped first chapter as the game's puzzle.
bool Puzzle(board::GameInfo& info, int level) {
  static board::EndGameBook book;
  std::shared_ptr<board::EndGameChapter> chapter = book.LoadChapter(1);
  // A level equal to MaxIndex() is still accepted. Nothing in info has changed yet, so a false
  // return leaves it as it was, and the callers then show nothing.
  if (!chapter || chapter->MaxIndex() < level) return false;
  info.Mode = GameMode::LocalEndGame;
  info.MySide = 0;
  info.AiDepth0 = 0;
  info.AiDepth1 = -1;
  info.Record = board::EndGameChapter::SharedLevel(chapter, level);
  return true;
}

// The board on the game with the verdict, and the dialog over it.
game::LocalGameOverDialog* EndWith(const board::GameInfo& info, GameResult result, int winSide,
                                   int reward) {
  game::GameBoard::Show(info);
  // The game is looked up after the board is shown, and its state, result and winner are set
  // before the dialog opens over it. With no game the caller gets null.
  board::CChess* chess = board::CChess::Ins();
  if (!chess) return nullptr;
  chess->State = engine::GameState::End;
  chess->Result = result;
  chess->WinSide = winSide;
  core::Client* c = core::Client::Ins();
  if (c && c->Config) c->Config->SupportIAA = true;
  game::LocalGameOverDialog::Show(reward, info.Mode);
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  game::LocalGameOverDialog* shown = nullptr;
  if (menu && menu->TopGroup())
    for (const auto& item : menu->TopGroup()->items)
      if (auto* d =
              item.Instance ? item.Instance->GetComponent<game::LocalGameOverDialog>() : nullptr)
        shown = d;
  PastTheCount();
  return shown;
}

// The values are captured by copy because the lambda runs long after this call returns. A LocalPvp
// game ignores zh and mySide. For winSide, 0 is red, 1 black and -1 a draw, so against the engine
// 0 is a win for the default mySide.
BoardPartShot Result(const char* name, GameMode mode, GameResult result, int winSide,
                     int mySide = 0) {
  return {name,
          [=](bool zh) {
            board::GameInfo info =
                mode == GameMode::LocalPvp ? board::GameInfo::LocalPvp() : EngineGame(zh, mySide);
            EndWith(info, result, winSide, 120);
          },
          CloseBoard};
}

// The undo button of the board with its badge; the count of cards owned.
void ShowUndo(bool moved) {
  core::Client* c = core::Client::Ins();
  if (c && c->Bag) c->Bag->InitInfo(json::JToken::Parse(R"({"b":{"id":20,"amount":3}})"));
  board::GameInfo info = EngineGame(true);
  // Red's central cannon and black's horse: red, the player, has moved.
  std::optional<std::vector<int>> moves;
  // Each move holds its start in the low byte and its target in the next. The cannon goes from 170
  // to 167, three files along its row; the horse goes from 58 to 89, which is 31 or two rows of 16
  // less one file.
  if (moved) moves = std::vector<int>{170 + 256 * 167, 58 + 256 * 89};
  game::GameBoard::Show(info, nullptr, moves);
  game::GameBoard* boardScreen = game::GameBoard::Ins();
  if (!boardScreen || !boardScreen->UndoBtn) return;
  GameObject& button = boardScreen->UndoBtn->gameObject();
  GameObject* badge = GameObject::Create("Badge", &button);
  runtime::RectTransform& bt = badge->transform();
  bt.SetAnchorMin({1, 1});
  bt.SetAnchorMax({1, 1});
  bt.SetSizeDelta({40, 40});
  bt.SetAnchoredPosition({-6, -6});
  auto* dot = badge->AddComponent<runtime::Shape>();
  dot->kind = runtime::Shape::Kind::Circle;
  dot->SetColor({0.86f, 0.2f, 0.16f, 1});
  GameObject* count = GameObject::Create("Count", badge);
  // Anchors from 0 to 1 with no extra size stretch the text over the whole badge, which keeps the
  // number centred.
  count->transform().SetAnchorMin({0, 0});
  count->transform().SetAnchorMax({1, 1});
  count->transform().SetSizeDelta({0, 0});
  auto* text = count->AddComponent<runtime::Text>();
  text->SetFontSize(24);
  text->alignment = runtime::TextAnchor::MiddleCenter;
  auto* point = badge->AddComponent<framework::RedPoint>();
  point->countText = text;
  auto* undo = button.AddComponent<game::UndoBtn>();
  undo->redPoint = point;
  // Entered and refreshed by hand once the badge and its text are connected, so that the refresh
  // has somewhere to put the count.
  undo->onEnter();
  undo->refresh();
}

}  // namespace

std::vector<BoardPartShot> EndOfGameShots() {
  return {
      Result("LocalGameOverWin", GameMode::LocalAi, GameResult::Mate, 0),
      Result("LocalGameOverLose", GameMode::LocalAi, GameResult::Timeout, 1),
      Result("LocalGameOverRedWin", GameMode::LocalPvp, GameResult::Mate, 0),
      Result("LocalGameOverBlackWin", GameMode::LocalPvp, GameResult::GiveUp, 1),
      Result("LocalGameOverDraw", GameMode::LocalAi, GameResult::Draw, -1),
      {"LocalGameOverNextLevel",
       [](bool zh) {
         board::GameInfo info = EngineGame(zh);
         if (Puzzle(info, 1)) EndWith(info, GameResult::Mate, 0, 80);
       },
       CloseBoard},
      {"LocalGameOverFromShare",
       [](bool zh) {
         board::GameInfo info = EngineGame(zh);
         // Puzzle leaves this flag alone, so it is the one difference from the picture before.
         info.FromShare = true;
         if (Puzzle(info, 1)) EndWith(info, GameResult::Mate, 0, 80);
       },
       CloseBoard},
      {"LocalGameOverAfterVideo",
       [](bool zh) {
         game::LocalGameOverDialog* d = EndWith(EngineGame(zh), GameResult::Mate, 0, 120);
         if (!d) return;
         // As a watched video leaves it: the reward doubled, the button greyed.
         d->startReward = 120;
         // Twice the 120 passed to EndWith. The count has already run there, so the label below is
         // written directly to agree with it.
         d->finalReward = 240;
         if (d->adBtn) d->adBtn->onClick.RemoveAllListeners();
         if (d->adBtn) framework::UiGrey::SetBtnDisableGrey(d->adBtn.get(), false);
         if (d->coinAddLabel) d->coinAddLabel->SetText("+240");
       },
       CloseBoard},
      {"UndoGreyed", [](bool) { ShowUndo(false); }, CloseBoard},
      {"UndoWithBadge", [](bool) { ShowUndo(true); }, CloseBoard},
  };
}

}  // namespace xq::gallery
