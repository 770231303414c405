/*
 * Presents the outcome of an online game and carries the player on to whatever comes next. Show
 * hands the result to OnUIShowArgs, which stores it and starts a delay; show() then decides win or
 * draw, fills the rows and starts the coin count that Update advances through Tick. The buttons
 * lead to rewarded videos, the record, or the two coroutines RestartRoutine and CloseRoutine,
 * which branch on the desk mode and copy what they need before they wait. Both pass non-ranked
 * players through CheckCoinInArea or a stake check before the next game. Calls into other parts of
 * the game go through OnlineResultLinks and BoardLinks, whose handlers may be unset, so nearly
 * each use has a fallback or does nothing.
 */
#include "game/online/OnlineGameOverDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "board/CChess.h"
#include "board/CChessOnline.h"
#include "board/CChessRecord.h"
#include "board/StallDeskInfo.h"
#include "core/ads/AdService.h"
#include "core/ads/AdsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/client/EventManager.h"
#include "core/client/SystemModule.h"
#include "core/links/AutoResetEvent.h"
#include "core/links/INetworkReq.h"
#include "core/links/IStallModel.h"
#include "core/links/IVipModel.h"
#include "core/links/PlayerLinks.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiGrey.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "game/board/BoardLinks.h"
#include "game/board/GameBoard.h"
#include "game/board/GameEventState.h"
#include "game/board/GameOverPlayerItem.h"
#include "game/board/OnlineGamePanel.h"
#include "game/board/PlayerInfoItem.h"
#include "game/online/RequestPraiseDialog.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/RectTransform.h"

namespace xq::game {

using board::CChess;
using engine::GameMode;
using engine::GameResult;
using engine::OnlineGameMode;
using framework::LocalizedUtil;
using runtime::Log;

namespace {

// The field the result keeps while no field choice is linked.
int ownField = 0;

core::Client* TheClient() { return core::Client::Ins(); }

// Null until a client exists; callers test the result and fall back to fixed defaults.
core::SystemModule* System() {
  core::Client* c = TheClient();
  return c ? c->System : nullptr;
}

core::PlayerModule* Player() {
  core::Client* c = TheClient();
  return c ? c->Player : nullptr;
}

bool TVMode() {
  core::Client* c = TheClient();
  return c && c->Config && c->Config->TVMode;
}

bool IsVip() {
  core::Client* c = TheClient();
  return c && c->VIP && c->VIP->IsVip();
}

// The configured bonus for a VIP win, or 50 coins while there is no system module.
int VipRewardCoin() { return System() ? System()->VipRewardCoin : 50; }

void SetActive(const runtime::Ref<runtime::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void Tip(const std::string& text) { core::PlayerLinks::ShowTip(text); }

// A null param is sent as an empty object, so callers without arguments need not build one.
void Send(const std::string& action, json::JObjectPtr param,
          core::INetworkReq::OnDone onDone = nullptr) {
  core::INetworkReq::Current().Req(action, param ? std::move(param) : json::JObject::New(), true,
                                   std::move(onDone));
}

json::JObjectPtr ReadyParam(bool ready) {
  json::JObjectPtr p = json::JObject::New();
  p->Add("ready", ready);
  return p;
}

// An analytics event with the desk mode under the play-again name text.
void StatWithMode(const core::StatEvent& event, OnlineGameMode mode) {
  json::JObjectPtr p = json::JObject::New();
  p->Add(LocalizedUtil::t("UI_ONLINEGAMEOVERDIALOG_ONRESTARTCLICK"),
         std::string(board::CChessOnline::ModeNameOf(mode)));
  event.Trigger(p);
}

framework::UIMod<>* Menu() { return framework::AppStacks::Menu(); }

// An unset link gives null rather than calling an empty std::function, which would throw; BackTo
// then ignores the null group.
framework::UIGroup* GroupOf(const std::function<framework::UIGroup*()>& get) {
  return get ? get() : nullptr;
}

// Does nothing when there is no screen stack or no group, so callers may pass the result of
// GroupOf unchecked.
void BackTo(framework::UIGroup* group) {
  if (framework::UIMod<>* menu = Menu(); menu && group) menu->BackTo(group, true);
}

void BackToBoard() { BackTo(GameBoard::Group.get()); }

void CleanBoard() {
  if (CChess* chess = CChess::Ins()) chess->Clean();
}

void ShowPanel() {
  GameBoard* b = GameBoard::Ins();
  if (b && b->onlinePanel) b->onlinePanel->gameObject().SetActive(true);
}

// A linked handler replaces the request entirely; the plain "Desk.ChangeDesk" message goes out
// only when none is set.
void ChangeDesk(int index) {
  if (const auto& change = OnlineResultLinks::Ins().ChangeDesk) return change(index);
  json::JObjectPtr p = json::JObject::New();
  p->Add("index", index);
  Send("Desk.ChangeDesk", p);
}

// Without a linked handler the bottom plate is marked ready at once and the server is told
// afterwards, without waiting for its reply.
void ToggleReady() {
  if (const auto& toggle = OnlineResultLinks::Ins().ToggleReady) return toggle();
  GameBoard* b = GameBoard::Ins();
  if (b && b->playerInfoItemBottom) b->playerInfoItemBottom->SetReady(true);
  Send(OnlineGamePanel::kChangeReady, ReadyParam(true));
}

core::IStallModel* Stall() {
  core::Client* c = TheClient();
  return c ? c->Stall : nullptr;
}

bool StallBlacklisted() {
  core::IStallModel* s = Stall();
  return s && s->GetMyBlackStateByStallId();
}

// Opens the dialog only when both a handler is linked and a desk exists, so a handler never
// receives a null desk from here.
void StallDialog(const BoardLinks::StallDialog& open,
                 const std::shared_ptr<board::StallDeskInfo>& desk) {
  if (open && desk) open(desk);
}

}  // namespace

// ---------------------------------------------------------------- links

int OnlineResultLinks::CurField() {
  // Getter and setter fall back to ownField separately. They should be linked as a pair: with only
  // one of them set, a field written by SetField would not be the one read back here.
  const auto& get = Ins().GetCurField;
  return get ? get() : ownField;
}

void OnlineResultLinks::SetField(int field) {
  if (const auto& set = Ins().SetCurField)
    set(field);
  else
    ownField = field;
}

// ---------------------------------------------------------------- dialog

OnlineGameOverDialog::OnlineGameOverDialog() {
  // The handler has to be set in both constructors, since it is what routes the typed arguments
  // from Show to OnUIShowArgs.
  SetShowArgsHandler(&OnlineGameOverDialog::OnUIShowArgs);
}

// Of this class's own members only needShowAppraise is copied; the rest start from their defaults,
// so a clone does not inherit a running count or timer.
OnlineGameOverDialog::OnlineGameOverDialog(const OnlineGameOverDialog& o)
    : ComponentOf(o), needShowAppraise(o.needShowAppraise) {
  SetShowArgsHandler(&OnlineGameOverDialog::OnUIShowArgs);
}

// The Has test keeps a repeated call from registering the type twice. The praise dialog is
// registered along with it because closing a ranked result opens that dialog.
void OnlineGameOverDialog::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<OnlineGameOverDialog>();
  RequestPraiseDialog::Register();
}

void OnlineGameOverDialog::Show(const std::vector<int>& scoreChange, int reward, float delay,
                                const board::GameInfo& gameInfo,
                                std::shared_ptr<board::DeskInfo> deskInfo) {
  // The interstitial is requested before the screen stack is looked up, so it does not depend on
  // the dialog being shown.
  if (core::AdService* ads = core::AdService::Ins())
    ads->ShowInter(core::AdsModule::OpenOnlineGameOver);
  framework::UIMod<>* menu = Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the online result on");
    return;
  }
  // The order and types of these arguments must match the parameters of OnUIShowArgs, which
  // receives them.
  menu->Overlay({kUIName},
                framework::MakeArgs(scoreChange, reward, delay, gameInfo, std::move(deskInfo)));
}

void OnlineGameOverDialog::Awake() {
  ComponentOf::Awake();
  // Each listener is added with this component's token as its owner, which ties the callbacks
  // capturing this to the component. Buttons that are not set are skipped.
  runtime::OwnerToken me = Token();
  auto bind = [&me](const runtime::Ref<runtime::Button>& b, std::function<void()> fn) {
    if (b) b->onClick.AddListener(std::move(fn), me);
  };
  bind(restartBtn, [this] { OnRestartClick(); });
  bind(closeBtn, [this] { OnCloseClick(); });
  bind(reviewBtn, [this] { OnReviewClick(); });
  bind(collectBtn, [this] { OnCollectClick(); });
  bind(shareBtn, [this] { OnShareClick(); });
  bind(adBtn, [this] { OnAdClick(); });
  bind(adObj, [this] { OnAdAddScoreClick(); });
}

// Resets everything that belongs to one result, so an instance shown again keeps nothing of the
// last game. The content stays hidden until show() runs after the delay.
void OnlineGameOverDialog::OnUIShowArgs(std::vector<int> changes, int shownReward, float delay,
                                        board::GameInfo info,
                                        std::shared_ptr<board::DeskInfo> desk) {
  ins = runtime::Ref<OnlineGameOverDialog>(this);
  _gameInfo = std::move(info);
  _deskInfo = std::move(desk);
  // There is one score change per side, and later code indexes 0 and 1 without a check. A shorter
  // list is padded with zeros: {12} becomes {12, 0}.
  changes.resize(2, 0);
  scoreChange = std::move(changes);
  reward = shownReward;
  _startReward = 0;
  // The count runs on the size of the reward and Tick adds the sign from reward itself: a reward
  // of -30 counts from 0 up to 30 and reads "-30".
  _finalReward = std::abs(reward);
  _timer = 0;
  doubled_ = false;
  const OnlineGameMode mode = DeskMode();
  // Ranked and friend games pay no coins here, which hides the coin row and makes OnAdClick return
  // at once.
  noReward = mode == OnlineGameMode::Rank || mode == OnlineGameMode::Friend;
  counting_ = false;
  SetActive(content, false);
  const bool stall = mode == OnlineGameMode::StallGame;
  if (reviewBtn) reviewBtn->gameObject().SetActive(!stall);
  if (collectBtn) collectBtn->gameObject().SetActive(!stall);
  // A delay still pending from an earlier showing is cancelled first; otherwise show() would run
  // twice, and with it the VIP bonus request.
  if (showTimer_) runtime::FrameLoop::Ins().Cancel(showTimer_);
  showTimer_ = runtime::FrameLoop::Ins().After(
      delay, [this] { show(); }, Token());
  core::Client* c = TheClient();
  if (c && c->Ads) c->Ads->ShowBanner("");
}

void OnlineGameOverDialog::OnUIClose() {
  // A dialog closed before its delay fills nothing afterwards.
  if (showTimer_) runtime::FrameLoop::Ins().Cancel(showTimer_);
  showTimer_ = 0;
  counting_ = false;
  // Cleared only if it still points here, so that closing an old instance does not drop the
  // reference to a newer one.
  if (ins.get() == this) ins.reset();
  ComponentOf::OnUIClose();
}

// The live board decides while there is one; the side stored with the game info is used only
// without it.
int OnlineGameOverDialog::MySide() const {
  if (CChess* chess = CChess::Ins()) return chess->MyPlayer().Side;
  return _gameInfo.MySide;
}

// Looks at the desk of this result first, then at the board's current desk, and last at the game
// info. That last step can only tell a stall game from the rest, which count as Normal10.
OnlineGameMode OnlineGameOverDialog::DeskMode() const {
  if (_deskInfo) return _deskInfo->mode;
  GameBoard* b = GameBoard::Ins();
  if (b && b->deskInfo) return b->deskInfo->mode;
  return _gameInfo.Mode == GameMode::StallGame ? OnlineGameMode::StallGame
                                               : OnlineGameMode::Normal10;
}

// The amount the count ends on. A VIP win adds the bonus, so 100 coins won with a bonus of 50 end
// at 150; a VIP loss adds nothing.
int OnlineGameOverDialog::FinalReward() const {
  return IsVip() && isWin ? _finalReward + VipRewardCoin() : _finalReward;
}

// The daily allowance less the count kept in today's data: 3 allowed and 1 used leave 2. The
// result can drop below zero if the allowance shrinks, so show() clamps it for the label and
// compares with 1 for the offer.
int OnlineGameOverDialog::AdScoreTimesLeft() {
  core::SystemModule* s = System();
  const int daily = s ? s->OnlineGameOverScoreResetDailyTimes : 3;
  int used = 0;
  if (core::PlayerModule* p = Player(); p && p->Today.OnlineGameOver)
    used = p->Today.OnlineGameOver->Item("adTimes")->OptInt(0);
  return daily - used;
}

void OnlineGameOverDialog::show() {
  // The timer has just fired, so its id is forgotten and a later OnUIClose has nothing to cancel.
  showTimer_ = 0;
  counting_ = true;
  _timer = 0;
  if (watchAddCoinLabel)
    watchAddCoinLabel->SetText(LocalizedUtil::t("LOCAL_GAME_OVER_DIALOG_ON_UI_SHOW"));
  CChess* chess = CChess::Ins();
  const int mySide = MySide();
  // The result and the winner come from the live board if there is one, else from the desk passed
  // in. With neither, the result is None and there is no winning side.
  const GameResult result =
      chess ? chess->Result : (_deskInfo ? _deskInfo->result : GameResult::None);
  const int winSide = chess ? chess->WinSide : (_deskInfo ? _deskInfo->winner : engine::SIDE_NONE);
  const bool draw = result == GameResult::Draw;
  // A draw is never a win, whatever winning side is recorded.
  isWin = !draw && winSide == mySide;
  SetActive(drawObj, draw);

  GameBoard* board = GameBoard::Ins();
  // Row index, side and score index are the same number here: side 0 fills the left row with
  // scoreChange[0], side 1 the right row with scoreChange[1].
  for (int side = 0; side < 2; ++side) {
    GameOverPlayerItem* row = (side == 0 ? leftPlayer : rightPlayer).get();
    if (!row) continue;
    PlayerInfoItem* plate = board ? board->GetPlayerItemBySide(side) : nullptr;
    const core::PlayerInfo* player = plate ? plate->PlayerInfo.get() : nullptr;
    // A seat left during the game shows the player the game started with.
    if ((!player || player->ID == -1) && board) player = &board->StallOverDialogInfo;
    if (player) row->SetDataWithScoreChange(*player, scoreChange[side]);
  }
  SetActive(winObj, isWin);
  SetActive(loseObj, !isWin);

  core::SystemModule* sys = System();
  const int threshold = sys ? sys->OnlineGameOverScoreShowAd : -15;
  const int daily = sys ? sys->OnlineGameOverScoreResetDailyTimes : 3;
  const int left = AdScoreTimesLeft();
  if (adObj) {
    // Offered for a loss at or past the threshold. With the default of -15, a change of -20
    // qualifies and -10 does not; a try must also be left today, and TV mode never gets the offer.
    const bool offer = scoreChange[mySide == 1 ? 1 : 0] <= threshold && left >= 1 && !TVMode();
    adObj->gameObject().SetActive(offer);
    if (offer) core::StatEvent::免扣积分_弹出.Trigger();
    core::Client* c = TheClient();
    // Checked after the event above, so that event is also triggered for clients whose
    // configuration then hides the button.
    if (offer && !(c && c->Config && c->Config->SupportIAA)) adObj->gameObject().SetActive(false);
  }
  if (labAdAddScore)
    labAdAddScore->SetText(
        LocalizedUtil::t("UI_ONLINEGAMEOVERDIALOG_SHOW",
                         {std::to_string(std::max(left, 0)), std::to_string(daily)}));
  SetActive(content, true);
  if (needShowAppraise) TryToShowRequestPraiseDialog(isWin);

  runtime::GameObject* coinRow = nullptr;
  // The label's parent is the whole coin row, so hiding it removes whatever stands beside the
  // number as well.
  if (coinAddLabel && coinAddLabel->transform().parent())
    coinRow = &coinAddLabel->transform().parent()->gameObject();
  if (noReward) {
    if (coinRow) coinRow->SetActive(false);
    SetActive(VipTip, false);
  } else {
    if (coinRow) coinRow->SetActive(true);
    const bool vipWin = IsVip() && isWin;
    SetActive(VipTip, vipWin);
    if (VipCoin) VipCoin->SetText(std::to_string(VipRewardCoin()));
    // The bonus is requested as soon as the result appears, with no click needed. FinalReward adds
    // the same amount to the displayed total, so the two must stay in step.
    if (vipWin)
      if (core::PlayerModule* p = Player()) p->GetAdCoinReward(VipRewardCoin(), false);
  }
  // Doubling is offered for coins won, once.
  if (adBtn) {
    adBtn->gameObject().SetActive(!noReward);
    // The last argument is true while the button can be used, so after a loss or a zero reward it
    // stays visible but disabled.
    framework::UiGrey::SetBtnDisableGrey(adBtn.get(), !noReward && reward > 0);
  }
  if (isWin && _gameInfo.Mode == GameMode::OnlinePvp) {
    if (const auto& flash = OnlineResultLinks::Ins().FlashSalesShow) flash();
  }
  // Clearing the plate of a player who left must come after the rows are filled, because the rows
  // read their player from these plates.
  if (board && board->playerInfoItemTop && board->playerInfoItemTop->IsLeave)
    board->playerInfoItemTop->SetDeskPlayer(nullptr);
}

void OnlineGameOverDialog::Update() {
  if (counting_) Tick(static_cast<float>(runtime::FrameLoop::Ins().DeltaTime()));
}

// Counts from _startReward to FinalReward in half a second. With 0 and 200, a timer of 0.25 gives
// k = 0.5 and shows 100; from 0.5 on, k stays at 1 and the value at 200.
void OnlineGameOverDialog::Tick(float dt) {
  _timer += dt;
  if (_timer <= 0) return;
  const int end = FinalReward();
  const float k = std::min(2 * _timer, 1.0f);
  const int value = static_cast<int>(
      std::floor(static_cast<float>(_startReward) + static_cast<float>(end - _startReward) * k));
  if (value > end || !coinAddLabel) return;
  std::string text = reward < 0 ? "-" : "+";
  text += std::to_string(value);
  // Counting stays on after the end is reached, so this comparison is what avoids setting the same
  // text every frame.
  if (coinAddLabel->text() != text) coinAddLabel->SetText(text);
}

void OnlineGameOverDialog::OnAdClick() {
  // The flag refuses a second click while a video or its grant is under way, not only after the
  // coins have arrived.
  if (noReward || reward <= 0 || doubled_) return;
  core::Client* c = TheClient();
  if (!c || !c->Ads || !c->Ads->IsVideoReady("")) {
    Tip(LocalizedUtil::t("No_Video_See"));
    return;
  }
  GameBoard* b = GameBoard::Ins();
  if (b && b->eventState) b->eventState->over_ad();
  core::AdService* service = core::AdService::Ins();
  if (!service) return;
  doubled_ = true;
  if (adBtn) framework::UiGrey::SetBtnDisableGrey(adBtn.get(), false);
  // Video and grant both answer later, so the dialog is held through a Ref and tested on each
  // return. Mode and amount are copied now and do not depend on its state at that time.
  runtime::Ref<OnlineGameOverDialog> self(this);
  const OnlineGameMode mode = DeskMode();
  const int amount = reward;
  service->ShowVideo(true, [self, mode, amount] {
    if (!self) return;
    StatWithMode(core::StatEvent::联机结算_关闭, mode);
    core::PlayerModule* p = Player();
    if (!p) return;
    p->GetAdCoinReward(amount, false, [self](bool ok) {
      if (!self) return;
      if (ok) return self->OnDoubleGranted();
      // A failed grant may be asked for again.
      self->doubled_ = false;
      if (self->adBtn) framework::UiGrey::SetBtnDisableGrey(self->adBtn.get(), true);
    });
  });
}

// Restarts the count from the coins already won: a reward of 100 now runs from 100 to 200, plus
// the VIP bonus where FinalReward adds one.
void OnlineGameOverDialog::OnDoubleGranted() {
  _startReward = reward;
  _finalReward = 2 * reward;
  _timer = 0;
  IsAdSouse = false;
  counting_ = true;
}

void OnlineGameOverDialog::OnAdAddScoreClick() {
  core::StatEvent::免扣积分_点击.Trigger();
  core::AdService* service = core::AdService::Ins();
  if (!service) return;
  runtime::Ref<OnlineGameOverDialog> self(this);
  service->ShowVideo(true, [self] {
    if (!self) return;
    core::StatEvent::免扣积分_成功.Trigger();
    self->IsAdSouse = true;
    json::JObjectPtr p = json::JObject::New();
    // Sends the signed change of the player's own side, so a loss of 20 points goes out as -20.
    p->Add("score", self->scoreChange[self->MySide() == 1 ? 1 : 0]);
    p->Add("mode", static_cast<int>(self->DeskMode()));
    Send("Desk.AddScoreByAd", p, [self](const framework::RPCResp& resp) {
      if (!resp.Success()) return;
      const json::JTokenPtr& r = resp.Ret;
      core::PlayerModule* player = Player();
      // The scores in the reply are stored even if the dialog has closed by now; only hiding the
      // button below needs it. Saving comes last so that it covers the scores and the new count of
      // videos used.
      if (r && r->IsObject() && player && player->Me()) {
        core::MeInfo& me = *player->Me();
        me.NScore = r->Item("nScore")->GetInt();
        me.RScore = r->Item("rScore")->GetInt();
        if (player->Today.OnlineGameOver)
          player->Today.OnlineGameOver->Set("adTimes", r->Item("times")->OptInt(0));
        player->SaveMyInfo();
      }
      if (self && self->adObj) self->adObj->gameObject().SetActive(false);
    });
  });
}

void OnlineGameOverDialog::OnReviewClick() {
  const int recordId = _deskInfo ? _deskInfo->recordID : 0;
  const bool stall = DeskMode() == OnlineGameMode::StallGame;
  json::JObjectPtr param = json::JObject::New();
  param->Add("id", recordId);
  param->Add("full", true);
  // The callback captures plain values instead of the dialog, so the replay still opens if the
  // result is closed while the request runs.
  Send("Record.ViewRecord", param, [recordId, stall](const framework::RPCResp& resp) {
    if (!resp.Success() || !resp.Ret || !resp.Ret->IsObject()) return;
    // The desk is given up only once the record has arrived; a failed request returns above and
    // leaves the player seated.
    if (stall) {
      if (core::IStallModel* s = Stall()) runtime::Spawn(s->LeaveStallDesk());
    } else {
      core::INetworkReq::Current().Req("Desk.Leave", json::JObject::New(), true,
                                       [](const framework::RPCResp&) {});
    }
    const json::JToken& r = *resp.Ret;
    std::vector<int> moves;
    // An entry that is not a number becomes move 0, which keeps the later moves at their
    // positions.
    if (json::JArrayPtr list = r["moveList"]->GetArray())
      for (const json::JTokenPtr& m : *list) moves.push_back(m->GetInt().value_or(0));
    const int result = r["result"]->OptInt(0);
    // The number is cast to the enum only when it lies between 0 and Leave; anything else is
    // logged and replayed as None.
    const bool known = result >= 0 && result <= static_cast<int>(GameResult::Leave);
    if (!known) Log::Warning("[Game] record result unknown: " + std::to_string(result));
    auto record = std::make_shared<board::CChessRecord>(
        r["fen"]->OptString(), std::move(moves),
        known ? static_cast<GameResult>(result) : GameResult::None,
        r["winner"]->OptInt(engine::SIDE_NONE));
    record->RecordID = recordId;
    json::JArrayPtr players = r["players"]->GetArray();
    // Seats missing from the reply, or not given as objects, are filled with the player's own
    // data, or with an empty PlayerInfo if that is absent too.
    auto player = [&players](int i) {
      json::JTokenPtr p = players && i < players->Count() ? players->Item(i) : nullptr;
      if (p && p->IsObject()) return core::PlayerInfo(*p);
      core::PlayerModule* m = Player();
      return m && m->Me() ? core::PlayerInfo(*m->Me()) : core::PlayerInfo();
    };
    board::GameInfo info =
        board::GameInfo::ViewRecord(record, player(0), player(1), r["collect"]->OptBool(false));
    if (GameBoard* b = GameBoard::Ins())
      b->ViewRecord(info);
    else
      Log::Warning("[Game] no open game board to replay record " + std::to_string(recordId));
  });
}

void OnlineGameOverDialog::OnCollectClick() {
  // An unset Collect counts as not collected. It is set to true only after the server confirms, so
  // a failed request can be repeated.
  if (_gameInfo.Collect.value_or(false)) {
    Tip(LocalizedUtil::t("GameRecord_Collected"));
    return;
  }
  json::JObjectPtr param = json::JObject::New();
  param->Add("id", _deskInfo ? _deskInfo->recordID : 0);
  runtime::Ref<OnlineGameOverDialog> self(this);
  Send("Record.Collect", param, [self](const framework::RPCResp& resp) {
    if (!resp.Success()) return;
    core::StatEvent::复盘_收藏.Trigger();
    Tip(LocalizedUtil::t("GAME_BOARD_ON_COLLECT_CLICK"));
    if (!self) return;
    self->_gameInfo.Collect = true;
    if (self->collectLabel) self->collectLabel->SetText(LocalizedUtil::t("Collected"));
  });
}

void OnlineGameOverDialog::OnShareClick() { Tip(LocalizedUtil::t("MAIN_BOARD_ON_SHOP_CLICK")); }

// Only passes the win or loss on; CloseRoutine calls RequestPraiseDialog::Show separately, for
// ranked games.
void OnlineGameOverDialog::TryToShowRequestPraiseDialog(bool win) {
  RequestPraiseDialog::SetWinCount(win);
}

// ---------------------------------------------------------------- the ways on

bool OnlineGameOverDialog::CheckCoinInArea() {
  const OnlineGameMode mode = DeskMode();
  if (mode == OnlineGameMode::StallGame || mode == OnlineGameMode::Friend) return true;
  core::PlayerModule* p = Player();
  core::SystemModule* sys = System();
  const int coins = p && p->Me() && p->Me()->Coin ? p->Me()->Coin->Amount() : 0;
  const std::vector<int32_t> none;
  const std::vector<int32_t>& mins = sys ? sys->ModeEnterCostMin : none;
  const std::vector<int32_t>& maxs = sys ? sys->ModeEnterCostMax : none;
  const int field = OnlineResultLinks::CurField();
  // A field outside the tables is no field the coins fit.
  const bool known = field >= 0 && static_cast<size_t>(field) < mins.size() &&
                     static_cast<size_t>(field) < maxs.size();
  if (!known) Log::Warning("[Game] coin field " + std::to_string(field) + " is not in the tables");
  // Both bounds are inclusive, and a maximum of zero or less means no upper limit. With a band of
  // 1000 to 5000, exactly 5000 coins still fit and 5001 do not.
  if (known && coins >= mins[field] && (maxs[field] <= 0 || coins <= maxs[field])) return true;
  int fit = 0;
  // Searches from the highest field down for the first minimum the coins reach. With minimums {0,
  // 1000, 5000} and 3000 coins, field 2 fails and field 1 is taken. Field 0 is not tested, as it
  // is the answer when nothing else fits, empty tables included.
  for (int i = static_cast<int>(mins.size()) - 1; i > 0; --i) {
    if (coins >= mins[i]) {
      fit = i;
      break;
    }
  }
  OnlineResultLinks::SetField(fit);
  framework::CommonDialog::Confirm(
      LocalizedUtil::t("UI_ONLINEGAMEOVERDIALOG_CHECKCOININAREA"),
      [fit] {
        CleanBoard();
        json::JObjectPtr param = json::JObject::New();
        param->Add("index", fit);
        // The panel and the desk change wait for the server to accept the new field; on failure
        // neither happens.
        Send("Desk.ChangeDeskCoin", param, [fit](const framework::RPCResp& resp) {
          if (!resp.Success()) return;
          ShowPanel();
          ChangeDesk(fit);
        });
      },
      [] {
        if (GameBoard* b = GameBoard::Ins()) b->OnLeave();
      });
  return false;
}

void OnlineGameOverDialog::OnRestartClick() { runtime::Spawn(RestartRoutine(), Token()); }

void OnlineGameOverDialog::OnCloseClick() { runtime::Spawn(CloseRoutine(), Token()); }

// Leaves the desk first and, if asked, the stall itself. A failed reply ends the routine before
// the screen changes or the alert appears; only a complete exit returns to the hall and tells the
// player why.
runtime::Task<bool> OnlineGameOverDialog::LeaveBlacklistedStall(bool leaveStall) {
  core::IStallModel* stall = Stall();
  if (!stall) co_return true;
  framework::RPCResp left = co_await stall->LeaveStallDesk();
  if (!left.Success()) co_return true;
  if (leaveStall) {
    framework::RPCResp out = co_await stall->Leave();
    if (!out.Success()) co_return true;
  }
  BackTo(GroupOf(OnlineResultLinks::Ins().StallHallGroup));
  framework::CommonDialog::Alert(LocalizedUtil::t("GAMECLIENT_STALLMODULE_ONBLACKLIST"));
  // The board is gone with the stall: nothing more to do for the desk.
  co_return true;
}

runtime::Task<void> OnlineGameOverDialog::RestartRoutine() {
  // The routine may outlive the dialog: keep what it reads.
  const OnlineGameMode mode = DeskMode();
  // Copied because members may not be read once the routine has waited or the dialog has been
  // closed by BackToBoard.
  const board::GameInfo info = _gameInfo;
  CleanBoard();
  StatWithMode(core::StatEvent::联机结算_重新开始, mode);
  core::PlayerModule* player = Player();
  core::SystemModule* sys = System();
  if (mode == OnlineGameMode::Rank) {
    const int cost = sys ? sys->RankModeCost : 0;
    runtime::Ref<OnlineGameOverDialog> self(this);
    if (!player) co_return;
    // Too few coins for the ranked entry cost end in the normal close path, provided the dialog
    // still exists; enough coins lead straight to a new desk in the current field.
    player->CheckCoin(cost, [self](bool enough) {
      if (!enough) {
        if (self) self->OnCloseClick();
        return;
      }
      BackToBoard();
      ChangeDesk(OnlineResultLinks::CurField());
    });
    co_return;
  }
  if (mode == OnlineGameMode::StallGame) {
    if (StallBlacklisted()) {
      co_await LeaveBlacklistedStall(true);
      co_return;
    }
    const std::shared_ptr<board::StallDeskInfo> stallDesk = info.StallDeskInfo;
    const int stake = stallDesk ? stallDesk->Coin : 0;
    bool enough = false;
    if (player) {
      // Turns the callback into something the coroutine can wait for. The event is shared so that
      // the callback holds it too, and enough is set before the event is, so the value is ready on
      // resuming.
      auto done = std::make_shared<core::AutoResetEvent>();
      player->CheckCoin(stake, [&enough, done](bool ok) {
        enough = ok;
        done->Set();
      });
      co_await done->WaitOne();
    }
    if (!enough) co_return;
    BackToBoard();
    core::IStallModel* stall = Stall();
    GameBoard* board = GameBoard::Ins();
    if (!stall || !board || !stallDesk) co_return;
    const std::shared_ptr<board::DeskInfo> desk = stallDesk->DeskInfo;
    // A seat without a positive ID counts as empty. When this is true, desk and its oppPlayer are
    // both non-null, which the branches below rely on.
    const bool hasOpp = desk && desk->oppPlayer && desk->oppPlayer->ID > 0;
    // The owner may get ready without an opponent and then shows as matching. The desk's existing
    // time rules are sent again before the ready request, each awaited in turn.
    if (player && player->ID == stallDesk->OwnerID) {
      ShowPanel();
      if (board->onlinePanel) board->onlinePanel->SetMatching(!hasOpp);
      const engine::TimeOption& t = stallDesk->TimeOption;
      co_await stall->EditStallDeskRule(stallDesk->ID, static_cast<int>(t.TotalTime),
                                        static_cast<int>(t.StepTime),
                                        static_cast<int>(t.CountDown));
      co_await stall->ChangeReady(true);
    } else if (!hasOpp) {
      Log::Info("对方不在");
      co_return;
    } else if (desk->oppPlayer->Ready) {
      // A guest gets ready only after the owner has; otherwise the tips dialog opens and the
      // routine ends without marking the plate or sending the event.
      co_await stall->ChangeReady(true);
    } else {
      Log::Info("房主还未准备");
      StallDialog(BoardLinks::Ins().ShowStallTips, stallDesk);
      co_return;
    }
    if (GameBoard* b = GameBoard::Ins(); b && b->playerInfoItemBottom)
      b->playerInfoItemBottom->SetReady(true);
    StatWithMode(core::StatEvent::联机对战_准备, mode);
    co_return;
  }
  BackToBoard();
  // On false the question opened by the check decides what follows, so the board must not be
  // cleaned or readied here.
  if (!CheckCoinInArea()) co_return;
  CleanBoard();
  ShowPanel();
  ToggleReady();
}

runtime::Task<void> OnlineGameOverDialog::CloseRoutine() {
  const OnlineGameMode mode = DeskMode();
  const board::GameInfo info = _gameInfo;
  const std::shared_ptr<board::DeskInfo> resultDesk = _deskInfo;
  const bool showStake = ShowStallStake;
  // The request holds for one closing only. It is read and cleared before the first early return,
  // so no path leaves it set for the next game.
  ShowStallStake = false;
  if (info.Mode == GameMode::StallGame && StallBlacklisted()) {
    co_await LeaveBlacklistedStall(false);
    co_return;
  }
  StatWithMode(core::StatEvent::联机结算_关闭, mode);
  if (mode == OnlineGameMode::Rank) {
    core::INetworkReq::Current().Req("Desk.Leave", json::JObject::New(), true,
                                     [](const framework::RPCResp&) {});
    framework::UIGroup* lobby = GroupOf(OnlineResultLinks::Ins().LobbyGroup);
    // Falls back to the main group when the lobby link is unset or yields no group.
    BackTo(lobby ? lobby : GroupOf(OnlineResultLinks::Ins().MainGroup));
    RequestPraiseDialog::Show();
    co_return;
  }
  BackToBoard();
  if (!CheckCoinInArea()) co_return;
  CleanBoard();
  GameBoard* board = GameBoard::Ins();
  if (!board) co_return;
  PlayerInfoItem* bottom = board->playerInfoItemBottom.get();
  PlayerInfoItem* top = board->playerInfoItemTop.get();
  const std::shared_ptr<board::StallDeskInfo> stallDesk = info.StallDeskInfo;
  if (info.Mode == GameMode::StallGame) {
    // A stall game refills the plates from the stall's own desk, including each side's ready mark;
    // missing players are passed on as null and shown as not ready.
    const std::shared_ptr<board::DeskInfo> desk = stallDesk ? stallDesk->DeskInfo : nullptr;
    const board::DeskPlayerInfo* me = desk ? desk->myPlayer.get() : nullptr;
    const board::DeskPlayerInfo* opp = desk ? desk->oppPlayer.get() : nullptr;
    if (bottom) {
      bottom->SetStallPlayer(me);
      bottom->SetReady(me && me->Ready);
    }
    if (top) {
      top->SetStallPlayer(opp);
      top->SetReady(opp && opp->Ready);
    }
  } else {
    // The other modes first withdraw the ready state on the server, then seat the players of the
    // board's current desk.
    Send(OnlineGamePanel::kChangeReady, ReadyParam(false), [](const framework::RPCResp&) {});
    ShowPanel();
    const std::shared_ptr<board::DeskInfo>& desk = board->deskInfo;
    if (bottom) bottom->SetPlayer(desk && desk->myPlayer ? desk->myPlayer.get() : nullptr);
    if (top) top->SetPlayer(desk && desk->oppPlayer ? desk->oppPlayer.get() : nullptr);
  }
  // Comes after the plates have been refilled in either branch, and before the steps that concern
  // stall games alone.
  if (board->onlinePanel) board->onlinePanel->AutoReady();
  if (mode != OnlineGameMode::StallGame) co_return;
  const auto& blacklisted = OnlineResultLinks::Ins().MemberBlacklisted;
  if (blacklisted && blacklisted()) {
    core::IStallModel* stall = Stall();
    if (!stall) co_return;
    // A blacklisted member gets the alert and the change of screen only after the desk has really
    // been left; a failed reply keeps the player where they are.
    framework::RPCResp left = co_await stall->LeaveStallDesk();
    if (!left.Success()) co_return;
    framework::CommonDialog::Alert(LocalizedUtil::t("UI_ONLINEGAMEOVERDIALOG_ONCLOSECLICK"));
    framework::UIGroup* hall = GroupOf(OnlineResultLinks::Ins().StallGroup);
    BackTo(hall ? hall : GroupOf(OnlineResultLinks::Ins().MainGroup));
    co_return;
  }
  if (showStake) {
    core::Client* c = TheClient();
    // The configuration picks between two dialogs: the stake one when stakes are open, else the
    // timing rules.
    const bool stakes = c && c->Config && c->Config->IsOpenStallStake;
    StallDialog(stakes ? BoardLinks::Ins().ShowStallStake : BoardLinks::Ins().ShowStallTimingRules,
                stallDesk);
    co_return;
  }
  core::PlayerModule* player = Player();
  const bool both = resultDesk && resultDesk->myPlayer && resultDesk->oppPlayer;
  // The owner's event needs two real players at the desk that was just finished, an ID of -1
  // marking an empty seat. The copy taken at the start is used because the dialog may be gone
  // after BackToBoard.
  if (both && player && stallDesk && player->ID == stallDesk->OwnerID &&
      resultDesk->myPlayer->ID != -1 && resultDesk->oppPlayer->ID != -1) {
    core::EventManager::EventOwnerReady.Trigger({true});
  }
  StallDialog(BoardLinks::Ins().ShowStallTips, stallDesk);
}

// Visits the scene references and the one setting, needShowAppraise. Values of a single result,
// such as reward and _timer, are left out because OnUIShowArgs sets them anew each time.
void OnlineGameOverDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("content", runtime::SlotFor(content));
  v.Reference("winObj", runtime::SlotFor(winObj));
  v.Reference("loseObj", runtime::SlotFor(loseObj));
  v.Reference("drawObj", runtime::SlotFor(drawObj));
  v.Reference("adObj", runtime::SlotFor(adObj));
  v.Reference("leftPlayer", runtime::SlotFor(leftPlayer));
  v.Reference("rightPlayer", runtime::SlotFor(rightPlayer));
  v.Reference("watchAddCoinLabel", runtime::SlotFor(watchAddCoinLabel));
  v.Reference("coinAddLabel", runtime::SlotFor(coinAddLabel));
  v.Reference("collectLabel", runtime::SlotFor(collectLabel));
  v.Reference("labAdAddScore", runtime::SlotFor(labAdAddScore));
  v.Reference("VipTip", runtime::SlotFor(VipTip));
  v.Reference("reviewBtn", runtime::SlotFor(reviewBtn));
  v.Reference("collectBtn", runtime::SlotFor(collectBtn));
  v.Reference("VipCoin", runtime::SlotFor(VipCoin));
  v.Reference("adBtn", runtime::SlotFor(adBtn));
  v.Reference("restartBtn", runtime::SlotFor(restartBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
  v.Reference("shareBtn", runtime::SlotFor(shareBtn));
  v.Bool("needShowAppraise", needShowAppraise);
}

}  // namespace xq::game
