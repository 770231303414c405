#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/items/ItemInfo.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"
#include "shop/activity/CommonItemIcon.h"

namespace xq::shop {

using ItemList = std::vector<core::ItemInfoPtr>;
using ConfirmAction = std::function<void()>;

// The shared reward popup: a title, the granted items and a confirm button
// that closes the popup and then runs the caller's action. Up to three items
// fill the fixed row; four or more go to the scrolling grid, which gets them
// 0.05 s after the show.
class GetItemDialog final : public runtime::ComponentOf<GetItemDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "GetItemDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/GetItemDialog"};
  static constexpr double kGridDelay = 0.05;
  // Most items the fixed row holds.
  static constexpr size_t kRowItems = 3;

  runtime::Ref<runtime::Button> BtnConfirm;
  runtime::Ref<runtime::Text> labTitle;
  runtime::Ref<runtime::SimpleScroller> scorller;
  runtime::Ref<runtime::GameObject> goSimpleItems, goLoopList;
  // The fixed row's icons, in order (the CommonItemIcon cells under goSimpleItems).
  std::vector<CommonItemIcon*> itemList() const;
  std::shared_ptr<ItemList> listReward;

  GetItemDialog();
  GetItemDialog(const GetItemDialog& o);

  static void Register();
  static void Show(const std::string& title, const core::ItemInfoPtr& info,
                   ConfirmAction confirmAction);
  static void Show(const std::string& title, const ItemList& list, ConfirmAction confirmAction);

  // A null list is logged and changes nothing.
  void OnUIShowArgs(std::string title, std::shared_ptr<ItemList> list, ConfirmAction confirmAction);
  // Closes the popup without running an action.
  void OnConfirmClick();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void OnDestroy() override;

 private:
  runtime::TimerId feed_ = 0;
};

}  // namespace xq::shop
