#pragma once

#include <string>
#include <vector>

#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::shop {

class MallTag;
class PayPage;

// The mall under the top panel: tabs 0 skins, 1 props and 2 pay (coins and
// bamboo, child tabs 0 and 1); each tab's toggle shows its page.
class MallBoard final
    : public runtime::ComponentOf<MallBoard, framework::SingleUiBehaviour<MallBoard>> {
 public:
  static constexpr const char* kTypeName = "MallBoard";
  static inline const std::vector<std::string> UINames = {"UI/MallBoard", "UI/TopPanel",
                                                          "UI/BottomWithBack"};
  // The tab of the pay page.
  static constexpr int kCoinTab = 2;

  runtime::Ref<runtime::Text> labPayTitle;
  // The top tabs are the MallTag children of tagsRoot, by index.
  runtime::Ref<runtime::GameObject> tagsRoot;
  // The pay page's list content and its cell template (for the remote's walk).
  runtime::Ref<runtime::GameObject> List, Cell;

  MallBoard();
  MallBoard(const MallBoard& o);

  // Covers the screen with the mall on tab `index`, pay child tab `childIndex`.
  static void Show(int index, int childIndex);
  // The group of the open mall, or null.
  static framework::UIGroup* OpenGroup();
  // The top panel's add buttons: switches an open mall, else opens it.
  static void ShowOrSwitch(int index, int childIndex);
  // Registers the mall's component types and lets the player module open
  // the coin page when coins are short.
  static void Register();

  void OnUIShowArgs(int index, int childIndex);
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;
  // Selects top tab `index` and, on an enabled pay page, its child tab.
  void SwitchTab(int index, int childIndex);
  void OnTabClick() {}

  int Index() const { return index_; }
  int ChildIndex() const { return childIndex_; }
  std::vector<MallTag*> Tags() const;

  void Fields(runtime::FieldVisitor& v) override;

 private:
  int index_ = kCoinTab;
  int childIndex_ = 0;
};

}  // namespace xq::shop
