#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/items/ItemType.h"
#include "framework/ui/UIBehaviour.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

// One row of the season manual: the band of final scores, the coins and the
// season skin it grants, with a preview button.
class RankRewardItem final : public runtime::ComponentOf<RankRewardItem> {
 public:
  static constexpr const char* kTypeName = "RankRewardItem";
  // Bands up to this score show both ends; the last band is open.
  static constexpr int32_t kOpenBandFrom = 8000;

  runtime::Ref<runtime::Text> rankScoreText;
  runtime::Ref<runtime::Text> coinCountText;
  runtime::Ref<runtime::GameObject> skinObj;
  runtime::Ref<runtime::Image> skinIcon;
  runtime::Ref<runtime::Image> boardIcon;
  runtime::Ref<runtime::Button> viewBtn;

  RankRewardItem() = default;
  RankRewardItem(const RankRewardItem& o);

  void SetItem(const RankReward& reward);
  // The skin preview of the row's skin.
  void OnViewClick();

  std::optional<core::ItemType> type() const { return _type; }
  int skinId() const { return _skinId; }

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;

 private:
  std::optional<core::ItemType> _type;
  int _skinId = 0;
};

// The season manual: the reward table by final season score, each row
// sliding into place.
class SeasonManual final : public runtime::ComponentOf<SeasonManual, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "SeasonManual";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/SeasonManual"};
  static constexpr float kSlideFrom = 180;
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kSlideStagger = 0.1f;

  // The rows, animated on show.
  std::vector<runtime::Ref<runtime::RectTransform>> ranks;
  runtime::Ref<runtime::Button> closeBtn;

  SeasonManual() = default;
  SeasonManual(const SeasonManual& o);

  static void Show();
  void OnUIShow(const framework::UIArgs& args) override;

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void Awake() override;
};

}  // namespace xq::lobby
