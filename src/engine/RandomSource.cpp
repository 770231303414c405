#include "engine/RandomSource.h"

namespace xq::engine {

SeededRandom::SeededRandom() : gen_(std::random_device{}()) {}

// The mappings are written out (not std:: distributions) so that a seed gives
// the same sequence with every standard library.
int SeededRandom::NextInt(int lo, int hi) {
  if (hi <= lo + 1) return lo;
  auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<std::int64_t>(gen_() % range));
}

double SeededRandom::NextReal(double lo, double hi) {
  if (hi <= lo) return lo;
  double unit = static_cast<double>(gen_() >> 11) * 0x1.0p-53;
  return lo + (hi - lo) * unit;
}

}  // namespace xq::engine
