#pragma once

#include <string>
#include <vector>

#include "core/shop/ShopItemData.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::shop {

// The mall, in its first form: the coin page (the coin offers of this build
// kind, each with its price and a buy button) under the top panel with the
// player's coins and bamboo and the back button.
class MallBoard final : public runtime::ComponentOf<MallBoard, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "MallBoard";
  static inline const std::vector<std::string> UINames = {"UI/MallBoard", "UI/TopPanel",
                                                          "UI/BottomWithBack"};
  // The tab of the coin page.
  static constexpr int kCoinTab = 2;

  runtime::Ref<runtime::Text> TitleText;
  // Rows are copies of the inactive Cell under List.
  runtime::Ref<runtime::GameObject> List, Cell;

  MallBoard();
  MallBoard(const MallBoard& o);

  // Covers the screen with the mall on tab `index`, sub-page `childIndex`.
  static void Show(int index, int childIndex);
  // Registers the component type and lets the player module open the coin
  // page when coins are short.
  static void Register();

  void OnUIShowArgs(int index, int childIndex);
  void OnUIClose() override;

  int Index() const { return index_; }
  int ChildIndex() const { return childIndex_; }
  // The offers shown, in row order.
  const std::vector<core::ShopItemDataPtr>& Offers() const { return offers_; }
  // Buys the offer of a row, as its button does.
  void BuyRow(size_t row);
  // Buys the offer (after its video, for a free one).
  void BuyOffer(const core::ShopItemDataPtr& offer);

  void Fields(runtime::FieldVisitor& v) override;

 private:
  void fillCoinPage();
  void refreshTopPanel();

  std::vector<core::ShopItemDataPtr> offers_;
  std::vector<runtime::Ref<runtime::GameObject>> rows_;
  int index_ = kCoinTab;
  int childIndex_ = 0;
};

}  // namespace xq::shop
