/*
 * Runs the battle menu over a portrait and a landscape layout: Awake turns one on and wires the
 * buttons of both. OnUIShow draws the season digits, starts the light and publishes the menu
 * through ins, where RankingAnimation finds offLight. OnUIPause sets that flag to have a live
 * burst removed, and OnUIResume clears it before the light starts anew.
 */
#include "lobby/battle/BattleSelectBoard.h"

#include "core/ads/AdsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/fit/AdaptorManager.h"
#include "lobby/battle/BattleMenuLinks.h"
#include "lobby/rank/RankMatchDialog.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/core/Log.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::lobby {

namespace {

core::ClientConfig* Config() {
  core::Client* c = core::Client::Ins();
  return c && c->Config ? c->Config.get() : nullptr;
}

bool StallsOpen() {
  core::ClientConfig* config = Config();
  return config && config->IsShowStallStake;
}

void HideBanner() {
  core::Client* c = core::Client::Ins();
  if (c && c->Ads) c->Ads->HideBanner();
}

// Replaces the former content of out, so a missing layout leaves its list empty.
void Collect(runtime::GameObject* root, std::vector<runtime::Ref<BattleSeason>>& out) {
  out.clear();
  if (!root) return;
  for (BattleSeason* s : root->GetComponentsInChildren<BattleSeason>(true)) out.emplace_back(s);
}

template <class T>
void Once() {
  // The check lets Register be called again without registering a type twice.
  if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
}

}  // namespace

void BattleSelectBoard::Show() {
  // Without a menu stack nothing is shown, and Group keeps its former value.
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    runtime::Log::Error("[UI] no screen stack to show the battle menu on");
    return;
  }
  Group = menu->Cover(UINames);
}

void BattleSelectBoard::Register() {
  Once<BattleSelectBoard>();
  Once<BattleSeason>();
  Once<RankingAnimation>();
}

void BattleSelectBoard::Awake() {
  ComponentOf::Awake();
  const bool wide = framework::AdaptorManager::IsLandscape();
  if (portrait) portrait->SetActive(!wide);
  if (landscape) landscape->SetActive(wide);
  Collect(portrait.get(), Seasons);
  Collect(landscape.get(), Seasons_tv);
  // The light of the shown layout.
  if (runtime::GameObject* shown = wide ? landscape.get() : portrait.get()) {
    auto lights = shown->GetComponentsInChildren<RankingAnimation>(true);
    if (!lights.empty()) ranking = lights.front();
  }
  for (auto* btn : {&rankedBtn, &rankedBtnTV})
    if (*btn) (*btn)->onClick.AddListener([this] { OnOnlineGameClick(); }, Token());
  for (auto* btn : {&stallBtn, &stallBtnTV})
    if (*btn) (*btn)->onClick.AddListener([this] { OnGuildSelectedClick(); }, Token());
}

void BattleSelectBoard::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  // The switch is read at each show but not on resume, so a changed setting reaches the stall
  // objects the next time the menu opens.
  const bool open = StallsOpen();
  if (stallObj) stallObj->SetActive(open);
  if (stallObjTV) stallObjTV->SetActive(open);
  ins = this;
  if (ranking) ranking->ShowLight();
  HideBanner();
  for (auto& s : framework::AdaptorManager::IsLandscape() ? Seasons_tv : Seasons)
    if (s) s->SetData(*this);
}

void BattleSelectBoard::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  // While another layer is still above the menu, the light is not started and offLight keeps its
  // value.
  if (ranking && IsTopLayer()) {
    // The cover is over: a cover that found no burst to remove must not
    // remove the one this light brings.
    offLight = false;
    ranking->ShowLight();
  }
  HideBanner();
}

void BattleSelectBoard::OnUIPause(bool cover) {
  ComponentOf::OnUIPause(cover);
  // This is only a request: RankingAnimation::Update does the removal, in the next frame that
  // finds a burst.
  offLight = true;
}

void BattleSelectBoard::OnUIClose() {
  // Another instance may have taken ins since; the comparison keeps this close from clearing that
  // one's entry.
  if (ins.get() == this) ins = nullptr;
  ComponentOf::OnUIClose();
}

void BattleSelectBoard::OnOnlineGameClick() {
  core::Client* c = core::Client::Ins();
  // The cast gives null for a missing season or a module of another type. The season then does not
  // count as out, and the match dialog opens.
  auto* season = c ? dynamic_cast<SeasonModule*>(c->Season) : nullptr;
  if (season && season->SeasonOut()) {
    framework::CommonTip::Show(
        framework::LocalizedUtil::t("UI_BATTLESELECTBOARD_ONONLINEGAMECLICK"));
    return;
  }
  RankMatchDialog::Show();
  core::StatEvent::段位赛_进入.Trigger();
}

void BattleSelectBoard::OnGuildSelectedClick() {
  const auto& hall = BattleMenuLinks::Ins().ShowStallHall;
  // The switch is read again at the press, so one turned off since the menu opened gives the tip.
  if (StallsOpen() && hall) return hall();
  // The hall also stays closed while it is not there.
  framework::CommonTip::Show(kStallClosed);
}

void BattleSelectBoard::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Strings("Sprites", Sprites);
  v.Reference("portrait", runtime::SlotFor(portrait));
  v.Reference("landscape", runtime::SlotFor(landscape));
  v.Reference("ranking", runtime::SlotFor(ranking));
  v.Reference("stallObj", runtime::SlotFor(stallObj));
  v.Reference("stallObjTV", runtime::SlotFor(stallObjTV));
  v.Reference("rankedBtn", runtime::SlotFor(rankedBtn));
  v.Reference("rankedBtnTV", runtime::SlotFor(rankedBtnTV));
  v.Reference("stallBtn", runtime::SlotFor(stallBtn));
  v.Reference("stallBtnTV", runtime::SlotFor(stallBtnTV));
}

}  // namespace xq::lobby
