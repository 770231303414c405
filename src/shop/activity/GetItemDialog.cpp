/*
 * Packs a title, a copy of the item list and a confirm action into dialog arguments, then fills
 * the popup from them when it is shown. Both Show overloads end in DialogButtons::ShowOnMenu, and
 * the arguments come back to OnUIShowArgs through the handler set in the constructors. That method
 * picks the row or the grid and binds the confirm button anew for each show. Register makes the
 * component types known by name.
 */
#include "shop/activity/GetItemDialog.h"

#include <utility>

#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/DialogButtons.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"

namespace xq::shop {

using runtime::Log;

GetItemDialog::GetItemDialog() { SetShowArgsHandler(&GetItemDialog::OnUIShowArgs); }

GetItemDialog::GetItemDialog(const GetItemDialog& o) : ComponentOf(o) {
  SetShowArgsHandler(&GetItemDialog::OnUIShowArgs);
}

namespace {

template <class T>
void RegisterOnce() {
  if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
}

}  // namespace

void GetItemDialog::Register() {
  RegisterOnce<GetItemDialog>();
  RegisterOnce<CommonItemIcon>();
  RegisterOnce<ItemIconInfo>();
  // The button labels come from the text tables.
  framework::RegisterLocalisationComponents();
}

void GetItemDialog::Show(const std::string& title, const core::ItemInfoPtr& info,
                         ConfirmAction confirmAction) {
  Show(title, ItemList{info}, std::move(confirmAction));
}

void GetItemDialog::Show(const std::string& title, const ItemList& list,
                         ConfirmAction confirmAction) {
  // The argument types and their order must match OnUIShowArgs. The list is copied into shared
  // ownership, so the caller's vector may go away before the popup appears.
  framework::DialogButtons::ShowOnMenu(
      UINames,
      framework::MakeArgs(title, std::make_shared<ItemList>(list), std::move(confirmAction)));
}

std::vector<CommonItemIcon*> GetItemDialog::itemList() const {
  if (!goSimpleItems) return {};
  return goSimpleItems->GetComponentsInChildren<CommonItemIcon>(true);
}

void GetItemDialog::OnUIShowArgs(std::string title, std::shared_ptr<ItemList> list,
                                 ConfirmAction confirmAction) {
  if (!list) {
    Log::Error("************* Reward List is null ! ************");
    return;
  }
  if (labTitle) labTitle->SetText(title);
  listReward = list;
  const size_t n = list->size();
  // A grid feed still waiting from an earlier show would put the old list over the new one.
  if (feed_) runtime::FrameLoop::Ins().Cancel(feed_);
  feed_ = 0;
  if (n <= kRowItems) {
    if (goSimpleItems) goSimpleItems->SetActive(true);
    if (goLoopList) goLoopList->SetActive(false);
    std::vector<CommonItemIcon*> icons = itemList();
    // Runs over the cells and not the items: with two items and three cells, cells 0 and 1 are
    // drawn and cell 2 is hidden; an empty list hides them all.
    for (size_t i = 0; i < icons.size(); i++) {
      icons[i]->gameObject().SetActive(i < n);
      if (i < n) icons[i]->SetItemIconData((*list)[i]);
    }
  } else {
    // Four items fill the grid as well: the fixed row holds three.
    if (goSimpleItems) goSimpleItems->SetActive(false);
    if (goLoopList) goLoopList->SetActive(true);
    // The lambda shares the list, which therefore outlives the wait. It sets feed_ back to 0 so
    // that a later show or OnDestroy does not cancel a spent timer.
    feed_ = runtime::FrameLoop::Ins().After(
        kGridDelay,
        [this, list] {
          feed_ = 0;
          if (scorller) scorller->SetDatas(*list);
        },
        Token());
  }
  if (BtnConfirm) {
    // Without this a second show would run the earlier caller's action too.
    BtnConfirm->onClick.RemoveAllListeners();
    BtnConfirm->onClick.AddListener(
        [action = std::move(confirmAction)] {
          // Kept here: closing may take the button, and this listener, away.
          ConfirmAction then = action;
          framework::DialogButtons::CloseTop();
          if (then) then();
        },
        Token());
  }
}

void GetItemDialog::OnConfirmClick() { framework::DialogButtons::CloseTop(); }

void GetItemDialog::OnDestroy() {
  if (feed_) runtime::FrameLoop::Ins().Cancel(feed_);
  feed_ = 0;
}

void GetItemDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("BtnConfirm", runtime::SlotFor(BtnConfirm));
  v.Reference("labTitle", runtime::SlotFor(labTitle));
  v.Reference("scorller", runtime::SlotFor(scorller));
  v.Reference("goSimpleItems", runtime::SlotFor(goSimpleItems));
  v.Reference("goLoopList", runtime::SlotFor(goLoopList));
}

}  // namespace xq::shop
