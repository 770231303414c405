/*
 * Shows the result of a ranked match and, when the tier changed, a second dialog for the rise or
 * fall. OnUIShowArgs works out the own side, the score before the match and the change, sets the
 * badge to the old score, and spawns the routines that later reveal the content, count the change
 * up and open RankUpOrDownDialog. While that second dialog is still due, rankChangedTween holds
 * back the continue button. The buttons leave the desk and go back to the ranked entry, fetch the
 * record for a replay, or collect the record. The desk is optional throughout, with the game info
 * or neutral values standing in for it.
 */
#include "lobby/rank/RankMatchOverDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "board/CChess.h"
#include "board/CChessRecord.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/links/INetworkReq.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "lobby/rank/RankLinks.h"
#include "lobby/rank/RankMatchDialog.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using framework::LocalizedUtil;
using runtime::Log;

namespace {

// Fire and forget: the reply is ignored, so the navigation that follows does not wait for it or
// depend on its success.
void Leave() {
  core::INetworkReq::Current().Req("Desk.Leave", json::JObject::New(), true,
                                   [](const framework::RPCResp&) {});
}

// Empty when the client, the season module or the row is absent. OnUIShowArgs then reports no tier
// change, since it compares only two known tiers.
std::optional<int32_t> TierOf(int32_t score) {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Season) return std::nullopt;
  auto row = c->Season->GetRankDataByScore(score);
  if (!row) return std::nullopt;
  return row->RankType;
}

int32_t MaxTicket() {
  core::Client* c = core::Client::Ins();
  return c && c->System ? c->System->MaxTicket : 3;
}

// Returns a copy, so later changes to the local player do not reach it. Without a local player it
// is a default PlayerInfo.
core::PlayerInfo OwnInfo() {
  core::Client* c = core::Client::Ins();
  if (c && c->Player && c->Player->Me()) return *c->Player->Me();
  return core::PlayerInfo();
}

void Tip(const char* key) { framework::CommonTip::Show(LocalizedUtil::t(key)); }

}  // namespace

RankMatchOverDialog::RankMatchOverDialog() {
  SetShowArgsHandler(&RankMatchOverDialog::OnUIShowArgs);
}

// Copies the scene references only. The game and desk of a match arrive through OnUIShowArgs.
RankMatchOverDialog::RankMatchOverDialog(const RankMatchOverDialog& o)
    : ComponentOf(o),
      content(o.content),
      winObj(o.winObj),
      loseObj(o.loseObj),
      drawObj(o.drawObj),
      rankIcon(o.rankIcon),
      scoreLabel(o.scoreLabel),
      timeLabel(o.timeLabel),
      collectLabel(o.collectLabel),
      continueBtn(o.continueBtn),
      reviewBtn(o.reviewBtn),
      collectBtn(o.collectBtn) {
  SetShowArgsHandler(&RankMatchOverDialog::OnUIShowArgs);
}

// Without a screen stack the result is logged and dropped. The arguments must keep the order and
// types of OnUIShowArgs, which receives them.
void RankMatchOverDialog::Show(json::JTokenPtr scoreChange, float delay,
                               const board::GameInfo& gameInfo,
                               std::shared_ptr<board::DeskInfo> deskInfo) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show UI/RankMatchOverDialog on");
    return;
  }
  menu->Overlay(UINames,
                framework::MakeArgs(std::move(scoreChange), delay, gameInfo, std::move(deskInfo)));
}

void RankMatchOverDialog::Awake() {
  ComponentOf::Awake();
  if (continueBtn) continueBtn->onClick.AddListener([this] { OnContinueClick(); }, Token());
  if (reviewBtn) reviewBtn->onClick.AddListener([this] { OnReviewClick(); }, Token());
  if (collectBtn) collectBtn->onClick.AddListener([this] { OnCollectClick(); }, Token());
}

// A score of 1200 with "+" and 15 gives "1200(+15)". The sign is passed separately, so value has
// to be the absolute amount.
std::string RankMatchOverDialog::ScoreText(int32_t score, const std::string& sign, int32_t value) {
  return std::to_string(score) + "(" + sign + std::to_string(value) + ")";
}

int32_t RankMatchOverDialog::ScoreOfSide(int side) const {
  // The plates show the desk's seats; without a desk, the game's players.
  if (_deskInfo) {
    for (const auto& seat : {_deskInfo->myPlayer, _deskInfo->oppPlayer}) {
      if (seat && seat->Side == side) {
        if (seat->SScore) return *seat->SScore;
        // The first seat of that side settles the search. If it has no score, the result is the
        // logged 0, and the players in the game info are not asked.
        break;
      }
    }
  } else {
    // Without a desk, a side other than MySide is taken as the opponent's.
    const core::PlayerInfo& p = side == _gameInfo.MySide ? _gameInfo.MyPlayer : _gameInfo.OppPlayer;
    if (p.SScore) return *p.SScore;
  }
  Log::Warning("[Season] no season score for side " + std::to_string(side) + ", counted 0");
  return 0;
}

void RankMatchOverDialog::OnUIShowArgs(json::JTokenPtr scoreChange, float delay,
                                       board::GameInfo gameInfo,
                                       std::shared_ptr<board::DeskInfo> deskInfo) {
  // Both members are set first because ScoreOfSide and the fallbacks below read them.
  _gameInfo = std::move(gameInfo);
  _deskInfo = std::move(deskInfo);
  board::CChess* chess = board::CChess::Ins();
  // The running board knows the side played; the game info stands in when there is no board.
  const int side = chess ? chess->MyPlayer().Side : _gameInfo.MySide;
  // A null change is passed on as an empty array, so ScoreChangeOf gets a token to read either
  // way.
  const int32_t change =
      SeasonModule::ScoreChangeOf(scoreChange ? *scoreChange : *json::JArray::New(), side);
  const int32_t score = ScoreOfSide(side);

  const auto before = TierOf(score);
  // The score is the one before the match, so the new tier is that of the sum: with 980 and a
  // change of 30, the tiers of 980 and 1010 are compared.
  const auto after = TierOf(score + change);
  if (before && after && *before != *after) {
    // Set before the routine is spawned, so a click on continue is held back from now on.
    // RankChangeRoutine clears it.
    rankChangedTween = true;
    runtime::Spawn(RankChangeRoutine(delay, change > 0, score + change), Token());
  }
  // Shows the old score on purpose: ChangeSliderByEndGame, called later by ScoreRoutine, animates
  // from the row stored here.
  if (rankIcon) rankIcon->SetRankIcon(score);
  // No change counts as a plus, so a 0 reads "(+0)".
  const std::string sign = change >= 0 ? "+" : "-";
  if (scoreLabel) scoreLabel->SetText(ScoreText(score, sign, std::abs(change)));

  // The board's own result comes first, then the desk's. With neither, the game counts as having
  // no result and no winner.
  const engine::GameResult result =
      chess ? chess->Result : (_deskInfo ? _deskInfo->result : engine::GameResult::None);
  const int winSide = chess ? chess->WinSide : (_deskInfo ? _deskInfo->winner : engine::SIDE_NONE);
  const bool draw = result == engine::GameResult::Draw;
  // Exactly one of the three marks is meant to be on. A draw overrides the winner; otherwise a
  // winning side other than the own one is a loss.
  if (drawObj) drawObj->SetActive(draw);
  if (winObj) winObj->SetActive(!draw && winSide == side);
  if (loseObj) loseObj->SetActive(!draw && winSide != side);

  // Hidden until ScoreRoutine has waited out the delay and turns it on again.
  if (content) content->SetActive(false);
  runtime::Spawn(ScoreRoutine(delay, score, change, sign), Token());

  runtime::Ref<RankMatchOverDialog> self(this);
  core::INetworkReq::Current().Req(
      "Season.Clear", json::JObject::New(), true, [self](const framework::RPCResp& resp) {
        // The reply is used for the ticket count alone. A missing count shows as 0, and a failed
        // request leaves the label as it is.
        if (!self || !resp.Success() || !self->timeLabel) return;
        json::JTokenPtr ticket =
            resp.Ret && resp.Ret->IsObject() ? resp.Ret->Item("ticket") : nullptr;
        self->timeLabel->SetText(std::to_string(ticket ? ticket->OptInt(0) : 0) + "/" +
                                 std::to_string(MaxTicket()));
      });
  framework::BannerAds::ShowBanner("", false);
}

// The text and sign are rebuilt from parameters taken by value, so the routine does not depend on
// the caller's locals after its first wait.
runtime::Task<void> RankMatchOverDialog::ScoreRoutine(double delay, int32_t score, int32_t change,
                                                      std::string sign) {
  co_await runtime::Wait(delay);
  if (content) content->SetActive(true);
  // Runs after the content is on, so the bar's motion and the count start together in view.
  if (rankIcon) rankIcon->ChangeSliderByEndGame(change);
  if (change == 0) {
    if (scoreLabel) scoreLabel->SetText(ScoreText(score, "+", 0));
    co_return;
  }
  double t = 0;
  const int32_t total = std::abs(change);
  for (;;) {
    t += runtime::FrameLoop::Ins().DeltaTime();
    // Capped at 1, so a long frame cannot count past the total.
    const double part = std::min(t / kCountSeconds, 1.0);
    // Floor rounds towards minus infinity, so losses run slightly ahead of gains: halfway through,
    // +15 shows 7 while -15 gives -7.5, then -8, and shows 8. At part 1 the value equals the total
    // in both cases, which ends the loop.
    const int32_t v = static_cast<int32_t>(std::abs(std::floor(change * part)));
    if (v >= total) {
      if (scoreLabel) scoreLabel->SetText(ScoreText(score, sign, total));
      co_return;
    }
    if (scoreLabel) scoreLabel->SetText(ScoreText(score, sign, v));
    // Hands control back until the next frame; without it the loop would run the whole count
    // inside one frame.
    co_await runtime::NextFrame();
  }
}

runtime::Task<void> RankMatchOverDialog::RankChangeRoutine(double delay, bool up, int32_t final) {
  // Waits the same delay as ScoreRoutine plus the length of its count, so the tier dialog comes
  // once the number has been counted.
  co_await runtime::Wait(delay + kCountSeconds);
  // Cleared before the dialog opens, so continue works again once the player is back on the
  // result.
  rankChangedTween = false;
  RankUpOrDownDialog::Show(up, final);
}

void RankMatchOverDialog::OnContinueClick() {
  Leave();
  // The tier dialog is still due and would open over the next screen. The desk has been left
  // already, but the result stays until a later click.
  if (rankChangedTween) return;
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) return;
  framework::UIGroup* battle = nullptr;
  // The link can be empty or return null; both leave battle null and lead to the plain Back below.
  if (const auto& group = RankLinks::Ins().BattleMenuGroup) battle = group();
  if (battle) {
    menu->BackTo(battle, true);
  } else {
    Log::Info("[Season] no battle menu to return to: only the result closes");
    menu->Back(true);
  }
  // Sends its own "Season.Clear" and opens when the reply arrives, so the entry screen shows the
  // score and tickets after the match.
  RankMatchDialog::Show();
}

void RankMatchOverDialog::OnReviewClick() {
  Leave();
  auto param = json::JObject::New();
  // Copied into the callback, which does not capture the dialog, so the replay can open even if
  // the result has been closed meanwhile. Without a desk the id is 0.
  const int recordId = _deskInfo ? _deskInfo->recordID : 0;
  param->Add("id", recordId);
  param->Add("full", true);
  core::INetworkReq::Current().Req(
      "Record.ViewRecord", param, true, [recordId](const framework::RPCResp& resp) {
        if (!resp.Success() || !resp.Ret || !resp.Ret->IsObject()) return;
        const json::JToken& r = *resp.Ret;
        std::vector<int> moves;
        if (json::JArrayPtr list = r["moveList"]->GetArray()) {
          // An entry that is no integer becomes 0 instead of being dropped, so the later moves
          // keep their position in the list.
          for (const json::JTokenPtr& m : *list) moves.push_back(m->GetInt().value_or(0));
        }
        const int result = r["result"]->OptInt(0);
        // The number is checked against the enum's range before the cast. One outside it is logged
        // and replayed as None, so an unknown result does not stop the replay.
        const bool knownResult =
            result >= 0 && result <= static_cast<int>(engine::GameResult::Leave);
        if (!knownResult) Log::Warning("[Season] record result unknown: " + std::to_string(result));
        auto record = std::make_shared<board::CChessRecord>(
            r["fen"]->OptString(), std::move(moves),
            knownResult ? static_cast<engine::GameResult>(result) : engine::GameResult::None,
            r["winner"]->OptInt(engine::SIDE_NONE));
        record->RecordID = recordId;
        // A record without its players' cards shows the own card on both.
        json::JArrayPtr players = r["players"]->GetArray();
        // Falls back for each index separately: a list with one card gives that card for player 0
        // and the own one for player 1.
        auto player = [&players](int i) {
          json::JTokenPtr p = players && i < players->Count() ? players->Item(i) : nullptr;
          return p && p->IsObject() ? core::PlayerInfo(*p) : OwnInfo();
        };
        board::GameInfo info =
            board::GameInfo::ViewRecord(record, player(0), player(1), r["collect"]->OptBool(false));
        if (const auto& view = RankLinks::Ins().ViewRecord) {
          view(info);
        } else {
          Log::Info("[Season] record " + std::to_string(recordId) +
                    " to replay; no board replays it yet");
        }
      });
}

void RankMatchOverDialog::OnCollectClick() {
  // An unset flag counts as not collected. Once it is true the click shows a tip and sends
  // nothing.
  if (_gameInfo.Collect.value_or(false)) {
    Tip("GameRecord_Collected");
    return;
  }
  auto param = json::JObject::New();
  param->Add("id", _deskInfo ? _deskInfo->recordID : 0);
  runtime::Ref<RankMatchOverDialog> self(this);
  core::INetworkReq::Current().Req("Record.Collect", param, true,
                                   [self](const framework::RPCResp& resp) {
                                     if (!resp.Success()) return;
                                     // The event and the tip belong to the successful request, not
                                     // to the dialog, so they come before the test of self and
                                     // happen even if it has closed.
                                     core::StatEvent::复盘_收藏.Trigger();
                                     Tip("GAME_BOARD_ON_COLLECT_CLICK");
                                     if (!self) return;
                                     // Set only after the server has agreed, so a failed request
                                     // can be tried again.
                                     self->_gameInfo.Collect = true;
                                     if (self->collectLabel)
                                       self->collectLabel->SetText(LocalizedUtil::t("Collected"));
                                   });
}

void RankMatchOverDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("content", runtime::SlotFor(content));
  v.Reference("winObj", runtime::SlotFor(winObj));
  v.Reference("loseObj", runtime::SlotFor(loseObj));
  v.Reference("drawObj", runtime::SlotFor(drawObj));
  v.Reference("rankIcon", runtime::SlotFor(rankIcon));
  v.Reference("scoreLabel", runtime::SlotFor(scoreLabel));
  v.Reference("timeLabel", runtime::SlotFor(timeLabel));
  v.Reference("collectLabel", runtime::SlotFor(collectLabel));
  v.Reference("continueBtn", runtime::SlotFor(continueBtn));
  v.Reference("reviewBtn", runtime::SlotFor(reviewBtn));
  v.Reference("collectBtn", runtime::SlotFor(collectBtn));
}

// Takes in the same references as Fields; a new one has to be added to both and to the copy
// constructor.
void RankMatchOverDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(content);
  m.Remap(winObj);
  m.Remap(loseObj);
  m.Remap(drawObj);
  m.Remap(rankIcon);
  m.Remap(scoreLabel);
  m.Remap(timeLabel);
  m.Remap(collectLabel);
  m.Remap(continueBtn);
  m.Remap(reviewBtn);
  m.Remap(collectBtn);
}

// ------------------------------------------------------------ RankUpOrDownDialog

RankUpOrDownDialog::RankUpOrDownDialog() { SetShowArgsHandler(&RankUpOrDownDialog::OnUIShowArgs); }

// As with the result dialog, the copy takes the scene references and registers its own handler.
RankUpOrDownDialog::RankUpOrDownDialog(const RankUpOrDownDialog& o)
    : ComponentOf(o),
      upObj(o.upObj),
      downObj(o.downObj),
      rankIcon(o.rankIcon),
      closeBtn(o.closeBtn) {
  SetShowArgsHandler(&RankUpOrDownDialog::OnUIShowArgs);
}

void RankUpOrDownDialog::Show(bool isUp, int32_t finalScore) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show UI/RankUpOrDownDialog on");
    return;
  }
  // The flag and the score match the parameters of OnUIShowArgs in order and type.
  menu->Overlay(UINames, framework::MakeArgs(isUp, finalScore));
}

void RankUpOrDownDialog::Awake() {
  ComponentOf::Awake();
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          // The stack is looked up at the time of the click and may be gone by then. The listener
          // captures nothing from the dialog.
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

// The flag only picks the rise or fall art. The badge finds the tier from finalScore by itself, so
// the caller has to pass the score after the change.
void RankUpOrDownDialog::OnUIShowArgs(bool isUp, int32_t finalScore) {
  if (upObj) upObj->SetActive(isUp);
  if (downObj) downObj->SetActive(!isUp);
  if (rankIcon) rankIcon->SetRankIcon(finalScore);
  framework::BannerAds::ShowBanner("", false);
}

void RankUpOrDownDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("upObj", runtime::SlotFor(upObj));
  v.Reference("downObj", runtime::SlotFor(downObj));
  v.Reference("rankIcon", runtime::SlotFor(rankIcon));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

void RankUpOrDownDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(upObj);
  m.Remap(downObj);
  m.Remap(rankIcon);
  m.Remap(closeBtn);
}

}  // namespace xq::lobby
