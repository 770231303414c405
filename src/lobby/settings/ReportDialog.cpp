/*
 * Sends the text typed by the player to the server and closes the dialog once the server accepts
 * it. Show puts the dialog on the menu stack, OnUIShow empties the box, and OnConfirmClick makes
 * the request. A failed reply leaves the dialog open with its text, so the player can send it
 * again.
 */
#include "lobby/settings/ReportDialog.h"

#include "core/audio/StatEvent.h"
#include "core/links/INetworkReq.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using framework::LocalizedUtil;

void ReportDialog::Show() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) {
    menu->Overlay(UINames);
  } else {
    runtime::Log::Error("[UI] no screen stack to show UI/ReportDialog on");
  }
}

void ReportDialog::Awake() {
  ComponentOf::Awake();
  if (confirmBtn) confirmBtn->onClick.AddListener([this] { OnConfirmClick(); }, Token());
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void ReportDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  // Removes text left from an earlier showing of the same dialog.
  if (editBox) editBox->SetText("");
  framework::BannerAds::ShowBanner("", false);
}

void ReportDialog::OnConfirmClick() {
  // A missing box reads as empty text and so ends in the tip below.
  const std::string text = editBox ? editBox->text() : std::string();
  if (text.empty()) {
    framework::CommonTip::Show(LocalizedUtil::t("REPORT_DIALOG_ON_CONFIRM_CLICK"));
    return;
  }
  json::JObjectPtr param = json::JObject::New();
  param->Add("content", text);
  runtime::Ref<ReportDialog> self(this);
  core::INetworkReq::Current().Req(
      "User.Feedback", param, true, [self](const framework::RPCResp& resp) {
        if (!resp.Success()) return;
        framework::CommonTip::Show(LocalizedUtil::t("REPORT_DIALOG_ON_CONFIRM_CLICK_1"));
        core::StatEvent::用户反馈.Trigger();
        // The Ref is tested only when the reply arrives: if it is null by then, Back is skipped,
        // as it would act on some other screen. The tip and the event come first and do not depend
        // on it.
        if (!self) return;
        if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
      });
}

void ReportDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("editBox", runtime::SlotFor(editBox));
  v.Reference("confirmBtn", runtime::SlotFor(confirmBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::lobby
