/*
 * Declares the season leaderboard dialog, which holds references to its widgets, the rows last
 * received and the handle of its refresh listener. The widget references are what the copy
 * constructor, Fields and RemapRefs deal with, so a new one has to be added to all three.
 */
#pragma once

#include <string>
#include <vector>

#include "core/links/ClientEvent.h"
#include "framework/ui/RedPoint.h"
#include "framework/ui/UIBehaviour.h"
#include "json/JToken.h"
#include "lobby/rank/RankListItem.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// The season leaderboard (the top 50 by season score) with the own row; its
// rows show the season column of the shared leaderboard row.
class SeasonRankDialog final
    : public runtime::ComponentOf<SeasonRankDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "SeasonRankDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/SeasonRankDialog"};

  runtime::Ref<runtime::SimpleScroller> scroll;
  runtime::Ref<framework::LoadingItem> loading;
  runtime::Ref<RankListItem> myRankListItem;
  runtime::Ref<runtime::Button> closeBtn;

  // Replaced together with Obj on a successful refresh only, so the two come from the same answer.
  std::vector<json::JObjectPtr> ObjectList;
  json::JObjectPtr Obj;

  SeasonRankDialog() = default;
  SeasonRankDialog(const SeasonRankDialog& o);

  static void Show();
  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIClose() override;
  void RefreshListEvent(const core::EventArgs& args);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  // 0 means that no listener is registered.
  core::ListenerHandle listener_ = 0;
};

}  // namespace xq::lobby
