#pragma once

#include <cstdint>
#include <random>

// The engine's source of chance (book picks, root randomness). Tests and the
// book builder seed it; the game uses a nondeterministic seed.

namespace xq::engine {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform integer in [lo, hi).
  virtual int NextInt(int lo, int hi) = 0;
  // A uniform real number in [lo, hi].
  virtual double NextReal(double lo, double hi) = 0;
};

class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed) : gen_(seed) {}
  // Seeded from the system's entropy source.
  SeededRandom();

  int NextInt(int lo, int hi) override;
  double NextReal(double lo, double hi) override;

 private:
  std::mt19937_64 gen_;
};

}  // namespace xq::engine
