/*
 * Sends a report about one player, from picking a reason to closing after the reply. Show overlays
 * the dialog with the player's id, which OnUIShowArgs keeps for the later request; the same step
 * switches the reason toggles off, so each showing starts without a choice. A confirm click asks
 * Reason for a code and sends nothing when there is none. A report closes the dialog only after
 * the server answers with success.
 */
#include "lobby/profile/InformDialog.h"

#include <charconv>

#include "core/audio/StatEvent.h"
#include "core/links/INetworkReq.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "runtime/core/Log.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/widgets/Toggle.h"

namespace xq::lobby {

using framework::LocalizedUtil;

namespace {

// The reason toggles, in the order of the group's children.
std::vector<runtime::Toggle*> ReasonToggles(runtime::ToggleGroup& group) {
  std::vector<runtime::Toggle*> out;
  runtime::RectTransform& t = group.transform();
  for (int i = 0; i < t.childCount(); i++) {
    auto* toggle = t.GetChild(i)->gameObject().GetComponent<runtime::Toggle>();
    if (toggle) out.push_back(toggle);
  }
  return out;
}

}  // namespace

InformDialog::InformDialog() { SetShowArgsHandler(&InformDialog::OnUIShowArgs); }

// The show handler is set here as well, so that a copied dialog also gets its player id through
// OnUIShowArgs.
InformDialog::InformDialog(const InformDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&InformDialog::OnUIShowArgs);
}

void InformDialog::Show(int playerID) {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) {
    menu->Overlay(UINames, framework::MakeArgs(playerID));
  } else {
    runtime::Log::Error("[UI] no screen stack to show UI/InformDialog on");
  }
}

void InformDialog::Awake() {
  ComponentOf::Awake();
  if (confirmBtn) confirmBtn->onClick.AddListener([this] { OnConformClick(); }, Token());
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void InformDialog::OnUIShowArgs(int id) {
  playerID = id;
  if (toggleGroup)
    for (runtime::Toggle* t : ReasonToggles(*toggleGroup)) t->SetIsOn(false);
  framework::BannerAds::ShowBanner("", false);
}

int InformDialog::Reason() const {
  if (!toggleGroup) return -1;
  for (runtime::Toggle* t : ReasonToggles(*toggleGroup)) {
    if (!t->isOn()) continue;
    const std::string& name = t->gameObject().name();
    int code = -1;
    // from_chars stops at the first character that doesn't fit a number, so the end position is
    // checked too: "3" gives 3, while "3a" stops after the 3 and counts as an error, as does an
    // empty name.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), code);
    if (ec != std::errc() || end != name.data() + name.size()) {
      runtime::Log::Error("[Inform] reason toggle name is no number: " + name);
      return -1;
    }
    return code;
  }
  return -1;
}

void InformDialog::OnConformClick() {
  const int reason = Reason();
  // -1 stands alike for a missing group, no toggle switched on and an unreadable toggle name, so
  // all three end in this tip.
  if (reason == -1) {
    framework::CommonTip::Show(LocalizedUtil::t("INFORM_DIALOG_ON_CONFIRM_CLICK"));
    return;
  }
  json::JObjectPtr param = json::JObject::New();
  param->Add("uid", playerID);
  param->Add("reason", reason);
  param->Add("content", informInputField ? informInputField->text() : std::string());
  runtime::Ref<InformDialog> self(this);
  core::INetworkReq::Current().Req(
      "User.Black", param, true, [self](const framework::RPCResp& resp) {
        if (!resp.Success()) return;
        framework::CommonTip::Show(LocalizedUtil::t("INFORM_DIALOG_ON_CONFIRM_CLICK_1"));
        // Only the closing depends on the dialog still being there; the tip and the stat event
        // follow any successful reply.
        if (self) {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        }
        core::StatEvent::举报用户.Trigger();
      });
}

void InformDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("toggleGroup", runtime::SlotFor(toggleGroup));
  v.Reference("informInputField", runtime::SlotFor(informInputField));
  v.Reference("confirmBtn", runtime::SlotFor(confirmBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::lobby
