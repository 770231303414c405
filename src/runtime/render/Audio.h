#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace xq::runtime {

// The sound device. Everything that plays goes through it and stays silent,
// without failing, while no device could be opened.
class AudioClip;
class AudioSource;

class AudioDevice {
 public:
  static AudioDevice& Ins();
  // Opens the device once; false (logged once) when there is none.
  bool Open();
  // Opens the device on a worker thread, so that the frames go on meanwhile
  // (a sound server can take a tenth of a second to answer, or to fail);
  // the device becomes available in the frame after it opened. Effects asked
  // for before are skipped; music asked for before starts then.
  void OpenInBackground();
  // Waits for a background opening first.
  void Close();
  bool available() const { return open_; }
  // The channel kept for voice lines, apart from the effects.
  static constexpr int kVoiceChannel = 0;

 private:
  friend class AudioSource;
  bool OpenDevice();  // any thread; no other audio call runs meanwhile
  void Opened(bool ok);

  bool open_ = false;
  bool tried_ = false;
  bool subsystem_ = false;
  bool opening_ = false;  // a background opening has not been reported yet
  std::thread opener_;
  // Music that asked to start while the device was opening.
  AudioSource* pendingMusic_ = nullptr;
  std::shared_ptr<AudioClip> pendingClip_;
  int pendingLoops_ = 0;
  float pendingScale_ = 1;
};

// A sound loaded by resource path ("Audio/Audio_BtnClick"). Effects and voice
// are decoded up front; music is streamed from its file when played. With no
// audio device a clip still exists but plays nothing.
class AudioClip {
 public:
  // nullptr (logged) when the resources hold no such sound or it cannot be decoded.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& path() const { return path_; }
  const std::string& file() const { return file_; }

 private:
  friend class AudioSource;
  AudioClip(std::string path, std::string file) : path_(std::move(path)), file_(std::move(file)) {}
  Mix_Chunk* Chunk();
  Mix_Music* Music();

  std::string path_, file_;
  Mix_Chunk* chunk_ = nullptr;
  Mix_Music* music_ = nullptr;
  bool chunkTried_ = false, musicTried_ = false;
};

// One player: music (one track at a time, streamed, may loop), effects
// (any free channel, several at once) or voice (its own channel; a new line
// replaces the one playing). Volume is 0..1.
class AudioSource {
 public:
  enum class Kind { Music, Effect, Voice };
  explicit AudioSource(Kind kind) : kind_(kind) {}
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  Kind kind() const { return kind_; }
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume() const { return volume_; }
  void SetVolume(float v);

  // Plays `clip` from the start, replacing what this source plays.
  void Play();
  // Plays a clip once over whatever is playing.
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;

 private:
  friend class AudioDevice;  // starts music that waited for the device
  int Start(const std::shared_ptr<AudioClip>& c, int loops, float volumeScale);

  Kind kind_;
  float volume_ = 1;
  bool paused_ = false;
  std::vector<int> channels_;  // channels this source started
  std::vector<std::shared_ptr<AudioClip>> playing_;
};

}  // namespace xq::runtime
