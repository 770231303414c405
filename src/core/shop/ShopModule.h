#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/items/ItemType.h"
#include "core/links/BaseModule.h"
#include "core/notify/NotifyMark.h"
#include "core/shop/ShopItemData.h"
#include "runtime/core/Lifetime.h"

namespace xq::core {

// The shop's offers ("Shop") sorted into the lists the mall shows, the
// timers of the free offers paid by watching a video, and the mall's red dot.
class ShopModule : public BaseModule {
 public:
  void Init(const framework::JsonLiteDB& db, Done done) override;
  void Destroy() override;

  // The coin offers this build shows: television builds never offer videos;
  // builds with store purchases offer the free coins once a day; builds
  // without them offer only the free coins.
  std::vector<ShopItemDataPtr> GetCoinShopDataList();
  const std::vector<ShopItemDataPtr>& GetFreeBamboo() const { return BambooShopDataList; }
  // The skin offers of a kind without those of seasons still to come: owned
  // first, then the rest, then those for VIPs, then the season rewards.
  std::vector<ShopItemDataPtr> GetSkinItemData(ItemType itemType) const;
  ShopItemDataPtr GetShopItemDataByTypeAndItemID(ItemType skinType, int itemID) const;
  ShopItemDataPtr GetPropByType(ItemType itemType) const;

  bool CanFreeCoin() const;
  bool CanBamboo() const;
  int64_t GetRemainFreeCoinTime() const;
  int64_t GetRemainFreeBamboonTime() const;
  // A free offer was claimed: the next one waits FreeAdGetTimeInterval.
  void SetFreeCoinTime();
  void SetFreeBambooTime();
  // Once a second: the red dot is lit while a free offer can be claimed.
  void TickTimer();

  std::vector<ShopItemDataPtr> CoinShopDataList;
  std::vector<ShopItemDataPtr> PropShopDataList;
  std::vector<ShopItemDataPtr> BambooShopDataList;
  std::map<ItemType, std::vector<ShopItemDataPtr>> SkinShopDataList;

  int64_t FreeAdTargetTime = 0;
  int64_t FreeAdClickTime = 0;
  int FreeAdClickTimes = 0;
  int64_t FreeAdTargetTimeBamboo = 0;

  std::shared_ptr<core::NotifyMark> NotifyMark = std::make_shared<core::NotifyMark>();

 private:
  void readTable(const framework::JsonLiteDB& db);
  static int64_t Now();
  static int64_t Interval();

  bool tickRegistered_ = false;
  runtime::Lifetime life_;
};

}  // namespace xq::core
