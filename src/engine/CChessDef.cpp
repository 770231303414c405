/*
 * Fills, at compile time, the table that tells how a square stands to a king's square, so attack
 * tests can read bits instead of computing offsets.
 */
#include "engine/CChessDef.h"

namespace xq::engine {

namespace {

namespace kl = detail::king_line;

// How each square stands to each king square.
constexpr std::array<std::array<std::uint8_t, 256>, 256> MakeKingLines() {
  std::array<std::array<std::uint8_t, 256>, 256> t{};
  for (int k = 0; k < 256; ++k) {
    for (int sq = 0; sq < 256; ++sq) {
      if (sq == k) continue;
      const int dx = (sq & 15) - (k & 15), dy = (sq >> 4) - (k >> 4);
      const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
      std::uint8_t r = 0;
      // Bits add up: for k = 0xC7 and sq = 0xB7, dx is 0 and dy is -1, giving FILE_BEFORE |
      // BLACK_PAWN_SPOT = 0x81.
      if (dx == 0) r |= sq < k ? kl::FILE_BEFORE : kl::FILE_AFTER;
      if (dy == 0) r |= sq < k ? kl::RANK_BEFORE : kl::RANK_AFTER;
      if (ax == 1 && ay == 1) r |= kl::LEG;
      if ((ax == 1 && ay == 2) || (ax == 2 && ay == 1)) r |= kl::KNIGHT_SPOT;
      if ((dx == 0 && dy == 1) || (dy == 0 && ax == 1)) r |= kl::RED_PAWN_SPOT;
      if ((dx == 0 && dy == -1) || (dy == 0 && ax == 1)) r |= kl::BLACK_PAWN_SPOT;
      t[k][sq] = r;
    }
  }
  return t;
}

}  // namespace

// extern keeps the external linkage the header declares.
extern constexpr std::array<std::array<std::uint8_t, 256>, 256> kKingLines = MakeKingLines();

}  // namespace xq::engine
