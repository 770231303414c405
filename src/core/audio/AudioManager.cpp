/*
 * Builds the app's audio object and steers its music. Create hangs three players under a root kept
 * across scene loads, then adds the manager and hands it the players; Awake and OnDestroy pass on
 * to the singleton's OnCreated and OnDestroyed. A player reference may be unset, so it is checked
 * before each use.
 */
#include "core/audio/AudioManager.h"

#include <random>

#include "core/client/Client.h"
#include "core/links/INewYearSignModel.h"
#include "runtime/core/Log.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::core {

using runtime::GameObject;
using runtime::Log;

void AudioManager::RegisterType() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<AudioManager>();
  AudioPlayer::RegisterType();
}

AudioManager* AudioManager::Create() {
  GameObject* root = GameObject::Create("AudioManager");
  GameObject::DontDestroyOnLoad(root);
  auto player = [root](const char* name, AudioPlayer::Kind kind, const char* key, bool loop) {
    return GameObject::Create(name, root)->AddComponent<AudioPlayer>(kind, key, 1.0f, loop);
  };
  AudioPlayer* music = player("Music", AudioPlayer::Kind::Music, kMusicVolKey, true);
  AudioPlayer* sfx = player("Sfx", AudioPlayer::Kind::Effect, kSfxVolKey, false);
  AudioPlayer* voice = player("Voice", AudioPlayer::Kind::Voice, kVoiceVolKey, false);
  auto* m = root->AddComponent<AudioManager>();
  // The references are set after AddComponent returns, so code that runs while the component is
  // being added cannot count on them.
  m->MusicPlayer = music;
  m->SfxPlayer = sfx;
  m->VoicePlayer = voice;
  m->MusicList = kDefaultMusicList;
  m->NewYearMusic = kDefaultNewYearMusic;
  return m;
}

// Copies none of the manager's own members: the references, the tracks and musicIsOn start at
// their defaults.
AudioManager::AudioManager(const AudioManager& o)
    : ComponentOf<AudioManager>(o), Singleton<AudioManager>() {}

void AudioManager::Fields(runtime::FieldVisitor& v) {
  ComponentOf<AudioManager>::Fields(v);
  v.Reference("MusicPlayer", runtime::SlotFor(MusicPlayer));
  v.Reference("SfxPlayer", runtime::SlotFor(SfxPlayer));
  v.Reference("VoicePlayer", runtime::SlotFor(VoicePlayer));
  v.Strings("MusicList", MusicList);
  v.String("NewYearMusic", NewYearMusic);
}

void AudioManager::Awake() { OnCreated(); }

void AudioManager::OnDestroy() { OnDestroyed(); }

bool AudioManager::FestivalOn() {
  const Client* client = Client::Ins();
  if (!client || !client->NewYearSign) return false;
  return client->NewYearSign->InfoChangeSkin().value_or(false);
}

void AudioManager::PlayRandomMusic() {
  if (MusicList.empty()) {
    Log::Warning("[Audio] no background music to choose from");
    return;
  }
  size_t index;
  if (RandomIndex) {
    // The modulo keeps a fixed pick in range: 5 with two tracks gives 1.
    index = RandomIndex(MusicList.size()) % MusicList.size();
  } else {
    static std::mt19937 engine{std::random_device{}()};
    // Both ends are included, hence size - 1; the empty check above keeps that from wrapping.
    index = std::uniform_int_distribution<size_t>(0, MusicList.size() - 1)(engine);
  }
  const std::string& track = FestivalOn() ? NewYearMusic : MusicList[index];
  if (MusicPlayer) MusicPlayer->Play(track);
}

void AudioManager::VideoPlayStart() {
  // Only full volume counts as on: at 0.5 nothing is paused or later resumed.
  if (!MusicPlayer || MusicPlayer->Vol() < 1) {
    musicIsOn = false;
    return;
  }
  musicIsOn = true;
  MusicPlayer->source().Pause();
}

void AudioManager::VideoPlayCancel() {
  // Resumes only after VideoPlayStart has paused; clearing the flag makes a second call do
  // nothing.
  if (musicIsOn && MusicPlayer) MusicPlayer->source().UnPause();
  musicIsOn = false;
}

}  // namespace xq::core
