/*
 * Buys a ranked-season ticket and then runs an action supplied by the caller. Show passes the
 * action along as a show argument, and OnUIShowArgs stores it and displays the price. OnBuyClick
 * compares the coins held locally with that price before it asks the server, and the reply handler
 * updates the items, closes the dialog and runs the action, in that order.
 */
#include "lobby/rank/GetTicket.h"

#include <string>
#include <utility>

#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/items/ItemModule.h"
#include "core/links/INetworkReq.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using framework::LocalizedUtil;

namespace {

int32_t Cost() {
  core::Client* c = core::Client::Ins();
  return c && c->System ? c->System->RankTicketCost : 0;
}

// Any missing link on the way to the coin item counts as a balance of 0.
int Coins() {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Player || !c->Player->Me() || !c->Player->Me()->Coin) return 0;
  return c->Player->Me()->Coin->Amount();
}

}  // namespace

GetTicket::GetTicket() { SetShowArgsHandler(&GetTicket::OnUIShowArgs); }

// The pending action is not copied; a copy gets its own through OnUIShowArgs.
GetTicket::GetTicket(const GetTicket& o)
    : ComponentOf(o), ticketCost(o.ticketCost), buyBtn(o.buyBtn), closeBtn(o.closeBtn) {
  SetShowArgsHandler(&GetTicket::OnUIShowArgs);
}

void GetTicket::Show(std::function<void()> onDone) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    runtime::Log::Error("[UI] no screen stack to show UI/GetTicket on");
    return;
  }
  menu->Overlay(UINames, framework::MakeArgs(std::move(onDone)));
}

void GetTicket::Awake() {
  ComponentOf::Awake();
  if (buyBtn) buyBtn->onClick.AddListener([this] { OnBuyClick(); }, Token());
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void GetTicket::OnUIShowArgs(std::function<void()> onDone) {
  _onDone = std::move(onDone);
  if (ticketCost) ticketCost->SetText(std::to_string(Cost()));
  framework::BannerAds::ShowBanner("", false);
}

void GetTicket::OnBuyClick() {
  // Having exactly the price is enough: 100 coins against a cost of 100 go on to the request, 99
  // show the tip.
  if (Coins() < Cost()) {
    framework::CommonTip::Show(LocalizedUtil::t("UI_SHOPPROPITEM_ONBUYCLICK"));
    return;
  }
  runtime::Ref<GetTicket> self(this);
  core::INetworkReq::Current().Req(
      "Season.BuyTicket", json::JObject::New(), true, [self](const framework::RPCResp& resp) {
        // On failure the dialog stays open and keeps its action, so the player can try again.
        if (!resp.Success()) return;
        core::Client* c = core::Client::Ins();
        if (c && c->Item && resp.Ret) c->Item->SetAmount(*resp.Ret);
        framework::CommonTip::Show(LocalizedUtil::t("UI_SHOPCOINITEM_ONBUYCLICK_1"));
        // The action is copied out before the dialog closes, so running it doesn't depend on the
        // dialog outliving Back. If the dialog is already gone, there is no action to run.
        std::function<void()> done = self ? self->_onDone : nullptr;
        if (self) {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        }
        if (done) done();
        core::StatEvent::段位赛_购买.Trigger();
      });
}

void GetTicket::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("ticketCost", runtime::SlotFor(ticketCost));
  v.Reference("buyBtn", runtime::SlotFor(buyBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

// The copy constructor takes over the source's references, and each is passed through the clone
// map here. A reference added there needs a line here too.
void GetTicket::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(ticketCost);
  m.Remap(buyBtn);
  m.Remap(closeBtn);
}

}  // namespace xq::lobby
