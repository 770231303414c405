/*
 * Fills one store cell from a product row. The price picks the free or the buy button, and a paid
 * product then shows its price, its bamboo count and, if the order info says so, the
 * first-purchase mark.
 */
#include "shop/mall/MallBambooItem.h"

#include "framework/localisation/LocalizedUtil.h"
#include "runtime/scene/Fields.h"

namespace xq::shop {

void MallBambooItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  // The pointer form of any_cast gives null for a row of another type instead of throwing; the
  // cell then keeps what it last drew.
  auto* p = std::any_cast<std::shared_ptr<core::IAPProduct>>(&row);
  _bambooInfo = p ? *p : nullptr;
  if (!_bambooInfo) return;
  const core::IAPProduct& product = *_bambooInfo;
  if (bambooIcon) bambooIcon->SetSprite("art/Store", product.ImgName);
  // Only the first goods entry is read; missing or empty goods count as 0.
  const int bamboo = product.Goods && product.Goods->Count() > 0
                         ? product.Goods->Item(0)->Item("bamboo")->OptInt(0)
                         : 0;
  const bool free = product.CNPrice <= 0;
  if (freeBtn) freeBtn->SetActive(free);
  if (buyBtn) buyBtn->SetActive(!free);
  if (free) {
    if (firstPayObj) firstPayObj->SetActive(false);
    return;
  }
  if (costText) costText->SetText(product.LocalPrice());
  // Without an order or its info the product counts as not a first purchase.
  const bool firstPay = product.PayOrder && product.PayOrder->Info &&
                        (*product.PayOrder->Info)["firstPay"]->OptBool(false);
  if (firstPayObj) firstPayObj->SetActive(firstPay);
  if (firstPay) {
    if (labFirst) {
      // Both texts show half the goods amount: bamboo 60 gives 30 here and "x30" below. The
      // division is whole, so 5 gives 2.
      labFirst->SetText(framework::LocalizedUtil::t("UI_MALLBAMBOOITEM_UPDATECELL", {bamboo / 2}));
    }
    if (countText) countText->SetText("x" + std::to_string(bamboo / 2));
  } else if (countText) {
    countText->SetText("x" + std::to_string(bamboo));
  }
}

void MallBambooItem::Fields(runtime::FieldVisitor& v) {
  SimpleCellView::Fields(v);
  v.Reference("bambooIcon", runtime::SlotFor(bambooIcon));
  v.Reference("freeBtn", runtime::SlotFor(freeBtn));
  v.Reference("buyBtn", runtime::SlotFor(buyBtn));
  v.Reference("firstPayObj", runtime::SlotFor(firstPayObj));
  v.Reference("countText", runtime::SlotFor(countText));
  v.Reference("costText", runtime::SlotFor(costText));
  v.Reference("labFirst", runtime::SlotFor(labFirst));
}

}  // namespace xq::shop
