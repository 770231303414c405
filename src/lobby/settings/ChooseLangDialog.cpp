/*
 * Lets the player pick a language and restarts the game to apply it. On showing, the toggle of the
 * active language is switched on; on confirming, the chosen toggle's name is stored, the dialog
 * closes, the services are saved and the restart runs behind a fade.
 */
#include "lobby/settings/ChooseLangDialog.h"

#include "core/client/Client.h"
#include "core/start/Services.h"
#include "framework/localisation/Localization.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/Black.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using framework::LanguageEnum;

void ChooseLangDialog::Show() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) {
    menu->Overlay(UINames);
  } else {
    runtime::Log::Error("[UI] no screen stack to show UI/ChooseLangDialog on");
  }
}

void ChooseLangDialog::Awake() {
  ComponentOf::Awake();
  if (switchBtn) switchBtn->onClick.AddListener([this] { OnSwitchClick(); }, Token());
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

void ChooseLangDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  runtime::Toggle* current = nullptr;
  switch (framework::Localization::Language()) {
    case LanguageEnum::zh:
      current = zh.get();
      break;
    case LanguageEnum::zht:
      current = zht.get();
      break;
    case LanguageEnum::en:
      current = en.get();
      break;
    case LanguageEnum::vi:
      current = vi.get();
      break;
    // Any other language leaves the toggles as the layout set them.
    default:
      break;
  }
  if (current) current->SetIsOn(true);
  framework::BannerAds::ShowBanner("", false);
}

// The stored value is the name of the toggle's game object, so renaming one in the layout changes
// what is saved. With no toggle on, nothing is stored, yet the restart still follows.
void ChooseLangDialog::OnSwitchClick() {
  if (toggleGroup) {
    std::vector<runtime::Toggle*> on = toggleGroup->ActiveToggles();
    if (!on.empty())
      framework::PlayerPrefsAES::SetString(kLangKey, on.front()->gameObject().name());
  }
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
  core::Services::SaveServices();
  // The callback captures nothing, so it does not depend on the dialog closed above. RestartGame,
  // when set, replaces the client's own restart.
  framework::Black::FadeOutIn(kFadeSeconds, [] {
    if (RestartGame) {
      RestartGame();
    } else {
      core::Client::RestartGame();
    }
  });
}

void ChooseLangDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("toggleGroup", runtime::SlotFor(toggleGroup));
  v.Reference("zh", runtime::SlotFor(zh));
  v.Reference("zht", runtime::SlotFor(zht));
  v.Reference("en", runtime::SlotFor(en));
  v.Reference("vi", runtime::SlotFor(vi));
  v.Reference("switchBtn", runtime::SlotFor(switchBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::lobby
