#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/items/ItemData.h"
#include "core/items/SpriteData.h"
#include "core/shop/ShopType.h"

namespace xq::core {

// One offer of the "Shop" table: an amount of an item sold for an amount of
// a currency (coins, bamboo, or a pseudo-currency: a video, VIP or season).
class ShopItemData : public std::enable_shared_from_this<ShopItemData> {
 public:
  core::ShopType ShopType = core::ShopType::Coin;
  // None when the id has no item row (a data error).
  ItemDataPtr Item;
  int ItemAmount = 0;
  ItemDataPtr Currency;
  int CurrencyAmount = 0;
  int OrderID = 0;
  // Text key, localised by the system module.
  std::string Title;
  SpriteData Sprite;

  // Free after watching a video.
  bool IsAdBuy() const { return Currency && Currency->ItemType == ItemType::Ad; }

  // Buys the offer with one blocking request ("Business.Buy"): coins and
  // bamboo are checked first, and a shortfall shows its tip, sends nothing
  // and reports false. A success applies the currency's new count before
  // the item's. onDone(success) is called in every case.
  void Buy(std::function<void(bool success)> onDone = nullptr);
};

using ShopItemDataPtr = std::shared_ptr<ShopItemData>;

}  // namespace xq::core
