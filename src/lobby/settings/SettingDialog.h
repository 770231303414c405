#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"
#include "runtime/scene/widgets/Toggle.h"

namespace xq::lobby {

// The player's switches (music, effects, voice, move hints, the engine
// moving first, challenges from strangers), each stored as soon as it
// changes; the version line; and the ways to the help page, the language
// picker, the terms, the privacy policy and the feedback page.
class SettingDialog final : public runtime::ComponentOf<SettingDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "SettingDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/SettingDialog"};
  static inline const std::vector<std::string> IntroNames = {"UI/AlphaBG", "UI/IntroDialog"};
  static constexpr const char* kTermsPath = "/ucenter/user/license.html";
  static constexpr const char* kPrivacyPath = "/ucenter/user/privacy.html";

  runtime::Ref<runtime::Toggle> musicToggle, sfxToggle, voiceToggle;
  runtime::Ref<runtime::Toggle> tipToggle, aiFirstToggle, allowStrangerToggle;
  runtime::Ref<runtime::Text> versionLabel;
  runtime::Ref<runtime::GameObject> redPoint;
  runtime::Ref<runtime::Button> introBtn, langBtn, termsBtn, privacyBtn, reportBtn, closeBtn;

  SettingDialog() = default;
  SettingDialog(const SettingDialog& o) : ComponentOf(o) {}

  static void Show();
  // The account service's pages: its web host (the scheme, host and port of
  // the account-service setting) and the page's path.
  static std::string TermsOfServiceURL();
  static std::string PrivacyPolicyURL();

  void OnUIShow(const framework::UIArgs& args) override;
  void OnIntroClick();
  void OnSwitchLangClick();
  void OnTermsOfServiceClick();
  void OnPrivacyPolicyClick();
  void OnReportClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void Refresh();
  void Register();
  std::vector<runtime::Toggle*> Toggles() const;
  bool registered_ = false;
};

}  // namespace xq::lobby
