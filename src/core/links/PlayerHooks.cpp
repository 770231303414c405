/*
 * Routes each request of the player code to its hook when one is set. An empty hook gives way to
 * the shared tip or dialog, a logged warning, an immediate continuation or, for a used skin,
 * nothing.
 */
#include "core/links/PlayerHooks.h"

#include <utility>

#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "runtime/core/Log.h"

namespace xq::core {

void PlayerHooks::ShowTip(const std::string& text) {
  if (Tip) {
    Tip(text);
    return;
  }
  framework::CommonTip::Show(text);
}

void PlayerHooks::ShowConfirm(const std::string& text, std::function<void()> onConfirm) {
  if (Confirm) {
    Confirm(text, std::move(onConfirm));
    return;
  }
  framework::CommonDialog::Confirm(
      text,
      [onConfirm = std::move(onConfirm)] {
        if (onConfirm) onConfirm();
      },
      nullptr);
}

void PlayerHooks::OpenMall() {
  if (OpenMallCoinPage) {
    OpenMallCoinPage();
    return;
  }
  runtime::Log::Warning("Player: no mall to open");
}

void PlayerHooks::Connect(std::function<void()> then) {
  if (ShowConnectDialog) {
    ShowConnectDialog(std::move(then));
    return;
  }
  // With no dialog to log the client in first, the continuation runs at once, so it must cope with
  // a logged-out client.
  if (then) then();
}

void PlayerHooks::SkinUseSuccess(const ItemData& skin) {
  if (OnSkinUsed) OnSkinUsed(skin);
}

void PlayerHooks::Reset() {
  Tip = nullptr;
  Confirm = nullptr;
  OpenMallCoinPage = nullptr;
  ShowConnectDialog = nullptr;
  OnSkinUsed = nullptr;
}

}  // namespace xq::core
