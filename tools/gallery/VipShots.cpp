/*
 * Builds the list of VIP and first-purchase pictures, each pairing an opener with the same closer,
 * for the gallery's main loop to run. The video entries open a dialog with the client as it
 * stands; the purchase entries first plant a sample product and turn the store switch on in the
 * shared client, then undo both. The loop draws its frames only after the opener returns, so a
 * dialog has to pick its layout while it is being opened.
 */
#include "VipShots.h"

#include <memory>

#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/shop/IAPModule.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/DialogButtons.h"
#include "json/JToken.h"
#include "shop/store/FirstPayDialog.h"
#include "shop/store/VipDialog.h"

namespace xq::gallery {

namespace {

void BackOne() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

// Shows the dialog as a build with store purchases would, with a sample
// VIP product, then puts the build's switch back.
void ShowPurchaseLayout() {
  core::Client* c = core::Client::Ins();
  // Without a client nothing opens; the top group then stays the same and the main loop counts the
  // picture as one that did not open.
  if (!c || !c->Config || !c->IAP) return;
  framework::OrrinPayOrder order;
  order.ID = 10;
  order.CnPrice = 18;
  order.UsPrice = 2.99f;
  order.Payload = json::JArray::Parse(
      R"([{"bamboo":0},{"vip":1,"rewards":[{"id":10,"amount":3000},{"id":20,"amount":5}]}])");
  c->IAP->vipIAP = std::make_shared<core::IAPProduct>(std::move(order));
  // The old value is kept rather than assumed false, so pictures drawn later see the switch as it
  // was.
  const bool iap = c->Config->SupportIAP;
  c->Config->SupportIAP = true;
  framework::DialogButtons::ShowOnMenu(shop::VipDialog::UINames, {});
  c->Config->SupportIAP = iap;
  c->IAP->vipIAP = nullptr;
}

// The first-purchase dialog of a build with store purchases and a sample pack.
void ShowFirstPayPurchase() {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Config || !c->IAP) return;
  framework::OrrinPayOrder order;
  order.ID = 11;
  order.CnPrice = 6;
  order.UsPrice = 0.99f;
  order.Payload = json::JArray::Parse(
      R"([{"bamboo":0},{"firstPay":1,"rewards":[{"id":10,"amount":2000},{"id":20,"amount":3},)"
      R"({"id":21,"amount":3}]}])");
  c->IAP->firstPayIAP = std::make_shared<core::IAPProduct>(std::move(order));
  const bool iap = c->Config->SupportIAP;
  c->Config->SupportIAP = true;
  framework::DialogButtons::ShowOnMenu(shop::FirstPayDialog::UINames, {});
  c->Config->SupportIAP = iap;
  c->IAP->firstPayIAP = nullptr;
}

}  // namespace

std::vector<VipShot> VipShots() {
  return {
      {"VipDialog_Video", [](bool) { shop::VipDialog::Show(); }, BackOne},
      {"VipDialog_Purchase", [](bool) { ShowPurchaseLayout(); }, BackOne},
      {"FirstPayDialog_Video",
       [](bool) { framework::DialogButtons::ShowOnMenu(shop::FirstPayDialog::UINames, {}); },
       BackOne},
      {"FirstPayDialog_Purchase", [](bool) { ShowFirstPayPurchase(); }, BackOne},
  };
}

}  // namespace xq::gallery
