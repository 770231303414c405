/*
 * Exercises sound loading and playback, with a device, without one and with one opened in the
 * background. The fixture writes a good and a broken WAV into a temporary folder and points
 * ResManager at it, so clips load by names such as "Audio/Click" and are then played through
 * music, effect and voice sources. The device and the resource manager are shared by the whole
 * process, so the fixture closes the one and resets the other after each test. Each test opens the
 * device itself, because the way it opens is part of what is tested.
 */
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/render/Audio.h"
#include "runtime/render/RenderFixture.h"
#include "runtime/res/ResManager.h"

namespace xq::runtime {
namespace {

// Writes a mono 16-bit WAV of `seconds` of a quiet square wave.
void WriteWav(const std::filesystem::path& file, double seconds) {
  const int rate = 22050;
  int n = static_cast<int>(rate * seconds);
  std::vector<int16_t> samples(n);
  // The sign flips every 50 samples, so one wave takes 100 samples, about 220 Hz at this rate.
  for (int i = 0; i < n; i++) samples[i] = (i / 50) % 2 ? 2000 : -2000;
  auto u32 = [](std::FILE* f, uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [](std::FILE* f, uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite("RIFF", 1, 4, f);
  // The size counts all that follows this field: 36 header bytes and 2 per sample. Five seconds
  // are 110250 samples, which gives 220536.
  u32(f, 36 + n * 2);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // A 16-byte format block follows: PCM, one channel, the rate, bytes per second, bytes per sample
  // frame and bits per sample, in this fixed order.
  u32(f, 16);
  u16(f, 1);
  u16(f, 1);
  u32(f, rate);
  u32(f, rate * 2);
  u16(f, 2);
  u16(f, 16);
  std::fwrite("data", 1, 4, f);
  u32(f, n * 2);
  std::fwrite(samples.data(), 2, n, f);
  std::fclose(f);
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    std::filesystem::create_directories(dir.path / "Audio");
    // Long enough that the clip does not run out by itself between the isPlaying checks.
    WriteWav(dir.path / "Audio" / "Click.wav", 5);
    std::FILE* f = std::fopen((dir.path / "Audio" / "Broken.wav").c_str(), "wb");
    // The file exists but has no RIFF header, so loading fails on its content and not on its path.
    std::fputs("not a sound", f);
    std::fclose(f);
    ResPaths paths;
    paths.assetsDir = dir.path.string();
    paths.persistentDataDir = (dir.path / "data").string();
    ResManager::Reset(paths);
  }
  ~AudioTest() override {
    // The members outlive this body, so the folder object is still there while the device closes.
    AudioDevice::Ins().Close();
    ResManager::Reset(ResPaths::FromEnvironment());
  }
  testing::TempDir dir;
};

TEST_F(AudioTest, SourcesPlayPauseAndStop) {
  ASSERT_TRUE(AudioDevice::Ins().Open()) << "tests run with the dummy audio driver";
  auto clip = AudioClip::Load("Audio/Click");
  ASSERT_NE(clip, nullptr);

  AudioSource music(AudioSource::Kind::Music);
  music.clip = clip;
  music.loop = true;
  music.Play();
  EXPECT_TRUE(music.isPlaying());
  music.Pause();
  EXPECT_FALSE(music.isPlaying());
  music.UnPause();
  EXPECT_TRUE(music.isPlaying());

  AudioSource sfx(AudioSource::Kind::Effect), voice(AudioSource::Kind::Voice);
  sfx.PlayOneShot(clip);
  sfx.PlayOneShot(clip);
  EXPECT_TRUE(sfx.isPlaying());
  voice.PlayOneShot(clip);
  EXPECT_TRUE(voice.isPlaying());
  sfx.Stop();
  EXPECT_FALSE(sfx.isPlaying());
  EXPECT_TRUE(voice.isPlaying()) << "stopping effects leaves the voice";
  EXPECT_TRUE(music.isPlaying());

  // A second music source takes the stream over; the first no longer plays.
  AudioSource other(AudioSource::Kind::Music);
  other.clip = clip;
  other.Play();
  // Music sources share one stream, so starting one ends the other.
  EXPECT_FALSE(music.isPlaying());
  music.Stop();
  EXPECT_TRUE(other.isPlaying()) << "the old owner's Stop leaves the new track";
  other.SetVolume(0.5f);
  EXPECT_FLOAT_EQ(other.volume(), 0.5f);
}

TEST_F(AudioTest, MissingOrBrokenSoundsAreRefusedWithAReason) {
  ASSERT_TRUE(AudioDevice::Ins().Open());
  LogCapture cap;
  EXPECT_EQ(AudioClip::Load("Audio/Nothing"), nullptr);
  EXPECT_EQ(AudioClip::Load("Audio/Broken"), nullptr);
  EXPECT_EQ(AudioClip::Load("../Audio/Click"), nullptr);
  // One warning for each of the three refused names.
  EXPECT_EQ(cap.Count(LogLevel::Warning, "[Audio]"), 3);
  AudioSource sfx(AudioSource::Kind::Effect);
  sfx.Play();  // no clip: nothing
  sfx.PlayOneShot(nullptr);
  EXPECT_FALSE(sfx.isPlaying());
}

TEST_F(AudioTest, WithoutADeviceEverythingIsSilent) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture cap;
  EXPECT_FALSE(AudioDevice::Ins().Open());
  EXPECT_FALSE(AudioDevice::Ins().Open());
  // Two failed openings, one warning: the second failure stays quiet.
  EXPECT_EQ(cap.Count(LogLevel::Warning, "sound is off"), 1);
  // Put back at once, since the other tests need the driver they were started with; a variable
  // that was unset is unset again, not left empty.
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");

  auto clip = AudioClip::Load("Audio/Click");
  ASSERT_NE(clip, nullptr) << "the clip exists even with no device to play it";
  AudioSource music(AudioSource::Kind::Music);
  music.clip = clip;
  music.Play();
  music.Pause();
  music.UnPause();
  music.SetVolume(2);
  // The volume is capped at 1 and kept even though nothing can play.
  EXPECT_FLOAT_EQ(music.volume(), 1);
  EXPECT_FALSE(music.isPlaying());
  music.Stop();
}

// Opened in the background, the device becomes available in the frame after
// it opened: music asked for meanwhile starts then, music stopped meanwhile
// stays stopped, and effects asked for meanwhile are skipped.
TEST_F(AudioTest, BackgroundOpeningStartsTheMusicThatWaited) {
  TestDriver d;
  auto clip = AudioClip::Load("Audio/Click");
  ASSERT_NE(clip, nullptr);
  AudioSource music(AudioSource::Kind::Music), stopped(AudioSource::Kind::Music);
  AudioSource sfx(AudioSource::Kind::Effect);
  music.clip = clip;
  music.loop = true;
  stopped.clip = clip;

  AudioDevice::Ins().OpenInBackground();
  // Cannot race with the opening thread: no frame has run yet, so even a device that opened at
  // once is not available.
  EXPECT_FALSE(AudioDevice::Ins().available()) << "available only from a later frame";
  stopped.Play();
  // Stop must also cancel the waiting start, or this source would begin once the device is ready.
  stopped.Stop();
  music.Play();
  sfx.PlayOneShot(clip);
  EXPECT_FALSE(sfx.isPlaying());

  // The opening thread reports through the main-thread queue, which wakes us.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!AudioDevice::Ins().available() && std::chrono::steady_clock::now() < limit) {
    // Sleeps until work is queued or the limit passes, then Step runs the frame that can make the
    // device available. The limit keeps a failed opening from hanging the test.
    FrameLoop::WaitForWork(limit);
    d.Step();
  }
  ASSERT_TRUE(AudioDevice::Ins().available()) << "tests run with the dummy audio driver";
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(stopped.isPlaying());
  // The effect asked for earlier must not sound late.
  EXPECT_FALSE(sfx.isPlaying());
}

}  // namespace
}  // namespace xq::runtime
