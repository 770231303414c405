/*
 * Opens and runs the entry screen of the season match. The static Show asks the server for
 * "Season.Clear" and hands the reply object to the overlay, where OnUIShowArgs spreads it over the
 * labels and the badge, stores the score in the local player, requests the top three and, if the
 * reply reports a finished season, opens the settlement dialog. The ticket count kept by SetTicket
 * decides what the start button does: join a desk through RankLinks, or offer a ticket and then
 * reload the count. Replies can arrive late, so the instance's callbacks hold a Ref to the dialog
 * and test it first.
 */
#include "lobby/rank/RankMatchDialog.h"

#include <string>
#include <utility>

#include "core/ads/AdService.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/links/INetworkReq.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "lobby/rank/GetTicket.h"
#include "lobby/rank/RankLinks.h"
#include "lobby/rank/SeasonManual.h"
#include "lobby/rank/SeasonRankDialog.h"
#include "lobby/rank/SeasonRecord.h"
#include "lobby/rank/SeasonSettlementDialog.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using framework::LocalizedUtil;
using runtime::Log;

namespace {

// Yields the fallback for a null object as well as for an absent key, so callers can pass an
// unchecked reply.
int32_t IntOf(const json::JObjectPtr& o, const char* key, int32_t otherwise) {
  if (!o) return otherwise;
  json::JTokenPtr v = o->Item(key);
  return v ? v->OptInt(otherwise) : otherwise;
}

int32_t MaxTicket() {
  core::Client* c = core::Client::Ins();
  // Without a client or its system module the limit counts as 3.
  return c && c->System ? c->System->MaxTicket : 3;
}

// Skips a button that is not set in the scene. The owner token goes along with the listener
// because most of the handlers capture the dialog's this.
void Wire(const runtime::Ref<runtime::Button>& b, std::function<void()> fn,
          runtime::OwnerToken owner) {
  if (b) b->onClick.AddListener(std::move(fn), std::move(owner));
}

}  // namespace

void SeasonRankIcon::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("player", runtime::SlotFor(player));
  v.Reference("scoreLabel", runtime::SlotFor(scoreLabel));
}

void SeasonRankIcon::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(player);
  m.Remap(scoreLabel);
}

// OnUIShowArgs receives what Show packs with MakeArgs, so a change to one argument list has to be
// made in the other too.
RankMatchDialog::RankMatchDialog() { SetShowArgsHandler(&RankMatchDialog::OnUIShowArgs); }

RankMatchDialog::RankMatchDialog(const RankMatchDialog& o)
    : ComponentOf(o),
      rankIcon(o.rankIcon),
      seasonScoreLabel(o.seasonScoreLabel),
      SeasonRankIcons(o.SeasonRankIcons),
      emptyObjs(o.emptyObjs),
      ticketLabel(o.ticketLabel),
      remainDaysLabel(o.remainDaysLabel),
      startBtn(o.startBtn),
      rankBtn(o.rankBtn),
      recordBtn(o.recordBtn),
      rankIconBtn(o.rankIconBtn),
      closeBtn(o.closeBtn) {
  // The copy registers the handler for itself as the default constructor does. The ticket count is
  // not copied and arrives with SetTicket.
  SetShowArgsHandler(&RankMatchDialog::OnUIShowArgs);
}

void RankMatchDialog::Show() {
  core::INetworkReq::Current().Req(
      "Season.Clear", json::JObject::New(), true, [](const framework::RPCResp& resp) {
        if (!resp.Success()) return;
        // A successful reply can still carry something other than an object; it is logged and the
        // dialog stays closed, since its labels are filled from that object.
        json::JObjectPtr result = resp.Ret ? resp.Ret->GetObject() : nullptr;
        if (!result) {
          Log::Error("[Season] Season.Clear reply is no object: " +
                     (resp.Ret ? resp.Ret->ToString() : std::string("none")));
          return;
        }
        if (core::AdService* ads = core::AdService::Ins()) ads->ShowInter(kInterPlacement);
        framework::UIMod<>* menu = framework::AppStacks::Menu();
        if (!menu) {
          Log::Error("[UI] no screen stack to show UI/RankMatchDialog on");
          return;
        }
        menu->Overlay(UINames, framework::MakeArgs(result));
      });
}

void RankMatchDialog::Awake() {
  ComponentOf::Awake();
  Wire(
      startBtn, [this] { OnStartGameClick(); }, Token());
  Wire(
      rankBtn, [this] { OnRankClick(); }, Token());
  Wire(
      recordBtn, [this] { OnRecordClick(); }, Token());
  Wire(
      rankIconBtn, [this] { OnRankIconClick(); }, Token());
  Wire(
      closeBtn,
      [] {
        if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
      },
      Token());
}

void RankMatchDialog::OnUIShowArgs(json::JObjectPtr result) {
  // Goes through SetTicket so that the label and the count tested by the start button change
  // together. A reply without tickets counts as 0.
  SetTicket(IntOf(result, "ticket", 0));
  const int32_t cur = IntOf(result, "cur", 0);
  core::Client* client = core::Client::Ins();
  // Keeps the local player's season score in step with the server's.
  if (client && client->Player && client->Player->Me()) client->Player->Me()->SScore = cur;
  if (rankIcon) rankIcon->SetRankIcon(cur);
  if (seasonScoreLabel) seasonScoreLabel->SetText(std::to_string(cur));
  if (remainDaysLabel) {
    remainDaysLabel->SetText(
        LocalizedUtil::t("SeasonCountDown", {std::to_string(IntOf(result, "remain", 0))}));
  }
  RequestTopThree();
  // The fallback is -1 because 0 is a valid final score: last = 0 still opens the settlement, an
  // absent key does not. A null reply also gives -1, so result is set inside the branch.
  const int32_t last = IntOf(result, "last", -1);
  if (last >= 0) {
    json::JArrayPtr rewards = result ? result->Item("rewards")->GetArray() : nullptr;
    // The settled season is the one before the current: with curId 5 the dialog is given 4. Absent
    // rewards become an empty array, so the settlement gets a list either way.
    SeasonSettlementDialog::Show(last, cur, IntOf(result, "curId", 0) - 1,
                                 rewards ? rewards : json::JArray::New());
  }
  framework::BannerAds::ShowBanner("", false);
}

void RankMatchDialog::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  // Repeats the banner call of OnUIShowArgs when the dialog resumes, as a screen shown in between
  // may have made its own.
  framework::BannerAds::ShowBanner("", false);
}

void RankMatchDialog::SetTicket(int32_t ticket) {
  ticket_ = ticket;
  if (ticketLabel) {
    // Reads as owned over limit, for example "2/3".
    ticketLabel->SetText(std::to_string(ticket) + "/" + std::to_string(MaxTicket()));
  }
}

void RankMatchDialog::RequestTopThree() {
  auto param = json::JObject::New();
  param->Add("count", kTopCount);
  // The reply may come after the dialog has closed, so the callback holds a Ref and tests it
  // instead of using this.
  runtime::Ref<RankMatchDialog> self(this);
  core::INetworkReq::Current().Req(
      "Season.FetchRankList", param, true, [self](const framework::RPCResp& resp) {
        if (!self || !resp.Success() || !resp.Ret || !resp.Ret->IsObject()) return;
        self->SetTopThree(*resp.Ret->Item("list"));
      });
}

void RankMatchDialog::SetTopThree(const json::JToken& list) {
  if (!list.IsArray()) {
    Log::Warning("[Season] top three without a list: " + list.ToString());
    return;
  }
  // Stops at the shorter of the slots and the list. With two rows the third slot is not touched
  // and keeps its placeholder.
  for (int i = 0; i < kTopCount && i < list.Count(); i++) {
    json::JTokenPtr row = list[i];
    // A malformed row is skipped without moving the others up: row 2 still goes to slot 2, so a
    // slot's position stays the place on the board.
    if (!row || !row->IsObject()) continue;
    if (emptyObjs[i]) emptyObjs[i]->SetActive(false);
    SeasonRankIcon* slot = SeasonRankIcons[i].get();
    if (!slot) continue;
    const core::PlayerInfo info(*row);
    if (slot->player) {
      slot->player->gameObject().SetActive(true);
      slot->player->SetDataBasic(info);
    }
    // A player without a season score gets a blank label, not a 0.
    if (slot->scoreLabel)
      slot->scoreLabel->SetText(info.SScore ? std::to_string(*info.SScore) : std::string());
  }
}

// Sends the same request as Show but uses only the ticket count, so the score, badge and
// settlement are not run again. A failed request leaves the shown count as it was.
void RankMatchDialog::ReloadTicket() {
  runtime::Ref<RankMatchDialog> self(this);
  core::INetworkReq::Current().Req(
      "Season.Clear", json::JObject::New(), true, [self](const framework::RPCResp& resp) {
        if (!self || !resp.Success()) return;
        json::JObjectPtr result = resp.Ret ? resp.Ret->GetObject() : nullptr;
        self->SetTicket(IntOf(result, "ticket", 0));
      });
}

void RankMatchDialog::OnStartGameClick() {
  // Tests the count last received from the server. Nothing is deducted here on joining.
  if (ticket_ <= 0) {
    // The server counts what was bought; the dialog shows its count rather
    // than assuming a full stock.
    runtime::Ref<RankMatchDialog> self(this);
    // The callback can run after this dialog is gone, hence the Ref and its test.
    GetTicket::Show([self] {
      if (self) self->ReloadTicket();
    });
    return;
  }
  // The entry is filled in by another screen and may be empty; then the click is only logged.
  if (const auto& join = RankLinks::Ins().JoinSeasonDesk) {
    join();
  } else {
    Log::Info("[Season] a season-match desk is asked for; no online lobby joins it yet");
  }
}

void RankMatchDialog::OnRankClick() { SeasonRankDialog::Show(); }
void RankMatchDialog::OnRecordClick() { SeasonRecord::Show(); }
void RankMatchDialog::OnRankIconClick() { SeasonManual::Show(); }

void RankMatchDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("rankIcon", runtime::SlotFor(rankIcon));
  v.Reference("seasonScoreLabel", runtime::SlotFor(seasonScoreLabel));
  // The array slots are written out one by one under numbered names. A larger kTopCount needs more
  // lines here, while RemapRefs loops over whatever the arrays hold.
  v.Reference("SeasonRankIcons0", runtime::SlotFor(SeasonRankIcons[0]));
  v.Reference("SeasonRankIcons1", runtime::SlotFor(SeasonRankIcons[1]));
  v.Reference("SeasonRankIcons2", runtime::SlotFor(SeasonRankIcons[2]));
  v.Reference("emptyObjs0", runtime::SlotFor(emptyObjs[0]));
  v.Reference("emptyObjs1", runtime::SlotFor(emptyObjs[1]));
  v.Reference("emptyObjs2", runtime::SlotFor(emptyObjs[2]));
  v.Reference("ticketLabel", runtime::SlotFor(ticketLabel));
  v.Reference("remainDaysLabel", runtime::SlotFor(remainDaysLabel));
  v.Reference("startBtn", runtime::SlotFor(startBtn));
  v.Reference("rankBtn", runtime::SlotFor(rankBtn));
  v.Reference("recordBtn", runtime::SlotFor(recordBtn));
  v.Reference("rankIconBtn", runtime::SlotFor(rankIconBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

// Covers the same references as Fields. One that is missing here would not be passed through the
// clone map.
void RankMatchDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(rankIcon);
  m.Remap(seasonScoreLabel);
  for (auto& s : SeasonRankIcons) m.Remap(s);
  for (auto& e : emptyObjs) m.Remap(e);
  m.Remap(ticketLabel);
  m.Remap(remainDaysLabel);
  m.Remap(startBtn);
  m.Remap(rankBtn);
  m.Remap(recordBtn);
  m.Remap(rankIconBtn);
  m.Remap(closeBtn);
}

}  // namespace xq::lobby
