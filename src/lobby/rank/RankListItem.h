#pragma once

#include <any>
#include <string>
#include <vector>

#include "core/player/FullPlayerInfo.h"
#include "game/board/PlayerIconItem.h"
#include "json/JToken.h"
#include "lobby/rank/RankIcon.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"

namespace xq::lobby {

// A leaderboard row read as the player's profile plus its place.
struct RankItemData : core::FullPlayerInfo {
  explicit RankItemData(const json::JToken& row);
  // The 1-based place on the board; below 1 when not on it.
  int index = 0;
};

// One row of a leaderboard (also the own row pinned under the list): the
// place as a crown, a number or the not-ranked mark, the player's plate, the
// win rate and the score column of the list kind shown.
class RankListItem : public runtime::ComponentOf<RankListItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "RankListItem";

  // The crown pictures of places 1 to 3 in the RankIcon atlas.
  std::vector<std::string> spriteFrames = {"crown_1", "crown_2", "crown_3"};
  runtime::Ref<runtime::Image> crown;
  runtime::Ref<runtime::GameObject> notCrownNode;
  runtime::Ref<runtime::Text> rankNumLabel;
  runtime::Ref<runtime::GameObject> noRank;
  runtime::Ref<game::PlayerIconItem> player;
  runtime::Ref<runtime::Text> rateLabel;
  runtime::Ref<runtime::Text> scoreLabel;
  runtime::Ref<RankIcon> rankIcon;

  RankListItem() = default;
  RankListItem(const RankListItem& o);

  // Fills the row from a row object of a leaderboard reply.
  void UpdateCell(const json::JObjectPtr& data);
  // A list cell's row: a row object (anything else is left out, logged).
  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  // A click on the row is a click on its player's plate.
  void OnClick();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;
};

}  // namespace xq::lobby
