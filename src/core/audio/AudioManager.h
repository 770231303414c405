#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/audio/AudioPlayer.h"
#include "framework/util/Singleton.h"
#include "runtime/scene/GameObject.h"

namespace xq::core {

// The scene's sound: the music, effect and voice players, random background
// music (the festival track while the new-year event dresses the app), and
// the music's pause while a video advertisement plays.
class AudioManager final : public runtime::ComponentOf<AudioManager>,
                           public framework::Singleton<AudioManager> {
 public:
  static constexpr const char* kTypeName = "AudioManager";

  // What the app's own audio object uses where no layout says otherwise.
  static constexpr const char* kMusicVolKey = "MusicVol";
  static constexpr const char* kSfxVolKey = "SfxVol";
  static constexpr const char* kVoiceVolKey = "VoiceVol";
  static inline const std::vector<std::string> kDefaultMusicList = {"Audio/Music_Calm",
                                                                    "Audio/Music_Lively"};
  static constexpr const char* kDefaultNewYearMusic = "Audio/Music_NewYear";

  // Makes the component known to layout files (once).
  static void RegisterType();
  // Builds the audio object with its three players and the shipped tracks,
  // kept across scene loads.
  static AudioManager* Create();

  AudioManager() = default;
  AudioManager(const AudioManager& o);

  runtime::Ref<AudioPlayer> MusicPlayer;
  runtime::Ref<AudioPlayer> SfxPlayer;
  runtime::Ref<AudioPlayer> VoicePlayer;
  std::vector<std::string> MusicList;
  std::string NewYearMusic;
  bool musicIsOn = false;

  // Picks an index below `count` (uniform by default; tests fix it).
  static inline std::function<size_t(size_t count)> RandomIndex;

  // Plays a random track of MusicList, or the festival track while the
  // new-year sign-in's skin change is on. An empty list plays nothing.
  void PlayRandomMusic();
  // A video advertisement starts (the music pauses when it is on) and ends.
  void VideoPlayStart();
  void VideoPlayCancel();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static bool FestivalOn();
};

}  // namespace xq::core
