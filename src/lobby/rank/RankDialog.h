#pragma once

#include <vector>

#include "core/links/ClientEvent.h"
#include "framework/ui/RedPoint.h"
#include "framework/ui/TabBtn.h"
#include "framework/ui/UIBehaviour.h"
#include "json/JToken.h"
#include "lobby/rank/RankListItem.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// The leaderboards by kind under tabs (chess power, score, fans), with the
// signed-in player's own row pinned under the list. The rows arrive through
// the rank model's list event.
class RankDialog final : public runtime::ComponentOf<RankDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "RankDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/RankDialog"};
  static constexpr int kTabs = 3;

  // The list kind shown (a RankType value: 1 chess power, 2 score, 3 fans,
  // 4 season). The tabs set it; the season leaderboard sets 4; each row
  // reads it for its score column.
  static inline int Type = 1;

  runtime::Ref<runtime::SimpleScroller> scroll;
  runtime::Ref<framework::LoadingItem> loading;
  std::vector<runtime::Ref<framework::TabBtn>> tabBtns;
  runtime::Ref<RankListItem> myRankListItem;
  runtime::Ref<runtime::Button> closeBtn;

  // The rows shown and the own row.
  std::vector<json::JObjectPtr> ObjectList;
  json::JObjectPtr Obj;

  RankDialog() = default;
  RankDialog(const RankDialog& o);

  static void Show();
  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;

  void ToggleClickedCallback(bool isOn, const std::string& index);
  void RefreshList();
  void RefreshListEvent(const core::EventArgs& args);

  // A list event's outcome on a leaderboard's list, loading text and own
  // row (shared with the season leaderboard): on success the rows, unless
  // there are none; on failure the failure text, the rows kept.
  static void ApplyRows(bool ok, const std::vector<json::JObjectPtr>& rows,
                        const json::JObjectPtr& me, runtime::SimpleScroller* scroll,
                        framework::LoadingItem* loading, RankListItem* myRow);
  // The success flag of a list event.
  static bool EventOk(const core::EventArgs& args);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  core::ListenerHandle listener_ = 0;
};

}  // namespace xq::lobby
