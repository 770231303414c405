/*
 * Plays music, effects and voice through SDL_mixer, which is loaded at run time. AudioDevice opens
 * the library and the device, AudioClip holds the decoded data, and AudioSource starts clips and
 * remembers what it started. Mixer channels and the single music stream are shared by all sources,
 * so a source checks that a channel still holds its chunk, or that musicOwner is itself, before
 * stopping anything. Music requested during a background opening waits in one pending slot until
 * Opened runs.
 */
#include "runtime/render/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"

namespace xq::runtime {

namespace {
// The source whose track the music stream plays, so that another source's
// Stop does not cut it.
const AudioSource* musicOwner = nullptr;

// The mixer and its decoders (and what they pull in: synthesisers, sound
// servers, ...) are loaded when the device opens, which the app does after
// its first frame; headless runs and tests without sound never load them.
struct MixLib {
  // decltype only takes the types from the mixer's header, so each pointer matches its function
  // without linking to the library.
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_FreeMusic) FreeMusic;
  decltype(&Mix_GetChunk) GetChunk;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_HaltMusic) HaltMusic;
  decltype(&Mix_LoadMUS) LoadMUS;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_PauseMusic) PauseMusic;
  decltype(&Mix_PausedMusic) PausedMusic;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_PlayMusic) PlayMusic;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_PlayingMusic) PlayingMusic;
  decltype(&Mix_ReserveChannels) ReserveChannels;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_ResumeMusic) ResumeMusic;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_VolumeMusic) VolumeMusic;
};
// Null until OpenDevice sets it, so mixer calls sit behind available() or behind a chunk or music
// that the mixer itself produced.
const MixLib* mix = nullptr;

const MixLib* LoadMixer() {
  // The static runs the lookup once and keeps its result, a failure included: after a null, later
  // openings get null too.
  static const MixLib* lib = []() -> const MixLib* {
    void* h = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* why = dlerror();
      Log::Warning(std::string("[Audio] no sound mixer library, sound is off: ") +
                   (why ? why : "unknown"));
      return nullptr;
    }
    auto* m = new MixLib();
    bool ok = true;
    auto sym = [&](auto& fn, const char* name) {
      // Takes the pointer type from the field passed in. One missing name clears ok for good,
      // which turns sound off rather than leaving a null pointer to be called.
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(h, name));
      ok = ok && fn;
    };
    sym(m->AllocateChannels, "Mix_AllocateChannels");
    sym(m->CloseAudio, "Mix_CloseAudio");
    sym(m->FreeChunk, "Mix_FreeChunk");
    sym(m->FreeMusic, "Mix_FreeMusic");
    sym(m->GetChunk, "Mix_GetChunk");
    sym(m->HaltChannel, "Mix_HaltChannel");
    sym(m->HaltMusic, "Mix_HaltMusic");
    sym(m->LoadMUS, "Mix_LoadMUS");
    sym(m->LoadWAV_RW, "Mix_LoadWAV_RW");
    sym(m->OpenAudio, "Mix_OpenAudio");
    sym(m->Pause, "Mix_Pause");
    sym(m->PauseMusic, "Mix_PauseMusic");
    sym(m->PausedMusic, "Mix_PausedMusic");
    sym(m->PlayChannel, "Mix_PlayChannel");
    sym(m->PlayMusic, "Mix_PlayMusic");
    sym(m->Playing, "Mix_Playing");
    sym(m->PlayingMusic, "Mix_PlayingMusic");
    sym(m->ReserveChannels, "Mix_ReserveChannels");
    sym(m->Resume, "Mix_Resume");
    sym(m->ResumeMusic, "Mix_ResumeMusic");
    sym(m->Volume, "Mix_Volume");
    sym(m->VolumeMusic, "Mix_VolumeMusic");
    if (!ok) {
      Log::Warning("[Audio] the sound mixer library lacks a function, sound is off");
      return nullptr;
    }
    return m;
  }();
  return lib;
}

// Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.3 gives 38.4, so 38. The clamp matters
// because volume times scale may exceed 1.
int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioDevice& AudioDevice::Ins() {
  static AudioDevice device;
  return device;
}

bool AudioDevice::Open() {
  // A failed attempt is remembered until Close. While a background opening runs, this returns
  // false and does not start a second one.
  if (open_ || tried_) return open_;
  tried_ = true;
  open_ = OpenDevice();
  return open_;
}

bool AudioDevice::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("[Audio] no audio device, sound is off: ") + SDL_GetError());
    return false;
  }
  // Remembered so that Close gives back the subsystem exactly when this call took it.
  subsystem_ = true;
  mix = LoadMixer();
  if (!mix || mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (mix)
      Log::Warning(std::string("[Audio] cannot open the audio device, sound is off: ") +
                   SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  mix->AllocateChannels(16);
  // Reserves channel 0, so a request for any free channel picks from 1 to 15 and effects cannot
  // take the voice channel.
  mix->ReserveChannels(kVoiceChannel + 1);
  return true;
}

void AudioDevice::OpenInBackground() {
  if (open_ || tried_) return;
  tried_ = true;
  opening_ = true;
  opener_ = std::thread([this] {
    const bool ok = OpenDevice();
    SDL_TLSCleanup();  // SDL keeps error text per thread; this thread is not SDL's
    // The worker does not set open_; the result goes to the main thread, where Opened publishes
    // it.
    FrameLoop::PostToMain([this, ok] { Opened(ok); });
  });
}

void AudioDevice::Opened(bool ok) {
  if (!opening_) return;  // closed meanwhile
  opening_ = false;
  // The worker's last step was posting this call, so the wait is short. A std::thread must be
  // joined before it is assigned again or destroyed.
  if (opener_.joinable()) opener_.join();
  // Must come before Start below, which plays nothing unless the device is available; opening_ is
  // already false, so Start does not queue the music again.
  open_ = ok;
  AudioSource* music = pendingMusic_;
  pendingMusic_ = nullptr;
  std::shared_ptr<AudioClip> clip = std::move(pendingClip_);
  if (ok && music && clip) music->Start(clip, pendingLoops_, pendingScale_);
}

void AudioDevice::Close() {
  // Joined first because the worker may still be inside OpenDevice, changing the same fields.
  if (opener_.joinable()) opener_.join();
  opening_ = false;
  pendingMusic_ = nullptr;
  pendingClip_.reset();
  if (open_) {
    mix->HaltChannel(-1);
    mix->HaltMusic();
    mix->CloseAudio();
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
      for (int ch = 0; ch < mix->AllocateChannels(-1); ch++)
        if (mix->GetChunk(ch) == chunk_) mix->HaltChannel(ch);
    mix->FreeChunk(chunk_);
  }
  if (music_) mix->FreeMusic(music_);
}

// Decodes at most once: a broken file is logged a single time and then stays null. A call without
// a device does not use up the attempt.
Mix_Chunk* AudioClip::Chunk() {
  if (!chunkTried_ && AudioDevice::Ins().available()) {
    chunkTried_ = true;
    // The stream is closed here: the mixer leaks it when decoding fails.
    if (SDL_RWops* rw = SDL_RWFromFile(file_.c_str(), "rb")) {
      // The 0 tells the mixer not to close the stream itself, so the close below is the only one.
      chunk_ = mix->LoadWAV_RW(rw, 0);
      SDL_RWclose(rw);
    }
    if (!chunk_) Log::Warning("[Audio] cannot decode " + path_ + ": " + SDL_GetError());
  }
  return chunk_;
}

Mix_Music* AudioClip::Music() {
  if (!musicTried_ && AudioDevice::Ins().available()) {
    musicTried_ = true;
    music_ = mix->LoadMUS(file_.c_str());
    if (!music_) Log::Warning("[Audio] cannot decode " + path_ + ": " + SDL_GetError());
  }
  return music_;
}

// ---------------------------------------------------------------- sources

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float v) {
  // Stored even without a device, because Start reads it later.
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (!AudioDevice::Ins().available()) return;
  if (kind_ == Kind::Music) {
    // The stream has one volume for everyone, so only its current owner may change it.
    if (musicOwner == this) mix->VolumeMusic(MixVolume(volume_));
  } else {
    for (int ch : channels_) mix->Volume(ch, MixVolume(volume_));
  }
}

// Returns the channel used, 0 for music, or -1 when nothing started now. loops counts repeats: 0
// plays once, -1 repeats without end.
int AudioSource::Start(const std::shared_ptr<AudioClip>& c, int loops, float volumeScale) {
  AudioDevice& device = AudioDevice::Ins();
  if (c && kind_ == Kind::Music && device.opening_) {
    // There is one slot, so a later request replaces an earlier one. The raw pointer is cleared by
    // Stop, which the destructor calls.
    device.pendingMusic_ = this;
    device.pendingClip_ = c;
    device.pendingLoops_ = loops;
    device.pendingScale_ = volumeScale;
    return -1;
  }
  if (!c || !device.available()) return -1;
  if (kind_ == Kind::Music) {
    Mix_Music* m = c->Music();
    if (!m || mix->PlayMusic(m, loops) != 0) return -1;
    musicOwner = this;
    mix->VolumeMusic(MixVolume(volume_ * volumeScale));
    // Holding the clip keeps its Mix_Music from being freed while it streams. channels_ stays
    // empty for music.
    playing_.assign(1, c);
    return 0;
  }
  Mix_Chunk* chunk = c->Chunk();
  if (!chunk) return -1;
  // Naming the voice channel cuts off the line playing there; -1 takes the first free unreserved
  // channel.
  int ch = mix->PlayChannel(kind_ == Kind::Voice ? AudioDevice::kVoiceChannel : -1, chunk, loops);
  if (ch < 0) return -1;  // every channel busy: the sound is skipped
  mix->Volume(ch, MixVolume(volume_ * volumeScale));
  // Forget channels that have finished or now play someone else's sound.
  std::vector<int> live;
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (size_t i = 0; i < channels_.size(); i++) {
    // channels_ and playing_ run in parallel by index. With channels 3 and 5 recorded, 3 finished
    // and now reused for the new sound, the old entry for 3 is dropped, 5 is kept, and the lists
    // end as 5, 3.
    if (channels_[i] != ch && mix->Playing(channels_[i]) &&
        mix->GetChunk(channels_[i]) == playing_[i]->chunk_) {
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
  // Effects overlap because nothing is stopped first; a voice line still replaces the last one
  // through its fixed channel.
  Start(c, 0, volumeScale);
}

void AudioSource::Stop() {
  AudioDevice& device = AudioDevice::Ins();
  // Comes before the availability check, since music is pending just while the device is not yet
  // available.
  if (device.pendingMusic_ == this) {
    device.pendingMusic_ = nullptr;
    device.pendingClip_.reset();
  }
  if (device.available()) {
    if (kind_ == Kind::Music) {
      if (musicOwner == this) mix->HaltMusic();
    } else {
      for (size_t i = 0; i < channels_.size(); i++)
        if (mix->GetChunk(channels_[i]) == playing_[i]->chunk_) mix->HaltChannel(channels_[i]);
    }
  }
  if (musicOwner == this) musicOwner = nullptr;
  // The clips are released only after the channels were halted, as this may destroy the last
  // reference.
  channels_.clear();
  playing_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  // isPlaying is false once paused_ is set, so a second Pause does nothing. For music it also
  // proves ownership, so another source's track is not paused.
  if (!AudioDevice::Ins().available() || !isPlaying()) return;
  paused_ = true;
  if (kind_ == Kind::Music)
    mix->PauseMusic();
  else
    for (int ch : channels_) mix->Pause(ch);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (!AudioDevice::Ins().available()) return;
  if (kind_ == Kind::Music) {
    // Another source may have taken the stream during the pause; its track is left alone.
    if (musicOwner == this) mix->ResumeMusic();
  } else {
    for (int ch : channels_) mix->Resume(ch);
  }
}

// The mixer reports paused channels as playing, so paused_ is tested first. A track that ended by
// itself leaves musicOwner set, which is why PlayingMusic is asked as well.
bool AudioSource::isPlaying() const {
  if (!AudioDevice::Ins().available() || paused_) return false;
  if (kind_ == Kind::Music) return musicOwner == this && mix->PlayingMusic() && !mix->PausedMusic();
  for (size_t i = 0; i < channels_.size(); i++)
    if (mix->Playing(channels_[i]) && mix->GetChunk(channels_[i]) == playing_[i]->chunk_)
      return true;
  return false;
}

}  // namespace xq::runtime
