#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "json/JToken.h"
#include "lobby/rank/RankIcon.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// One season of the player's history: its number and final score.
struct SeasonRecordData {
  int Id = 0;
  int Score = 0;
  explicit SeasonRecordData(const json::JToken& json);
  SeasonRecordData(int id, int score) : Id(id), Score(score) {}
};

// One history entry: the season title, the final score and its badge.
class SeasonRecordItem final
    : public runtime::ComponentOf<SeasonRecordItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "SeasonRecordItem";

  runtime::Ref<runtime::Text> seasonText;
  runtime::Ref<runtime::Text> scoreText;
  runtime::Ref<RankIcon> rankIcon;

  SeasonRecordItem() = default;
  SeasonRecordItem(const SeasonRecordItem& o)
      : ComponentOf(o), seasonText(o.seasonText), scoreText(o.scoreText), rankIcon(o.rankIcon) {}

  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void Show(const SeasonRecordData& data);

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 private:
  std::optional<SeasonRecordData> _data;
};

// The player's season history, one entry a season, opened with the
// "Season.SeasonLog" result; more than two entries loop.
class SeasonRecord final : public runtime::ComponentOf<SeasonRecord, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "SeasonRecord";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/SeasonRecord"};

  runtime::Ref<runtime::SimpleScroller> scroll;
  runtime::Ref<runtime::Button> closeBtn;

  SeasonRecord();
  SeasonRecord(const SeasonRecord& o);

  // Asks "Season.SeasonLog" and opens on success.
  static void Show();
  void OnUIShowArgs(json::JArrayPtr result);

  const std::vector<SeasonRecordData>& Entries() const { return entries_; }

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  std::vector<SeasonRecordData> entries_;
};

}  // namespace xq::lobby
