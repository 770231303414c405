/*
 * Splits the client's current season number into digits and sets the board's picture for each on
 * one or two images. The number is read afresh on each SetData call, so a display changes only
 * when SetData runs again.
 */
#include "lobby/battle/BattleSeason.h"

#include <string>

#include "core/client/Client.h"
#include "core/links/ISeasonModule.h"
#include "lobby/battle/BattleSelectBoard.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

void BattleSeason::SetData(const BattleSelectBoard& board) {
  core::Client* c = core::Client::Ins();
  const int n = c && c->Season ? c->Season->CurSeason : 0;
  const auto& sprites = board.Sprites;
  auto picture = [&sprites](int digit) {
    return digit >= 0 && static_cast<size_t>(digit) < sprites.size() ? sprites[digit]
                                                                     : std::string();
  };
  // A missing client or season gives 0, which passes this check and draws as a single 0.
  if (n < 0 || n > 99 || sprites.size() < 10) {
    runtime::Log::Warning("[Season] no digits for season " + std::to_string(n));
    if (leftImage) leftImage->gameObject().SetActive(false);
    if (rightImage) rightImage->gameObject().SetActive(false);
    return;
  }
  if (leftImage) leftImage->gameObject().SetActive(true);
  if (n < 10) {
    if (rightImage) rightImage->gameObject().SetActive(false);
    if (leftImage) leftImage->SetText(picture(n));
    return;
  }
  // An earlier call may have hidden this image for a one-digit season.
  if (rightImage) rightImage->gameObject().SetActive(true);
  // Season 27 puts picture 2 on the left and picture 7 on the right.
  if (leftImage) leftImage->SetText(picture(n / 10));
  if (rightImage) rightImage->SetText(picture(n % 10));
}

void BattleSeason::Fields(runtime::FieldVisitor& v) {
  v.Reference("leftImage", runtime::SlotFor(leftImage));
  v.Reference("rightImage", runtime::SlotFor(rightImage));
}

}  // namespace xq::lobby
