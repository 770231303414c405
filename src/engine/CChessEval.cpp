#include "engine/CChessEval.h"

namespace xq::engine {

namespace {

// A position packs each side's sum into one half of a 64-bit word
// (PositionSums), which stays exact only while no value is negative and a
// whole army's sum fits its half.
constexpr bool NoValueBelowZero() {
  for (const auto& type : CChessEval::PIECE_VALUE)
    for (std::int16_t v : type)
      if (v < 0) return false;
  return true;
}
static_assert(NoValueBelowZero());

// The tables are the same seen from either wing: a mirrored position scores
// the same.
constexpr bool MirroredAcrossTheMiddleFile() {
  for (const auto& type : CChessEval::PIECE_VALUE)
    for (int sq = 0; sq < 256; ++sq) {
      const int mirror = (sq & 0xF0) | (14 - (sq & 15));
      if ((sq & 15) <= 14 && type[sq] != type[mirror]) return false;
    }
  return true;
}
static_assert(MirroredAcrossTheMiddleFile());

}  // namespace

}  // namespace xq::engine
