/*
 * Shows one shop row sold for a currency and buys it on a click. UpdateCell keeps the row in Data
 * and fills the widgets from it, and OnBuyClick buys whatever Data then holds. The purchase
 * callback captures the row but not the cell, so it works even if the cell shows something else by
 * then.
 */
#include "shop/mall/MallPropItem.h"

#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/items/BagModule.h"
#include "core/items/IconModule.h"
#include "core/links/PlayerLinks.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/scene/Fields.h"

namespace xq::shop {

void MallPropItem::Awake() {
  if (btnBuy) btnBuy->onClick.AddListener([this] { OnBuyClick(); }, gameObject().Token());
}

void MallPropItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  auto* r = std::any_cast<core::ShopItemDataPtr>(&row);
  // A row of another type clears Data, which makes the buy button do nothing.
  Data = r ? *r : nullptr;
  if (!Data) return;
  core::Client* c = core::Client::Ins();
  if (labAmount) labAmount->SetText("x" + std::to_string(Data->ItemAmount));
  if (labCurrencyAmount) labCurrencyAmount->SetText("x" + std::to_string(Data->CurrencyAmount));
  if (labTitle) {
    labTitle->SetText(c && c->System ? c->System->GetLocalization(Data->Title) : Data->Title);
  }
  if (objFirstPay) objFirstPay->SetActive(false);
  if (sprIcon && Data->Sprite.IsValid) {
    sprIcon->SetSprite(Data->Sprite.AtlasName, Data->Sprite.SpriteName);
  }
  if (sprCurrencyIcon && Data->Currency && c && c->Icon) {
    const core::SpriteData& s = c->Icon->Item(Data->Currency->SpriteID);
    // Without an atlas name the icon keeps the sprite it had.
    if (!s.AtlasName.empty()) sprCurrencyIcon->SetSprite(s.AtlasName, s.SpriteName);
  }
}

void MallPropItem::OnBuyClick() {
  core::ShopItemDataPtr row = Data;
  if (!row) return;
  row->Buy([row](bool ok) {
    core::Client* c = core::Client::Ins();
    // A failed purchase ends here without a tip, and so does a row without an item, whose ID is
    // needed below.
    if (!ok || !c || !c->Bag || !row->Item) return;
    // Looked up after the purchase, so the tip gives the total owned rather than the amount just
    // bought; no entry counts as 0.
    core::ItemInfoPtr owned = c->Bag->AcquireItemInfo(row->Item->ID);
    core::PlayerLinks::ShowTip(
        framework::LocalizedUtil::t("UI_SHOPPROPITEM_ONBUYCLICK_1", {owned ? owned->Amount() : 0}));
    auto param = json::JObject::New();
    param->Add("id", row->Item->ID);
    core::StatEvent::商店_道具购买.Trigger(param);
  });
}

void MallPropItem::Fields(runtime::FieldVisitor& v) {
  SimpleCellView::Fields(v);
  v.Reference("labAmount", runtime::SlotFor(labAmount));
  v.Reference("labTitle", runtime::SlotFor(labTitle));
  v.Reference("labCurrencyAmount", runtime::SlotFor(labCurrencyAmount));
  v.Reference("objFirstPay", runtime::SlotFor(objFirstPay));
  v.Reference("sprIcon", runtime::SlotFor(sprIcon));
  v.Reference("sprCurrencyIcon", runtime::SlotFor(sprCurrencyIcon));
  v.Reference("btnBuy", runtime::SlotFor(btnBuy));
}

}  // namespace xq::shop
