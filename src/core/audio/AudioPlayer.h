#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/render/Audio.h"
#include "runtime/scene/GameObject.h"

namespace xq::core {

// One player of the app's sound (music, effects or voice) around its own
// audio source, with an on/off volume kept in the plain preferences under
// its key. Without an audio device everything here still works and nothing
// is heard.
//
// A sound that cannot be found never fails the caller (a move, a click): the
// path is logged once for the whole run and the call plays nothing.
class AudioPlayer final : public runtime::ComponentOf<AudioPlayer> {
 public:
  static constexpr const char* kTypeName = "AudioPlayer";
  using Kind = runtime::AudioSource::Kind;

  // Makes the component known to layout files (once).
  static void RegisterType();

  AudioPlayer() = default;
  AudioPlayer(Kind kind, std::string key, float defaultVol, bool looping);
  AudioPlayer(const AudioPlayer& o);

  // --- set by the layout (or the constructor), read when created
  std::string saveKey = "Vol";
  float defalutVol = 1;
  Kind kind = Kind::Effect;
  bool loop = false;
  // The source's own volume until Vol is first written.
  float sourceVolume = 1;

  float Vol() const { return _vol; }
  // Stores the volume (0..1) here, on the source and in the preferences;
  // 0 also stops what is playing.
  void SetVol(float v);

  // Plays the sound at a resource path (loaded once per player).
  void Play(const std::string& path);
  // A looping player stops and plays the clip from the start; any other
  // plays it once over what is playing. Nothing while the volume is 0.
  void Play(const std::shared_ptr<runtime::AudioClip>& clip);

  runtime::AudioSource& source();

  // The clip at a path, or null once the path is known to have no sound
  // (logged the first time only).
  static std::shared_ptr<runtime::AudioClip> LoadClip(const std::string& path);
  // Forgets which paths had no sound (new resources, tests).
  static void ForgetMissing();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<runtime::AudioClip> clipAt(const std::string& path);

  float _vol = 1;
  std::unique_ptr<runtime::AudioSource> _source;
  std::map<std::string, std::shared_ptr<runtime::AudioClip>> clips_;
};

}  // namespace xq::core
