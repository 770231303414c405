#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xq::tools {

// A mono sound being built, as floating-point samples, mixed from simple
// synthesised voices and written as 16-bit PCM WAV. Everything is
// deterministic, so the same program always writes the same bytes.
class Synth {
 public:
  explicit Synth(int sampleRate, double seconds);

  int rate() const { return rate_; }
  double seconds() const { return static_cast<double>(samples_.size()) / rate_; }

  // A tone from `start` for `length` seconds: a sine at `freq` with the
  // given share of its second and third harmonics, a linear attack and an
  // exponential decay (`decay` per second), ending in a short fade.
  void Tone(double start, double length, double freq, double amp, double attack, double decay,
            double harmonic2 = 0, double harmonic3 = 0);
  // A pitch that slides from f0 to f1 over the length.
  void Sweep(double start, double length, double f0, double f1, double amp, double decay);
  // A burst of noise (a fixed pseudo-random sequence) with an exponential decay.
  void Noise(double start, double length, double amp, double decay, uint32_t seed);
  // A gong: a low tone with inharmonic partials and a long decay.
  void Gong(double start, double length, double freq, double amp);

  // Fades the first and last `seconds` in and out, so a looping track
  // joins its end to its start without a click.
  void FadeEdges(double seconds);
  // Scales the mix so that its loudest sample reaches `peak` (0..1).
  void Normalise(double peak);
  // The 16-bit PCM WAV file of the sound.
  std::string Wav() const;

 private:
  void Add(size_t index, double v) {
    if (index < samples_.size()) samples_[index] += v;
  }
  int rate_;
  std::vector<double> samples_;
};

// Equal-tempered frequency of a note counted in semitones from A4 (440 Hz).
double Note(int semitonesFromA4);

}  // namespace xq::tools
