/*
 * Answers tips, alerts and clock queries through the registered entries, or through the framework
 * while an entry is empty.
 */
#include "core/links/FriendLinks.h"

#include "framework/localisation/TimeUtil.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"

namespace xq::core {

void FriendLinks::ShowTip(const std::string& text) {
  // Tested first because calling an empty std::function throws std::bad_function_call.
  if (Ins().Tip) {
    Ins().Tip(text);
    return;
  }
  framework::CommonTip::Show(text);
}

void FriendLinks::ShowAlert(const std::string& text) {
  if (Ins().Alert) {
    Ins().Alert(text);
    return;
  }
  framework::CommonDialog::Alert(text);
}

int64_t FriendLinks::Now() {
  if (Ins().ServerNow) return Ins().ServerNow();
  return framework::TimeUtil::Timestamp();
}

FriendLinks& FriendLinks::Ins() {
  static FriendLinks links;
  return links;
}

// Assigning a fresh struct empties every entry, later additions included, and keeps references
// from Ins valid.
void FriendLinks::Reset() { Ins() = FriendLinks{}; }

}  // namespace xq::core
