/*
 * Turns a season score into the badge's pictures, stars and bar fill, and animates the step from
 * one score to another. SetRankIcon looks up the tier row and keeps it with the score;
 * ChangeSliderByEndGame starts from that stored pair, so it does nothing until SetRankIcon has
 * found a row. A change inside the row moves the bar once, while a change out of it runs to the
 * bar's edge, swaps the stars or the whole badge, and runs on from the other edge. Scene
 * references may be unset and are tested before use.
 */
#include "lobby/rank/RankIcon.h"

#include <string>

#include "core/client/Client.h"
#include "core/client/SeasonRankTable.h"
#include "core/links/ISeasonModule.h"
#include "framework/localisation/Localization.h"
#include "runtime/core/Log.h"
#include "runtime/tween/Tweens.h"

namespace xq::lobby {

using runtime::CloneMap;
using runtime::FieldVisitor;
using runtime::SlotFor;

namespace {

constexpr const char* kStarFields[RankIcon::kStars] = {
    "RankStars0", "RankStars1", "RankStars2", "RankStars3", "RankStars4",
    "RankStars5", "RankStars6", "RankStars7", "RankStars8", "RankStars9"};

// A missing client or season module gives the same empty result as a score without a row, so
// callers have one failure case to handle.
std::optional<core::SeasonRankData> RowOf(int32_t score) {
  core::Client* client = core::Client::Ins();
  if (!client || !client->Season) return std::nullopt;
  return client->Season->GetRankDataByScore(score);
}

}  // namespace

// Copies only the scene references. The stored row, score and running motion start empty, so a
// clone needs its own SetRankIcon call.
RankIcon::RankIcon(const RankIcon& o)
    : ComponentOf(o),
      rankIcon(o.rankIcon),
      rankName(o.rankName),
      scoreSlider(o.scoreSlider),
      RankStars(o.RankStars) {}

void RankIcon::SetRankIcon(int32_t score) {
  // Stored before the check, so a failed lookup also clears the old row and a later
  // ChangeSliderByEndGame returns at once.
  data_ = RowOf(score);
  score_ = score;
  if (!data_) {
    // No tier rows: nothing honest to show.
    runtime::Log::Warning("[RankIcon] no season tier for score " + std::to_string(score));
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  const std::string tier = std::to_string(data_->RankType);
  if (rankIcon) rankIcon->SetSprite(kIconAtlas, "i_rank_" + tier);
  if (rankName) {
    rankName->SetSprite(framework::Localization::ConvertAssetPath(kNameAtlas), "t_rank_" + tier);
    rankName->SetNativeSize();
  }
  SetFill(core::SeasonRankTable::Fill(*data_, score));
  CheckShowFirstStar(data_->Star);
  LightStars(data_->Star);
}

void RankIcon::CheckShowFirstStar(int32_t star) {
  // With star 4 slots 0 to 4 get true; with star 5 slots 5 to 9 do.
  const bool firstRow = star < 5;
  for (int j = 0; j < kStars; j++) {
    if (RankStars[j]) RankStars[j]->HideParent((j < 5) == firstRow);
  }
}

void RankIcon::LightStars(int32_t star) {
  for (int j = 0; j < kStars; j++) {
    if (RankStars[j]) RankStars[j]->Show(j < star, false);
  }
}

void RankIcon::SetFill(float f) {
  if (scoreSlider) scoreSlider->SetFillAmount(f);
}

void RankIcon::ChangeSliderByEndGame(int32_t addScore) {
  if (!data_ || !scoreSlider) return;
  if (motion_) motion_->Kill();
  const core::SeasonRankData from = *data_;
  const int32_t target = score_ + addScore;
  // Distance from the row's base score. With base 100, band 50 and shown score 120, adding 20
  // gives 40 and stays in the row, adding 40 gives 60 and crosses upwards, and adding -30 gives
  // -10 and crosses downwards.
  const int64_t a = static_cast<int64_t>(target) - from.Score;
  std::optional<core::SeasonRankData> final = RowOf(target);
  if (!final) return;
  // The bar's end in the final row, held within 0 to 1 however many rows the
  // change crosses.
  const float end = core::SeasonRankTable::Fill(*final, target);
  runtime::Image& bar = *scoreSlider;
  // Still the same row (also below the first row, or in a row without a band).
  const bool sameRow = final->Score == from.Score && final->RankType == from.RankType;
  if ((a >= 0 && a < from.UpNeedScore) || sameRow) {
    motion_ = runtime::TweenFillAmount(bar, end, kFillSeconds);
    return;
  }
  const bool up = a >= 0;
  runtime::SequencePtr s = runtime::MakeSequence();
  s->SetTarget(Token());
  s->Append(runtime::TweenFillAmount(bar, up ? 1.0f : 0.0f, kFillSeconds));
  const core::SeasonRankData to = *final;
  s->AppendCallback([this, from, to, up] {
    // Rising from more than 9 stars or falling from none leaves the tier, so the whole badge is
    // redrawn.
    const bool otherTier = up ? from.Star > 9 : from.Star <= 0;
    if (otherTier || to.RankType != from.RankType) {
      SetRankIcon(to.Score);
    } else {
      CheckShowFirstStar(to.Star);
      if (up) {
        if (to.Star >= 1 && to.Star <= kStars && RankStars[to.Star - 1])
          RankStars[to.Star - 1]->Show(true, true);
      } else if (from.Star >= 1 && from.Star <= kStars && RankStars[from.Star - 1]) {
        RankStars[from.Star - 1]->Show(false, false);
      }
      // Rows passed on the way end in the final row's own star count.
      for (int j = 0; j < kStars; j++) {
        // The newest star is skipped, since a second Show without pop would follow the one just
        // started.
        if (!RankStars[j] || j == to.Star - 1) continue;
        RankStars[j]->Show(j < to.Star, false);
      }
    }
    // The bar restarts at the opposite edge: empty after a rise, full after a fall.
    SetFill(up ? 0.0f : 1.0f);
  });
  s->Append(runtime::TweenFillAmount(bar, end, kFillSeconds));
  motion_ = s;
}

void RankIcon::OnDestroy() {
  // The sequence's callback holds a bare this, so it must not run after the component is gone.
  if (motion_) motion_->Kill();
  motion_.reset();
}

void RankIcon::Fields(FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("rankIcon", SlotFor(rankIcon));
  v.Reference("rankName", SlotFor(rankName));
  v.Reference("scoreSlider", SlotFor(scoreSlider));
  for (int j = 0; j < kStars; j++) v.Reference(kStarFields[j], SlotFor(RankStars[j]));
}

void RankIcon::RemapRefs(const CloneMap& m) {
  m.Remap(rankIcon);
  m.Remap(rankName);
  m.Remap(scoreSlider);
  for (auto& star : RankStars) m.Remap(star);
}

}  // namespace xq::lobby
