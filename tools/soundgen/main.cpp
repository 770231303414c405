// Writes the app's own sounds into a folder (assets/Audio): the button click,
// the board's effects and voice cues, and the background tracks. Every sound
// is synthesised here; with --check the program compares instead of writing
// and fails when a file differs from what it would write.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Synth.h"

namespace {

using xq::tools::Note;
using xq::tools::Synth;

constexpr int kEffectRate = 22050;
// Music is long and soft: a lower rate keeps the files small.
constexpr int kMusicRate = 11025;

// Semitones from A4 of the pentatonic notes the tunes use.
constexpr int C3 = -21, G2 = -26, A2 = -24, F2 = -28, D3 = -19;
constexpr int G4 = -2, A4 = 0, C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, C4 = -9, D4 = -7, E4 = -5;

Synth Click() {
  Synth s(kEffectRate, 0.06);
  s.Tone(0, 0.05, 2100, 0.6, 0.001, 90, 0.2);
  s.Noise(0, 0.012, 0.25, 300, 7);
  s.Normalise(0.7);
  return s;
}

// A wooden knock: the piece set down on the board.
Synth Knock(double freq, double length, double peak) {
  Synth s(kEffectRate, length);
  s.Tone(0, length, freq, 0.7, 0.001, 28, 0.35, 0.15);
  s.Tone(0, length * 0.5, freq * 2.7, 0.25, 0.001, 60);
  s.Noise(0, 0.02, 0.3, 200, 11);
  s.Normalise(peak);
  return s;
}

Synth Arpeggio(const std::vector<int>& notes, double step, double tail, double peak) {
  Synth s(kEffectRate, step * static_cast<double>(notes.size()) + tail);
  for (size_t i = 0; i < notes.size(); i++)
    s.Tone(step * static_cast<double>(i), step + tail, Note(notes[i]), 0.5, 0.004, 5, 0.3, 0.1);
  s.Normalise(peak);
  return s;
}

Synth Start() {
  Synth s(kEffectRate, 0.9);
  s.Sweep(0, 0.25, 300, 900, 0.4, 4);
  s.Gong(0.2, 0.7, 180, 0.6);
  s.Normalise(0.75);
  return s;
}

Synth Check() {
  Synth s(kEffectRate, 0.45);
  s.Tone(0, 0.18, Note(E5), 0.5, 0.003, 6, 0.4);
  s.Tone(0.2, 0.25, Note(A5), 0.5, 0.003, 6, 0.4);
  s.Normalise(0.8);
  return s;
}

Synth Mate() {
  Synth s(kEffectRate, 1.2);
  s.Gong(0, 1.2, 140, 0.7);
  s.Tone(0, 0.5, Note(A4), 0.3, 0.003, 5, 0.3);
  s.Normalise(0.8);
  return s;
}

// A plucked tune over one bass note per bar; the last bar fades out so the
// track loops without a jump.
Synth Tune(const std::vector<int>& melody, double beat, const std::vector<int>& bass,
           int beatsPerBar, double peak) {
  Synth s(kMusicRate, beat * static_cast<double>(melody.size()));
  for (size_t i = 0; i < melody.size(); i++) {
    if (melody[i] == 99) continue;  // a rest
    s.Tone(beat * static_cast<double>(i), beat * 2.5, Note(melody[i]), 0.45, 0.006, 2.2, 0.3, 0.12);
  }
  const double bar = beat * beatsPerBar;
  for (size_t i = 0; i < bass.size(); i++)
    s.Tone(bar * static_cast<double>(i), bar, Note(bass[i]), 0.35, 0.02, 1.1, 0.2);
  s.FadeEdges(0.03);
  s.Normalise(peak);
  return s;
}

Synth Calm() {
  return Tune({E5, D5, C5, A4, G4, A4, C5, 99, D5, E5, D5, C5, A4, G4, A4, 99}, 0.375,
              {C3, A2, G2, C3}, 4, 0.5);
}

Synth Lively() {
  return Tune({G4, A4, C5, D5, E5, D5, C5, A4, C5, D5, E5, G5,
               E5, D5, C5, 99, A4, C5, D5, E5, D5, C5, A4, G4},
              0.25, {C3, F2, G2, A2, D3, C3}, 4, 0.5);
}

// The festival track: a brighter tune with a gong at every bar and a wood
// block on the beats.
Synth NewYear() {
  Synth s = Tune({C5, D5, E5, G5, A5, G5, E5, D5, E5, G5, A5, G5,
                  E5, D5, C5, 99, D5, E5, G5, E5, D5, C5, D5, 99},
                 0.25, {C3, G2, A2, G2, C3, C3}, 4, 0.45);
  for (int bar = 0; bar < 6; bar++) s.Gong(bar * 1.0, 1.0, 110, 0.25);
  for (int beat = 0; beat < 24; beat++)
    s.Tone(beat * 0.25, 0.05, 1250, beat % 4 == 0 ? 0.15 : 0.08, 0.001, 70);
  s.FadeEdges(0.03);
  s.Normalise(0.55);
  return s;
}

// A stand-in for a spoken chat line: a short call of two to four notes whose
// rise and fall differ per line, like the tune of a short sentence.
Synth ChatCall(int id) {
  static const std::vector<std::vector<int>> calls = {
      {C5, E5},         {E5, C5},     {G4, C5, E5}, {E5, D5, C5},     {A4, C5},
      {C5, A4, G4},     {D5, E5, G5}, {G5, E5},     {C5, C5, E5},     {E5, E5, C5},
      {A4, D5, C5, A4}, {G4, A4, C5}, {D5, C5, A4}, {C5, E5, G5, E5},
  };
  const std::vector<int>& notes = calls[static_cast<size_t>(id) % calls.size()];
  const double step = 0.13;
  Synth s(kEffectRate, step * static_cast<double>(notes.size()) + 0.15);
  for (size_t i = 0; i < notes.size(); i++)
    s.Tone(step * static_cast<double>(i), step * 1.4, Note(notes[i]) * 0.5, 0.5, 0.01, 9, 0.35,
           0.2);
  s.FadeEdges(0.01);
  s.Normalise(0.6);
  return s;
}

struct Sound {
  std::string file;
  std::function<Synth()> make;
};

const std::vector<Sound>& Sounds() {
  static const std::vector<Sound> sounds = [] {
    std::vector<Sound> all = {
        {"Audio_BtnClick.wav", Click},
        {"Sfx_Start.wav", Start},
        {"Sfx_Click.wav", [] { return Knock(900, 0.08, 0.5); }},
        {"Sfx_Move.wav", [] { return Knock(320, 0.2, 0.8); }},
        {"Sfx_Win.wav",
         [] {
           return Arpeggio({C4, E4, G4, C5, E5}, 0.12, 0.5, 0.8);
         }},
        {"Sfx_Lose.wav",
         [] {
           return Arpeggio({A4, G4, E4, D4, C4}, 0.16, 0.5, 0.7);
         }},
        {"Sfx_Draw.wav",
         [] {
           return Arpeggio({G4, G4}, 0.2, 0.4, 0.7);
         }},
        {"Vo_Capture.wav", [] { return Knock(220, 0.3, 0.9); }},
        {"Vo_Check.wav", Check},
        {"Vo_Mate.wav", Mate},
        {"Music_Calm.wav", Calm},
        {"Music_Lively.wav", Lively},
        {"Music_NewYear.wav", NewYear},
    };
    for (int id = 0; id < 14; id++)
      all.push_back(
          {"ChatVoice/Chat_" + std::to_string(id) + ".wav", [id] { return ChatCall(id); }});
    return all;
  }();
  return sounds;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (!(argc == 2 && argv[1][0] != '-') && !check) {
    std::fprintf(stderr, "usage: soundgen <folder> | soundgen --check <folder>\n");
    return 2;
  }
  const std::string dir = argv[argc - 1];
  int failures = 0;
  for (const Sound& s : Sounds()) {
    const std::string path = dir + "/" + s.file;
    const std::string bytes = s.make().Wav();
    if (check) {
      std::string existing;
      if (!ReadFile(path, existing) || existing != bytes) {
        std::fprintf(stderr, "%s differs from what soundgen writes\n", path.c_str());
        failures++;
      }
      continue;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      failures++;
    }
  }
  return failures ? 1 : 0;
}
