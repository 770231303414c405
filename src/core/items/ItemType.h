#pragma once

namespace xq::core {

// The kind of an item row ("Type" of the "Item" table). Values without a name
// are kept as they are and make plain rows.
enum class ItemType : int {
  Coin = 1,
  Bamboo = 2,
  BackCard = 3,
  TipCard = 4,
  ChangeNameCard = 5,
  ResetCard = 6,
  Season = 7,
  Vip = 8,
  Ad = 9,
  BackgroundSkin = 101,
  ChessSkin = 201,
  PieceSkin = 301,
  RingSkin = 401,
};

// The item ids of the two currencies.
inline constexpr int kCoinItemId = 10;
inline constexpr int kBambooItemId = 11;

}  // namespace xq::core
