/*
 * Runs the lobby page from first show to a joined desk: tab notices pick which panels are visible,
 * the match and watch pages ask the server for their data, and a mode button leads to a join
 * request. Awake wires the widgets to the handlers, and OnUIShow then switches the match tab on.
 * Replies arrive later through callbacks, so those that touch the page hold a reference and test
 * it first. The live list depends on two pieces of shared state, the chosen filter and the time of
 * the last successful fetch. JoinInDesk is static and needs no lobby instance, so its reply can
 * open the game board by itself.
 */
#include "game/online/OnlineSelectBoard.h"

#include <charconv>
#include <string>
#include <vector>

#include "board/CChessOnline.h"
#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "core/ads/AdService.h"
#include "core/ads/AdsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/links/INetworkReq.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/fit/AdaptorManager.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalSelectBoard.h"
#include "game/online/ChooseFieldDialog.h"
#include "game/online/OnlineLobbyLinks.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/scene/CloneMap.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::game {

using engine::OnlineGameMode;
using framework::LocalizedUtil;
using runtime::Log;

namespace {

// Position ties a name to a widget: entry i of each table names slot i of the matching array in
// Fields. Entry 0 belongs to mode number 1, so reordering a table would bind saved layouts to the
// wrong widgets.
constexpr const char* kCountFields[OnlineSelectBoard::kCountedModes] = {"count1", "count2",
                                                                        "count3", "count4"};
constexpr const char* kCountTVFields[OnlineSelectBoard::kCountedModes] = {"count1TV", "count2TV",
                                                                          "count3TV", "count4TV"};
constexpr const char* kModeFields[OnlineSelectBoard::kCountedModes] = {"mode1", "mode2", "mode3",
                                                                       "mode4"};
constexpr const char* kModeTVFields[OnlineSelectBoard::kCountedModes] = {"mode1TV", "mode2TV",
                                                                         "mode3TV", "mode4TV"};
constexpr const char* kSearchFields[6] = {"search0", "search1", "search2",
                                          "search3", "search4", "search5"};

// An unfilled slot is skipped, so a layout may leave out a panel.
void SetShown(const runtime::Ref<runtime::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// The whole text has to be the number. "12" gives 12; "12a" parses 12 but stops before the end and
// gives nothing. Empty text, a leading space and a value too large for int also give nothing.
std::optional<int> WholeNumber(const std::string& text) {
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

// A count member: a whole number, else 0.
int WholeCount(const json::JToken& t) {
  std::optional<double> d = t.IsNumber() ? t.GetDouble() : std::nullopt;
  // The cast drops the fraction, and comparing back reveals it: 3.0 stays 3, while 3.5 becomes 3,
  // differs and counts as 0.
  if (!d || *d != static_cast<double>(static_cast<int>(*d))) return 0;
  return static_cast<int>(*d);
}

void HideBanner() {
  core::Client* c = core::Client::Ins();
  if (c && c->Ads) c->Ads->HideBanner();
}

}  // namespace

void OnlineSelectBoard::Register() {
  // The argument is a typed null pointer used only to deduce T; it is never dereferenced.
  auto once = [](auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    // The test lets Register run again without registering these two types twice.
    if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
  };
  once(static_cast<OnlineSelectBoard*>(nullptr));
  once(static_cast<WatchListItem*>(nullptr));
  ChooseFieldDialog::Register();
}

void OnlineSelectBoard::Show() {
  if (core::AdService* ads = core::AdService::Ins()) ads->ShowInter("OpenCount");
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  // Without a stack nothing is covered and Group keeps its earlier value.
  if (!menu) {
    Log::Error("[Online] no screen stack to show the online lobby on");
    return;
  }
  // The top panel has no back button: the shared back bar is the way back.
  Group = menu->Cover({"UI/TopPanel", "UI/BottomWithBack", kUIName});
}

// Both the stored fetch time and the later age test read this clock, so their difference is a true
// age in milliseconds.
int64_t OnlineSelectBoard::NowMillis() { return runtime::FrameLoop::Ins().clock().UnixMillis(); }

void OnlineSelectBoard::Awake() {
  ComponentOf::Awake();
  runtime::OwnerToken me = Token();
  for (const auto* tab : {&matchBtn, &watchBtn, &localBtn}) {
    if (!*tab) continue;
    (*tab)->onActiveChange.AddListener(
        [this](bool on, const std::string& arg) { OnTabBtnClick(on, arg); }, me);
  }
  // The watch tab gets a second listener because OnTabBtnClick acts only on the args "1" and "2",
  // which stand for the match and local pages.
  if (watchBtn)
    watchBtn->onActiveChange.AddListener(
        [this](bool on, const std::string&) {
          if (on) OnWatchActive();
        },
        me);
  for (int i = 0; i < kCountedModes; i++) {
    // Button 0 carries "1", button 3 carries "4": the text JoinGame parses back into a mode. Each
    // lambda copies it, as the string ends with the loop pass. The portrait and television buttons
    // of one mode share the same arg.
    const std::string arg = std::to_string(i + 1);
    for (const auto* btn : {&modeBtns[i], &modeBtnsTV[i]})
      if (*btn) (*btn)->onClick.AddListener([this, arg] { onMatchItemClick(arg); }, me);
  }
  for (const auto& item : searchItems)
    if (item)
      item->onActiveChange.AddListener(
          [this](bool on, const std::string& arg) { OnSearchItemClick(on, arg); }, me);
  if (searchBtn) searchBtn->onClick.AddListener([this] { OnSearchNodeClick(); }, me);
  if (refreshBtn) refreshBtn->onClick.AddListener([this] { OnRefreshClick(); }, me);
  for (const auto* btn : {&battleBtn, &battleBtnTV})
    if (*btn) (*btn)->onClick.AddListener([this] { OnBattleClick(); }, me);
  for (const auto* btn : {&rankBtn, &rankBtnTV})
    if (*btn) (*btn)->onClick.AddListener([this] { OnRankClick(); }, me);
  if (localGameBtn) localGameBtn->onClick.AddListener([] { LocalSelectBoard::Show(); }, me);
  if (backBtn)
    backBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        me);
}

void OnlineSelectBoard::OnUIShow(const framework::UIArgs& args) {
  SingleUiBehaviour<OnlineSelectBoard>::OnUIShow(args);
  // The template is itself a scene object and would otherwise show up as an extra row.
  if (watchListItemTemplate) watchListItemTemplate->gameObject().SetActive(false);
  // The page is filled through the tab's change notice, which reaches OnMatchActive by way of
  // OnTabBtnClick.
  if (matchBtn) matchBtn->SetActive(true);
  if (const auto& praise = OnlineLobbyLinks::Ins().ShowPraisePrompt) praise();
  if (rankCostText) {
    rankCostText->SetText(
        LocalizedUtil::t("RankMode_Cost_Amount", {ChooseFieldDialog::System().RankModeCost}));
    // The television label copies the finished text, so both always show the same cost. It is
    // filled only when the portrait label exists.
    if (rankCostText_tv) rankCostText_tv->SetText(rankCostText->text());
  }
  HideBanner();
}

void OnlineSelectBoard::OnUIResume(bool fromCover) {
  SingleUiBehaviour<OnlineSelectBoard>::OnUIResume(fromCover);
  // Coming back to the watch tab asks the server whatever the age of the list, unlike
  // OnWatchActive, which may reuse a recent one.
  if (watchBtn && watchBtn->isActived) RefreshWatchList();
  HideBanner();
}

void OnlineSelectBoard::OnUIClose() {
  // Group is static and outlives this component, so it is dropped here rather than left pointing
  // at a closed screen.
  Group.reset();
  SingleUiBehaviour<OnlineSelectBoard>::OnUIClose();
}

void OnlineSelectBoard::OnTabBtnClick(bool isOn, const std::string& arg) {
  // A tab being switched off reports here too; only the one switched on chooses the page.
  if (!isOn) return;
  if (arg == "1") {
    OnMatchActive();
  } else if (arg == "2") {
    OnLocalActive();
  }
}

// Turns on one of the three panels and turns the other two off. The orientation is read at each
// call: a match page in landscape shows the television panel, in portrait the plain one, and the
// watch page ignores orientation.
void OnlineSelectBoard::ShowMatchPanels(bool match) {
  const bool landscape = framework::AdaptorManager::IsLandscape();
  SetShown(matchPanel, match && !landscape);
  SetShown(matchPanelTV, match && landscape);
  SetShown(watchPanel, !match);
}

void OnlineSelectBoard::OnMatchActive() {
  SetShown(localContent, false);
  SetShown(onlineContent, true);
  SetShown(searchNode, false);
  ShowMatchPanels(true);
  // The reply may come after the lobby is gone; the reference lets the callback notice that and
  // stop. A failed or empty reply leaves the labels as they were.
  runtime::Ref<OnlineSelectBoard> self(this);
  core::INetworkReq::Current().Req("Desk.GetPlayerCount", json::JObject::New(), true,
                                   [self](const framework::RPCResp& r) {
                                     if (!self || !r.Success() || !r.Ret) return;
                                     self->ShowPlayerCounts(*r.Ret);
                                   });
}

void OnlineSelectBoard::ShowPlayerCounts(const json::JToken& result) {
  // Label 0 uses k0 and the other three use k1. The two keys differ only when isKLMBGame is set;
  // otherwise all four labels share one wording.
  const char* k0 =
      isKLMBGame ? "ONLINE_SELECT_BOARD_ON_MATCH_QJ" : "ONLINE_SELECT_BOARD_ON_MATCH_ACTIVE";
  const char* k1 =
      isKLMBGame ? "ONLINE_SELECT_BOARD_ON_MATCH_JF" : "ONLINE_SELECT_BOARD_ON_MATCH_ACTIVE";
  for (int i = 0; i < kCountedModes; i++) {
    // The result is keyed by mode number as text, so label 0 reads member "1". With "1": 12 and
    // "2": 3.5 the first two labels show 12 and 0. A result that is not an object gives 0
    // everywhere.
    const int count = result.IsObject() ? WholeCount(*result[std::to_string(i + 1)]) : 0;
    if (playerCountLabel[i])
      playerCountLabel[i]->SetText(LocalizedUtil::t(i == 0 ? k0 : k1, {count}));
  }
  for (int i = 0; i < kCountedModes; i++)
    if (playerCountLabel_tv[i] && playerCountLabel[i])
      playerCountLabel_tv[i]->SetText(playerCountLabel[i]->text());
}

void OnlineSelectBoard::OnLocalActive() {
  SetShown(localContent, true);
  SetShown(onlineContent, false);
}

void OnlineSelectBoard::OnWatchActive() {
  SetShown(localContent, false);
  SetShown(onlineContent, true);
  ShowMatchPanels(false);
  SetShown(searchNode, false);
  // Zero means no fetch has succeeded yet. A list fetched at 10000 is kept through 15000, and from
  // 15001 on the server is asked again.
  if (_lastRefreshTime == 0 || NowMillis() - _lastRefreshTime > kWatchReuseMillis)
    RefreshWatchList();
}

void OnlineSelectBoard::RefreshWatchList() {
  // Clears whatever message an earlier reply left, before the new request goes out.
  if (loading) loading->SetText(std::nullopt);
  json::JObjectPtr param = json::JObject::New();
  // The All filter is expressed by leaving "mode" out; every other filter sends its own number.
  if (searchModeFilter != OnlineGameModeFilter::All)
    param->Add("mode", static_cast<int>(searchModeFilter));
  runtime::Ref<OnlineSelectBoard> self(this);
  core::INetworkReq::Current().Req(
      "Desk.GetList", param, true, [self](const framework::RPCResp& r) {
        if (!self) return;
        // On failure the old rows and the old fetch time both stay, so the failed attempt does not
        // count as a fresh list.
        if (!r.Success()) {
          if (self->loading) self->loading->SetText(LocalizedUtil::t("BOOK_BOARD_REFRESH_LIST"));
          return;
        }
        // Set for an empty list as well, so "no desks" is also reused for the five seconds.
        self->_lastRefreshTime = NowMillis();
        // The online content holds both the match and the watch page, so this is true on either of
        // them and false on the local page.
        const bool shown = self->OnlineShown();
        if (shown && self->scroll) self->scroll->StopMovement();
        // A success without a result yields no rows and takes the empty-list path below.
        json::JArrayPtr list = r.Ret ? r.Ret->GetArray() : nullptr;
        std::vector<json::JObjectPtr> rows;
        if (list)
          for (int i = 0; i < list->Count(); i++) rows.push_back(list->Item(i)->GetObject());
        if (!rows.empty()) {
          if (self->loading) self->loading->SetText(std::nullopt);
          if (shown && self->scroll) self->scroll->SetDatas(rows);
          return;
        }
        if (shown && self->scroll) self->scroll->Clear();
        if (self->loading)
          self->loading->SetText(LocalizedUtil::t("ONLINE_SELECT_BOARD_REFRESH_WATCH_LIST"));
      });
}

void OnlineSelectBoard::OnSearchNodeClick() {
  if (!searchNode) return;
  const bool show = !searchNode->activeSelf();
  searchNode->SetActive(show);
  // The filter's numeric value is the index, so the order of searchItems has to follow the
  // OnlineGameModeFilter values.
  const auto& tab = searchItems[static_cast<size_t>(searchModeFilter)];
  if (show && tab && !tab->isActived) {
    // Switching the tab on raises the same notice as a tap. The flag makes OnSearchItemClick
    // ignore it; otherwise opening the panel would close it at once and refetch the list.
    markingFilter_ = true;
    tab->SetActive(true);
    markingFilter_ = false;
  }
}

void OnlineSelectBoard::OnSearchItemClick(bool isOn, const std::string& arg) {
  if (!isOn || markingFilter_) return;
  std::optional<int> v = WholeNumber(arg);
  // An arg outside the enum is refused before the cast, and the filter in force and the open panel
  // stay as they are. This also keeps the filter usable as an index into searchItems.
  if (!v || *v < 0 || *v > static_cast<int>(OnlineGameModeFilter::Friend)) {
    Log::Warning("[Online] no live list filter \"" + arg + "\"");
    return;
  }
  searchModeFilter = static_cast<OnlineGameModeFilter>(*v);
  SetShown(searchNode, false);
  // The stored list belongs to the previous filter, so its age does not matter and a new one is
  // requested at once.
  RefreshWatchList();
}

void OnlineSelectBoard::OnBattleClick() {
  // Returning the call ends the method, so the log line is reached only when the entry is empty.
  // OnRankClick works the same way.
  if (const auto& open = OnlineLobbyLinks::Ins().OpenFriendBoard) return open();
  Log::Info("[Online] the friend board is not offered here");
}

void OnlineSelectBoard::OnRankClick() {
  if (const auto& open = OnlineLobbyLinks::Ins().OpenRankList) return open();
  Log::Info("[Online] the leaderboard is not offered here");
}

void OnlineSelectBoard::JoinGame(const std::string& arg) {
  std::optional<int> v = WholeNumber(arg);
  // Rank and Friend are the lowest and highest values accepted, so the cast below starts from a
  // number within that range.
  if (!v || *v < static_cast<int>(OnlineGameMode::Rank) ||
      *v > static_cast<int>(OnlineGameMode::Friend)) {
    Log::Warning("[Online] no online mode \"" + arg + "\" to join");
    return;
  }
  const auto mode = static_cast<OnlineGameMode>(*v);
  // Only ranked play goes straight on to the coin test; the other modes hand over to the field
  // dialog and nothing is joined here.
  if (mode != OnlineGameMode::Rank) {
    ChooseFieldDialog::Show(mode);
    return;
  }
  core::Client* c = core::Client::Ins();
  if (!c || !c->Player) {
    Log::Error("[Online] no player module for the ranked coin test");
    return;
  }
  // The join waits for the answer of the coin test. Too few coins end in a tip and no request is
  // sent.
  c->Player->CheckCoin(ChooseFieldDialog::System().RankModeCost, [](bool ok) {
    if (!ok) {
      framework::CommonTip::Show(LocalizedUtil::t("UI_SHOPPROPITEM_ONBUYCLICK"));
      return;
    }
    // Ranked play has no field choice, hence reward 0 and index 0.
    JoinInDesk(OnlineGameMode::Rank, 0, 0);
    core::StatEvent::对弈_棋技博弈.Trigger();
  });
}

// Only mode and index go to the server. The reward is used for the statistics text alone: 500 ends
// it with ",coin:500".
void OnlineSelectBoard::JoinInDesk(OnlineGameMode mode, int reward, int index) {
  GameBoard::WireNetworkLinks();
  json::JObjectPtr param = json::JObject::New();
  param->Add("mode", static_cast<int>(mode));
  param->Add("index", index);
  core::INetworkReq::Current().Req(
      "Desk.Join", param, true, [mode, reward](const framework::RPCResp& r) {
        if (!r.Success()) return;  // the request layer has shown the error
        std::shared_ptr<board::DeskInfo> desk = r.Ret ? board::DeskInfo::FromJson(*r.Ret) : nullptr;
        if (!desk) {
          Log::Error("[Online] the joined desk cannot be read");
          return;
        }
        Log::Info("[Online] joined " + r.Ret->ToString());
        // Read before the desk pointer is moved into Show, since it is empty afterwards. Joins in
        // other modes leave the last friend desk's id in place.
        if (mode == OnlineGameMode::Friend) FriendDeskId = desk->id;
        GameBoard::Show(board::GameInfo::OnlinePvp(mode), std::move(desk));
        json::JObjectPtr stat = json::JObject::New();
        stat->Add(LocalizedUtil::t("UI_GAMEBOARD_ONGAMESTART"),
                  std::string("mode:") + board::CChessOnline::ModeNameOf(mode) +
                      ",coin:" + std::to_string(reward));
        core::StatEvent::联机_模式选择.Trigger(stat);
      });
}

// The strings are the names under which slots are bound, so renaming one breaks layouts that use
// it. The filter, the fetch time and markingFilter_ are left out as run-time state. A new widget
// slot needs an entry here and in RemapRefs.
void OnlineSelectBoard::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("matchBtn", runtime::SlotFor(matchBtn));
  v.Reference("watchBtn", runtime::SlotFor(watchBtn));
  v.Reference("localBtn", runtime::SlotFor(localBtn));
  v.Reference("searchNode", runtime::SlotFor(searchNode));
  v.Reference("watchListItemTemplate", runtime::SlotFor(watchListItemTemplate));
  v.Reference("loading", runtime::SlotFor(loading));
  v.Reference("scroll", runtime::SlotFor(scroll));
  v.Bool("isKLMBGame", isKLMBGame);
  v.Reference("rankCostText", runtime::SlotFor(rankCostText));
  v.Reference("rankCostText_tv", runtime::SlotFor(rankCostText_tv));
  v.Reference("onlineContent", runtime::SlotFor(onlineContent));
  v.Reference("localContent", runtime::SlotFor(localContent));
  v.Reference("matchPanel", runtime::SlotFor(matchPanel));
  v.Reference("matchPanelTV", runtime::SlotFor(matchPanelTV));
  v.Reference("watchPanel", runtime::SlotFor(watchPanel));
  for (int i = 0; i < kCountedModes; i++) {
    v.Reference(kCountFields[i], runtime::SlotFor(playerCountLabel[i]));
    v.Reference(kCountTVFields[i], runtime::SlotFor(playerCountLabel_tv[i]));
    v.Reference(kModeFields[i], runtime::SlotFor(modeBtns[i]));
    v.Reference(kModeTVFields[i], runtime::SlotFor(modeBtnsTV[i]));
  }
  // The 6 has to match the sizes of both kSearchFields and searchItems.
  for (int i = 0; i < 6; i++) v.Reference(kSearchFields[i], runtime::SlotFor(searchItems[i]));
  v.Reference("searchBtn", runtime::SlotFor(searchBtn));
  v.Reference("refreshBtn", runtime::SlotFor(refreshBtn));
  v.Reference("battleBtn", runtime::SlotFor(battleBtn));
  v.Reference("rankBtn", runtime::SlotFor(rankBtn));
  v.Reference("battleBtnTV", runtime::SlotFor(battleBtnTV));
  v.Reference("rankBtnTV", runtime::SlotFor(rankBtnTV));
  v.Reference("localGameBtn", runtime::SlotFor(localGameBtn));
  v.Reference("backBtn", runtime::SlotFor(backBtn));
}

// Goes through the same references as Fields, so that a cloned lobby points at its own widgets and
// not at those of the source. isKLMBGame is a plain value and needs no remapping.
void OnlineSelectBoard::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(matchBtn);
  m.Remap(watchBtn);
  m.Remap(localBtn);
  m.Remap(searchNode);
  m.Remap(watchListItemTemplate);
  m.Remap(loading);
  m.Remap(scroll);
  m.Remap(rankCostText);
  m.Remap(rankCostText_tv);
  m.Remap(onlineContent);
  m.Remap(localContent);
  m.Remap(matchPanel);
  m.Remap(matchPanelTV);
  m.Remap(watchPanel);
  for (auto& r : playerCountLabel) m.Remap(r);
  for (auto& r : playerCountLabel_tv) m.Remap(r);
  for (auto& r : modeBtns) m.Remap(r);
  for (auto& r : modeBtnsTV) m.Remap(r);
  for (auto& r : searchItems) m.Remap(r);
  m.Remap(searchBtn);
  m.Remap(refreshBtn);
  m.Remap(battleBtn);
  m.Remap(rankBtn);
  m.Remap(battleBtnTV);
  m.Remap(rankBtnTV);
  m.Remap(localGameBtn);
  m.Remap(backBtn);
}

}  // namespace xq::game
