/*
 * Applies first-purchase replies to the item totals and Times. DispatchReq clears granted_,
 * OnBuyFirstPay sets it on success, and OnDataChangeEvent consumes it, so one grant is announced
 * once.
 */
#include "shop/events/FirstPayVo.h"

#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "core/items/ItemModule.h"
#include "shop/events/FirstPayProxy.h"

namespace xq::shop {

void FirstPayVo::DispatchReq(const std::string& action, const framework::RPCResp& resp) {
  // Cleared before routing, so a failed or unrelated reply cannot inherit an earlier grant's flag.
  granted_ = false;
  if (action == FirstPayProxy::BuyFirstPay) OnBuyFirstPay(resp);
}

void FirstPayVo::OnDataChangeEvent() {
  if (!granted_) return;
  granted_ = false;
  core::EventManager::FirstPay_OnDataChangeEvent.Trigger();
}

void FirstPayVo::InitFromLogin(const json::JToken& loginResult) {
  Times = loginResult.IsObject() ? loginResult["firstPayTimes"]->OptInt(0) : 0;
}

void FirstPayVo::OnBuyFirstPay(const framework::RPCResp& resp) {
  if (!resp.Success()) return;
  core::Client* client = core::Client::Ins();
  json::JArrayPtr rewards = resp.Ret ? resp.Ret->Item("rewards")->GetArray() : nullptr;
  if (rewards && client && client->Item) {
    for (int i = 0; i < rewards->Count(); i++) client->Item->SetAmount(*rewards->Item(i));
  }
  // The current Times is the fallback when the reply carries no count.
  Times = resp.Ret ? resp.Ret->Item("firstPayTimes")->OptInt(Times) : Times;
  granted_ = true;
}

}  // namespace xq::shop
