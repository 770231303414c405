#pragma once

#include <string>

#include "engine/CChessPosition.h"
#include "engine/RandomSource.h"

// Small helpers shared by the engine tests.

namespace xq::engine::test {

inline int Sq(int x, int y) { return CChessUtil::COORD_XY(x, y); }
inline int Mv(int x0, int y0, int x1, int y1) { return CChessUtil::MOVE(Sq(x0, y0), Sq(x1, y1)); }

inline CChessPosition FromFen(const std::string& fen) {
  CChessPosition pos;
  pos.ParseFen(fen);
  return pos;
}

// Answers every integer draw with the same value (clamped into the range)
// and every real draw with a fixed fraction of the range.
class FixedRandom : public RandomSource {
 public:
  explicit FixedRandom(int value, double fraction = 0.0) : value_(value), fraction_(fraction) {}
  int NextInt(int lo, int hi) override {
    ++calls;
    return value_ < lo ? lo : (value_ >= hi ? hi - 1 : value_);
  }
  double NextReal(double lo, double hi) override { return lo + (hi - lo) * fraction_; }
  int calls = 0;

 private:
  int value_;
  double fraction_;
};

// The book shipped in assets/, as the app would read it.
std::string RepoBookPath();

}  // namespace xq::engine::test
