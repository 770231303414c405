#pragma once

#include <string>

#include "core/items/ItemInfo.h"
#include "core/shop/ShopItemData.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::shop {

// What a skin cell shows, worked out apart from the widgets.
struct SkinCellFace {
  bool owned = false, inUse = false;
  bool namePlates = false, vipMarks = false, seasonMarks = false;
  bool priceGroup = false, useGroup = false, greyUse = false;
  std::string name, price, use;
  // The local y of the four picture holders.
  float holderY = 6;
};

// A cell of the skin page: a skin owned (use it), not owned (buy it) or
// earned (VIP or season, not for sale), with its preview.
class MallSkinItem final : public runtime::ComponentOf<MallSkinItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "MallSkinItem";
  enum class Click { InUse, Use, Earned, Buy };

  core::ShopItemDataPtr data;
  core::ItemInfoPtr info;
  core::ItemType skinType = core::ItemType::BackgroundSkin;
  bool isOwn = false;

  runtime::Ref<runtime::GameObject> unlockObj, lockObj, objTitleUnlock, objTitle, goCurrency, goOwn,
      objUnlockSession, objLockSession, objUnlockVip, objLockVip, objSelect;
  runtime::Ref<runtime::Image> icon, boardIcon, iconLock, boardIconLock, sprCurrency, sprBtn;
  runtime::Ref<runtime::Text> labunlockTitle, lablockTitle, labCurrencyAmount, labUse;
  // The cell's own button, the price and use buttons, the preview button.
  runtime::Ref<runtime::Button> btnCell, btnBuy, btnUse, btnView;
  runtime::Ref<runtime::RectTransform> tranIconUnlock, tranBoradUnlock, tranIconlock, tranBoradlock;

  // The face of a row with the player's bag entry of its skin (amount 0
  // when not owned) in the current language.
  static SkinCellFace FaceOf(const core::ShopItemData& row, int ownedAmount);
  static Click ClickOf(const SkinCellFace& face);

  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void OnClick();
  void OnBuyClick();
  void OnUseClick();
  void OnShowSkinClick();
  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void use();
  void buy(bool countIt);
};

}  // namespace xq::shop
