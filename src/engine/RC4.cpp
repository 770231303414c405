#include "engine/RC4.h"

#include "engine/CChessDef.h"

namespace xq::engine {

extern constexpr ZobristTables kZobrist = MakeZobristTables();

namespace {

constexpr PieceCodeTables MakePieceCodeTables() {
  PieceCodeTables t;
  for (int type = 0; type < 7; ++type) {
    for (int sq = 0; sq < 256; ++sq) {
      t.key[8 + type][sq] = kZobrist.keyTable[type][sq];
      t.lock[8 + type][sq] = kZobrist.lockTable[type][sq];
      t.value[8 + type][sq] = CChessDef::PIECE_VALUE[type][sq];
      t.key[16 + type][sq] = kZobrist.keyTable[7 + type][sq];
      t.lock[16 + type][sq] = kZobrist.lockTable[7 + type][sq];
      t.value[16 + type][sq] = sq <= 254 ? CChessDef::PIECE_VALUE[type][254 - sq] : 0;
    }
  }
  return t;
}

}  // namespace

extern constexpr PieceCodeTables kPieceCodeTables = MakePieceCodeTables();

}  // namespace xq::engine
