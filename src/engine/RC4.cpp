/*
 * Defines the two constant tables behind position hashing and placement sums, both computed at
 * compile time. The second is derived from the first, so that a piece code and a square lead
 * straight to packed words.
 */
#include "engine/RC4.h"

#include "engine/CChessEval.h"

namespace xq::engine {

extern constexpr ZobristTables kZobrist = MakeZobristTables();

namespace {

constexpr PieceCodeTables MakePieceCodeTables() {
  PieceCodeTables t;
  for (int type = 0; type < 7; ++type) {
    for (int sq = 0; sq < 256; ++sq) {
      t.at[8 + type][sq] = {PackPair(kZobrist.keyTable[type][sq], kZobrist.lockTable[type][sq]),
                            PackPair(CChessEval::PIECE_VALUE[type][sq], 0)};
      // Black on square 51 takes the value red has on 254 - 51 = 203. Square 255 would give index
      // -1, so it gets 0.
      t.at[16 + type][sq] = {
          PackPair(kZobrist.keyTable[7 + type][sq], kZobrist.lockTable[7 + type][sq]),
          PackPair(0, sq <= 254 ? CChessEval::PIECE_VALUE[type][254 - sq] : 0)};
    }
  }
  t.playerKeyLock = PackPair(kZobrist.keyPlayer, kZobrist.lockPlayer);
  return t;
}

}  // namespace

extern constexpr PieceCodeTables kPieceCodeTables = MakePieceCodeTables();

}  // namespace xq::engine
