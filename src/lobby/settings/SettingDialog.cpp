/*
 * Shows the player's switches and applies each change at once. OnUIShow first copies the stored
 * state into the toggles with Refresh, then Register attaches the listeners that write changes
 * back. Sound switches act on the volumes of the audio players, while the other three go to
 * PlayerPrefsAES under the keys below. The link buttons build an address and hand it to OpenPage,
 * which logs a warning when the address is empty.
 */
#include "lobby/settings/SettingDialog.h"

#include <functional>

#include "core/audio/AudioManager.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/native/NativeModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/ui/BannerAds.h"
#include "framework/ui/UIMod.h"
#include "lobby/settings/ChooseLangDialog.h"
#include "lobby/settings/SettingToggle.h"
#include "lobby/settings/SettingsLinks.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using framework::PlayerPrefsAES;

namespace {

// Refresh reads and Register writes through these same keys; changing one loses the choice players
// have already stored under it.
constexpr const char* kShowHint = "ShowHint";
constexpr const char* kAiFirst = "AiFirst";
constexpr const char* kAllowStranger = "AllowStranger";

void Close() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

// Takes a pointer to member so one helper serves music, effects and voice. Gives null when there
// is no AudioManager.
core::AudioPlayer* Player(runtime::Ref<core::AudioPlayer> core::AudioManager::*which) {
  core::AudioManager* audio = core::AudioManager::Ins();
  return audio ? (audio->*which).get() : nullptr;
}

// "scheme://host[:port]" of an address, or empty when it has none.
std::string WebHost(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const size_t end = url.find_first_of("/?#", scheme + 3);
  return url.substr(0, end);
}

// Falls back to the built-in address only when there is no config. A configured address without
// "://" gives an empty page address, not the fallback.
std::string AccountPage(const char* path) {
  core::Client* c = core::Client::Ins();
  const std::string host =
      WebHost(c && c->Config ? c->Config->RuvelAccountURL : core::ClientConfig::kBuiltInAccountURL);
  return host.empty() ? std::string() : host + path;
}

void OpenPage(const std::string& url, const char* what) {
  if (url.empty()) {
    runtime::Log::Warning(std::string("[Setting] no address for the ") + what + " page");
    return;
  }
  core::NativeModule::OpenNativeView(url);
}

}  // namespace

void SettingDialog::Show() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) {
    menu->Overlay(UINames);
  } else {
    runtime::Log::Error("[UI] no screen stack to show UI/SettingDialog on");
  }
}

std::string SettingDialog::TermsOfServiceURL() { return AccountPage(kTermsPath); }
std::string SettingDialog::PrivacyPolicyURL() { return AccountPage(kPrivacyPath); }

void SettingDialog::Awake() {
  ComponentOf::Awake();
  // The member pointer is captured by value because fn is gone once bind returns, long before a
  // click.
  auto bind = [this](const runtime::Ref<runtime::Button>& b, void (SettingDialog::*fn)()) {
    if (b) b->onClick.AddListener([this, fn] { (this->*fn)(); }, Token());
  };
  bind(introBtn, &SettingDialog::OnIntroClick);
  bind(langBtn, &SettingDialog::OnSwitchLangClick);
  bind(termsBtn, &SettingDialog::OnTermsOfServiceClick);
  bind(privacyBtn, &SettingDialog::OnPrivacyPolicyClick);
  bind(reportBtn, &SettingDialog::OnReportClick);
  if (closeBtn) closeBtn->onClick.AddListener([] { Close(); }, Token());
}

void SettingDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  core::StatEvent::设置入口.Trigger();
  Refresh();
  Register();
  core::Client* c = core::Client::Ins();
  // Without a config the label shows just "v".
  if (versionLabel) versionLabel->SetText("v" + (c && c->Config ? c->Config->Version : ""));
  const auto& point = SettingsLinks::Ins().FeedbackPoint;
  // The badge needs both a FeedbackPoint function and a true answer from it; an empty function
  // hides the badge.
  if (redPoint) redPoint->SetActive(point && point());
  framework::BannerAds::ShowBanner("", false);
}

std::vector<runtime::Toggle*> SettingDialog::Toggles() const {
  return {musicToggle.get(), sfxToggle.get(),     voiceToggle.get(),
          tipToggle.get(),   aiFirstToggle.get(), allowStrangerToggle.get()};
}

void SettingDialog::Refresh() {
  auto set = [](runtime::Toggle* t, bool on) {
    if (!t) return;
    // Setting the toggle with notification would run the listeners from Register on later
    // showings, reporting an event and writing the setting although the player changed nothing.
    // Since they stay silent, the look has to be refreshed by hand.
    t->SetIsOnWithoutNotify(on);
    if (auto* look = t->GetComponent<SettingToggle>()) look->Refresh();
  };
  // On means any volume above 0, and a missing player shows as off.
  auto volumeOn = [](core::AudioPlayer* p) { return p && p->Vol() > 0; };
  set(musicToggle.get(), volumeOn(Player(&core::AudioManager::MusicPlayer)));
  set(sfxToggle.get(), volumeOn(Player(&core::AudioManager::SfxPlayer)));
  set(voiceToggle.get(), volumeOn(Player(&core::AudioManager::VoicePlayer)));
  set(tipToggle.get(), PlayerPrefsAES::GetBool(kShowHint, true));
  set(aiFirstToggle.get(), PlayerPrefsAES::GetBool(kAiFirst, false));
  set(allowStrangerToggle.get(), PlayerPrefsAES::GetBool(kAllowStranger, true));
}

void SettingDialog::Register() {
  // OnUIShow can run more than once on one dialog; a second set of listeners would report and
  // apply each change twice.
  if (registered_) return;
  registered_ = true;
  auto on = [this](runtime::Toggle* t, const core::StatEvent& event,
                   std::function<void(bool)> apply) {
    if (!t) return;
    // The event is captured by reference, so callers must pass one that outlives the dialog, as
    // the static members of StatEvent do. The apply function is copied.
    t->onValueChanged.AddListener(
        [t, &event, apply](bool isOn) {
          json::JObjectPtr param = json::JObject::New();
          param->Add(framework::LocalizedUtil::t("UI_SETTINGDIALOG_REGISTER"), isOn);
          event.Trigger(param);
          apply(isOn);
          if (auto* look = t->GetComponent<SettingToggle>()) look->Refresh();
        },
        Token());
  };
  auto volume = [](runtime::Ref<core::AudioPlayer> core::AudioManager::*which) {
    return [which](bool isOn) {
      // The player is looked up on each change rather than at registration, so one that appears or
      // goes away later is handled. The switch knows only full volume and silence: 1 or 0.
      if (core::AudioPlayer* p = Player(which)) p->SetVol(isOn ? 1.0f : 0.0f);
    };
  };
  on(musicToggle.get(), core::StatEvent::设置_背景音乐, [volume](bool isOn) {
    // The volume is raised before a track is requested. Switching off only sets it to 0 and
    // requests nothing.
    volume (&core::AudioManager::MusicPlayer)(isOn);
    if (core::AudioManager* audio = core::AudioManager::Ins(); audio && isOn)
      audio->PlayRandomMusic();
  });
  on(sfxToggle.get(), core::StatEvent::设置_游戏音效, volume(&core::AudioManager::SfxPlayer));
  on(voiceToggle.get(), core::StatEvent::设置_人物语音, volume(&core::AudioManager::VoicePlayer));
  on(tipToggle.get(), core::StatEvent::设置_落子提示,
     [](bool isOn) { PlayerPrefsAES::SetBool(kShowHint, isOn); });
  on(aiFirstToggle.get(), core::StatEvent::设置_电脑先行,
     [](bool isOn) { PlayerPrefsAES::SetBool(kAiFirst, isOn); });
  on(allowStrangerToggle.get(), core::StatEvent::设置_允许陌生人约战,
     [](bool isOn) { PlayerPrefsAES::SetBool(kAllowStranger, isOn); });
}

void SettingDialog::OnIntroClick() {
  core::StatEvent::设置_游戏说明.Trigger();
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Overlay(IntroNames);
}

void SettingDialog::OnSwitchLangClick() { ChooseLangDialog::Show(); }

void SettingDialog::OnTermsOfServiceClick() { OpenPage(TermsOfServiceURL(), "terms"); }

void SettingDialog::OnPrivacyPolicyClick() { OpenPage(PrivacyPolicyURL(), "privacy"); }

void SettingDialog::OnReportClick() {
  core::Client* c = core::Client::Ins();
  // A missing config and an unset FeedbackURL both end as an empty string, which OpenPage logs
  // instead of opening.
  OpenPage(c && c->Config ? c->Config->FeedbackURL.value_or("") : "", "feedback");
  if (redPoint) redPoint->SetActive(false);
  // Clears the flag on the main board's side too, since OnUIShow asks FeedbackPoint again on the
  // next showing.
  if (const auto& set = SettingsLinks::Ins().SetFeedbackPoint) set(false);
}

void SettingDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("musicToggle", runtime::SlotFor(musicToggle));
  v.Reference("sfxToggle", runtime::SlotFor(sfxToggle));
  v.Reference("voiceToggle", runtime::SlotFor(voiceToggle));
  v.Reference("tipToggle", runtime::SlotFor(tipToggle));
  v.Reference("aiFirstToggle", runtime::SlotFor(aiFirstToggle));
  v.Reference("allowStrangerToggle", runtime::SlotFor(allowStrangerToggle));
  v.Reference("versionLabel", runtime::SlotFor(versionLabel));
  v.Reference("redPoint", runtime::SlotFor(redPoint));
  v.Reference("introBtn", runtime::SlotFor(introBtn));
  v.Reference("langBtn", runtime::SlotFor(langBtn));
  v.Reference("termsBtn", runtime::SlotFor(termsBtn));
  v.Reference("privacyBtn", runtime::SlotFor(privacyBtn));
  v.Reference("reportBtn", runtime::SlotFor(reportBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::lobby
