#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "lobby/battle/BattleSeason.h"
#include "lobby/battle/RankingAnimation.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// The main board's match entry: the ranked season match under a light, the
// current season's number, and the way to the stall hall. Shown with the top
// panel and the back bar.
class BattleSelectBoard final
    : public runtime::ComponentOf<BattleSelectBoard, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "BattleSelectBoard";
  static inline const std::vector<std::string> UINames = {"UI/TopPanel", "UI/BottomWithBack",
                                                          "UI/BattleSelectBoard"};
  // The hall's tip while the stalls are closed.
  static constexpr const char* kStallClosed = "棋摊休整中...";

  static inline runtime::Ref<framework::UIGroup> Group;
  // The menu while it is shown.
  static inline runtime::Ref<BattleSelectBoard> ins;

  // The ten digit pictures, 0 to 9.
  std::vector<std::string> Sprites;
  runtime::Ref<runtime::GameObject> portrait, landscape;
  std::vector<runtime::Ref<BattleSeason>> Seasons, Seasons_tv;
  runtime::Ref<RankingAnimation> ranking;
  runtime::Ref<runtime::GameObject> stallObj, stallObjTV;
  runtime::Ref<runtime::Button> rankedBtn, rankedBtnTV, stallBtn, stallBtnTV;
  bool offLight = false;

  BattleSelectBoard() = default;
  BattleSelectBoard(const BattleSelectBoard& o) : ComponentOf(o) {}

  static void Show();
  static void Register();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIResume(bool fromCover) override;
  void OnUIPause(bool cover) override;
  void OnUIClose() override;

  void OnOnlineGameClick();
  void OnGuildSelectedClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
