/*
 * Builds a table of mall pictures, pairing a name with one function that puts a screen up and one
 * that takes it down. The openers call Show on the mall or the preview dialog with fixed tab or
 * item numbers, and none of them uses the language flag. Every entry closes with a single step
 * back, so the table counts on an opener adding one level to the menu.
 */
#include "MallShots.h"

#include "core/items/ItemType.h"
#include "framework/ui/UIMod.h"
#include "shop/mall/MallBoard.h"
#include "shop/mall/MallPages.h"
#include "shop/mall/SkinViewDialog.h"

namespace xq::gallery {

namespace {

void BackOne() {
  // With no menu there is nothing to close, so the call does nothing.
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

// The skin page on child tab i.
std::function<void(bool)> SkinTab(int i) {
  // The index is captured by value because the returned function runs long after SkinTab has
  // ended. The switch must follow Show and is skipped when no skin page exists.
  return [i](bool) {
    shop::MallBoard::Show(0, 0);
    if (shop::SkinPage::instance) shop::SkinPage::instance->SwitchTab(i);
  };
}

}  // namespace

std::vector<MallShot> MallShots() {
  using core::ItemType;
  return {
      {"MallBoard_SkinBackground", SkinTab(0), BackOne},
      {"MallBoard_SkinBoard", SkinTab(1), BackOne},
      {"MallBoard_SkinPiece", SkinTab(2), BackOne},
      {"MallBoard_Prop", [](bool) { shop::MallBoard::Show(1, 0); }, BackOne},
      {"MallBoard_PayCoin", [](bool) { shop::MallBoard::Show(2, 0); }, BackOne},
      {"MallBoard_PayBamboo", [](bool) { shop::MallBoard::Show(2, 1); }, BackOne},
      {"SkinViewDialog_Background",
       [](bool) { shop::SkinViewDialog::Show(ItemType::BackgroundSkin, 102); }, BackOne},
      {"SkinViewDialog_Board", [](bool) { shop::SkinViewDialog::Show(ItemType::ChessSkin, 202); },
       BackOne},
      {"SkinViewDialog_Piece", [](bool) { shop::SkinViewDialog::Show(ItemType::PieceSkin, 302); },
       BackOne},
  };
}

}  // namespace xq::gallery
