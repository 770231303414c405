#pragma once

#include "core/shop/ShopItemData.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::shop {

// A cell of the prop page: an item such as a card, bought with a currency.
class MallPropItem final : public runtime::ComponentOf<MallPropItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "MallPropItem";

  core::ShopItemDataPtr Data;
  runtime::Ref<runtime::Text> labAmount, labTitle, labCurrencyAmount;
  runtime::Ref<runtime::GameObject> objFirstPay;
  runtime::Ref<runtime::Image> sprIcon, sprCurrencyIcon;
  runtime::Ref<runtime::Button> btnBuy;

  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void OnBuyClick();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace xq::shop
