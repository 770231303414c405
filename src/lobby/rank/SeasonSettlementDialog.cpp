/*
 * Presents the result of a finished season and then leads into the new one. Show passes the scores
 * and the reward list to the settlement dialog, whose OnUIShowArgs applies each reward to the item
 * module while adding up coins and cloning a template for the other items. Closing it opens
 * NewSeason with the current season score that was stored on showing. Displaying the settlement
 * thus changes the player's items, so it is more than a view.
 */
#include "lobby/rank/SeasonSettlementDialog.h"

#include <algorithm>
#include <string>

#include "core/client/Client.h"
#include "core/items/ItemData.h"
#include "core/items/ItemModule.h"
#include "core/items/SkinModule.h"
#include "core/links/ISeasonModule.h"
#include "framework/localisation/Utils.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "lobby/rank/SkinIconFit.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using runtime::Log;

namespace {

// Looks the menu up at the time of the click and does nothing when there is none. Both dialogs
// here close through it.
void CloseTop() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

// Decides whether the skin area stays visible, so a new kind of skin has to be added here to be
// shown in a settlement without other skins.
bool IsSkinKind(int kind) {
  using core::ItemType;
  return kind == static_cast<int>(ItemType::BackgroundSkin) ||
         kind == static_cast<int>(ItemType::ChessSkin) ||
         kind == static_cast<int>(ItemType::PieceSkin) ||
         kind == static_cast<int>(ItemType::RingSkin);
}

}  // namespace

// The type and id are kept even when ShowSkinFitted draws nothing, as happens without a skin
// module.
void RankSkinItem::SetItem(int type, int skinId) {
  type_ = type;
  skinId_ = skinId;
  ShowSkinFitted(skinIcon.get(), boardIcon.get(), static_cast<core::ItemType>(type), skinId);
}

void RankSkinItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("skinIcon", runtime::SlotFor(skinIcon));
  v.Reference("boardIcon", runtime::SlotFor(boardIcon));
}

void RankSkinItem::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(skinIcon);
  m.Remap(boardIcon);
}

SeasonSettlementDialog::SeasonSettlementDialog() {
  SetShowArgsHandler(&SeasonSettlementDialog::OnUIShowArgs);
}

SeasonSettlementDialog::SeasonSettlementDialog(const SeasonSettlementDialog& o)
    : ComponentOf(o),
      rankIcon(o.rankIcon),
      coinText(o.coinText),
      skinObj(o.skinObj),
      skinTemplate(o.skinTemplate),
      closeBtn(o.closeBtn) {
  // Set again here so that a cloned dialog gets its arguments, not only one that is
  // default-constructed.
  SetShowArgsHandler(&SeasonSettlementDialog::OnUIShowArgs);
}

// Null rewards are sent on as an empty list, so the argument is always an array; the season is
// then shown with 0 coins.
void SeasonSettlementDialog::Show(int32_t lastSeasonScore, int32_t curSeasonScore,
                                  int32_t lastSeasonId, json::JArrayPtr rewards) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show UI/SeasonSettlementDialog on");
    return;
  }
  menu->Overlay(UINames, framework::MakeArgs(lastSeasonScore, curSeasonScore, lastSeasonId,
                                             rewards ? rewards : json::JArray::New()));
}

void SeasonSettlementDialog::Awake() {
  ComponentOf::Awake();
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnCloseClick(); }, Token());
}

// One pass over the rewards does three jobs: it updates the item module, sums the coins and makes
// a copy of the template for each other known item. A bad element is logged and skipped, and the
// rest still count.
void SeasonSettlementDialog::OnUIShowArgs(int32_t lastSeasonScore, int32_t curSeasonScore,
                                          int32_t /*lastSeasonId*/, json::JArrayPtr rewards) {
  if (rankIcon) rankIcon->SetRankIcon(lastSeasonScore);
  _curSeasonScore = curSeasonScore;
  core::Client* c = core::Client::Ins();
  int coins = 0;
  bool skinGranted = false;
  if (!rewards) rewards = json::JArray::New();
  for (const json::JTokenPtr& e : *rewards) {
    if (!e || !e->IsObject()) {
      Log::Warning("[Season] a settlement element that is no item is left out");
      continue;
    }
    const int change = (*e)["change"]->OptInt(0);
    const int id = (*e)["id"]->OptInt(0);
    // Comes before the table lookup, so an item the table does not know is still passed to the
    // item module, though it is not displayed.
    if (c && c->Item) c->Item->SetAmount(*e);
    core::ItemDataPtr data = c && c->Item ? c->Item->Item(id) : nullptr;
    if (!data) {
      Log::Warning("[Season] settlement item " + std::to_string(id) + " is not in the item table");
      continue;
    }
    const int kind = static_cast<int>(data->ItemType);
    if (data->ItemType == core::ItemType::Coin) {
      // Several coin rewards are shown as one sum: changes of 50 and 30 give the text 80.
      coins += change;
      continue;
    }
    // Copies are placed beside the template under its parent, so without a parent there is nowhere
    // to put them and none is made.
    if (skinTemplate && skinTemplate->gameObject().parentObject()) {
      runtime::GameObject* copy = runtime::GameObject::Instantiate(
          skinTemplate->gameObject(), skinTemplate->gameObject().parentObject());
      copy->SetActive(true);
      if (auto* item = copy->GetComponent<RankSkinItem>()) {
        item->SetItem(kind, id);
        skins_.emplace_back(item);
      }
    }
    // Depends on the kind alone, not on whether a copy could be made.
    if (IsSkinKind(kind)) skinGranted = true;
  }
  if (coinText) coinText->SetText(std::to_string(coins));
  // With a skin granted, only the template is hidden and its copies stay visible; without one the
  // whole skin area is hidden.
  if (skinGranted) {
    if (skinTemplate) skinTemplate->gameObject().SetActive(false);
  } else if (skinObj) {
    skinObj->SetActive(false);
  }
  framework::BannerAds::ShowBanner("", false);
}

void SeasonSettlementDialog::OnCloseClick() {
  // Copied before closing, so that no member of the dialog is read after it has left the screen.
  const int32_t score = _curSeasonScore;
  CloseTop();
  NewSeason::Show(score);
}

void SeasonSettlementDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("rankIcon", runtime::SlotFor(rankIcon));
  v.Reference("coinText", runtime::SlotFor(coinText));
  v.Reference("skinObj", runtime::SlotFor(skinObj));
  v.Reference("skinTemplate", runtime::SlotFor(skinTemplate));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

void SeasonSettlementDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(rankIcon);
  m.Remap(coinText);
  m.Remap(skinObj);
  m.Remap(skinTemplate);
  m.Remap(closeBtn);
}

NewSeason::NewSeason() { SetShowArgsHandler(&NewSeason::OnUIShowArgs); }

NewSeason::NewSeason(const NewSeason& o)
    : ComponentOf(o),
      titleText(o.titleText),
      scoreText(o.scoreText),
      rankIcon(o.rankIcon),
      closeBtn(o.closeBtn) {
  SetShowArgsHandler(&NewSeason::OnUIShowArgs);
}

void NewSeason::Show(int32_t score) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show UI/NewSeason on");
    return;
  }
  menu->Overlay(UINames, framework::MakeArgs(score));
}

void NewSeason::Awake() {
  ComponentOf::Awake();
  if (closeBtn) closeBtn->onClick.AddListener(CloseTop, Token());
}

// The title uses the client's current season, or 0 when there is no season module; the score alone
// comes from the caller.
void NewSeason::OnUIShowArgs(int32_t score) {
  core::Client* c = core::Client::Ins();
  if (titleText)
    titleText->SetText(framework::Utils::SeasonTitle(c && c->Season ? c->Season->CurSeason : 0));
  if (scoreText) scoreText->SetText(std::to_string(score));
  if (rankIcon) rankIcon->SetRankIcon(score);
  framework::BannerAds::ShowBanner("", false);
}

void NewSeason::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("titleText", runtime::SlotFor(titleText));
  v.Reference("scoreText", runtime::SlotFor(scoreText));
  v.Reference("rankIcon", runtime::SlotFor(rankIcon));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

void NewSeason::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(titleText);
  m.Remap(scoreText);
  m.Remap(rankIcon);
  m.Remap(closeBtn);
}

}  // namespace xq::lobby
