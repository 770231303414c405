/*
 * Exercises the sound layer against the dummy audio device: stored volumes, playback, the choice
 * of background music, video pauses and button clicks. The fixture points the resource manager at
 * the source tree's assets, keeps preferences in memory and opens the device; a test then builds
 * the manager with Make, and MusicPlaying reads the result back from its music player. The device,
 * the resource manager, the random hook and the record of missing sounds are shared by the whole
 * process, so TearDown resets them for the next test. The last test stands outside the fixture and
 * loads the shipped sounds by name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/AudioPlayer.h"
#include "core/audio/AutoAudioBtn.h"
#include "core/client/Client.h"
#include "core/client/StandInModule.h"
#include "core/links/INewYearSignModel.h"
#include "core/links/ModuleFactories.h"
#include "framework/storage/SecurityKeys.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/render/Audio.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/UiTestDriver.h"
#include "runtime/scene/widgets/Button.h"

using namespace xq::core;
using xq::runtime::AudioDevice;
using xq::runtime::GameObject;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::PlayerPrefs;

namespace {

// Hands its optional back unchanged, so a test can choose between on, off and no answer at all.
class FakeNewYearSign : public INewYearSignModel {
 public:
  explicit FakeNewYearSign(std::optional<bool> on) : on_(on) {}
  std::optional<bool> InfoChangeSkin() const override { return on_; }

 private:
  std::optional<bool> on_;
};

// The shipped sounds, the dummy audio device (or none), in-memory
// preferences and a headless scene.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xq::runtime::ResPaths paths = xq::runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    xq::runtime::ResManager::Reset(paths);
    // The record of missing sounds outlives a test. Left in place, a name reported earlier would
    // not be logged again and the log counts would depend on the order of the tests.
    AudioPlayer::ForgetMissing();
    ASSERT_TRUE(AudioDevice::Ins().Open()) << "tests run with the dummy audio driver";
  }
  // The manager is destroyed while the device and the resource manager still exist. RandomIndex is
  // static and may hold a lambda that refers to locals of the finished test, so it must not
  // survive into the next one.
  void TearDown() override {
    Client::Destroy();
    AudioManager::RandomIndex = nullptr;
    // The pointer is null when the test never called Make; then there is nothing to destroy.
    for (GameObject* o : {manager ? &manager->gameObject() : nullptr}) {
      if (o) GameObject::DestroyImmediate(o);
    }
    // The test without a device has closed it already, so this can be a second Close in a row.
    AudioDevice::Ins().Close();
    AudioPlayer::ForgetMissing();
    xq::runtime::ResManager::Drop();
  }
  // Remembers just the newest manager for TearDown. A test that calls this twice has to destroy
  // the first manager itself.
  AudioManager* Make() {
    manager = AudioManager::Create();
    return manager;
  }
  // A running client whose new-year module says what `on` says.
  void ClientWithFestival(std::optional<bool> on) {
    // Client::Create refuses factories that are not in the order of kModuleOrder, so the list is
    // built by walking that array and swapping in the fake at its place.
    ModuleFactories f;
    for (std::string_view name : kModuleOrder) {
      if (name == "NewYearSign")
        f.push_back({std::string(name), [on] { return std::make_unique<FakeNewYearSign>(on); }});
      else
        f.push_back({std::string(name), [] { return std::make_unique<StandInModule>(); }});
    }
    xq::framework::ResetSecurityKeys();
    Client* client = Client::Create(std::move(f));
    // A failed ASSERT leaves this helper but not the calling test, which then runs on without the
    // client.
    ASSERT_TRUE(client);
    client->Init({});
    ASSERT_TRUE(client->NewYearSign);
  }
  // Gives an empty string both for a stopped source and for one without a clip. Make must have run
  // first, because the manager pointer is followed unchecked.
  std::string MusicPlaying() {
    auto& s = manager->MusicPlayer->source();
    return s.isPlaying() && s.clip ? s.clip->path() : std::string();
  }

  xq::runtime::UiTestDriver ui;
  // As a member it is in force before SetUp and until after TearDown, so volumes written by a test
  // stay in memory and still survive a rebuilt manager.
  xq::runtime::ScopedMemoryPrefs prefs;
  AudioManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioTest, VolumesAreKeptPerKeyAcrossRestarts) {
  AudioManager* m = Make();
  EXPECT_EQ(m->MusicPlayer->Vol(), 1) << "the default with nothing stored";
  m->MusicPlayer->SetVol(0);
  m->SfxPlayer->SetVol(1);
  m->VoicePlayer->SetVol(0);
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetFloat(AudioManager::kMusicVolKey, -1), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat(AudioManager::kSfxVolKey, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat(AudioManager::kVoiceVolKey, -1), 0);
  // "Vol" is the key of a player created without one. Its absence shows that the manager's three
  // players write under their own keys.
  EXPECT_FALSE(PlayerPrefs::HasKey("Vol"));

  // Destroying the manager and making another stands for a restart: the volumes 0, 1 and 0 can now
  // come from the preferences alone.
  GameObject::DestroyImmediate(&m->gameObject());
  m = Make();
  EXPECT_EQ(m->MusicPlayer->Vol(), 0);
  EXPECT_EQ(m->SfxPlayer->Vol(), 1);
  EXPECT_EQ(m->VoicePlayer->Vol(), 0);
  // The static instance must follow the new manager and not keep the destroyed one.
  EXPECT_EQ(AudioManager::Ins(), m);

  // A layout's own key and default.
  auto* own = GameObject::Create("Own")->AddComponent<AudioPlayer>(AudioPlayer::Kind::Effect,
                                                                   "BoardVol", 0.5f, false);
  EXPECT_EQ(own->Vol(), 0.5f);
  // A text stored where a number is expected. The test fixes no exact volume for this case, just
  // that it stays between 0 and 1.
  PlayerPrefs::SetString("BrokenVol", "loud");
  auto* broken = GameObject::Create("Broken")->AddComponent<AudioPlayer>(AudioPlayer::Kind::Effect,
                                                                         "BrokenVol", 1.0f, false);
  EXPECT_GE(broken->Vol(), 0.0f);
  EXPECT_LE(broken->Vol(), 1.0f);
}

TEST_F(AudioTest, TheSourceKeepsTheLayoutsVolumeUntilVolIsWritten) {
  auto* p = GameObject::Create("P")->AddComponent<AudioPlayer>();
  EXPECT_EQ(p->saveKey, "Vol");
  GameObject::DestroyImmediate(&p->gameObject());
  PlayerPrefs::SetFloat("QuietVol", 1);
  GameObject* o = GameObject::Create("Q");
  // Kept inactive so that sourceVolume is in place before the component starts up.
  o->SetActive(false);
  auto* q = o->AddComponent<AudioPlayer>(AudioPlayer::Kind::Music, "QuietVol", 1.0f, true);
  q->sourceVolume = 0.4f;
  o->SetActive(true);
  EXPECT_EQ(q->Vol(), 1);
  // The setting and the source's volume are separate values: the stored setting reads 1 while the
  // source still plays at the layout's 0.4.
  EXPECT_FLOAT_EQ(q->source().volume(), 0.4f);
  // Writes the value that Vol already has, yet the source must go from 0.4 to 1.0. An early return
  // for an unchanged value would break this.
  q->SetVol(1);
  EXPECT_FLOAT_EQ(q->source().volume(), 1.0f);
}

TEST_F(AudioTest, WritingZeroStopsTheSoundAndWritingOneStartsNothing) {
  AudioManager* m = Make();
  m->MusicPlayer->Play("Audio/Music_Calm");
  EXPECT_EQ(MusicPlaying(), "Audio/Music_Calm");
  // Zero ends playback instead of muting it, so the write of 1 below has nothing to resume and the
  // music needs a new Play.
  m->MusicPlayer->SetVol(0);
  EXPECT_EQ(MusicPlaying(), "");
  m->MusicPlayer->SetVol(1);
  EXPECT_EQ(MusicPlaying(), "");

  m->SfxPlayer->SetVol(0);
  m->SfxPlayer->Play("Audio/Music_Lively");
  EXPECT_FALSE(m->SfxPlayer->source().isPlaying()) << "a silent player plays nothing";
  m->SfxPlayer->SetVol(1);
  m->SfxPlayer->Play("Audio/Music_Lively");
  EXPECT_TRUE(m->SfxPlayer->source().isPlaying());
}

TEST_F(AudioTest, AMissingSoundIsLoggedOnceAndPlaysNothing) {
  AudioManager* m = Make();
  LogCapture log;
  // Six plays through two players must leave two lines, so the record of missing names is shared
  // between players and not kept by each one.
  for (int i = 0; i < 3; i++) {
    m->SfxPlayer->Play("Audio/NoSuchSound");
    m->VoicePlayer->Play("Audio/NoSuchSound");
  }
  // The typed empty pointer selects the overload that takes a loaded clip; it has to be accepted
  // and leave the source idle.
  m->SfxPlayer->Play(std::shared_ptr<xq::runtime::AudioClip>());
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio/NoSuchSound"), 2)
      << "the runtime's line and ours, once each";
  EXPECT_FALSE(m->SfxPlayer->source().isPlaying());
  m->SfxPlayer->Play("Audio/Sfx_Move");
  EXPECT_TRUE(m->SfxPlayer->source().isPlaying()) << "other sounds still play";
}

TEST_F(AudioTest, RandomMusicPicksFromTheListAndAnEmptyListPlaysNothing) {
  AudioManager* m = Make();
  std::vector<size_t> counts;
  // The hook gets the length of the list and returns an index. With two tracks it is handed 2, and
  // its answer of 1 selects the second track.
  AudioManager::RandomIndex = [&](size_t count) {
    counts.push_back(count);
    return size_t{1};
  };
  m->PlayRandomMusic();
  EXPECT_EQ(counts, std::vector<size_t>{2});
  EXPECT_EQ(MusicPlaying(), "Audio/Music_Lively");
  EXPECT_TRUE(m->MusicPlayer->source().loop);

  m->MusicPlayer->source().Stop();
  // An empty list, in a child process: a pick from it (a division by its
  // size) fails this test alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style runs the test again in the child up to this statement, so counts already
  // holds one entry there. Exit code 0 needs silence, one warning and no second call of the hook.
  // Clearing the list in the child leaves the parent's list as it was.
  EXPECT_EXIT(
      {
        m->MusicList.clear();
        LogCapture log;
        m->PlayRandomMusic();
        const bool warned = log.Count(LogLevel::Warning, "no background music") == 1;
        std::exit(MusicPlaying().empty() && counts.size() == 1 && warned ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");

  m->MusicList = {"Audio/NoSuchTrack"};
  m->PlayRandomMusic();
  EXPECT_EQ(MusicPlaying(), "");

  // Without a hook the manager makes its own choice, so the twenty rounds check that something
  // plays and not which track.
  AudioManager::RandomIndex = nullptr;
  m->MusicList = AudioManager::kDefaultMusicList;
  for (int i = 0; i < 20; i++) {
    m->PlayRandomMusic();
    EXPECT_NE(MusicPlaying(), "");
  }
}

// A module that gives no answer counts as off. Starting with the festival row also shows that the
// same manager returns to the normal list afterwards.
TEST_F(AudioTest, TheFestivalTrackPlaysWhileTheNewYearSkinChangeIsOn) {
  struct Row {
    std::optional<bool> changeSkin;
    const char* track;
  };
  for (const Row& r : std::vector<Row>{{true, "Audio/Music_NewYear"},
                                       {false, "Audio/Music_Calm"},
                                       {std::nullopt, "Audio/Music_Calm"}}) {
    SCOPED_TRACE(r.track);
    ClientWithFestival(r.changeSkin);
    // One manager serves the three rows, while the client is replaced for each of them.
    if (!manager) Make();
    // Index 0 is the calm track, which makes the two rows without the festival predictable.
    AudioManager::RandomIndex = [](size_t) { return size_t{0}; };
    manager->PlayRandomMusic();
    EXPECT_EQ(MusicPlaying(), r.track);
    Client::Destroy();
  }
}

TEST_F(AudioTest, AVideoPausesMusicThatIsOnAndLeavesMusicThatIsOff) {
  AudioManager* m = Make();
  m->MusicPlayer->SetVol(1);
  m->MusicPlayer->Play("Audio/Music_Calm");
  // Start notes in musicIsOn whether the music was on, and cancel goes by that note. That is why
  // the second half, at volume 0, stays silent after the cancel.
  m->VideoPlayStart();
  EXPECT_TRUE(m->musicIsOn);
  EXPECT_EQ(MusicPlaying(), "");
  m->VideoPlayCancel();
  EXPECT_EQ(MusicPlaying(), "Audio/Music_Calm");

  m->MusicPlayer->SetVol(0);
  m->VideoPlayStart();
  EXPECT_FALSE(m->musicIsOn);
  m->VideoPlayCancel();
  EXPECT_EQ(MusicPlaying(), "") << "music that was off is not started";
}

TEST_F(AudioTest, AButtonClickPlaysItsSoundAndPressingAlonePlaysNothing) {
  AudioManager* m = Make();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<xq::runtime::Canvas>();
  GameObject* b = GameObject::Create("Ok", canvas);
  b->transform().SetSizeDelta({200, 100});
  b->AddComponent<xq::runtime::Image>();
  b->AddComponent<xq::runtime::Button>();
  auto* click = b->AddComponent<AutoAudioBtn>();
  EXPECT_EQ(click->AudioClipPath, "Audio/Audio_BtnClick");
  click->AudioClipPath = "Audio/Music_Calm";  // long enough to be seen playing
  // The button's place on the screen comes from the layout, so it has to be computed before
  // ScreenCentre is asked for the point to press.
  xq::runtime::Scene::Ins().LayoutNow();
  const auto c = ui.ScreenCentre(*b);
  ui.events().InjectPointerDown(c.x, c.y);
  // Injected pointer events take effect in the next step. Checking between press and release shows
  // that the press alone is no click.
  ui.Step();
  EXPECT_FALSE(m->SfxPlayer->source().isPlaying());
  ui.events().InjectPointerUp(c.x, c.y);
  ui.Step();
  EXPECT_TRUE(m->SfxPlayer->source().isPlaying());

  AutoAudioBtn::RegisterType();
  AudioManager::RegisterType();
  for (const char* type : {"AutoAudioBtn", "AudioManager", "AudioPlayer"})
    EXPECT_TRUE(xq::runtime::ComponentRegistry::Has(type)) << type;
}

TEST_F(AudioTest, WithoutAnAudioDeviceEverythingWorksSilently) {
  // Closed before the manager exists, so its players are created without a device as well.
  AudioDevice::Ins().Close();
  LogCapture log;
  AudioManager* m = Make();
  m->PlayRandomMusic();
  m->SfxPlayer->Play("Audio/Audio_BtnClick");
  m->VoicePlayer->Play("Audio/Vo_Check");
  m->VideoPlayStart();
  m->VideoPlayCancel();
  m->MusicPlayer->SetVol(0);
  m->MusicPlayer->SetVol(1);
  EXPECT_FALSE(m->MusicPlayer->source().isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The setting is stored even though nothing can be heard.
  EXPECT_EQ(PlayerPrefs::GetFloat(AudioManager::kMusicVolKey, -1), 1);
}

// Has no fixture, so it sets up the resource manager and the device itself and gives both back at
// the end.
TEST(ShippedSounds, EveryNamedSoundLoads) {
  xq::runtime::ResPaths paths = xq::runtime::ResPaths::FromEnvironment();
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  xq::runtime::ResManager::Reset(paths);
  ASSERT_TRUE(AudioDevice::Ins().Open());
  std::vector<std::string> names = AudioManager::kDefaultMusicList;
  names.push_back(AudioManager::kDefaultNewYearMusic);
  names.push_back(AutoAudioBtn::kDefaultClip);
  for (const char* n : {"Sfx_Start", "Sfx_Click", "Sfx_Move", "Sfx_Win", "Sfx_Lose", "Sfx_Draw",
                        "Vo_Capture", "Vo_Check", "Vo_Mate"})
    names.push_back(std::string("Audio/") + n);
  for (const std::string& n : names) EXPECT_TRUE(xq::runtime::AudioClip::Load(n)) << n;
  AudioDevice::Ins().Close();
  xq::runtime::ResManager::Drop();
}
