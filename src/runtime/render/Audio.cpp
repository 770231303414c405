#include "runtime/render/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"

namespace xq::runtime {

namespace {
// The source whose track the music stream plays, so that another source's
// Stop does not cut it.
const AudioSource* musicOwner = nullptr;

int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioDevice& AudioDevice::Ins() {
  static AudioDevice device;
  return device;
}

bool AudioDevice::Open() {
  if (open_ || tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("[Audio] no audio device, sound is off: ") + SDL_GetError());
    return false;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("[Audio] cannot open the audio device, sound is off: ") +
                 Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  Mix_AllocateChannels(16);
  Mix_ReserveChannels(kVoiceChannel + 1);
  open_ = true;
  return true;
}

void AudioDevice::Close() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = subsystem_ = tried_ = false;
  musicOwner = nullptr;
}

// ---------------------------------------------------------------- clips

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  if (!ResManager::IsSafeResourcePath(path)) {
    Log::Warning("[Audio] refused sound path " + path);
    return nullptr;
  }
  AssetPtr a = ResManager::Ins().Load(path, AssetType::Audio);
  if (!a || a->file().empty()) {
    Log::Warning("[Audio] no sound " + path);
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(path, a->file()));
  // Decode now so that a broken file is reported where it is loaded.
  if (AudioDevice::Ins().available() && !clip->Chunk()) return nullptr;
  return clip;
}

AudioClip::~AudioClip() {
  // A chunk must not be freed while a channel plays it.
  if (chunk_) {
    if (AudioDevice::Ins().available())
      for (int ch = 0; ch < Mix_AllocateChannels(-1); ch++)
        if (Mix_GetChunk(ch) == chunk_) Mix_HaltChannel(ch);
    Mix_FreeChunk(chunk_);
  }
  if (music_) Mix_FreeMusic(music_);
}

Mix_Chunk* AudioClip::Chunk() {
  if (!chunkTried_ && AudioDevice::Ins().available()) {
    chunkTried_ = true;
    // The stream is closed here: the mixer leaks it when decoding fails.
    if (SDL_RWops* rw = SDL_RWFromFile(file_.c_str(), "rb")) {
      chunk_ = Mix_LoadWAV_RW(rw, 0);
      SDL_RWclose(rw);
    }
    if (!chunk_) Log::Warning("[Audio] cannot decode " + path_ + ": " + Mix_GetError());
  }
  return chunk_;
}

Mix_Music* AudioClip::Music() {
  if (!musicTried_ && AudioDevice::Ins().available()) {
    musicTried_ = true;
    music_ = Mix_LoadMUS(file_.c_str());
    if (!music_) Log::Warning("[Audio] cannot decode " + path_ + ": " + Mix_GetError());
  }
  return music_;
}

// ---------------------------------------------------------------- sources

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (!AudioDevice::Ins().available()) return;
  if (kind_ == Kind::Music) {
    if (musicOwner == this) Mix_VolumeMusic(MixVolume(volume_));
  } else {
    for (int ch : channels_) Mix_Volume(ch, MixVolume(volume_));
  }
}

int AudioSource::Start(const std::shared_ptr<AudioClip>& c, int loops, float volumeScale) {
  if (!c || !AudioDevice::Ins().available()) return -1;
  if (kind_ == Kind::Music) {
    Mix_Music* m = c->Music();
    if (!m || Mix_PlayMusic(m, loops) != 0) return -1;
    musicOwner = this;
    Mix_VolumeMusic(MixVolume(volume_ * volumeScale));
    playing_.assign(1, c);
    return 0;
  }
  Mix_Chunk* chunk = c->Chunk();
  if (!chunk) return -1;
  int ch = Mix_PlayChannel(kind_ == Kind::Voice ? AudioDevice::kVoiceChannel : -1, chunk, loops);
  if (ch < 0) return -1;  // every channel busy: the sound is skipped
  Mix_Volume(ch, MixVolume(volume_ * volumeScale));
  // Forget channels that have finished or now play someone else's sound.
  std::vector<int> live;
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (size_t i = 0; i < channels_.size(); i++) {
    if (channels_[i] != ch && Mix_Playing(channels_[i]) &&
        Mix_GetChunk(channels_[i]) == playing_[i]->chunk_) {
      live.push_back(channels_[i]);
      clips.push_back(playing_[i]);
    }
  }
  live.push_back(ch);
  clips.push_back(c);
  channels_ = std::move(live);
  playing_ = std::move(clips);
  return ch;
}

void AudioSource::Play() {
  if (!clip) return;
  Stop();
  paused_ = false;
  Start(clip, loop ? -1 : 0, 1);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (kind_ == Kind::Music) {
    // The music stream plays one track: a one-shot on it replaces the track.
    Stop();
    Start(c, 0, volumeScale);
    return;
  }
  Start(c, 0, volumeScale);
}

void AudioSource::Stop() {
  if (AudioDevice::Ins().available()) {
    if (kind_ == Kind::Music) {
      if (musicOwner == this) Mix_HaltMusic();
    } else {
      for (size_t i = 0; i < channels_.size(); i++)
        if (Mix_GetChunk(channels_[i]) == playing_[i]->chunk_) Mix_HaltChannel(channels_[i]);
    }
  }
  if (musicOwner == this) musicOwner = nullptr;
  channels_.clear();
  playing_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (!AudioDevice::Ins().available() || !isPlaying()) return;
  paused_ = true;
  if (kind_ == Kind::Music)
    Mix_PauseMusic();
  else
    for (int ch : channels_) Mix_Pause(ch);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (!AudioDevice::Ins().available()) return;
  if (kind_ == Kind::Music) {
    if (musicOwner == this) Mix_ResumeMusic();
  } else {
    for (int ch : channels_) Mix_Resume(ch);
  }
}

bool AudioSource::isPlaying() const {
  if (!AudioDevice::Ins().available() || paused_) return false;
  if (kind_ == Kind::Music) return musicOwner == this && Mix_PlayingMusic() && !Mix_PausedMusic();
  for (size_t i = 0; i < channels_.size(); i++)
    if (Mix_Playing(channels_[i]) && Mix_GetChunk(channels_[i]) == playing_[i]->chunk_) return true;
  return false;
}

}  // namespace xq::runtime
