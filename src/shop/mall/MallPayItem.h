#pragma once

#include <memory>
#include <string>

#include "core/shop/IAPProduct.h"
#include "core/shop/ShopItemData.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"

namespace xq::shop {

// What a pay cell shows for a row or a product, worked out apart from the
// widgets so that the arithmetic of the bonuses can be checked by itself.
struct PayCellFace {
  bool pay = false, free = false, bonus = false;
  bool currencyGroup = false, orderGroup = false, adIcon = false;
  std::string amount, title, currencyAmount, orderAmount, bonusText, freeTime;
  // The free pack's countdown runs (rows paid by video).
  bool runUpdate = false;
};

// A cell of the pay page: a coin or bamboo pack of the shop table, paid
// with a currency or a watched video (free packs, with a cool-down), or a
// bamboo pack of the store, paid with real money.
class MallPayItem final : public runtime::ComponentOf<MallPayItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "MallPayItem";
  enum class PayEnum { Coin = 0, Bamboo = 1 };

  runtime::Ref<runtime::Text> labAmount, labTitle, labCurrencyAmount, labOrderAmount,
      labFirstPayAmount, labFreeAdDownTime;
  runtime::Ref<runtime::GameObject> objFirstPay, objPay, objFreePay, objPropText, objOrderText,
      objAdIcon;
  runtime::Ref<runtime::Image> sprIcon, sprCurrencyIcon;

  core::ShopItemDataPtr Data;
  std::shared_ptr<core::IAPProduct> _bambooInfo;
  PayEnum payType = PayEnum::Coin;
  bool runUpdate = false;

  static PayCellFace FaceOf(const core::IAPProduct& product);
  // Rows of kind Coin or Bamboo; free rows read the free-pack timers.
  static PayCellFace FaceOf(const core::ShopItemData& row);
  // "mm:ss" of the minutes within the hour and the seconds.
  static std::string MinutesSeconds(int64_t seconds);

  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void OnBuyClick();
  runtime::Task<void> OnFreeClick();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void apply(const PayCellFace& face);
  void startPay();
  bool freeDue() const;
  int64_t freeLeft() const;

  bool claimsFocus_ = false;
  int claimFrames_ = 0;
};

}  // namespace xq::shop
