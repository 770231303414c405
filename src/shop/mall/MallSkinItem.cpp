/*
 * Shows one skin in the skin page and carries out its use, buy and preview clicks. UpdateCell
 * looks up how many the player owns, FaceOf turns row and count into a SkinCellFace, and that face
 * decides which groups of widgets appear. A click on the cell builds a new face and lets ClickOf
 * choose the action, so whether the skin is in use is checked at that moment. Use and purchase
 * then ask SkinPage::instance to redraw, which lets the other cells in view drop or gain their
 * marks.
 */
#include "shop/mall/MallSkinItem.h"

#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/items/BagModule.h"
#include "core/items/IconModule.h"
#include "core/items/SkinModule.h"
#include "core/links/PlayerLinks.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UiGrey.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Fields.h"
#include "shop/mall/MallPages.h"
#include "shop/mall/SkinViewDialog.h"

namespace xq::shop {

using core::ItemType;
using framework::LocalizedUtil;

namespace {

core::Client* C() { return core::Client::Ins(); }

// Compares by ID with the skin now worn of the same item type. With no client, skin module or
// current skin, nothing counts as in use.
bool InUse(const core::ItemData& item) {
  core::Client* c = C();
  core::ItemDataPtr current = c && c->Skin ? c->Skin->GetCurrentSkin(item.ItemType) : nullptr;
  return current && current->ID == item.ID;
}

void Show(const runtime::Ref<runtime::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// Reads the position back first so that x and z stay as the layout has them.
void SetY(const runtime::Ref<runtime::RectTransform>& t, float y) {
  if (!t) return;
  runtime::Vector3 p = t->localPosition();
  p.y = y;
  t->SetLocalPosition(p);
}

}  // namespace

SkinCellFace MallSkinItem::FaceOf(const core::ShopItemData& row, int ownedAmount) {
  SkinCellFace f;
  const framework::LanguageEnum lang = framework::Localization::Language();
  // Only the two Chinese settings show name plates, and the icons move to -18.21 with them. Other
  // languages keep an empty name and the struct's default height.
  if (lang == framework::LanguageEnum::zh || lang == framework::LanguageEnum::zht) {
    f.namePlates = true;
    core::Client* c = C();
    const std::string key = row.Item ? row.Item->Name : std::string();
    f.name = "◆ " + (c && c->System ? c->System->GetLocalization(key) : key) + " ◆";
    f.holderY = -18.21f;
  }
  f.price = std::to_string(row.CurrencyAmount);
  // A row without a currency is treated as priced in coins, so it ends in the price group.
  const ItemType currency = row.Currency ? row.Currency->ItemType : ItemType::Coin;
  const bool vip = currency == ItemType::Vip;
  const bool season = currency == ItemType::Season;
  f.vipMarks = vip;
  f.seasonMarks = season;
  f.owned = ownedAmount > 0;
  f.inUse = row.Item && InUse(*row.Item);
  // Ownership is tested first: an owned VIP or season skin gets the normal use button, and only
  // one not yet owned is greyed. Such a skin shows no price, as it cannot be bought here.
  if (f.owned) {
    f.useGroup = true;
    f.use = LocalizedUtil::t(f.inUse ? "UI_MALLSKINITEM_11" : "UI_MALLSKINITEM_12");
  } else if (vip || season) {
    f.useGroup = true;
    f.greyUse = true;
    f.use = LocalizedUtil::t("UI_MALLSKINITEM_10");
  } else {
    f.priceGroup = true;
  }
  return f;
}

// The order matters. Being in use counts only together with ownership, so a worn skin with an
// amount of 0 falls through to Earned or Buy, and an owned VIP skin reaches Use before the marks
// are looked at.
MallSkinItem::Click MallSkinItem::ClickOf(const SkinCellFace& f) {
  if (f.inUse && f.owned) return Click::InUse;
  if (f.owned) return Click::Use;
  if (f.vipMarks || f.seasonMarks) return Click::Earned;
  return Click::Buy;
}

void MallSkinItem::Awake() {
  const runtime::OwnerToken t = gameObject().Token();
  if (btnCell) btnCell->onClick.AddListener([this] { OnClick(); }, t);
  if (btnBuy) btnBuy->onClick.AddListener([this] { OnBuyClick(); }, t);
  if (btnUse) btnUse->onClick.AddListener([this] { OnUseClick(); }, t);
  if (btnView) btnView->onClick.AddListener([this] { OnShowSkinClick(); }, t);
}

void MallSkinItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  auto* r = std::any_cast<core::ShopItemDataPtr>(&row);
  data = r ? *r : nullptr;
  if (!data || !data->Item) return;
  core::Client* c = C();
  // No bag entry means an amount of 0, so the cell is drawn locked.
  info = c && c->Bag ? c->Bag->AcquireItemInfo(data->Item->ID) : nullptr;
  const SkinCellFace f = FaceOf(*data, info ? info->Amount() : 0);
  isOwn = f.owned;
  if (sprBtn) framework::UiGrey::SetGreyMaterail(sprBtn.get(), f.greyUse);
  Show(objTitleUnlock, f.namePlates);
  Show(objTitle, f.namePlates);
  if (f.namePlates) {
    if (labunlockTitle) labunlockTitle->SetText(f.name);
    if (lablockTitle) lablockTitle->SetText(f.name);
  }
  // Set on every fill, with or without name plates, because a reused cell would otherwise keep the
  // height of an earlier one. Both the locked and the unlocked holders move.
  for (auto* t : {&tranIconUnlock, &tranBoradUnlock, &tranIconlock, &tranBoradlock}) {
    SetY(*t, f.holderY);
  }
  if (labCurrencyAmount) labCurrencyAmount->SetText(f.price);
  Show(objUnlockVip, f.vipMarks);
  Show(objLockVip, f.vipMarks);
  Show(objUnlockSession, f.seasonMarks);
  Show(objLockSession, f.seasonMarks);
  // VIP and season rows show their marks instead, so the currency sprite is left alone for them.
  if (!f.vipMarks && !f.seasonMarks && sprCurrency && data->Currency && c && c->Icon) {
    const core::SpriteData& s = c->Icon->Item(data->Currency->SpriteID);
    if (!s.AtlasName.empty()) sprCurrency->SetSprite(s.AtlasName, s.SpriteName);
  }
  Show(unlockObj, f.owned);
  Show(lockObj, !f.owned);
  Show(goOwn, f.useGroup);
  Show(goCurrency, f.priceGroup);
  if (labUse) labUse->SetText(f.use);
  Show(objSelect, f.inUse);
  skinType = data->Item->ItemType;
  if (c && c->Skin) {
    // The locked and unlocked halves have their own images, and only the half being shown gets its
    // icon.
    if (f.owned) {
      c->Skin->SetSkinIcon(icon.get(), boardIcon.get(), skinType, data->Item->ID);
    } else {
      c->Skin->SetSkinIcon(iconLock.get(), boardIconLock.get(), skinType, data->Item->ID);
    }
  }
}

void MallSkinItem::OnClick() {
  if (!data) return;
  switch (ClickOf(FaceOf(*data, info ? info->Amount() : 0))) {
    case Click::InUse:
      runtime::Log::Info("使用中");
      return;
    case Click::Use:
      use();
      return;
    case Click::Earned:
      core::PlayerLinks::ShowTip(LocalizedUtil::t("UI_MALLSKINITEM_10"));
      return;
    case Click::Buy:
      // The cell click passes true, so a successful purchase sends a statistics event; the buy
      // button passes false and sends none.
      buy(true);
      return;
  }
}

void MallSkinItem::OnBuyClick() { buy(false); }

void MallSkinItem::OnUseClick() {
  if (!data || !data->Item) return;
  // Checked again here, since this button calls use() directly without going through ClickOf.
  if (InUse(*data->Item)) {
    runtime::Log::Info("使用中");
    return;
  }
  use();
}

void MallSkinItem::OnShowSkinClick() {
  if (data && data->Item) SkinViewDialog::Show(*data->Item);
}

void MallSkinItem::use() {
  if (!data || !data->Item) return;
  // The callback captures nothing from the cell and goes through the page pointer, which is null
  // once the page is destroyed.
  data->Item->OnUse(1, {}, [](bool ok) {
    if (ok && SkinPage::instance) SkinPage::instance->Refresh();
  });
}

void MallSkinItem::buy(bool countIt) {
  // The callback holds this copy, so the event names the skin that was bought even if the cell has
  // since been given another row.
  core::ShopItemDataPtr row = data;
  if (!row) return;
  row->Buy([row, countIt](bool ok) {
    // Runs before the result is looked at, so the cells are redrawn after a failed purchase too.
    if (SkinPage::instance) SkinPage::instance->Refresh();
    if (ok && countIt && row->Item) {
      auto param = json::JObject::New();
      param->Add("id", row->Item->ID);
      core::StatEvent::商店_皮肤购买.Trigger(param);
    }
  });
}

// data, info, isOwn and skinType are not visited, since UpdateCell works them out for each row.
void MallSkinItem::Fields(runtime::FieldVisitor& v) {
  SimpleCellView::Fields(v);
  v.Reference("unlockObj", runtime::SlotFor(unlockObj));
  v.Reference("lockObj", runtime::SlotFor(lockObj));
  v.Reference("objTitleUnlock", runtime::SlotFor(objTitleUnlock));
  v.Reference("objTitle", runtime::SlotFor(objTitle));
  v.Reference("goCurrency", runtime::SlotFor(goCurrency));
  v.Reference("goOwn", runtime::SlotFor(goOwn));
  v.Reference("objUnlockSession", runtime::SlotFor(objUnlockSession));
  v.Reference("objLockSession", runtime::SlotFor(objLockSession));
  v.Reference("objUnlockVip", runtime::SlotFor(objUnlockVip));
  v.Reference("objLockVip", runtime::SlotFor(objLockVip));
  v.Reference("objSelect", runtime::SlotFor(objSelect));
  v.Reference("icon", runtime::SlotFor(icon));
  v.Reference("boardIcon", runtime::SlotFor(boardIcon));
  v.Reference("iconLock", runtime::SlotFor(iconLock));
  v.Reference("boardIconLock", runtime::SlotFor(boardIconLock));
  v.Reference("sprCurrency", runtime::SlotFor(sprCurrency));
  v.Reference("sprBtn", runtime::SlotFor(sprBtn));
  v.Reference("labunlockTitle", runtime::SlotFor(labunlockTitle));
  v.Reference("lablockTitle", runtime::SlotFor(lablockTitle));
  v.Reference("labCurrencyAmount", runtime::SlotFor(labCurrencyAmount));
  v.Reference("labUse", runtime::SlotFor(labUse));
  v.Reference("btnCell", runtime::SlotFor(btnCell));
  v.Reference("btnBuy", runtime::SlotFor(btnBuy));
  v.Reference("btnUse", runtime::SlotFor(btnUse));
  v.Reference("btnView", runtime::SlotFor(btnView));
  v.Reference("tranIconUnlock", runtime::SlotFor(tranIconUnlock));
  v.Reference("tranBoradUnlock", runtime::SlotFor(tranBoradUnlock));
  v.Reference("tranIconlock", runtime::SlotFor(tranIconlock));
  v.Reference("tranBoradlock", runtime::SlotFor(tranBoradlock));
}

}  // namespace xq::shop
