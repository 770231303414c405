/*
 * Builds a mono sound by adding voices into one buffer of doubles, then encodes it as WAV bytes.
 * The constructor fixes the length; voices turn seconds into sample indexes, shape their samples
 * with Envelope and sum them through Add, which drops what falls past the end. FadeEdges and
 * Normalise act on what the buffer holds when they are called, so they come after the voices they
 * should affect. Wav only reads the buffer.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace xq::tools {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kFade = 0.004;  // seconds; keeps every voice free of clicks at its ends

// WAV stores numbers low byte first: 0x1234 goes out as 34 12.
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Gain of a voice at time t of its length: attack, exponential decay, end fade.
double Envelope(double t, double length, double attack, double decay) {
  double g = attack > 0 && t < attack ? t / attack : 1.0;
  g *= std::exp(-decay * t);
  // One millisecond before the end the factor is 0.001 / 0.004 = 0.25. The max holds it at zero if
  // rounding the sample count lets t pass length.
  if (length - t < kFade) g *= std::max(0.0, (length - t) / kFade);
  return g;
}

}  // namespace

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

Synth::Synth(int sampleRate, double seconds)
    : rate_(sampleRate), samples_(static_cast<size_t>(std::lround(sampleRate * seconds)), 0.0) {}

void Synth::Tone(double start, double length, double freq, double amp, double attack, double decay,
                 double harmonic2, double harmonic3) {
  const size_t first = static_cast<size_t>(std::lround(start * rate_));
  const size_t n = static_cast<size_t>(std::lround(length * rate_));
  for (size_t i = 0; i < n; i++) {
    const double t = static_cast<double>(i) / rate_;
    const double phase = kTwoPi * freq * t;
    const double wave =
        std::sin(phase) + harmonic2 * std::sin(2 * phase) + harmonic3 * std::sin(3 * phase);
    Add(first + i, amp * Envelope(t, length, attack, decay) * wave);
  }
}

void Synth::Sweep(double start, double length, double f0, double f1, double amp, double decay) {
  const size_t first = static_cast<size_t>(std::lround(start * rate_));
  const size_t n = static_cast<size_t>(std::lround(length * rate_));
  double phase = 0;
  for (size_t i = 0; i < n; i++) {
    const double t = static_cast<double>(i) / rate_;
    const double f = f0 + (f1 - f0) * (t / length);
    // The phase is summed step by step because the frequency changes. Using f * t instead would
    // slide twice as far: a sweep from 300 to 900 would end near 1500.
    phase += kTwoPi * f / rate_;
    Add(first + i, amp * Envelope(t, length, 0.002, decay) * std::sin(phase));
  }
}

void Synth::Noise(double start, double length, double amp, double decay, uint32_t seed) {
  const size_t first = static_cast<size_t>(std::lround(start * rate_));
  const size_t n = static_cast<size_t>(std::lround(length * rate_));
  // The shifts and xors below turn zero into zero forever, so the state must start nonzero.
  uint32_t x = seed ? seed : 1;
  for (size_t i = 0; i < n; i++) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const double white = static_cast<double>(x) / 4294967295.0 * 2 - 1;
    const double t = static_cast<double>(i) / rate_;
    Add(first + i, amp * Envelope(t, length, 0.001, decay) * white);
  }
}

void Synth::Gong(double start, double length, double freq, double amp) {
  static constexpr double kPartials[][2] = {{1.0, 1.0}, {1.48, 0.55}, {2.11, 0.35}, {2.93, 0.2}};
  // Higher partials decay faster: the rate is 2.2 for the first and 4.13 for the last.
  for (const auto& p : kPartials) Tone(start, length, freq * p[0], amp * p[1], 0.01, 1.2 + p[0]);
}

void Synth::FadeEdges(double seconds) {
  // Capped at half the buffer so that the two fades never overlap.
  const size_t n = std::min(samples_.size() / 2, static_cast<size_t>(std::lround(seconds * rate_)));
  for (size_t i = 0; i < n; i++) {
    const double g = static_cast<double>(i) / static_cast<double>(n);
    samples_[i] *= g;
    samples_[samples_.size() - 1 - i] *= g;
  }
}

void Synth::Normalise(double peak) {
  double loudest = 0;
  for (double s : samples_) loudest = std::max(loudest, std::abs(s));
  // A silent or empty buffer has no peak to scale and would divide by zero.
  if (loudest <= 0) return;
  const double k = peak / loudest;
  for (double& s : samples_) s *= k;
}

std::string Synth::Wav() const {
  const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 gives 36.
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<uint32_t>(rate_));
  PutU32(out, static_cast<uint32_t>(rate_) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  for (double s : samples_) {
    // Clamping keeps a mix louder than full scale from wrapping round in 16 bits; -1.0 becomes
    // -32767.
    const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return out;
}

}  // namespace xq::tools
