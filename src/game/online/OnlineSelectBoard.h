#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/GameEnums.h"
#include "framework/ui/RedPoint.h"
#include "framework/ui/TabBtn.h"
#include "framework/ui/UIBehaviour.h"
#include "game/online/OnlineGameModeFilter.h"
#include "game/online/WatchListItem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::game {

// The online lobby: a match tab with the counted modes and their player
// counts, a watch tab with the live desks (filtered by mode), and a local
// tab. A ranked choice joins at once after a coin test; a casual one opens
// the field choice. A join that succeeds opens the game board.
class OnlineSelectBoard final
    : public runtime::ComponentOf<OnlineSelectBoard,
                                  framework::SingleUiBehaviour<OnlineSelectBoard>> {
 public:
  static constexpr const char* kTypeName = "OnlineSelectBoard";
  static constexpr const char* kUIName = "UI/OnlineSelectBoard";
  // A fetched live list is shown again for this long instead of asking anew.
  static constexpr int64_t kWatchReuseMillis = 5000;
  static constexpr int kCountedModes = 4;

  static inline runtime::Ref<framework::UIGroup> Group;
  // The Friend-mode desk the lobby's join last seated the player at (0:
  // none), so that the friend flow can tell it from an invited battle's.
  static inline int FriendDeskId = 0;

  runtime::Ref<framework::TabBtn> matchBtn;
  runtime::Ref<framework::TabBtn> watchBtn;
  runtime::Ref<framework::TabBtn> localBtn;
  runtime::Ref<runtime::GameObject> searchNode;
  int64_t _lastRefreshTime = 0;
  OnlineGameModeFilter searchModeFilter = OnlineGameModeFilter::All;
  runtime::Ref<WatchListItem> watchListItemTemplate;
  runtime::Ref<framework::LoadingItem> loading;
  std::array<runtime::Ref<runtime::Text>, kCountedModes> playerCountLabel;
  std::array<runtime::Ref<runtime::Text>, kCountedModes> playerCountLabel_tv;
  runtime::Ref<runtime::SimpleScroller> scroll;
  bool isKLMBGame = false;
  runtime::Ref<runtime::Text> rankCostText;
  runtime::Ref<runtime::Text> rankCostText_tv;
  runtime::Ref<runtime::GameObject> onlineContent;
  runtime::Ref<runtime::GameObject> localContent;
  // Inside the online content: the mode entries (portrait and television
  // copies) and the live list.
  runtime::Ref<runtime::GameObject> matchPanel;
  runtime::Ref<runtime::GameObject> matchPanelTV;
  runtime::Ref<runtime::GameObject> watchPanel;
  std::array<runtime::Ref<runtime::Button>, kCountedModes> modeBtns;
  std::array<runtime::Ref<runtime::Button>, kCountedModes> modeBtnsTV;
  std::array<runtime::Ref<framework::TabBtn>, 6> searchItems;
  runtime::Ref<runtime::Button> searchBtn;
  runtime::Ref<runtime::Button> refreshBtn;
  runtime::Ref<runtime::Button> battleBtn;
  runtime::Ref<runtime::Button> rankBtn;
  runtime::Ref<runtime::Button> battleBtnTV;
  runtime::Ref<runtime::Button> rankBtnTV;
  runtime::Ref<runtime::Button> localGameBtn;
  runtime::Ref<runtime::Button> backBtn;

  OnlineSelectBoard() = default;

  static void Register();
  static void Show();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;

  void OnTabBtnClick(bool isOn, const std::string& arg);
  void OnMatchActive();
  void OnLocalActive();
  void OnWatchActive();
  void RefreshWatchList();
  void OnRefreshClick() { RefreshWatchList(); }
  void OnSearchNodeClick();
  void OnSearchItemClick(bool isOn, const std::string& arg);
  void OnBattleClick();
  void OnRankClick();
  void onMatchItemClick(const std::string& arg) { JoinGame(arg); }
  void JoinGame(const std::string& arg);
  static void JoinInDesk(engine::OnlineGameMode mode, int reward, int index);

  // The count labels' texts from a "Desk.GetPlayerCount" result.
  void ShowPlayerCounts(const json::JToken& result);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  bool OnlineShown() const { return onlineContent && onlineContent->activeSelf(); }
  void ShowMatchPanels(bool match);
  static int64_t NowMillis();
  // Set while the filter panel marks the filter in force, which is no choice.
  bool markingFilter_ = false;
};

}  // namespace xq::game
