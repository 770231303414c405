/*
 * Calls Register on each screen class in turn; the board's own call brings in its tabs and pages.
 */
#include "shop/activity/ActivityScreens.h"

#include "core/start/ActivityNoticeDialog.h"
#include "shop/activity/ActivityBoard.h"
#include "shop/activity/GetItemDialog.h"
#include "shop/activity/Notice.h"

namespace xq::shop {

void RegisterActivityScreens() {
  ActivityBoard::Register();
  GetItemDialog::Register();
  Notice::Register();
  core::ActivityNoticeDialog::Register();
}

}  // namespace xq::shop
