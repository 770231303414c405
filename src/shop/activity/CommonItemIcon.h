#pragma once

#include <any>

#include "core/items/ItemInfo.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"

namespace xq::shop {

// The item cell of the reward popup and other item lists: an ordinary item
// as frame, icon and amount "x{0}"; a skin as its picture, with its name on
// a plate in Chinese.
class CommonItemIcon final : public runtime::ComponentOf<CommonItemIcon, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "CommonItemIcon";

  runtime::Ref<runtime::GameObject> goItem;
  runtime::Ref<runtime::Image> sprFrame, sprIcon;
  runtime::Ref<runtime::Text> labAmount;
  runtime::Ref<runtime::GameObject> goSkin;
  runtime::Ref<runtime::Image> sprSkin;
  // The board-skin picture (board art is a picture of its own).
  runtime::Ref<runtime::Image> rawSkin;
  // The skin's name; its parent is the name plate.
  runtime::Ref<runtime::Text> labTitle;
  core::ItemInfoPtr Info;

  // A row that is no item keeps what the cell showed.
  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  // Draws the item; null is ignored.
  void SetItemIconData(const core::ItemInfoPtr& info);
  bool IsSkin() const;
  // Draws the skin picture of the item into the image, or the board picture
  // into boardIcon.
  static void SetSkinIcon(runtime::Image* icon, runtime::Image* boardIcon,
                          const core::ItemData& data);
  // Opens the skin preview of the cell's item (logged until it exists).
  void OnShowSkinClick();

  void Fields(runtime::FieldVisitor& v) override;
};

// The fixed item icon of the first-purchase dialog: frame, icon, amount.
class ItemIconInfo final : public runtime::ComponentOf<ItemIconInfo> {
 public:
  static constexpr const char* kTypeName = "ItemIconInfo";

  runtime::Ref<runtime::Image> sprIcon, sprFrame;
  runtime::Ref<runtime::Text> labAmount;

  void SetData(const core::ItemInfoPtr& info);
  void Fields(runtime::FieldVisitor& v) override;
};

// Draws an item's icon and frame sprites, hiding the frame when it has none.
void DrawItemSprites(const core::ItemData& data, runtime::Image* icon, runtime::Image* frame);
// "x{0}" with the amount.
std::string AmountText(int amount);
// The item's name in the display language.
std::string ItemName(const core::ItemData& data);

}  // namespace xq::shop
