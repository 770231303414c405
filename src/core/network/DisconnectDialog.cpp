#include "core/network/DisconnectDialog.h"

#include "core/start/ModMenu.h"
#include "framework/ui/BannerAds.h"

namespace xq::core {

void DisconnectDialog::Awake() {
  ComponentOf::Awake();
  if (btnClose) btnClose->onClick.AddListener([this] { OnCloseClick(); }, Token());
}

void DisconnectDialog::Show() {
  ModMenu* menu = ModMenu::Ins();
  if (shown || Ins() || !menu) return;
  menu->Overlay(UINames);
}

void DisconnectDialog::HideByConnected() {
  shown = false;
  DisconnectDialog* open = Ins();
  ModMenu* menu = ModMenu::Ins();
  if (!open || !menu) return;
  framework::UIGroup* mine = open->Group();
  // Only closed from the top: screens opened above it meanwhile stay, and
  // the player closes it when coming back to it.
  if (mine && menu->IsTopLayer(mine)) menu->Back(true);
}

void DisconnectDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  shown = true;
  framework::BannerAds::ShowBanner("", false);
}

void DisconnectDialog::OnCloseClick() {
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

void DisconnectDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("btnClose", runtime::SlotFor(btnClose));
}

}  // namespace xq::core
