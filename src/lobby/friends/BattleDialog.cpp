/*
 * Shows a battle invitation that arrives through the ShowBattleDialog link and sends the player's
 * answer to the server. Show filters out unwanted strangers and puts the dialog on the menu stack;
 * OnUIShowArgs then fills the text and binds the buttons. Both buttons and OnUIClose share the
 * flag open_, which tells a close after a press from one without.
 */
#include "lobby/friends/BattleDialog.h"

#include <cstdint>
#include <utility>

#include "core/links/FriendLinks.h"
#include "core/links/INetworkReq.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "lobby/friends/FriendsLinks.h"
#include "runtime/core/Log.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::lobby {

using framework::LocalizedUtil;
using runtime::Log;

namespace {

struct Invitation {
  bool isFriend = false;
  int64_t uid = 0;
  std::string name;
  int64_t desk = 0;
};

// A missing field keeps its default, so an invitation without "friend" counts as a stranger's and
// falls under the player's setting.
Invitation ReadInvitation(const json::JObjectPtr& pInfo) {
  Invitation out;
  if (!pInfo) return out;
  if (auto f = pInfo->Item("friend")) out.isFriend = f->OptBool(false);
  if (auto user = pInfo->Item("user"); user && user->IsObject()) {
    if (auto id = user->Item("id")) out.uid = id->OptLong(0);
    if (auto name = user->Item("name")) out.name = name->OptString();
  }
  if (auto d = pInfo->Item("desk")) out.desk = d->OptLong(0);
  return out;
}

// Show refuses with block true, the dialog with false. A failed refusal is logged and not sent
// again.
void Refuse(const Invitation& inv, bool block) {
  auto param = json::JObject::New();
  param->Add("uid", inv.uid);
  param->Add("desk", inv.desk);
  core::INetworkReq::Current().Req(
      "Friend.RefuseBattle", param, block, [](const framework::RPCResp& resp) {
        if (!resp.Success()) {
          Log::Warning("[Friend] refusal not delivered: " + resp.Error.value_or(""));
        }
      });
}

void Join(const Invitation& inv) {
  auto param = json::JObject::New();
  param->Add("id", inv.desk);
  core::INetworkReq::Current().Req("Desk.JoinDesk", param, true,
                                   [](const framework::RPCResp& resp) {
                                     // The link is read when the reply comes, so one set after the
                                     // request went out is still used. It also receives failed
                                     // replies, as Success is not tested here.
                                     if (const auto& onJoin = FriendsLinks::Ins().OnJoinDesk)
                                       onJoin(resp);
                                   });
}

}  // namespace

BattleDialog::BattleDialog() { SetShowArgsHandler(&BattleDialog::OnUIShowArgs); }

// The members are not taken over from o: a copy starts without widgets, flag or invitation, and
// gets its own show handler.
BattleDialog::BattleDialog(const BattleDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&BattleDialog::OnUIShowArgs);
}

void BattleDialog::Show(const json::JObjectPtr& pInfo) {
  Invitation inv = ReadInvitation(pInfo);
  if (!inv.isFriend && !framework::PlayerPrefsAES::GetBool(kAllowStranger, true)) {
    Refuse(inv, true);
    return;
  }
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show UI/BattleDialog on");
    return;
  }
  // A null invitation is replaced by an empty object, so the dialog opens with the stranger's text
  // and an empty name.
  menu->Overlay(UINames, framework::MakeArgs(pInfo ? pInfo : json::JObject::New()));
}

void BattleDialog::OnUIShowArgs(json::JObjectPtr pInfo) {
  Invitation inv = ReadInvitation(pInfo);
  if (ContentText) {
    ContentText->SetText(LocalizedUtil::t(
        inv.isFriend ? "BattleDialog_Content_Friend" : "BattleDialog_Content_Stranger",
        {inv.name}));
  }
  // A new flag for each showing keeps a press in an earlier one from counting for this one.
  open_ = std::make_shared<bool>(true);
  shown_ = pInfo;
  // inv is captured by value, as the local is gone long before a press.
  framework::DialogButtons::Bind(
      BtnAccept.get(), [inv] { Join(inv); }, open_);
  framework::DialogButtons::Bind(
      BtnRefuse.get(), [inv] { Refuse(inv, false); }, open_);
}

void BattleDialog::OnUIClose() {
  ComponentOf::OnUIClose();
  // The refusal needs uid and desk again, and shown_ is what still holds them at this point.
  framework::DialogButtons::Dismiss(open_, [inv = ReadInvitation(shown_)] { Refuse(inv, false); });
}

void BattleDialog::Register() {
  runtime::ComponentRegistry::Register<BattleDialog>();
  core::FriendLinks::Ins().ShowBattleDialog = [](const json::JObjectPtr& pInfo) { Show(pInfo); };
}

void BattleDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("ContentText", runtime::SlotFor(ContentText));
  v.Reference("BtnAccept", runtime::SlotFor(BtnAccept));
  v.Reference("BtnRefuse", runtime::SlotFor(BtnRefuse));
}

}  // namespace xq::lobby
