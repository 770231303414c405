#include "core/start/QuitGameInAndorid.h"

#include "core/client/Client.h"
#include "core/links/StartLinks.h"
#include "core/native/NativeModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/focus/MenuBackBtn.h"
#include "runtime/core/FrameLoop.h"

namespace xq::core {

void QuitGameInAndorid::Update() {
  if (isBeCover || !runtime::Input::GetKeyUp(runtime::KeyCode::Escape)) return;
  // A dialog above the board (the quit question among them) takes the key.
  if (!framework::MenuBackBtn::InTopGroup(gameObject())) return;
  if (!framework::MenuBackBtn::ClaimBackKey()) return;
  DoQuit();
}

void QuitGameInAndorid::DoQuit() {
  const Client* client = Client::Ins();
  if (client && client->Config && client->Config->SupportQuit) {
    NativeModule::Quit();
    return;
  }
  if (isShowDialog || isBeCover) return;
  runtime::Ref<QuitGameInAndorid> self(this);
  framework::CommonDialog::Confirm(
      framework::LocalizedUtil::t("Quit_Game"), [] { StartLinks::Run(StartLinks::Ins().QuitApp); },
      [self] {
        if (self) self->isShowDialog = false;
      });
  isShowDialog = true;
}

void QuitGameInAndorid::OnUIPause(bool cover) {
  ComponentOf::OnUIPause(cover);
  isBeCover = true;
}

void QuitGameInAndorid::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  // One frame later, so that the back-key release that closed the covering
  // screen does not also ask to quit.
  runtime::Ref<QuitGameInAndorid> self(this);
  runtime::FrameLoop::Ins().NextFrame(
      [self] {
        if (self) self->isBeCover = false;
      },
      Token());
}

}  // namespace xq::core
