/*
 * Answers the player code's requests from one process-wide set of entries, reached through Ins().
 * An empty entry gives way to the shared tip or dialog, a logged warning, an immediate
 * continuation or, for a used skin, nothing.
 */
#include "core/links/PlayerLinks.h"

#include <utility>

#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "runtime/core/Log.h"

namespace xq::core {

void PlayerLinks::ShowTip(const std::string& text) {
  if (Ins().Tip) {
    Ins().Tip(text);
    return;
  }
  framework::CommonTip::Show(text);
}

void PlayerLinks::ShowConfirm(const std::string& text, std::function<void()> onConfirm) {
  if (Ins().Confirm) {
    Ins().Confirm(text, std::move(onConfirm));
    return;
  }
  framework::CommonDialog::Confirm(
      text,
      [onConfirm = std::move(onConfirm)] {
        if (onConfirm) onConfirm();
      },
      nullptr);
}

void PlayerLinks::OpenMall() {
  if (Ins().OpenMallCoinPage) {
    Ins().OpenMallCoinPage();
    return;
  }
  runtime::Log::Warning("Player: no mall to open");
}

void PlayerLinks::Connect(std::function<void()> then) {
  if (Ins().ShowConnectDialog) {
    Ins().ShowConnectDialog(std::move(then));
    return;
  }
  if (then) then();
}

void PlayerLinks::SkinUseSuccess(const ItemData& skin) {
  if (Ins().OnSkinUsed) Ins().OnSkinUsed(skin);
}

PlayerLinks& PlayerLinks::Ins() {
  static PlayerLinks links;
  return links;
}

// Assigning a fresh object empties all entries in one step, and references obtained from Ins()
// stay valid because the static object itself remains.
void PlayerLinks::Reset() { Ins() = PlayerLinks{}; }

}  // namespace xq::core
