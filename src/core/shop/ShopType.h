#pragma once

namespace xq::core {

// The kind of an offer ("ShopType" of the "Shop" table).
enum class ShopType : int {
  Coin = 1,
  Bamboo = 2,
  Prop = 3,
  BackSkin = 4,
  ChessSkin = 5,
  PieceSkin = 6,
  RingSkin = 7,
};

}  // namespace xq::core
