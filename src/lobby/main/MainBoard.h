#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/links/ClientEvent.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// Picks the board's layout root: the landscape one in television mode (and
// on a screen wider than high, where the portrait column would not fit),
// else the portrait one.
class MainBroadAdaptor final : public runtime::ComponentOf<MainBroadAdaptor> {
 public:
  static constexpr const char* kTypeName = "MainBroadAdaptor";
  runtime::Ref<runtime::GameObject> portrait, landscape;

  // Shows one root, hides the other; returns the shown one.
  runtime::GameObject* Apply();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override { Apply(); }
};

// The lobby hub, shown with the currency top panel: the buttons to every
// board built so far, the new-message dots, the season title and badge, the
// shop badge and the activity carousel with its placeholder; on show it
// raises the dialogs a fresh login may need, in a fixed order.
class MainBoard final : public runtime::ComponentOf<MainBoard, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "MainBoard";
  static constexpr const char* kUIName = "UI/MainBoard/MainBoard";
  static constexpr const char* kUIName1 = "UI/MainBoard/MainBoard_1";
  // Seconds between two asks for the feedback badge.
  static constexpr int64_t kFeedbackInterval = 1800;

  static inline runtime::Ref<framework::UIGroup> Group;
  // True while the main board is the showing board.
  static inline bool InMainBoard = false;
  // Whether the feedback service has an answer waiting for the player.
  static inline bool showFeedbackPoint = false;
  // Asks the feedback service for its badge (the platform service; tests
  // answer themselves).
  static inline std::function<void(const std::string& uid, std::function<void(bool)>)>
      FeedbackQuery;

  // The widgets of the shown root, found by name when the board wakes.
  runtime::Ref<runtime::Text> txtName, txtCoins, Tip, seasonText;
  runtime::Ref<runtime::Button> btnNick, btnLocal, btnMall, btnOnline, btnEndGame, btnActivity,
      btnRankList, btnRanking, goSarro, btnGuide;
  runtime::Ref<runtime::GameObject> seasonRedPoint, tempNotice, shopRedPoint;
  std::vector<runtime::Ref<runtime::GameObject>> newMsg;
  int64_t lastRequestTime = 0;

  MainBoard() = default;
  MainBoard(const MainBoard& o);
  ~MainBoard() override;

  // Covers the stack with the board (the layout that IsChangeMainMenu
  // picks) and the top panel.
  static void Show();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIPause(bool cover) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;

  // Shows the player's name and coins as the player module holds them.
  void Refresh();
  void CheckNewMsg();
  void CheckFeedbackRedPoint();
  void SetSeasonTitle();
  void ShowDialogByOrder();
  void CheckLocation();
  void CheckNewAccount();
  void SignShow();
  void UpdateRedPoint();
  // Whether the dots show.
  bool NewMsgShown() const;

  void OnNickClick();
  void OnShopClick();
  void OnSignClick();
  void OnRankingClick();
  void OnRankListClick();
  void OnBookClick();
  void OnFollowClick();
  void OnBattleSelectClick();
  void OnEndGameClick();
  void OnFriendClick();
  void OnOnlineGiftClick();
  void OnFirstPayClick();
  void OnActivityClick();
  void OnNewYearSignClick();
  void OnsarroClick();
  // The phone-binding guide's button (television): its QR dialog again.
  void OnGuideMobileClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void bind(runtime::GameObject& root);
  void showSpeakBan();
  void listenSeasonTitle(bool on);

  core::ListenerHandle onBanner_ = 0, onTitle_ = 0;
  std::vector<std::pair<const core::ClientEvent*, core::ListenerHandle>> msgListeners_;
  int shopListener_ = 0;
  bool timerOn_ = false;
};

}  // namespace xq::lobby
