#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/links/SeasonRankData.h"
#include "lobby/rank/RankStar.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace xq::lobby {

// The tier badge of a season score: tier picture, tier name picture, the
// progress bar inside the tier row and ten star slots (0 to 4 the first row
// of slots, 5 to 9 the second). It animates a score change for the ranked
// match's result.
class RankIcon : public runtime::ComponentOf<RankIcon> {
 public:
  static constexpr const char* kTypeName = "RankIcon";
  static constexpr int kStars = 10;
  // Each step of the bar's motion.
  static constexpr float kFillSeconds = 0.3f;
  static constexpr const char* kIconAtlas = "art/RankIcon";
  // Loaded for the current language.
  static constexpr const char* kNameAtlas = "art/TextTexture";

  runtime::Ref<runtime::Image> rankIcon;
  runtime::Ref<runtime::Image> rankName;
  runtime::Ref<runtime::Image> scoreSlider;
  std::array<runtime::Ref<RankStar>, kStars> RankStars;

  RankIcon() = default;
  RankIcon(const RankIcon& o);

  // Shows the tier row of the score with the season module's table; without
  // any tier row the badge hides itself.
  void SetRankIcon(int32_t score);
  // Below 5 stars the first row of slots is shown, else the second.
  void CheckShowFirstStar(int32_t star);
  // Animates a change of the shown score into the row of the new score. A
  // change across several rows is animated as one crossing and ends in the
  // final row's own state.
  void ChangeSliderByEndGame(int32_t addScore);

  const std::optional<core::SeasonRankData>& data() const { return data_; }
  int32_t score() const { return score_; }

  void Fields(runtime::FieldVisitor& v) override;
  void RemapRefs(const runtime::CloneMap& m) override;

 protected:
  void OnDestroy() override;

 private:
  void SetFill(float f);
  // Lights the slots below star, unlit the rest, without pop.
  void LightStars(int32_t star);
  std::optional<core::SeasonRankData> data_;
  int32_t score_ = 0;
  runtime::TweenPtr motion_;
};

}  // namespace xq::lobby
