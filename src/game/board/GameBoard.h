#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "board/CChess.h"
#include "board/CChessOnline.h"
#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "core/links/ClientEvent.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/core/Lifetime.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::game {

// The game screen: the board with both seats, the undo, hint and leave
// buttons, and the verdict when the game ends. Opened by GameBoard::Show with
// a game description; this least form plays the local modes.
class GameBoard : public runtime::ComponentOf<GameBoard, framework::SingleUiBehaviour<GameBoard>> {
 public:
  static constexpr const char* kTypeName = "GameBoard";
  static constexpr const char* kTemplate = "UI/GameBoard";
  // The depth of the engine's search for the hint button.
  static constexpr int HINT_DEPTH = 3;

  // Stores the game as the controller's current game and opens the screen
  // over the current ones; a game screen already open is closed first.
  static void Show(const board::GameInfo& gameInfo,
                   std::shared_ptr<board::DeskInfo> deskInfo = nullptr,
                   std::optional<std::vector<int>> mvList = std::nullopt);
  // The screen's group while it is open.
  static inline runtime::Ref<framework::UIGroup> Group;
  // Registers the layout types of the game screens.
  static void RegisterComponents();

  runtime::Ref<board::CChess> Chess;
  runtime::Ref<runtime::Button> UndoBtn;
  runtime::Ref<runtime::Button> HintBtn;
  runtime::Ref<runtime::Button> LeaveBtn;
  runtime::Ref<runtime::Text> TopName;
  runtime::Ref<runtime::Text> BottomName;
  runtime::Ref<runtime::Text> StatusText;
  runtime::Ref<runtime::GameObject> VerdictPanel;
  runtime::Ref<runtime::Text> VerdictText;
  runtime::Ref<runtime::Button> AgainBtn;
  runtime::Ref<runtime::Button> VerdictLeaveBtn;

  board::GameInfo gameInfo;
  std::shared_ptr<board::DeskInfo> deskInfo;

  GameBoard();
  GameBoard(const GameBoard& o);

  void OnUIShowArgs(board::GameInfo info, std::shared_ptr<board::DeskInfo> desk,
                    std::optional<std::vector<int>> mvList);
  void OnUIClose() override;
  // Shows a game on the open screen: cleans the board, announces the entry,
  // and for a local game starts it at once.
  void RefreshDialog(const board::GameInfo& info, std::shared_ptr<board::DeskInfo> desk,
                     bool isKicking, std::optional<std::vector<int>> mvList);
  void OnUndo();
  void OnHint();
  void OnLeave();
  void OnGameEnd();
  // The verdict as the player reads it.
  std::string VerdictLine() const;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool IsLocal() const;
  void ApplyLandscape();
  // The board picture of the board skin in use.
  void ShowBoardSkin();
  bool wired_ = false;

  // ---- online desks (GameBoardOnline.cpp)
 public:
  // Asks the game server for a desk against its robot ("Desk.Join") and
  // opens the board on the reply's desk; the game begins with the start push.
  static void JoinRobotDesk(engine::OnlineGameMode mode = engine::OnlineGameMode::Normal10);
  // Opens the board on an online desk: the screen serves the push group
  // "Desk" and its controller's exchange the group "Game" while it lives; a
  // desk already playing is rebuilt at once.
  static void ShowOnline(engine::OnlineGameMode mode, std::shared_ptr<board::DeskInfo> desk);
  // Lets the network module's resume after a login find and rebuild an
  // online board (entries already set by others are kept).
  static void WireNetworkLinks();
  // The desk's start push: own side from "side", own seat played here and
  // the other by the server, a fresh game.
  void OnStart(const json::JObject& param);
  // Rebuilds the game from a desk state; an ended desk shows its verdict.
  void RefreshOnline(std::shared_ptr<board::DeskInfo> desk);
  // The waiting indicator while an own move is on its way.
  void ShowWaiting();
  void HideWaiting();
  bool IsWaiting() const;
  // The server's end of the game: the own side's coin list (new amount,
  // _, reward) goes under the verdict.
  void OnOnlineGameEnd(const core::EventArgs& args);
  board::CChessOnline* Online() const { return online_.get(); }

 private:
  void OpenOnline();
  void OnlineUndo();
  void OnlineDraw();
  void OnlineLeave();
  std::unique_ptr<board::CChessOnline> online_;
  runtime::Ref<runtime::GameObject> waiting_;
  runtime::Lifetime onlineLife_;
};

}  // namespace xq::game
