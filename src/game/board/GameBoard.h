#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "board/CChess.h"
#include "board/CChessOnline.h"
#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "core/items/ItemInfo.h"
#include "core/links/ClientEvent.h"
#include "core/player/PlayerInfo.h"
#include "framework/ui/RedPoint.h"
#include "framework/ui/UIBehaviour.h"
#include "framework/ui/focus/FocusItem.h"
#include "game/board/GameEventState.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::game {

class CChessWaitTip;
class OnlineGamePanel;
class PlayerInfoItem;

// The one game screen of every mode: the board with both plates, the desk
// panel, the board widgets, the daily panel, the replay's collect buttons,
// today's undo, hint and leave buttons and the verdict when the game ends.
// Opened by GameBoard::Show with a game description (and the desk of an
// online or stall game); the description is the controller's own.
class GameBoard : public runtime::ComponentOf<GameBoard, framework::SingleUiBehaviour<GameBoard>> {
 public:
  static constexpr const char* kTypeName = "GameBoard";
  static constexpr const char* kTemplate = "UI/GameBoard";
  // The message the replay switch sends to every object under the board.
  static constexpr const char* kShowViewRecord = "ShowViewRecord";
  // Stopwatch ticks per second (ticks of 100 ns).
  static constexpr int64_t kTicksPerSecond = 10000000;

  // Stores the game as the controller's current game and covers the screens
  // with the board; a board already open is closed first, with every dialog
  // above it.
  static void Show(const board::GameInfo& gameInfo,
                   std::shared_ptr<board::DeskInfo> deskInfo = nullptr,
                   std::optional<std::vector<int>> mvList = std::nullopt);
  // The screen's group while it is open.
  static inline runtime::Ref<framework::UIGroup> Group;
  // The stopwatch runs: the time and full-move labels follow every frame.
  static inline bool IsGaming = false;
  // A board is open (from its show arguments to its close).
  static inline bool isOpen = false;
  // Registers the layout types of the game screens.
  static void RegisterComponents();
  // The stopwatch's clock: the runtime clock's device time in ticks.
  static int64_t NowTicks();
  // The stopwatch label of an elapsed time in ticks ("mm:ss", minutes not
  // capped) and the full moves of a ply count (an unpaired ply counts).
  static std::string StopwatchText(int64_t ticks);
  static int FullMoves(int plies) { return plies / 2 + plies % 2; }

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

  // The plates: the opponent's at the top, the own at the bottom.
  runtime::Ref<PlayerInfoItem> playerInfoItemTop;
  runtime::Ref<PlayerInfoItem> playerInfoItemBottom;
  runtime::Ref<OnlineGamePanel> onlinePanel;
  runtime::Ref<CChessWaitTip> WaitTip;
  runtime::Ref<runtime::GameObject> menuBox;
  runtime::Ref<runtime::GameObject> btnGroup;
  runtime::Ref<runtime::GameObject> nextLevel;
  runtime::Ref<runtime::GameObject> kickingBtn;
  runtime::Ref<runtime::GameObject> hitBtn;
  runtime::Ref<runtime::GameObject> undoBtn;
  runtime::Ref<framework::RedPoint> hintRedPoint;
  runtime::Ref<framework::RedPoint> undRedPoint;
  runtime::Ref<runtime::Text> levelNameText_tv;
  runtime::Ref<runtime::Text> levelNameText_normal;
  runtime::Ref<runtime::Text> levelNameText_en;
  runtime::Ref<runtime::Text> watchNumLabel;
  runtime::Ref<runtime::Text> stallTitleText;
  runtime::Ref<runtime::GameObject> dailyEndGameUI;
  runtime::Ref<runtime::Text> step;
  runtime::Ref<runtime::Text> time;
  runtime::Ref<runtime::Text> info1;
  runtime::Ref<runtime::Text> info2;
  runtime::Ref<runtime::GameObject> collectNode;
  runtime::Ref<runtime::GameObject> unCollectNode;
  runtime::Ref<runtime::GameObject> stallReadyObj;
  runtime::Ref<runtime::Text> stallReadyTimeText;
  runtime::Ref<runtime::GameObject> stallTip;
  runtime::Ref<framework::FocusItem> ExitFocus;

  // The game being played: the controller's current game itself, so that a
  // change through either is seen by both.
  board::GameInfo& gameInfo = board::CChess::GameInfo;
  std::shared_ptr<board::DeskInfo> deskInfo;
  // The mode's hooks, made afresh at every set-up.
  std::unique_ptr<GameEventState> eventState;
  // Stopwatch start, last reading and elapsed time, in ticks.
  int64_t start = 0, current = 0, pass = 0;
  // The player on the top plate when a desk game starts.
  core::PlayerInfo StallOverDialogInfo;
  // The leave flow owns the screen.
  bool isShowDialog = false;

  GameBoard();
  GameBoard(const GameBoard& o);

  void OnUIShowArgs(board::GameInfo info, std::shared_ptr<board::DeskInfo> desk,
                    std::optional<std::vector<int>> mvList);
  void OnUIClose() override;
  void OnUIResume(bool fromCover) override;
  // Sets the open board up for a game of any mode (see the mode table in
  // the .cpp); `isKicking`: the refresh after a stall kick, which opens no
  // stall dialog.
  void RefreshDialog(const board::GameInfo& info, std::shared_ptr<board::DeskInfo> desk,
                     bool isKicking, std::optional<std::vector<int>> mvList);
  // Turns the open board into the replay of a record.
  void ViewRecord(const board::GameInfo& info);
  // The plate whose seat plays that side (the bottom one), else the top.
  PlayerInfoItem* GetPlayerItemBySide(int side) const;
  // The title label of the layout in use (landscape or portrait).
  runtime::Text* levelNameText();
  // Both title labels show a puzzle's name.
  void ShowLevelName(const std::string& name);
  // Starts the stopwatch now.
  void ResetTimer();
  // Collect and un-collect of a replay; hidden in other modes.
  void RefreshCollectBtn();
  // Fills the daily panel's texts from the daily endgame's data; the
  // stopwatch is left running.
  void RefreshDailyInfo();
  // The stopwatch and full-move labels.
  void RefreshStepAndTimer();
  void OnGameStart();
  void OnConnect();
  void OnDisconnect();
  // Listeners of the stall and daily events.
  void EventChangeMaster();
  void OnStallDeskChange(const core::EventArgs& args);
  void EndGameStartGame();
  // The daily restart (the board's and the daily result dialog's): a VIP
  // asks for a new attempt at once; others confirm, then a try left asks
  // for one and without one tries may be bought.
  void OnRestartClick();
  // The daily result stops the stopwatch.
  static void StopStopwatch();
  void EndGameBuyTicket();
  void OnOwnerReady(const core::EventArgs& args);
  // The watcher line of a desk.
  static std::string WatcherText(const board::DeskInfo& desk);
  // Closes the board (back to the screen below it).
  void OnLeave();
  // The controller's end of the game: the hint greyed, the readiness
  // cleared, then the reward and the result dialog of the mode (the desks
  // also show the verdict panel); `args` are the end push's lists at a desk.
  void OnGameEnd(const core::EventArgs& args = {});
  // The verdict as the player reads it.
  std::string VerdictLine() const;

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool IsLocal() const;
  void ApplyLandscape();
  // The board picture of the board skin in use.
  void ShowBoardSkin();
  void CommonLocalSetUp(std::optional<std::vector<int>> mvList);
  void DeskSetUp();
  void StallDialogs(bool isKicking);
  void SetHintBadge();
  void AskBanner();
  void ListenWhileActive();
  void DailyTryCheck();
  void AskDailyAttempt();
  // Seats a desk player on a plate (the placeholder picture without an
  // avatar value), or shows the empty seat for null.
  static void SeatDeskPlayer(PlayerInfoItem& plate, const board::DeskPlayerInfo* player);
  bool wired_ = false;
  runtime::Lifetime activeLife_;

  // ---- controls (GameBoardControls.cpp)
 public:
  // The curtain of a reset and of a new daily attempt, and of a next level.
  static constexpr float kResetFade = 0.6f;
  static constexpr float kNextLevelFade = 0.5f;
  // The menu closes this long after a release of the pointer or Escape.
  static constexpr double kMenuCloseDelay = 0.01;
  // The leave flow of the back button and the back key, by mode.
  void OnBackClick();
  void OnGiveUpClick();
  void OnDrawClick();
  // The record's next move, paid with a tip card (bought when none is left).
  void OnHintClick();
  void OnResetClick();
  void OnNextLevelClick();
  void OnMenuClick();
  // Shows or hides the drop-down menu after `seconds` of scaled time (0: on
  // a later frame).
  void DelayShowMenuBox(bool show, double seconds);
  void OnCollectClick();
  void OnUnCollectClick();
  void OnRecordShareClick();
  void OnShareClick();
  void OnEndGameWxShareClick();
  void OnChatBtnClick();
  void OnRankBtnClick();
  // Asks the server for reward coins; the argument is not sent.
  void AddRewardCoinByServer(int coin);
  // A paid hint move waiting for the board to become idle.
  bool HasPendingHint() const { return pendingHint_.has_value(); }

 private:
  json::JObjectPtr ModeParam() const;
  // The back key was released for this board (not for a menu or a screen
  // above it).
  bool BackPressed();
  runtime::Task<void> GiveUpAndLeaveStall();
  runtime::Task<void> LeaveStall();
  void FriendOffer();
  std::optional<int> HintMove();
  void SpendTipCard(const core::ItemInfoPtr& cards, int move, bool stat);
  void RunPendingHint();
  // The hook `restart` and the controller's restart; paid hints of the
  // earlier game are dropped.
  void RestartHere();
  void FadeAndRestart();
  void FitMenuBox();
  void WireControls();
  void ForwardUndo();
  // The buttons whose visibility depends on the mode follow it.
  void ApplyModeRules();
  std::optional<int> pendingHint_;
  int hintGame_ = 0;

  // ---- online desks (GameBoardOnline.cpp)
 public:
  // Asks the game server for a desk against its robot ("Desk.Join") and
  // opens the board on the reply's desk; the game begins with the start push.
  static void JoinRobotDesk(engine::OnlineGameMode mode = engine::OnlineGameMode::Normal10);
  // Opens the board on an online desk of that kind of match.
  static void ShowOnline(engine::OnlineGameMode mode, std::shared_ptr<board::DeskInfo> desk);
  // Lets the network module's resume after a login find and rebuild an
  // online board (entries already set by others are kept).
  static void WireNetworkLinks();
  // The desk's start push: own side from "side", own seat played here and
  // the other by the server, a fresh game.
  void OnStart(const json::JObject& param);
  // Rebuilds the game from a desk state: own side, the moves so far and
  // both clocks; an ended desk runs the end of the game.
  void RefreshOnline(std::shared_ptr<board::DeskInfo> desk);
  // The waiting indicator while an own move is on its way.
  void ShowWaiting();
  void HideWaiting();
  bool IsWaiting() const;
  // The server's end of the game: the own side's coin list (new amount,
  // _, reward) goes under the verdict.
  void OnOnlineGameEnd(const core::EventArgs& args);
  board::CChessOnline* Online() const { return online_.get(); }
  // The owner token of the board's "Desk" handlers (live while they are
  // registered).
  runtime::OwnerToken DeskToken() const { return deskLife_.Token(); }

 private:
  // Serves "Desk" under the board's own token and "Game" through the
  // controller's exchange; the buttons act online.
  void OpenOnline();
  // Removes only the board's own "Desk" and "Game" handlers; the buttons
  // act locally again.
  void CloseOnline();
  void WireLocalButtons();
  void OnlineUndo();
  void OnlineDraw();
  void OnlineLeave();
  std::unique_ptr<board::CChessOnline> online_;
  runtime::Lifetime onlineLife_;
  runtime::Lifetime deskLife_;

  // ---- desk pushes, readiness and kicking (GameBoardOnline.cpp)
 public:
  // The "Desk" pushes of an online or stall desk.
  void Reset(const json::JObject& param);
  void OnPlayerJoin(const json::JObject& param);
  void OnPlayerLeave();
  void OnPlayerChangeReady(const json::JObject& param);
  void OnPlayerConnect();
  void OnPlayerDisconnect();
  void OnKickout();
  void OnWatcherEnter(const json::JObject& param);
  void OnWatcherLeave(const json::JObject& param);
  void OnChatMsgPreset(const json::JObject& param);
  // The stall desk's own ready box: on starts it afresh from its first
  // value, off stops it; both hide the warning.
  void StallSetReadyTimer(bool on);
  void StopReadyTimer();
  // The owner's kick of the seated guest; the stall-rule button.
  void OnKickingClick();
  void OnStallTipClick();
  // The analytics parameter of a desk event: the desk's kind of match.
  json::JObjectPtr DeskModeParam() const;
  // The number the stall box shows, -1 while it counts nothing.
  int StallReadyLeft() const { return stallReadyLeft_; }

 private:
  void RegisterDeskPushes();
  void StallScheduleReadyCD();
  void StallReadyStep();
  void StallReadyTimeOut();
  // Back to the lobby the player came from (the stall's board at a stall
  // desk), else to the main board.
  void BackToLobby();
  runtime::TimerId _readCd = 0;
  int stallReadyLeft_ = -1;
  // ---- end of desk pushes
};

}  // namespace xq::game
