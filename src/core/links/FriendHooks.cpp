/*
 * Routes tips, alerts and the current time through replaceable hooks, and falls back to the
 * framework's tip, dialog and clock when a hook is empty.
 */
#include "core/links/FriendHooks.h"

#include "framework/localisation/TimeUtil.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"

namespace xq::core {

void FriendHooks::ShowTip(const std::string& text) {
  if (Tip) {
    Tip(text);
    return;
  }
  framework::CommonTip::Show(text);
}

void FriendHooks::ShowAlert(const std::string& text) {
  if (Alert) {
    Alert(text);
    return;
  }
  framework::CommonDialog::Alert(text);
}

int64_t FriendHooks::Now() {
  if (ServerNow) return ServerNow();
  return framework::TimeUtil::Timestamp();
}

// Clears the hooks one by one, so a hook added later needs its own line here or it survives a
// reset.
void FriendHooks::Reset() {
  ShowBattleDialog = nullptr;
  ChatBoardOpen = nullptr;
  GameBoardDeskId = nullptr;
  LeaveGameBoard = nullptr;
  ServerNow = nullptr;
  Tip = nullptr;
  Alert = nullptr;
}

}  // namespace xq::core
