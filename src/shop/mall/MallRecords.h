/*
 * Plain value types for coin, prop and skin entries, which From fills from fixed JSON keys and on
 * which small predicates answer questions about cost or ID.
 */
#pragma once

#include "core/items/ItemType.h"
#include "json/JToken.h"

namespace xq::shop {

// The mall's small records, each built from a JSON object; a missing or
// mistyped key reads as 0.
struct ShopCoinData {
  int OrderID = 0, Count = 0, Cost = 0;
  // A record without a Cost reads as 0 and so counts as paid by video.
  bool ByAd() const { return Cost <= 0; }
  static ShopCoinData From(const json::JToken& j) {
    return {j["OrderID"]->OptInt(0), j["Count"]->OptInt(0), j["Cost"]->OptInt(0)};
  }
};

struct ShopPropData {
  int OrderId = 0, PropId = 0, Count = 0, CostType = 0, CostAmount = 0;
  bool ByAd() const { return CostAmount <= 0; }
  static ShopPropData From(const json::JToken& j) {
    // The key is spelled "OrderID" although the field is OrderId.
    return {j["OrderID"]->OptInt(0), j["PropID"]->OptInt(0), j["Count"]->OptInt(0),
            j["CostType"]->OptInt(0), j["CostAmount"]->OptInt(0)};
  }
};

struct SkinData {
  int SkinId = 0;
  core::ItemType Type = core::ItemType::BackgroundSkin;
  int CostType = 0, CostAmount = 0;
  // The limit itself is outside: 1000 is no season skin, 1001 is one.
  bool IsSeason() const { return SkinId > 1000; }
  static SkinData From(const json::JToken& j) {
    return {j["SkinID"]->OptInt(0), static_cast<core::ItemType>(j["SkinType"]->OptInt(0)),
            j["CostType"]->OptInt(0), j["CostAmount"]->OptInt(0)};
  }
};

struct SkinInfo {
  SkinData Data;
  int Status = 0;
};

}  // namespace xq::shop
