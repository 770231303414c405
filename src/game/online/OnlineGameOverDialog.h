#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::framework {
class UIGroup;
}

namespace xq::game {

class GameOverPlayerItem;

// What the online result asks of the screens and features above the game
// layer. Each entry may be empty; its comment says what happens then.
struct OnlineResultLinks {
  // The coin field last chosen, read and moved by the coin-field test.
  // Empty: a field of the result's own (0 at start-up).
  std::function<int()> GetCurField;
  std::function<void(int)> SetCurField;
  // The desk panel's desk change to a field ("Desk.ChangeDesk" {"index"}).
  // Empty: the request is sent from here.
  std::function<void(int index)> ChangeDesk;
  // The desk panel's ready button step. Empty: the own plate shows ready and
  // "Desk.ChangeReady" {"ready": true} is sent from here.
  std::function<void()> ToggleReady;
  // Tells the server a flash sale may be offered. Empty: nothing.
  std::function<void()> FlashSalesShow;
  // The groups to return to: the online lobby, the main board, the stall
  // hall and the entered stall. Empty or null: not open.
  std::function<framework::UIGroup*()> LobbyGroup;
  std::function<framework::UIGroup*()> MainGroup;
  std::function<framework::UIGroup*()> StallHallGroup;
  std::function<framework::UIGroup*()> StallGroup;
  // The stall's member record of the signed-in player is marked blacklisted.
  // Empty: not.
  std::function<bool()> MemberBlacklisted;

  static OnlineResultLinks& Ins() {
    static OnlineResultLinks links;
    return links;
  }
  static void Reset() { Ins() = OnlineResultLinks{}; }
  // The coin field through the entries, else the result's own.
  static int CurField();
  static void SetField(int field);
};

// The result of a finished online or stall desk game: the verdict marks,
// both players with their score change, the coins counted up with the VIP
// bonus, the rewarded videos that double the coins and take back a score
// loss, and the ways on: review, collect, share, play again and close.
class OnlineGameOverDialog
    : public runtime::ComponentOf<OnlineGameOverDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "OnlineGameOverDialog";
  static constexpr const char* kUIName = "UI/OnlineGameOverDialog";

  runtime::Ref<runtime::GameObject> content;
  runtime::Ref<runtime::GameObject> winObj;
  runtime::Ref<runtime::GameObject> loseObj;
  runtime::Ref<runtime::GameObject> drawObj;
  runtime::Ref<runtime::Button> adObj;
  runtime::Ref<GameOverPlayerItem> leftPlayer;
  runtime::Ref<GameOverPlayerItem> rightPlayer;
  runtime::Ref<runtime::Text> watchAddCoinLabel;
  runtime::Ref<runtime::Text> coinAddLabel;
  runtime::Ref<runtime::Text> collectLabel;
  runtime::Ref<runtime::Text> labAdAddScore;
  runtime::Ref<runtime::GameObject> VipTip;
  runtime::Ref<runtime::Button> reviewBtn;
  runtime::Ref<runtime::Button> collectBtn;
  runtime::Ref<runtime::Text> VipCoin;
  runtime::Ref<runtime::Button> adBtn;
  runtime::Ref<runtime::Button> restartBtn;
  runtime::Ref<runtime::Button> closeBtn;
  runtime::Ref<runtime::Button> shareBtn;

  bool isWin = false;
  std::vector<int> scoreChange{0, 0};
  int reward = 0;
  bool noReward = false;
  int _startReward = 0;
  int _finalReward = 0;
  float _timer = 0;
  // Wins count toward the store-review prompt.
  bool needShowAppraise = true;
  // The stall desk's stake or rule changed, or its owner changed, while the
  // dialog is open (set by the game board).
  bool ShowStallTips = false;
  bool ShowStallStake = false;
  // From the end of the add-score video until a double-coin grant succeeds.
  bool IsAdSouse = false;

  // The open dialog, or null.
  static inline runtime::Ref<OnlineGameOverDialog> ins;

  OnlineGameOverDialog();
  OnlineGameOverDialog(const OnlineGameOverDialog& o);

  static void Register();
  // An interstitial for "OpenOnlineGameOver", then the dialog over the board.
  static void Show(const std::vector<int>& scoreChange, int reward, float delay,
                   const board::GameInfo& gameInfo, std::shared_ptr<board::DeskInfo> deskInfo);
  void OnUIShowArgs(std::vector<int> scoreChange, int reward, float delay, board::GameInfo gameInfo,
                    std::shared_ptr<board::DeskInfo> deskInfo);
  void OnUIClose() override;

  // The count-up's end: the reward with the VIP bonus of a won game.
  int FinalReward() const;
  // Fills the result; runs `delay` seconds after the dialog opened.
  void show();
  // One frame of the coin count-up, dt in scaled seconds.
  void Tick(float dt);
  bool Counting() const { return counting_; }

  void OnRestartClick();
  void OnCloseClick();
  void OnReviewClick();
  void OnCollectClick();
  void OnShareClick();
  void OnAdClick();
  void OnAdAddScoreClick();
  // Whether the player's coins fit the chosen coin field; otherwise the
  // fitting field becomes the chosen one and a question decides between
  // moving there and leaving.
  bool CheckCoinInArea();
  static void TryToShowRequestPraiseDialog(bool isWin);

  // Offers of the add-score video left today.
  static int AdScoreTimesLeft();
  const board::GameInfo& gameInfo() const { return _gameInfo; }
  const std::shared_ptr<board::DeskInfo>& deskInfo() const { return _deskInfo; }

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  int MySide() const;
  engine::OnlineGameMode DeskMode() const;
  void OnDoubleGranted();
  runtime::Task<void> RestartRoutine();
  runtime::Task<void> CloseRoutine();
  // The stall's blacklist steps; true when the routine ends there.
  runtime::Task<bool> LeaveBlacklistedStall(bool leaveStall);

  board::GameInfo _gameInfo;
  std::shared_ptr<board::DeskInfo> _deskInfo;
  bool counting_ = false;
  // The double-coin grant is asked for or given: no second one.
  bool doubled_ = false;
  runtime::TimerId showTimer_ = 0;
};

}  // namespace xq::game
