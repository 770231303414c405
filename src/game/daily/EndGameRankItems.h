#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/board/PlayerIconItem.h"
#include "game/endgame/EndGameRankInfo.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::game {

class EndGameModel;

// The place marks both rank rows share: crowns for places 1 to 3, the
// number from place 4, the "not ranked" mark at 0 or less.
struct RankCrown {
  // Sprite names of the first, second and third crown in the crown atlas.
  std::vector<std::string> spriteFrames;
  std::string crownAtlas;
  runtime::Ref<runtime::Image> crown;
  runtime::Ref<runtime::GameObject> notCrownNode;
  runtime::Ref<runtime::Text> rankNumLabel;
  runtime::Ref<runtime::GameObject> noRank;

  void Show(int rank);
  void Fields(runtime::FieldVisitor& v);
  void RemapRefs(const runtime::CloneMap& m);
};

// One row of the day rank: the place, the player and the time needed.
class TimeRankItem final : public runtime::ComponentOf<TimeRankItem> {
 public:
  static constexpr const char* kTypeName = "TimeRankItem";
  // The own row's background.
  static constexpr const char* kOwnAtlas = "art/Menu";
  static constexpr const char* kOwnSprite = "f_6";

  RankCrown marks;
  runtime::Ref<runtime::Image> avatar;
  runtime::Ref<runtime::Text> record;
  runtime::Ref<runtime::Image> bg;
  runtime::Ref<PlayerIconItem> player;

  // Seconds with two decimals of a time in ticks of 100 ns.
  static std::string TimeText(int64_t spendTime);

  void SetData(const TimeRankPlayerInfo& entry);
  // The signed-in player's own row of a day.
  void SetMyData(const TimeRankPlayerInfo& entry);
  // Opens the player's profile card.
  void OnClick();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 private:
  void ShowPlayer(const TimeRankPlayerInfo& entry);
  std::string RankedRecord(const TimeRankPlayerInfo& entry) const;
};

// One row of the total rank: place, player, best record and likes with the
// thumb that likes the player.
class TotalRankItem final : public runtime::ComponentOf<TotalRankItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "TotalRankItem";

  // The signed-in player's id and the endgame module; the client's unless a
  // test sets them.
  static inline std::function<int()> SignedInId;
  static inline std::function<EndGameModel*()> Model;

  RankCrown marks;
  runtime::Ref<PlayerIconItem> player;
  runtime::Ref<runtime::Text> highestRecord;
  runtime::Ref<runtime::Text> thumbNum;
  runtime::Ref<runtime::Image> thumb;
  runtime::Ref<runtime::Image> like;
  runtime::Ref<runtime::Image> liked;
  runtime::Ref<runtime::Button> likeBtn;
  TotalRankPlayerInfo info;

  // A row that is no TotalRankPlayerInfo keeps the row shown before.
  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void Show(const TotalRankPlayerInfo& row);
  void OnClick();
  // The thumb: likes the row's player, or takes the like back.
  void Like();

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  void Redraw();
  runtime::Task<void> SendLike(core::PlayerInfo who);
};

// The signed-in player's id and the endgame module of the running client.
int SignedInPlayerId();
EndGameModel* ClientEndGame();

}  // namespace xq::game
