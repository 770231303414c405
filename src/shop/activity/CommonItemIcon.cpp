/*
 * Draws one item as an icon, either in a scroller cell (CommonItemIcon) or as a plain icon with an
 * amount (ItemIconInfo). Both use DrawItemSprites for frame and picture, which finds sprites
 * through the client's icon module. CommonItemIcon also has a separate look for skins, and
 * remembers the item so that a click can open its preview.
 */
#include "shop/activity/CommonItemIcon.h"

#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/items/IconModule.h"
#include "core/items/SkinModule.h"
#include "framework/localisation/Localization.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Fields.h"
#include "shop/mall/SkinViewDialog.h"

namespace xq::shop {

using core::ItemType;

namespace {

// Null covers a missing client, a missing icon module and an invalid sprite alike, so callers need
// just one test.
const core::SpriteData* IconOf(int id) {
  core::Client* c = core::Client::Ins();
  if (!c || !c->Icon) return nullptr;
  const core::SpriteData& d = c->Icon->Item(id);
  return d.IsValid ? &d : nullptr;
}

}  // namespace

std::string AmountText(int amount) { return "x" + std::to_string(amount); }

// Falls back to the raw Name when there is no system module to translate it.
std::string ItemName(const core::ItemData& data) {
  core::Client* c = core::Client::Ins();
  return c && c->System ? c->System->GetLocalization(data.Name) : data.Name;
}

// Either image may be null. The two differ when no sprite is found: the frame is hidden, while the
// icon is left as it is.
void DrawItemSprites(const core::ItemData& data, runtime::Image* icon, runtime::Image* frame) {
  if (frame) {
    // A FrameID of 0 means no frame and isn't looked up.
    const core::SpriteData* f = data.FrameID ? IconOf(data.FrameID) : nullptr;
    frame->gameObject().SetActive(f != nullptr);
    if (f) frame->SetSprite(f->AtlasName, f->SpriteName);
  }
  if (icon) {
    if (const core::SpriteData* s = IconOf(data.SpriteID))
      icon->SetSprite(s->AtlasName, s->SpriteName);
  }
}

void CommonItemIcon::UpdateCell(runtime::SimpleScroller& holder, const std::any& row) {
  SimpleCellView::UpdateCell(holder, row);
  // The row must hold exactly a core::ItemInfoPtr. The pointer form of any_cast gives null for
  // another type instead of throwing, and the cell then keeps its content.
  if (const auto* info = std::any_cast<core::ItemInfoPtr>(&row)) SetItemIconData(*info);
}

// Judges the stored Info, so Info must be set before the call. A new skin type has to be added
// here, or it's drawn as an ordinary item.
bool CommonItemIcon::IsSkin() const {
  if (!Info || !Info->Data) return false;
  const ItemType t = Info->Data->ItemType;
  return t == ItemType::BackgroundSkin || t == ItemType::ChessSkin || t == ItemType::PieceSkin ||
         t == ItemType::RingSkin;
}

void CommonItemIcon::SetSkinIcon(runtime::Image* icon, runtime::Image* boardIcon,
                                 const core::ItemData& data) {
  core::Client* c = core::Client::Ins();
  if (c && c->Skin) c->Skin->SetSkinIcon(icon, boardIcon, data.ItemType, data.ID);
}

// An item without data changes nothing, so the cell goes on showing, and remembering, the previous
// one.
void CommonItemIcon::SetItemIconData(const core::ItemInfoPtr& info) {
  if (!info || !info->Data) return;
  Info = info;
  const core::ItemData& data = *info->Data;
  if (IsSkin()) {
    // Both branches set both roots, so a cell that showed the other kind of item before is
    // switched over completely.
    if (goSkin) goSkin->SetActive(true);
    if (goItem) goItem->SetActive(false);
    SetSkinIcon(sprSkin.get(), rawSkin.get(), data);
    const framework::LanguageEnum lang = framework::Localization::Language();
    const bool chinese =
        lang == framework::LanguageEnum::zh || lang == framework::LanguageEnum::zht;
    if (labTitle) {
      // The title's parent is what gets hidden, so the plate behind the text goes with it. It
      // shows only when the language is zh or zht.
      if (runtime::RectTransform* plate = labTitle->transform().parent())
        plate->gameObject().SetActive(chinese);
      if (chinese) labTitle->SetText("◆ " + ItemName(data) + " ◆");
    }
    // Skins end here, so no amount is drawn for them.
    return;
  }
  if (goSkin) goSkin->SetActive(false);
  if (goItem) goItem->SetActive(true);
  DrawItemSprites(data, sprIcon.get(), sprFrame.get());
  if (labAmount) labAmount->SetText(AmountText(info->Amount()));
}

// Makes no skin check of its own: once an item with data has been set, it opens the dialog for
// that item, whatever its type.
void CommonItemIcon::OnShowSkinClick() {
  if (Info && Info->Data) SkinViewDialog::Show(*Info->Data);
}

void CommonItemIcon::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("goItem", runtime::SlotFor(goItem));
  v.Reference("sprFrame", runtime::SlotFor(sprFrame));
  v.Reference("sprIcon", runtime::SlotFor(sprIcon));
  v.Reference("labAmount", runtime::SlotFor(labAmount));
  v.Reference("goSkin", runtime::SlotFor(goSkin));
  v.Reference("sprSkin", runtime::SlotFor(sprSkin));
  v.Reference("rawSkin", runtime::SlotFor(rawSkin));
  v.Reference("labTitle", runtime::SlotFor(labTitle));
}

// Has no skin branch and doesn't keep the info, so it must be called again when the amount
// changes.
void ItemIconInfo::SetData(const core::ItemInfoPtr& info) {
  if (!info || !info->Data) return;
  DrawItemSprites(*info->Data, sprIcon.get(), sprFrame.get());
  if (labAmount) labAmount->SetText(AmountText(info->Amount()));
}

void ItemIconInfo::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("sprIcon", runtime::SlotFor(sprIcon));
  v.Reference("sprFrame", runtime::SlotFor(sprFrame));
  v.Reference("labAmount", runtime::SlotFor(labAmount));
}

}  // namespace xq::shop
