/*
 * Gates, loads and plays clips on one audio source. Playing by path checks the volume, looks in
 * the player's own clip cache and then loads, while paths that fail go into a set shared by all
 * players. The volume lives in _vol and in the preferences, and SetVol is what carries it to the
 * source.
 */
#include "core/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "runtime/core/Log.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::core {

using runtime::Log;

namespace {

std::set<std::string>& Missing() {
  static std::set<std::string> missing;
  return missing;
}

// A stored volume that is not a number reads as the default.
float ReadVolume(const std::string& key, float def) {
  const float v = runtime::PlayerPrefs::GetFloat(key, def);
  // NaN is tested first because clamp would let it through; a stored 1.7 reads as 1.
  return std::clamp(std::isnan(v) ? def : v, 0.0f, 1.0f);
}

}  // namespace

void AudioPlayer::RegisterType() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<AudioPlayer>();
}

AudioPlayer::AudioPlayer(Kind k, std::string key, float defaultVol, bool looping)
    : saveKey(std::move(key)), defalutVol(defaultVol), kind(k), loop(looping) {}

// Copies none of this class's own fields; the copy starts from the defaults, with no source and an
// empty clip cache.
AudioPlayer::AudioPlayer(const AudioPlayer& o) : ComponentOf<AudioPlayer>(o) {}

void AudioPlayer::Fields(runtime::FieldVisitor& v) {
  ComponentOf<AudioPlayer>::Fields(v);
  v.String("saveKey", saveKey);
  v.Float("defalutVol", defalutVol);
  v.Enum("kind", kind, {"Music", "Effect", "Voice"});
  v.Bool("loop", loop);
  v.Float("sourceVolume", sourceVolume);
}

void AudioPlayer::Awake() {
  source();
  // The source is not given _vol and keeps sourceVolume until SetVol; a stored 0 still silences
  // both Play methods.
  _vol = ReadVolume(saveKey, defalutVol);
}

void AudioPlayer::OnDestroy() {
  if (_source) _source->Stop();
}

runtime::AudioSource& AudioPlayer::source() {
  if (!_source) {
    // kind, loop and sourceVolume are read here once; later changes to them do not reach the
    // source.
    _source = std::make_unique<runtime::AudioSource>(kind);
    _source->loop = loop;
    _source->SetVolume(sourceVolume);
  }
  return *_source;
}

void AudioPlayer::SetVol(float v) {
  // NaN counts as 0 here, not as the default.
  if (std::isnan(v)) v = 0;
  _vol = std::clamp(v, 0.0f, 1.0f);
  source().SetVolume(_vol);
  if (_vol == 0) source().Stop();
  runtime::PlayerPrefs::SetFloat(saveKey, _vol);
}

std::shared_ptr<runtime::AudioClip> AudioPlayer::LoadClip(const std::string& path) {
  if (Missing().count(path)) return nullptr;
  auto clip = runtime::AudioClip::Load(path);
  if (!clip) {
    Missing().insert(path);
    Log::Warning("[Audio] the sound " + path + " is missing; it stays silent from now on");
  }
  return clip;
}

void AudioPlayer::ForgetMissing() { Missing().clear(); }

std::shared_ptr<runtime::AudioClip> AudioPlayer::clipAt(const std::string& path) {
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second;
  auto clip = LoadClip(path);
  // A failure is not cached here, so after ForgetMissing the path is tried again.
  if (clip) clips_.emplace(path, clip);
  return clip;
}

void AudioPlayer::Play(const std::string& path) {
  // A silent player need not even load the sound.
  if (_vol <= 0) return;
  Play(clipAt(path));
}

void AudioPlayer::Play(const std::shared_ptr<runtime::AudioClip>& clip) {
  if (!clip) return;  // missing sounds were logged where they were loaded
  if (_vol <= 0) return;
  runtime::AudioSource& s = source();
  if (!s.loop) {
    s.PlayOneShot(clip, 1);
    return;
  }
  s.Stop();
  s.clip = clip;
  s.Play();
}

}  // namespace xq::core
