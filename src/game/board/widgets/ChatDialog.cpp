/*
 * Offers the preset chat lines as a list of rows cloned from a template. Show puts the dialog on
 * the menu stack above a backdrop, and the close button takes it off again. The rows are built on
 * the first OnUIShow and kept for later ones.
 */
#include "game/board/widgets/ChatDialog.h"

#include "core/client/Defines.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "game/board/widgets/ChatItem.h"
#include "runtime/scene/CloneMap.h"

namespace xq::game {

void ChatDialog::Show() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu())
    menu->Overlay({"UI/AlphaBG", kUIName});
}

void ChatDialog::Awake() {
  ComponentOf::Awake();
  if (closeBtn)
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
}

void ChatDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  // Without this check each further show would add the whole list again.
  if (inited) return;
  if (template_ && container) {
    template_->SetActive(false);
    for (size_t i = 0; i < core::Defines::ChatPreset.size(); i++) {
      runtime::GameObject* row =
          runtime::GameObject::Instantiate(*template_, &container->gameObject());
      // The clone comes from the template that was just switched off, so it is switched on
      // explicitly.
      row->SetActive(true);
      if (auto* item = row->GetComponent<ChatItem>())
        item->Set(static_cast<int>(i), framework::LocalizedUtil::t(core::Defines::ChatPreset[i]));
    }
  }
  inited = true;
  framework::BannerAds::ShowBanner("", false);
}

void ChatDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("template", runtime::SlotFor(template_));
  v.Reference("container", runtime::SlotFor(container));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::game
