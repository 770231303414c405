/*
 * Shows the season's reward table in the reward rows that the layout already holds. On show,
 * SeasonManual slides the rows into place, then pairs them by position with the rewards of the
 * season module and hides those left over. RankRewardItem turns one reward into texts and icons,
 * and remembers the skin so that its button can ask for a preview through RankLinks.
 */
#include "lobby/rank/SeasonManual.h"

#include <algorithm>
#include <string>

#include "core/client/Client.h"
#include "core/items/ItemData.h"
#include "core/items/SkinModule.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "lobby/rank/RankLinks.h"
#include "lobby/rank/SkinIconFit.h"
#include "runtime/core/Log.h"
#include "runtime/tween/Tweens.h"

namespace xq::lobby {

RankRewardItem::RankRewardItem(const RankRewardItem& o)
    : ComponentOf(o),
      rankScoreText(o.rankScoreText),
      coinCountText(o.coinCountText),
      skinObj(o.skinObj),
      skinIcon(o.skinIcon),
      boardIcon(o.boardIcon),
      viewBtn(o.viewBtn) {}

void RankRewardItem::Awake() {
  ComponentOf::Awake();
  if (viewBtn) viewBtn->onClick.AddListener([this] { OnViewClick(); }, Token());
}

void RankRewardItem::SetItem(const RankReward& reward) {
  core::ItemDataPtr skin = reward.SkinData();
  // An empty _type marks a row without a skin. OnViewClick tests it, so an id left in _skinId by
  // an earlier reward is not used.
  _type = skin ? std::optional<core::ItemType>(skin->ItemType) : std::nullopt;
  if (rankScoreText) {
    // The upper end decides the form: 7000 to 8000 reads "7000-8000", while a band from 8001 to
    // 9999 reads "8001+".
    rankScoreText->SetText(reward.MaxScore <= kOpenBandFrom
                               ? std::to_string(reward.MinScore) + "-" +
                                     std::to_string(reward.MaxScore)
                               : std::to_string(reward.MinScore) + "+");
  }
  // A reward without item info shows 0 coins.
  if (coinCountText)
    coinCountText->SetText(std::to_string(reward.ItemInfo ? reward.ItemInfo->Amount() : 0));
  if (skinObj) skinObj->SetActive(skin != nullptr);
  // The icons keep their old pictures here, as skinObj was just switched off.
  if (!skin) return;
  _skinId = skin->ID;
  ShowSkinFitted(skinIcon.get(), boardIcon.get(), *_type, _skinId);
}

void RankRewardItem::OnViewClick() {
  if (!_type) return;
  // The preview link may be unset; the click is then only logged.
  if (const auto& view = RankLinks::Ins().ShowSkinView) {
    view(*_type, _skinId);
  } else {
    runtime::Log::Info("[Season] preview of skin " + std::to_string(_skinId) +
                       " asked; no skin preview opens yet");
  }
}

void RankRewardItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("rankScoreText", runtime::SlotFor(rankScoreText));
  v.Reference("coinCountText", runtime::SlotFor(coinCountText));
  v.Reference("skinObj", runtime::SlotFor(skinObj));
  v.Reference("skinIcon", runtime::SlotFor(skinIcon));
  v.Reference("boardIcon", runtime::SlotFor(boardIcon));
  v.Reference("viewBtn", runtime::SlotFor(viewBtn));
}

void RankRewardItem::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(rankScoreText);
  m.Remap(coinCountText);
  m.Remap(skinObj);
  m.Remap(skinIcon);
  m.Remap(boardIcon);
  m.Remap(viewBtn);
}

SeasonManual::SeasonManual(const SeasonManual& o)
    : ComponentOf(o), ranks(o.ranks), closeBtn(o.closeBtn) {}

void SeasonManual::Show() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    runtime::Log::Error("[UI] no screen stack to show UI/SeasonManual on");
    return;
  }
  menu->Overlay(UINames);
}

void SeasonManual::Awake() {
  ComponentOf::Awake();
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void SeasonManual::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  // The true argument takes in inactive rows too, so rows hidden by an earlier show can be filled
  // again.
  std::vector<RankRewardItem*> items = gameObject().GetComponentsInChildren<RankRewardItem>(true);
  // The rows that slide in are the reward rows themselves.
  if (ranks.empty()) {
    // Filled only while empty, so a later show reuses the same transforms. Fields does not list
    // ranks, only closeBtn.
    for (RankRewardItem* item : items) ranks.emplace_back(&item->gameObject().transform());
  }
  for (size_t i = 0; i < ranks.size(); i++) {
    runtime::RectTransform* t = ranks[i].get();
    if (!t) continue;
    // The resting place is read before the row is moved, as it is the target of the tween. A row
    // resting at y -40 starts at -220 and slides up 180.
    const runtime::Vector2 place = t->anchoredPosition();
    t->SetAnchoredPosition({place.x, place.y - kSlideFrom});
    runtime::TweenAnchorPos(*t, place, kSlideSeconds)
        ->SetEase(runtime::Ease::OutCubic)
        .SetDelay(kSlideStagger * static_cast<float>(i));
  }
  core::Client* c = core::Client::Ins();
  // Without a client, or with a Season that is not a SeasonModule, the table is empty and every
  // reward row is hidden.
  auto* season = c ? dynamic_cast<SeasonModule*>(c->Season) : nullptr;
  // A named local, so that the reference below has an empty table to bind to for the rest of the
  // method.
  const std::vector<RankReward> none;
  const std::vector<RankReward>& rows = season ? season->RankRewards() : none;
  // With eight rows and six rewards, the first six are filled and the last two hidden.
  for (size_t i = 0; i < items.size(); i++) {
    if (i < rows.size()) {
      items[i]->gameObject().SetActive(true);
      items[i]->SetItem(rows[i]);
    } else {
      // A row without a reward behind it would show a made-up band.
      items[i]->gameObject().SetActive(false);
    }
  }
  // Rows are not created on demand, so rewards beyond the layout's rows are dropped and only this
  // warning tells of it.
  if (items.size() < rows.size()) {
    runtime::Log::Warning("[Season] the manual shows " + std::to_string(items.size()) + " of " +
                          std::to_string(rows.size()) + " reward rows");
  }
  framework::BannerAds::ShowBanner("", false);
}

void SeasonManual::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

void SeasonManual::RemapRefs(const runtime::CloneMap& m) {
  // A copy made after a show carries filled ranks, which would otherwise keep pointing at the rows
  // of the source.
  for (auto& r : ranks) m.Remap(r);
  m.Remap(closeBtn);
}

}  // namespace xq::lobby
