/*
 * Shows a dialog on the menu stack, either at once or from the product update's callback.
 */
#include "shop/store/StoreShow.h"

#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/shop/IAPModule.h"
#include "framework/ui/dialogs/DialogButtons.h"

namespace xq::shop {

void ShowAfterProductUpdate(const std::vector<std::string>& uiNames) {
  // The names are copied because the callback may run after the caller's vector is gone.
  auto overlay = [uiNames] { framework::DialogButtons::ShowOnMenu(uiNames, {}); };
  core::Client* c = core::Client::Ins();
  if (c && c->Config && c->Config->SupportIAP && c->IAP) {
    c->IAP->UpdateProducts(overlay);
  } else {
    overlay();
  }
}

}  // namespace xq::shop
