#pragma once

#include <array>
#include <cstdint>

// The RC4 keystream with an all-zero key, and the hash key tables drawn from
// it. The tables must be exactly these values: the opening book is keyed by
// the locks they produce.

namespace xq::engine {

class RC4 {
 public:
  constexpr RC4() {
    for (int i = 0; i < 256; ++i) state_[i] = static_cast<std::uint8_t>(i);
    int j = 0;
    for (int i = 0; i < 256; ++i) {
      j = (j + state_[i]) & 255;
      Swap(i, j);
    }
  }

  constexpr std::uint8_t nextByte() {
    x_ = (x_ + 1) & 255;
    y_ = (y_ + state_[x_]) & 255;
    Swap(x_, y_);
    return state_[(state_[x_] + state_[y_]) & 255];
  }

  // Four keystream bytes, little-endian, as a signed 32-bit int.
  constexpr std::int32_t nextLong() {
    std::uint32_t b0 = nextByte(), b1 = nextByte(), b2 = nextByte(), b3 = nextByte();
    return static_cast<std::int32_t>(b0 | (b1 << 8) | (b2 << 16) | (b3 << 24));
  }

 private:
  constexpr void Swap(int a, int b) {
    std::uint8_t t = state_[a];
    state_[a] = state_[b];
    state_[b] = t;
  }

  std::array<std::uint8_t, 256> state_{};
  int x_ = 0;
  int y_ = 0;
};

struct ZobristTables {
  std::int32_t keyPlayer = 0;
  std::int32_t lockPlayer = 0;
  // Indexed by piece index (type for red, 7 + type for black) and square.
  std::array<std::array<std::int32_t, 256>, 14> keyTable{};
  std::array<std::array<std::int32_t, 256>, 14> lockTable{};
};

constexpr ZobristTables MakeZobristTables() {
  ZobristTables z;
  RC4 rc4;
  z.keyPlayer = rc4.nextLong();
  rc4.nextLong();
  z.lockPlayer = rc4.nextLong();
  for (int i = 0; i < 14; ++i) {
    for (int j = 0; j < 256; ++j) {
      z.keyTable[i][j] = rc4.nextLong();
      rc4.nextLong();
      z.lockTable[i][j] = rc4.nextLong();
    }
  }
  return z;
}

// Built once at compile time (in RC4.cpp); shared read-only by every position.
extern const ZobristTables kZobrist;

// Two 32-bit values in one word, the first in the low half.
constexpr std::uint64_t PackPair(std::int32_t low, std::int32_t high) {
  return static_cast<std::uint32_t>(low) |
         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32);
}

// The same keys and locks, and the placement values, indexed directly by
// piece code (8..14 red, 16..22 black) and square, black's values already
// read through the flipped square. Key and lock share one word, and the
// value stands in its side's half of another (red low, black high), so that
// one XOR and one addition apply a piece to a position's sums; codes without
// a piece (0 among them) have all-zero entries.
struct PieceSquareCode {
  std::uint64_t keyLock = 0;
  std::uint64_t values = 0;
};

struct PieceCodeTables {
  std::array<std::array<PieceSquareCode, 256>, 24> at{};
  // The side-to-move key and lock.
  std::uint64_t playerKeyLock = 0;
};

extern const PieceCodeTables kPieceCodeTables;

}  // namespace xq::engine
