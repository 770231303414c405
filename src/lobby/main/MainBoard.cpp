/*
 * Runs the main board from the choice of its layout to the press of a button. Awake lets
 * MainBroadAdaptor pick a layout, and bind finds the widgets under it by name and wires the
 * buttons. OnUIShow fills the texts and badges, opens the dialogs that are due and starts
 * listeners and a one-second timer, which OnUIClose takes off again. OnUIPause and OnUIResume keep
 * InMainBoard up to date in between. A layout may lack a widget, so each is checked before use.
 * Several boards are reached through MainBoardLinks, whose entries may be empty.
 */
#include "lobby/main/MainBoard.h"

#include <cstdio>
#include <string>

#include "core/ads/AdsModule.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AutoAudioBtn.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/client/EventManager.h"
#include "core/client/RedPointEnum.h"
#include "core/client/TimerModule.h"
#include "core/links/INetworkReq.h"
#include "core/links/ISeasonModule.h"
#include "core/links/StartLinks.h"
#include "core/login/SarroModule.h"
#include "core/native/NativeModule.h"
#include "core/network/ConnectDialog.h"
#include "core/network/NetworkModule.h"
#include "core/player/FriendModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/shop/IAPModule.h"
#include "core/shop/ShopModule.h"
#include "core/start/ModMenu.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/localisation/Utils.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/ui/dialogs/BigCommonDialog.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/fit/AdaptorManager.h"
#include "framework/util/DateTimeExt.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalSelectBoard.h"
#include "game/chapter/EndGameChapterBoard.h"
#include "game/online/OnlineSelectBoard.h"
#include "lobby/battle/BattleSelectBoard.h"
#include "lobby/main/MainBoardLinks.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "lobby/profile/GuideBtnShow.h"
#include "lobby/rank/RankDialog.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/LayoutFile.h"
#include "shop/activity/ActivityBoard.h"
#include "shop/events/FlashSalesModel.h"
#include "shop/events/FlashSalesProxy.h"
#include "shop/mall/MallBoard.h"

namespace xq::lobby {

using core::StartLinks;
using framework::LocalizedUtil;
using runtime::GameObject;
using runtime::Log;

namespace {

// Null without a client or its config; callers then keep the normal layout name and leave the tip
// text alone.
core::ClientConfig* Config() {
  core::Client* c = core::Client::Ins();
  return c && c->Config ? c->Config.get() : nullptr;
}

bool IsLogin() { return StartLinks::Ask(StartLinks::Ins().IsLogin, false); }

void Stat(const core::StatEvent& e) { e.Trigger(); }

// A board of the table that is not built yet: its entry, or a log line.
void Open(const MainBoardLinks::Action& entry, const char* what) {
  if (entry) return entry();
  Log::Warning(std::string("[Lobby] ") + what + " is not there yet");
}

// A plain stored Unix time written as decimal text; 0 when unset or bad.
int64_t StoredSeconds(const char* key) {
  const std::string s = runtime::PlayerPrefs::GetString(key, "0");
  try {
    size_t used = 0;
    const long long v = std::stoll(s, &used);
    // Text with anything after the number is refused as a whole: "1700 x" has 6 characters, of
    // which stoll uses 4, and gives 0. Empty, non-numeric or too large text makes stoll throw,
    // which also ends in 0.
    return used == s.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}

// Looks up a component by the path of its object below root, such as "Top/Coins/Value". The result
// is null both when the path is missing and when the object has no such component.
template <class T>
T* Under(GameObject& root, const char* name) {
  runtime::RectTransform* t = root.transform().Find(name);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// Walks the whole tree below t, depth first, and adds each object of that name, including matches
// inside other matches. t itself is not tested. Results are appended, so the caller empties the
// list first.
void CollectNamed(runtime::RectTransform& t, const std::string& name,
                  std::vector<runtime::Ref<GameObject>>& out) {
  for (int i = 0; i < t.childCount(); i++) {
    runtime::RectTransform* c = t.GetChild(i);
    if (!c) continue;
    if (c->gameObject().name() == name) out.emplace_back(&c->gameObject());
    CollectNamed(*c, name, out);
  }
}

// The timer key of the board's 1-second badge update.
const int kRedPointTimer = 0;

}  // namespace

// --- layout choice

GameObject* MainBroadAdaptor::Apply() {
  core::ClientConfig* config = Config();
  // Television mode, a landscape screen or a missing portrait layout each ask for the wide one. If
  // that is missing too, portrait serves instead: with only portrait set on a television, wide is
  // true, !landscape turns portrait on, and portrait is returned. With neither set the result is
  // null, and Awake searches its own object.
  const bool wide =
      (config && config->TVMode) || framework::AdaptorManager::IsLandscape() || !portrait;
  if (portrait) portrait->SetActive(!wide || !landscape);
  if (landscape) landscape->SetActive(wide);
  if (wide && landscape) return landscape.get();
  return portrait.get();
}

void MainBroadAdaptor::Fields(runtime::FieldVisitor& v) {
  v.Reference("portrait", runtime::SlotFor(portrait));
  v.Reference("landscape", runtime::SlotFor(landscape));
}

// --- the board

MainBoard::MainBoard(const MainBoard& o) : ComponentOf(o) {}

MainBoard::~MainBoard() {
  // The event is shared by the program and outlives the board, so the handle is given back here.
  if (onBanner_) core::EventManager::Activity_BannerLoaded.Remove(onBanner_);
}

void MainBoard::Awake() {
  ComponentOf::Awake();
  GameObject* root = &gameObject();
  // Apply has to come before bind, which must search the layout that is shown: buttons wired in
  // the hidden one could not be pressed.
  if (auto* adaptor = gameObject().GetComponent<MainBroadAdaptor>()) {
    if (GameObject* shown = adaptor->Apply()) root = shown;
  }
  bind(*root);
  game::GameBoard::WireNetworkLinks();
  // A rename shows at once, also while a dialog is still above the board.
  core::PlayerModule::EventChangeName.Register([this](auto&, auto&) { Refresh(); }, Token());
  onBanner_ = core::EventManager::Activity_BannerLoaded.Register(
      [this](auto&, auto&) {
        // Once hidden by loaded banners, the notice is not shown again by this board.
        if (tempNotice) tempNotice->SetActive(false);
      },
      Token());
}

// Widgets are connected by path and not through Fields. A path renamed in a layout therefore
// raises no error: the reference stays null, and the text, badge or button drops out.
void MainBoard::bind(GameObject& root) {
  txtName = Under<runtime::Text>(root, "Top/Name");
  txtCoins = Under<runtime::Text>(root, "Top/Coins/Value");
  Tip = Under<runtime::Text>(root, "Tip");
  seasonText = Under<runtime::Text>(root, "SeasonTitle");
  if (runtime::RectTransform* t = root.transform().Find("SeasonBadge"))
    seasonRedPoint = &t->gameObject();
  if (runtime::RectTransform* t = root.transform().Find("Banner/TempNotice"))
    tempNotice = &t->gameObject();
  if (runtime::RectTransform* t = root.transform().Find("Bottom/BtnShop/Red"))
    shopRedPoint = &t->gameObject();
  // CollectNamed appends, so dots from an earlier bind have to go first.
  newMsg.clear();
  CollectNamed(root.transform(), "NewMsg", newMsg);
  // The carousel of activity banners goes into its slot.
  if (runtime::RectTransform* slot = root.transform().Find("Banner/Slot")) {
    // The layout is loaded first, because the loop below can find only buttons that are already in
    // the slot. A button that carries AutoAudioBtn already is passed over, so it does not get a
    // second one.
    runtime::LayoutLoader::Load("UI/ActivityBanner", &slot->gameObject());
    // The banners click like the board's other buttons.
    for (auto* b : slot->gameObject().GetComponentsInChildren<runtime::Button>(true))
      if (!b->gameObject().GetComponent<core::AutoAudioBtn>())
        if (auto click = runtime::ComponentRegistry::Create(core::AutoAudioBtn::kTypeName))
          b->gameObject().AddComponent(std::move(click));
  }

  // One row ties a path to the field that keeps the button and the method a press calls. A null
  // handler means the loop only finds the button; the two such rows are wired after it.
  struct Entry {
    const char* name;
    runtime::Ref<runtime::Button>* field;
    void (MainBoard::*handler)();
  };
  const Entry entries[] = {
      {"Top/BtnNick", &btnNick, &MainBoard::OnNickClick},
      {"BtnLocal", &btnLocal, nullptr},
      {"Bottom/BtnShop", &btnMall, &MainBoard::OnShopClick},
      {"BtnOnline", &btnOnline, nullptr},
      {"BtnEndGame", &btnEndGame, &MainBoard::OnEndGameClick},
      {"Bottom/BtnActivity", &btnActivity, &MainBoard::OnActivityClick},
      {"Bottom/BtnRankList", &btnRankList, &MainBoard::OnRankListClick},
      {"BtnRanking", &btnRanking, &MainBoard::OnRankingClick},
      {"BtnSarro", &goSarro, &MainBoard::OnsarroClick},
      {"Guide/BtnGuide", &btnGuide, &MainBoard::OnGuideMobileClick},
  };
  for (const Entry& e : entries) {
    *e.field = Under<runtime::Button>(root, e.name);
    // h copies the method pointer into the listener, since the table is a local and is gone when
    // bind returns.
    if (*e.field && e.handler)
      (*e.field)->onClick.AddListener([this, h = e.handler] { (this->*h)(); }, Token());
  }
  // The local games keep their own menu.
  if (btnLocal) btnLocal->onClick.AddListener([] { game::LocalSelectBoard::Show(); }, Token());
  if (btnOnline) btnOnline->onClick.AddListener([] { game::OnlineSelectBoard::Show(); }, Token());
}

// Without a ModMenu this returns quietly and Group keeps its former value. The config is read at
// each call, so a change of IsChangeMainMenu picks the other layout the next time the board is
// shown.
void MainBoard::Show() {
  core::ModMenu* menu = core::ModMenu::Ins();
  if (!menu) return;
  core::ClientConfig* config = Config();
  const bool changed = config && config->IsChangeMainMenu;
  Group = menu->Cover({changed ? kUIName1 : kUIName, "UI/TopPanel"});
}

void MainBoard::OnEnable() {
  ComponentOf::OnEnable();
  // A connect and the friend module's accept, chat and request events all lead to the same check.
  // EvtConnect is a pointer that may be null, hence the test in the loop.
  const core::ClientEvent* events[] = {
      StartLinks::Ins().EvtConnect, &core::FriendModule::EventOnAccept,
      &core::FriendModule::EventOnRecvChat, &core::FriendModule::EventOnRequest};
  for (const core::ClientEvent* e : events) {
    if (!e) continue;
    // The event is stored beside its handle, because OnDisable needs both to remove the listener.
    msgListeners_.emplace_back(e, e->Register([this](auto&, auto&) { CheckNewMsg(); }, Token()));
  }
  core::Client* c = core::Client::Ins();
  if (goSarro) goSarro->gameObject().SetActive(c && c->Sarro && c->Sarro->IsSarro());
}

void MainBoard::OnDisable() {
  // OnEnable registers anew each time. Without this, a board switched off and on again would send
  // the same query twice for one event.
  for (auto& [event, handle] : msgListeners_) event->Remove(handle);
  msgListeners_.clear();
  ComponentOf::OnDisable();
}

void MainBoard::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  InMainBoard = true;
  Refresh();
  CheckNewMsg();
  CheckFeedbackRedPoint();
  if (core::AudioManager* audio = core::AudioManager::Ins()) audio->PlayRandomMusic();
  core::ClientConfig* config = Config();
  if (Tip && config) Tip->SetText(config->GameTip);
  showSpeakBan();
  core::Client* c = core::Client::Ins();
  if (c && c->IAP) c->IAP->UpdateResults(nullptr, true);
  if (seasonRedPoint) {
    // A missing module, or one of another type, gives null here, and the badge is hidden.
    auto* season = c ? dynamic_cast<SeasonModule*>(c->Season) : nullptr;
    seasonRedPoint->SetActive(season && season->ShowRedPoint());
  }
  // The title is set now and again at each connect event, so a season number that changes with a
  // login reaches the board.
  SetSeasonTitle();
  listenSeasonTitle(true);
  if (c && c->Ads) c->Ads->HideBanner();
  // A non-zero shopListener_ means the listener is already in place, so a second show without a
  // close adds no other. This registration takes no owner token, so the callback tests one itself
  // before it touches the badge.
  if (c && c->Shop && c->Shop->NotifyMark && !shopListener_) {
    runtime::OwnerToken alive = Token();
    shopListener_ = c->Shop->NotifyMark->AddOnChange([this, alive](bool on) {
      if (!alive.expired() && shopRedPoint) shopRedPoint->SetActive(on);
    });
  }
  ShowDialogByOrder();
  // timerOn_ guards against a second timer in the same way. The address of kRedPointTimer serves
  // as the key, and OnUIClose must pass the same interval and key to remove the timer.
  if (c && c->Timer && !timerOn_) {
    timerOn_ = true;
    c->Timer->AddUpdateTimer(
        1, &kRedPointTimer, [this] { UpdateRedPoint(); }, Token());
  }
}

void MainBoard::OnUIPause(bool cover) {
  ComponentOf::OnUIPause(cover);
  // Cleared whether or not the pause comes from a cover. The start-up screens read this flag
  // through StartLinks::InMainBoard.
  InMainBoard = false;
}

void MainBoard::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  // Listeners and timer are not set up again here: those from OnUIShow stay until OnUIClose. What
  // may have changed under another screen is refreshed, namely the tip, name, coins and badges.
  InMainBoard = true;
  core::ClientConfig* config = Config();
  if (Tip && config) Tip->SetText(config->GameTip);
  Refresh();
  CheckNewMsg();
  CheckFeedbackRedPoint();
  // Of the dialogs opened at show, only this one is tried again on resume.
  SignShow();
  if (core::ModMenu* menu = core::ModMenu::Ins()) menu->RestartIfUpdate();
  core::Client* c = core::Client::Ins();
  if (c && c->Ads) c->Ads->HideBanner();
  auto* sales = c ? dynamic_cast<shop::FlashSalesModel*>(c->FlashSales) : nullptr;
  if (sales && sales->Vo().canShow) {
    // The offer opens whatever the query answers.
    core::INetworkReq::Current().Req(
        shop::FlashSalesProxy::kQuery, json::JObject::New(), false, [](const framework::RPCResp&) {
          // The entry is read when the reply comes. The callback uses nothing of the board, so it
          // needs no token and may run after the board has closed.
          const auto& show = MainBoardLinks::Ins().ShowFlashSales;
          if (show) return show(true);
          Log::Warning("[Lobby] the flash-sale dialog is not there yet");
        });
  }
}

void MainBoard::OnUIClose() {
  listenSeasonTitle(false);
  core::Client* c = core::Client::Ins();
  // With the shop or its mark already gone there is nothing to remove from, but the handle is
  // still set to 0, so the next show registers again.
  if (shopListener_ && c && c->Shop && c->Shop->NotifyMark)
    c->Shop->NotifyMark->RemoveOnChange(shopListener_);
  shopListener_ = 0;
  InMainBoard = false;
  if (timerOn_ && c && c->Timer) c->Timer->RemoveUpdateTimer(1, &kRedPointTimer);
  timerOn_ = false;
  ComponentOf::OnUIClose();
}

// Runs on show, on resume and after a rename. It writes both texts anew each time instead of
// tracking what changed.
void MainBoard::Refresh() {
  const StartLinks& links = StartLinks::Ins();
  const std::string name = StartLinks::Ask(links.PlayerName, std::string());
  const int64_t coins = StartLinks::Ask(links.PlayerCoins, int64_t{0});
  if (txtName) txtName->SetText(name);
  if (txtCoins) txtCoins->SetText(std::to_string(coins));
  Log::Info("[Lobby] main board: " + name + ", " + std::to_string(coins) + " coins");
}

// CheckNewMsg switches the dots together, so the first one found on answers for all. A layout
// without dots gives false.
bool MainBoard::NewMsgShown() const {
  for (const auto& dot : newMsg)
    if (dot && dot->activeSelf()) return true;
  return false;
}

void MainBoard::CheckNewMsg() {
  // The dots go off at once and come back only with a reply that counts something. A player who is
  // not logged in, a failed request or an empty reply therefore leaves them off.
  for (auto& dot : newMsg)
    if (dot) dot->SetActive(false);
  if (!IsLogin()) return;
  json::JObjectPtr p = json::JObject::New();
  // The stored times of the last friend and chat queries go along; a key that was never written is
  // sent as 0.
  p->Add("friend", StoredSeconds("LastFriendQuery"));
  p->Add("chat", StoredSeconds("LastChatQuery"));
  runtime::OwnerToken alive = Token();
  core::INetworkReq::Current().Req(
      "Friend.RedPoint", p, false, [this, alive](const framework::RPCResp& resp) {
        // The reply may come after the board is destroyed, so the token is tested before newMsg is
        // touched.
        if (alive.expired() || !resp.Success() || !resp.Ret || !resp.Ret->IsObject()) return;
        auto count = [&resp](const char* name) {
          json::JTokenPtr v = resp.Ret->Item(name);
          return v ? v->OptLong(0) : 0;
        };
        // A count missing from the reply is taken as 0. With friend 0, request 2 and chat 0 the
        // sum is 2, and the dots go on.
        if (count("friend") + count("request") + count("chat") <= 0) return;
        for (auto& dot : newMsg)
          if (dot) dot->SetActive(true);
      });
}

void MainBoard::CheckFeedbackRedPoint() {
  const int64_t now = framework::TimeUtil::Timestamp();
  core::Client* c = core::Client::Ins();
  const int id = c && c->Player && c->Player->Me() ? c->Player->Me()->ID : 0;
  // Asks again only when more than kFeedbackInterval has passed and a player ID is known. This
  // exit leaves lastRequestTime alone, so a call made before the ID is there does not start a new
  // wait.
  if (now - lastRequestTime <= kFeedbackInterval || id <= 0) return;
  // Captures nothing and writes a static flag, so a late answer does not need the board to be
  // alive.
  auto done = [](bool on) { showFeedbackPoint = on; };
  // A set FeedbackQuery takes the place of the framework's query and gets the same ID text and
  // callback.
  if (FeedbackQuery) {
    FeedbackQuery(std::to_string(id), done);
  } else {
    framework::OrrinCenter::CheckFeedbackRedPoint(std::to_string(id), done);
  }
  // After the feedback check, the phone-binding guide's own (it acts only on
  // television).
  if (GuideBtnShow* guide = GuideBtnShow::Ins()) guide->Check();
  // Stamped when the query goes out, not when it is answered, so one that gets no answer also
  // holds back the next for the interval.
  lastRequestTime = now;
}

void MainBoard::showSpeakBan() {
  const int64_t ban = core::NetworkModule::ForbidSpeak;
  // The notice needs a ban that is still running as well as FirstLogin2. A ban that ends at
  // exactly the current second counts as over.
  if (ban <= 0 || !core::NetworkModule::FirstLogin2 || framework::TimeUtil::Timestamp() >= ban)
    return;
  const framework::DateTime d = framework::DateTimeExt::ToDateTime(ban);
  char date[16];
  // A four-digit year makes ten characters and the closing zero, which fit the 16 bytes; snprintf
  // would cut off anything longer.
  std::snprintf(date, sizeof date, "%04d/%02d/%02d", d.year, d.month, d.day);
  framework::CommonDialog::Alert(
      LocalizedUtil::t("NetworkModule_OnLogin_forbidSpeak", {std::string(date)}));
}

void MainBoard::SetSeasonTitle() {
  if (!seasonText) return;
  core::Client* c = core::Client::Ins();
  const int cur = c && c->Season ? c->Season->CurSeason : 0;
  seasonText->SetText(framework::Utils::SeasonTitle(cur));
}

void MainBoard::listenSeasonTitle(bool on) {
  const core::ClientEvent* connect = StartLinks::Ins().EvtConnect;
  // The old listener goes first, whether listening is turned on or off, so turning it on twice
  // still leaves one. A handle of 0 means none is registered.
  if (onTitle_ && connect) connect->Remove(onTitle_);
  onTitle_ = 0;
  if (on && connect)
    onTitle_ = connect->Register([this](auto&, auto&) { SetSeasonTitle(); }, Token());
}

// Runs the three checks in turn at each show. SignShow holds back while ShowLocalTip is true, so
// the sign-in dialog does not open on top of the location one.
void MainBoard::ShowDialogByOrder() {
  CheckLocation();
  CheckNewAccount();
  SignShow();
}

void MainBoard::CheckLocation() {
  core::Client* c = core::Client::Ins();
  // The location question is asked only when the language is Chinese. An empty ShowLocation entry
  // opens nothing and, unlike in Open, logs nothing.
  if (framework::Localization::Language() != framework::LanguageEnum::zh) return;
  if (!c || !c->Player || !c->Player->ShowLocalTip()) return;
  if (const auto& show = MainBoardLinks::Ins().ShowLocation) show();
}

void MainBoard::CheckNewAccount() {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Player || !c->Player->NewAccount) return;
  ChangeNickDialog::Show(StartLinks::Ask(StartLinks::Ins().PlayerName, std::string()));
}

void MainBoard::SignShow() {
  core::Client* c = core::Client::Ins();
  // While the location tip is still due, this steps aside. OnUIResume calls it again, so the
  // dialog gets its turn on a return to the board after the tip is settled.
  if (!c || !c->Player || c->Player->ShowLocalTip()) return;
  if (const auto& show = MainBoardLinks::Ins().SignShowDialog) show();
}

void MainBoard::UpdateRedPoint() {
  // Called once a second by the timer from OnUIShow. It only announces the TimeGift badge; the
  // event's listeners do the updating.
  core::EventManager::RedPoint_UpdateEvent.Trigger({core::RedPointEnum::TimeGift});
}

// --- buttons

void MainBoard::OnNickClick() {
  ChangeNickDialog::Show(StartLinks::Ask(StartLinks::Ins().PlayerName, std::string()));
}

void MainBoard::OnShopClick() { shop::MallBoard::Show(0, 0); }

void MainBoard::OnSignClick() { core::ConnectDialog::Show(nullptr); }

void MainBoard::OnRankingClick() {
  BattleSelectBoard::Show();
  Stat(core::StatEvent::主界面_比赛_进入);
}

void MainBoard::OnRankListClick() {
  RankDialog::Show();
  Stat(core::StatEvent::排行榜_入口);
}

// With an empty entry, Open writes the second argument into its log line, so a press without a
// board leaves a trace.
void MainBoard::OnBookClick() { Open(MainBoardLinks::Ins().ShowRecordsWall, "the records wall"); }

void MainBoard::OnFollowClick() { Open(MainBoardLinks::Ins().ShowFollow, "the follow board"); }

void MainBoard::OnBattleSelectClick() { game::GameBoard::JoinRobotDesk(); }

void MainBoard::OnEndGameClick() { game::EndGameChapterBoard::Show(); }

void MainBoard::OnFriendClick() { Open(MainBoardLinks::Ins().ShowFriend, "the friend board"); }

void MainBoard::OnOnlineGiftClick() {
  Open(MainBoardLinks::Ins().ShowOnlineGift, "the online gift dialog");
}

void MainBoard::OnFirstPayClick() {
  Open(MainBoardLinks::Ins().ShowFirstPay, "the first purchase dialog");
}

void MainBoard::OnActivityClick() { shop::ActivityBoard::Show(0); }

void MainBoard::OnNewYearSignClick() {
  Open(MainBoardLinks::Ins().ShowNewYearSign, "the new-year sign-in dialog");
}

void MainBoard::OnGuideMobileClick() { GuideMobileDialog::Show(); }

// The cases are tested in order. Without a login there is a tip; when CanGet is false, the dialog
// opens with false; a player already connected gets the reward at once. Otherwise the dialog opens
// with true, and its callback starts the connection, whose reply leads to the reward.
void MainBoard::OnsarroClick() {
  if (!IsLogin()) {
    framework::CommonTip::Show(LocalizedUtil::t("UI_MAINBOARD_ONSARROCLICK"));
    return;
  }
  core::Client* c = core::Client::Ins();
  if (!c || !c->Sarro) return;
  if (!c->Sarro->CanGet()) {
    framework::BigCommonDialog::Show(false, nullptr);
    return;
  }
  core::ClientConfig* config = Config();
  if (config && config->IsConnectSNS) {
    c->Sarro->GetReward(nullptr);
    return;
  }
  framework::BigCommonDialog::Show(true, [] {
    // The client is fetched again in each callback, as it may have gone while the dialog or the
    // connection was open. Nothing of the board is captured, so the board may close in the
    // meantime.
    core::Client* client = core::Client::Ins();
    if (!client || !client->Native) return;
    client->Native->ConnectSNS("sarro", [](json::JObjectPtr reply) {
      core::Client* now = core::Client::Ins();
      if (!now) return;
      if (now->Config) now->Config->IsConnectSNS = true;
      if (reply && now->Sarro) now->Sarro->GetReward(nullptr);
    });
  });
}

// Nothing is added to the base's fields, because bind looks up the board's widgets by path.
void MainBoard::Fields(runtime::FieldVisitor& v) { ComponentOf::Fields(v); }

}  // namespace xq::lobby
