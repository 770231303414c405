/*
 * Shows a notice over the current screen and runs the caller's actions when it is confirmed or
 * closed. Show hands the texts and actions to the menu stack as arguments, and the handler set in
 * the constructors puts them into the widgets. The confirm action lives in the button's listener,
 * while the close action waits in CloseAction until OnUIClose takes it.
 */
#include "core/start/ActivityNoticeDialog.h"

#include <utility>

#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"

namespace xq::core {

ActivityNoticeDialog::ActivityNoticeDialog() {
  SetShowArgsHandler(&ActivityNoticeDialog::OnUIShowArgs);
}

// Only the base is copied: the widget references and CloseAction start at their defaults, and the
// copy sets a handler of its own.
ActivityNoticeDialog::ActivityNoticeDialog(const ActivityNoticeDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&ActivityNoticeDialog::OnUIShowArgs);
}

void ActivityNoticeDialog::Register() {
  // Show registers on each call, so the test keeps the type from being registered twice.
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<ActivityNoticeDialog>();
  framework::RegisterLocalisationComponents();
}

void ActivityNoticeDialog::Show(const std::string& title, const std::string& content,
                                Action confirmAction, Action closeAction) {
  Register();
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    runtime::Log::Error("[UI] no screen stack to show the notice on");
    return;
  }
  menu->Overlay(UINames, framework::MakeArgs(title, content, std::move(confirmAction),
                                             std::move(closeAction)));
}

void ActivityNoticeDialog::OnUIShowArgs(std::string title, std::string content,
                                        Action confirmAction, Action closeAction) {
  if (TitleText) {
    TitleText->supportRichText = false;
    TitleText->SetText(title.empty() ? kDefaultTitle : title);
  }
  // Stored outside the widget tests, so the close action runs even if the layout lacks a text or
  // the button.
  CloseAction = std::move(closeAction);
  if (ContentText) {
    ContentText->supportRichText = false;
    ContentText->gameObject().SetActive(!content.empty());
    if (!content.empty()) ContentText->SetText(content);
  }
  if (BtnConfirm) {
    // Drops the listener of an earlier showing, so one press cannot run an old confirm action as
    // well.
    BtnConfirm->onClick.RemoveAllListeners();
    BtnConfirm->onClick.AddListener(
        [confirm = std::move(confirmAction)] {
          // Kept here: closing takes the button, and this listener, away.
          Action then = confirm;
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
          if (then) then();
        },
        Token());
  }
  framework::BannerAds::ShowBanner("", false);
}

void ActivityNoticeDialog::OnUIClose() {
  UIBehaviour::OnUIClose();
  // The member is emptied before the call, so a second close, even one made from within the
  // action, finds nothing to run.
  if (Action close = std::exchange(CloseAction, nullptr)) close();
}

void ActivityNoticeDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("TitleText", runtime::SlotFor(TitleText));
  v.Reference("ContentText", runtime::SlotFor(ContentText));
  v.Reference("BtnConfirm", runtime::SlotFor(BtnConfirm));
}

}  // namespace xq::core
