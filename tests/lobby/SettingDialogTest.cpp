// The settings dialog, its switches and pages, and the language picker over
// their shipped layouts.

#include <functional>
#include <string>

#include "board/GameInfo.h"
#include "core/audio/AudioManager.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "lobby/settings/ChooseLangDialog.h"
#include "lobby/settings/IntroDialog.h"
#include "lobby/settings/SettingDialog.h"
#include "lobby/settings/SettingToggle.h"
#include "support/ProfileFixture.h"

namespace xq::lobby {
namespace {

using framework::PlayerPrefsAES;

// Adds the audio manager to the profile fixture, because three of the switches are checked against
// the volumes of its players.
class Settings : public testing::ProfileFixture {
 protected:
  Settings() {
    core::AudioManager::RegisterType();
    audio = core::AudioManager::Create();
  }
  // Two driver steps pass before the lookup. The result is null if the top group holds no settings
  // dialog, so tests assert it before use.
  SettingDialog* Open() {
    SettingDialog::Show();
    driver.Steps(2);
    return Top<SettingDialog>();
  }
  // The last analytics event: its name and its parameters as the host got them.
  std::pair<std::string, std::string> LastEvent() const {
    // The calls come oldest first, so the last one is the newest. With no event reported yet, both
    // strings are empty.
    auto calls = HostCalls("reportEvent");
    if (calls.empty()) return {};
    return {calls.back().Arg(0), calls.back().Arg(1)};
  }
  // True only if the on picture is visible and the off picture hidden. False does not prove the
  // opposite look, since it also covers both or neither being visible.
  static bool Shows(runtime::Toggle& t) {
    auto* look = t.GetComponent<SettingToggle>();
    return look->onNode->activeSelf() && !look->offNode->activeSelf();
  }

  core::AudioManager* audio = nullptr;
};

TEST_F(Settings, AFirstRunShowsTheDefaultsAndTheVersion) {
  // Set before the dialog opens, which then shows it with a "v" in front.
  client->Config->Version = "2.4.1";
  SettingDialog* d = Open();
  ASSERT_TRUE(d);
  // Opening the dialog is itself reported, before any switch is touched.
  EXPECT_EQ(LastEvent().first, "设置入口");
  // The three sound switches are compared with the players' volumes and not with fixed values: any
  // volume above 0 counts as on.
  EXPECT_EQ(d->musicToggle->isOn(), audio->MusicPlayer->Vol() > 0);
  EXPECT_EQ(d->sfxToggle->isOn(), audio->SfxPlayer->Vol() > 0);
  EXPECT_EQ(d->voiceToggle->isOn(), audio->VoicePlayer->Vol() > 0);
  EXPECT_TRUE(d->tipToggle->isOn());
  EXPECT_FALSE(d->aiFirstToggle->isOn());
  EXPECT_TRUE(d->allowStrangerToggle->isOn());
  EXPECT_TRUE(Shows(*d->tipToggle));
  EXPECT_FALSE(Shows(*d->aiFirstToggle));
  EXPECT_EQ(d->versionLabel->text(), "v2.4.1");
  EXPECT_FALSE(d->redPoint->activeSelf());
}

TEST_F(Settings, EachSwitchStoresItsStateAndReportsIt) {
  struct Row {
    // Pointers to members let the table name the switches before a dialog exists. They are bound
    // to the open dialog in the loop.
    runtime::Ref<runtime::Toggle> SettingDialog::*toggle;
    const char* event;
    std::function<bool()> stored;
  } rows[] = {
      {&SettingDialog::musicToggle, "设置_背景音乐", [&] { return audio->MusicPlayer->Vol() > 0; }},
      {&SettingDialog::sfxToggle, "设置_游戏音效", [&] { return audio->SfxPlayer->Vol() > 0; }},
      {&SettingDialog::voiceToggle, "设置_人物语音", [&] { return audio->VoicePlayer->Vol() > 0; }},
      {&SettingDialog::tipToggle, "设置_落子提示",
       [] { return PlayerPrefsAES::GetBool("ShowHint", true); }},
      {&SettingDialog::aiFirstToggle, "设置_电脑先行",
       [] { return PlayerPrefsAES::GetBool("AiFirst", false); }},
      {&SettingDialog::allowStrangerToggle, "设置_允许陌生人约战",
       [] { return PlayerPrefsAES::GetBool("AllowStranger", true); }},
  };
  SettingDialog* d = Open();
  ASSERT_TRUE(d);
  for (const Row& r : rows) {
    runtime::Toggle& t = *(d->*r.toggle);
    const bool start = t.isOn();
    // Starts with the opposite state, since setting a switch to the state it already has would be
    // no change. A switch that starts on goes off and then on again, so both states are checked
    // and it ends as it began.
    for (bool on : {!start, start}) {
      t.SetIsOn(on);
      EXPECT_EQ(r.stored(), on) << r.event;
      EXPECT_EQ(Shows(t), on) << r.event;
      auto [name, param] = LastEvent();
      EXPECT_EQ(name, r.event);
      // The state is sent as text in braces, with the words True and False: switching on gives
      // "{状态=True}".
      EXPECT_EQ(param, std::string("{状态=") + (on ? "True" : "False") + "}");
    }
  }
  // The stored switches come back on the next showing.
  d->aiFirstToggle->SetIsOn(true);
  // Closes the dialog so that Open() has to read the stored value anew.
  stack->Back(true);
  driver.Steps(2);
  EXPECT_TRUE(Open()->aiFirstToggle->isOn());
}

TEST_F(Settings, TheEngineFirstSwitchGivesTheNextEngineGameToTheEngineAsRed) {
  SettingDialog* d = Open();
  // The starting point: with the switch untouched, the player has red.
  EXPECT_EQ(board::GameInfo::LocalAi(3, {}).MySide, engine::SIDE_RED);
  d->aiFirstToggle->SetIsOn(true);
  board::GameInfo game = board::GameInfo::LocalAi(3, {});
  // LocalAi gets the same arguments as before, so the switch alone changes the sides. The player
  // now has black, and the depth of 3 is in AiDepth0 while AiDepth1 is 0.
  EXPECT_EQ(game.MySide, engine::SIDE_BLACK);
  EXPECT_EQ(game.AiDepth0, 3);
  EXPECT_EQ(game.AiDepth1, 0);
}

TEST_F(Settings, ThePagesOpenOnTheAccountHostAndTheFeedbackPageClearsTheBadge) {
  // The two account pages keep the scheme, host and port 8443 of this setting but replace its
  // path. The feedback page uses its own setting unchanged.
  client->Config->RuvelAccountURL = "https://accounts.example.org:8443/account/api";
  client->Config->FeedbackURL = "https://feedback.example.org/form";
  bool badge = true;
  // The two links read and write a local flag in place of the real badge state. They are set
  // before Open() so that the dialog finds the badge on when it first shows.
  SettingsLinks::Ins().FeedbackPoint = [&] { return badge; };
  SettingsLinks::Ins().SetFeedbackPoint = [&](bool on) { badge = on; };
  SettingDialog* d = Open();
  EXPECT_TRUE(d->redPoint->activeSelf());
  d->termsBtn->onClick.Invoke();
  d->privacyBtn->onClick.Invoke();
  d->reportBtn->onClick.Invoke();
  auto opened = HostCalls("openWebView");
  // Asserted because the lines below index three calls.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].Arg(0), "https://accounts.example.org:8443/ucenter/user/license.html");
  EXPECT_EQ(opened[1].Arg(0), "https://accounts.example.org:8443/ucenter/user/privacy.html");
  EXPECT_EQ(opened[2].Arg(0), "https://feedback.example.org/form");
  EXPECT_FALSE(badge);
  EXPECT_FALSE(d->redPoint->activeSelf());

  d->introBtn->onClick.Invoke();
  driver.Steps(2);
  EXPECT_EQ(LastEvent().first, "设置_游戏说明");
  ASSERT_TRUE(Top<IntroDialog>());
  Top<IntroDialog>()->closeBtn->onClick.Invoke();
  driver.Steps(2);
  // The same dialog object is on top again, so the intro page lay over it and did not replace it.
  EXPECT_EQ(Top<SettingDialog>(), d);
}

TEST_F(Settings, TheLanguagePickerStoresTheChoiceAndRestartsEvenForTheSameLanguage) {
  int restarts = 0;
  // Counts the restarts instead of performing them, so the test can go on after each one.
  ChooseLangDialog::RestartGame = [&] { restarts++; };
  struct Case {
    runtime::Ref<runtime::Toggle> ChooseLangDialog::*pick;
    const char* stored;
  } cases[] = {{&ChooseLangDialog::en, "en"}, {&ChooseLangDialog::zh, "zh"}};
  // Because no restart really happens, zh stays the language on show even after "en" has been
  // stored. The second round therefore picks the language already in use, and a restart is still
  // expected.
  for (const Case& c : cases) {
    SettingDialog* d = Open();
    d->langBtn->onClick.Invoke();
    driver.Steps(2);
    ChooseLangDialog* lang = Top<ChooseLangDialog>();
    ASSERT_TRUE(lang);
    // The language on show is the one switched on.
    EXPECT_TRUE(lang->zh->isOn());
    (lang->*c.pick)->SetIsOn(true);
    const int before = restarts;
    lang->switchBtn->onClick.Invoke();
    // The picker leaves the top at once, but the restart may come later. The loop below allows it
    // 30 steps of 0.05 s, which is 1.5 s.
    EXPECT_NE(Top<ChooseLangDialog>(), lang);
    for (int i = 0; i < 30 && restarts == before; i++) driver.Step(0.05);
    EXPECT_EQ(restarts, before + 1);
    EXPECT_EQ(PlayerPrefsAES::GetString("lang"), c.stored);
    stack->Back(true);
    driver.Steps(2);
  }
  // The callback refers to a counter local to this test, so it must not outlive it.
  ChooseLangDialog::RestartGame = nullptr;
}

}  // namespace
}  // namespace xq::lobby
