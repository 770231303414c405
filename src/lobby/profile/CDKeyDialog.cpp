/*
 * Sends a typed gift code to the server and books the answer into the bag and the VIP time. The
 * enter button stops an empty code, sends the request and, on success, hands the reply to
 * ApplyResult, whose summary fills the tip before the dialog closes. The gift is booked even if
 * the dialog has gone by then; only the closing depends on it.
 */
#include "lobby/profile/CDKeyDialog.h"

#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/items/BagModule.h"
#include "core/links/INetworkReq.h"
#include "core/links/IVipModel.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCReq.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using framework::LocalizedUtil;

namespace {

// Without the system module the table key itself is shown as the name.
std::string ItemName(const core::ItemData& data) {
  core::Client* c = core::Client::Ins();
  return c && c->System ? c->System->GetLocalization(data.Name) : data.Name;
}

// The VIP time left becomes the grant's seconds, counted from now.
void SetVipSeconds(int64_t seconds) {
  core::Client* c = core::Client::Ins();
  if (!c || !c->VIP) return;
  // The seconds are wrapped in a made-up reply, because the VIP data takes its time from an
  // RPCResp with a "vip" entry. Without a VIP model nothing is set.
  json::JObjectPtr result = json::JObject::New();
  result->Add("vip", seconds);
  c->VIP->VipVo().RewardInfo(
      framework::RPCResp(framework::RPCReq::Make(0, "Redeem.Use", json::JObject::New()),
                         std::nullopt, result, nullptr));
}

}  // namespace

void CDKeyDialog::Show() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) {
    menu->Overlay(UINames);
  } else {
    runtime::Log::Error("[UI] no screen stack to show UI/CDKeyDialog on");
  }
}

void CDKeyDialog::Awake() {
  ComponentOf::Awake();
  if (enterBtn) enterBtn->onClick.AddListener([this] { OnEnterClick(); }, Token());
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void CDKeyDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  framework::BannerAds::ShowBanner("", false);
}

std::string CDKeyDialog::ApplyResult(const json::JTokenPtr& result) {
  std::string summary;
  json::JArrayPtr list = result ? result->GetArray() : nullptr;
  core::Client* c = core::Client::Ins();
  // A result that is null or no array, or a client without a bag, gives an empty summary and books
  // nothing.
  if (!list || !c || !c->Bag) return summary;
  for (const json::JTokenPtr& e : *list) {
    const int id = e->Item("id")->OptInt(0);
    core::ItemInfoPtr item = c->Bag->AcquireItemInfo(id);
    if (!item || !item->Data) {
      runtime::Log::Warning("[CDKey] the gift holds an unknown item " + std::to_string(id));
      // Only this entry is skipped; the rest of the gift is still applied.
      continue;
    }
    const int amount = e->Item("amount")->OptInt(0);
    if (item->Data->ItemType == core::ItemType::Vip) {
      // VIP time comes in its own "vip" entry, while "amount" serves only for the summary.
      SetVipSeconds(e->Item("vip")->OptLong(0));
      summary += " " + ItemName(*item->Data) + "*" + std::to_string(amount);
    } else {
      // For other items "amount" is the new total and not the gain, so the old amount is read
      // before it is overwritten. With 30 in the bag and an amount of 50, the bag is set to 50 and
      // the summary says "*20".
      const int old = item->Amount();
      item->SetAmount(amount);
      summary += " " + ItemName(*item->Data) + "*" + std::to_string(amount - old);
    }
  }
  return summary;
}

void CDKeyDialog::OnEnterClick() {
  const std::string code = inputField ? inputField->text() : std::string();
  if (code.empty()) {
    framework::CommonTip::Show(LocalizedUtil::t("CDKey_Enter_Tip"));
    return;
  }
  json::JObjectPtr param = json::JObject::New();
  param->Add("code", code);
  runtime::Ref<CDKeyDialog> self(this);
  core::INetworkReq::Current().Req(
      "Redeem.Use", param, true, [self](const framework::RPCResp& resp) {
        // A refused code leaves the dialog open with its text, ready to be corrected.
        if (!resp.Success()) return;
        // ApplyResult runs here, before the test of self. Behind that test, a dialog closed early
        // would leave the gift unbooked on the client.
        framework::CommonTip::Show(LocalizedUtil::t("You_Get_Some", {ApplyResult(resp.Ret)}));
        if (!self) return;
        if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
      });
}

void CDKeyDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("inputField", runtime::SlotFor(inputField));
  v.Reference("enterBtn", runtime::SlotFor(enterBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::lobby
