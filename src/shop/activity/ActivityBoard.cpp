/*
 * Runs the tabbed activity board. Show puts the board on the menu stack with a tab index, which
 * arrives in OnUIShowArgs; from there, as from the next and front buttons, SetIndex settles the
 * index and SetData copies it to the toggles. Each tab listens to its own toggle and shows or
 * hides its page, so the board never switches pages directly. A Dialog tab may also open a dialog,
 * and notes the day in the player's stored preferences.
 */
#include "shop/activity/ActivityBoard.h"

#include <ctime>

#include "core/ads/AdsModule.h"
#include "core/client/Client.h"
#include "core/client/RedPointSystem.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"
#include "shop/activity/ScreensByName.h"
#include "shop/activity/VipPage.h"
#include "shop/events/SignModel.h"
#include "shop/events/SignVo.h"

namespace xq::shop {

using runtime::Log;

namespace {

template <class T>
void RegisterOnce() {
  // The check lets several Register functions name the same component and be called repeatedly.
  if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
}

void HideBanner() {
  core::Client* c = core::Client::Ins();
  if (c && c->Ads) c->Ads->HideBanner();
}

// The client's Sign module is cast down to reach its vo. With no client or another module type the
// answer is false, so the daily sign-in dialog isn't held back.
bool TodaySigned() {
  core::Client* c = core::Client::Ins();
  auto* sign = c ? dynamic_cast<SignModel*>(c->Sign) : nullptr;
  return sign && sign->Vo().TodaySigned;
}

}  // namespace

// --- pages

void ActivityPage::RefreshUI() {
  BaseActivityPage::RefreshUI();
  refreshes++;
}

void GiftPage::SetData() {
  // The midday and evening time-box cells draw themselves once the time
  // boxes have their cells; the page counts its showings meanwhile.
  shows++;
}

void GiftPage::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("time0", runtime::SlotFor(times[0]));
  v.Reference("time1", runtime::SlotFor(times[1]));
}

// --- a tab

void ActivityButtonItem::Awake() {
  if (toggle)
    toggle->onValueChanged.AddListener([this](bool on) { OnToggleChangeValue(on); }, Token());
}

// The highlight and the page follow the toggle both ways, but only switching on goes further, so
// leaving a tab never opens a dialog. A tab whose type is still Default is logged as an error,
// though its page has been shown by then.
void ActivityButtonItem::OnToggleChangeValue(bool value) {
  if (selected) selected->SetActive(value);
  if (activityPage) activityPage->SetActive(value);
  if (!value) return;
  switch (type) {
    case ActivityItemType::Dialog:
      if (dialogName.empty()) {
        Log::Error("dialog is null");
        return;
      }
      ReflectDialogShow(dialogName);
      return;
    case ActivityItemType::Default:
      Log::Error("Invalid type");
      return;
    case ActivityItemType::Menu:
      return;
  }
}

int ActivityButtonItem::Today() {
  const std::time_t now = static_cast<std::time_t>(framework::TimeUtil::Timestamp());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_mday;
}

bool ActivityButtonItem::CheckTodayShow(const std::string& value) {
  const int64_t day = framework::PlayerPrefsAES::GetLong(value, 0);
  // Days run from 1 to 31, so the default 0 of a key never stored can't match.
  return day >= 1 && day == Today();
}

// The class name serves both to find the screen and as the preference key, so renaming a dialog
// also drops its stored day.
void ActivityButtonItem::ReflectDialogShow(const std::string& className) {
  if (className == "DailySignDialog" && TodaySigned()) return;
  if (CheckTodayShow(className)) return;
  // The day is stored only after a successful show; a dialog that couldn't open is tried again at
  // the next switch to the tab.
  if (!ScreensByName::Show(className)) return;
  framework::PlayerPrefsAES::SetLong(className, Today());
}

void ActivityButtonItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("selected", runtime::SlotFor(selected));
  v.Reference("activityPage", runtime::SlotFor(activityPage));
  v.Reference("toggle", runtime::SlotFor(toggle));
  // The names stand in the order of the enum's values 0, 1 and 2, so a change to ActivityItemType
  // must be made here as well.
  v.Enum("itemType", type, {"Default", "Menu", "Dialog"});
  v.String("dialogName", dialogName);
}

// --- the board

ActivityBoard::ActivityBoard() { SetShowArgsHandler(&ActivityBoard::OnUIShowArgs); }

// Only the base is copied, so the show handler has to be set again, and a copy starts at tab index
// 0.
ActivityBoard::ActivityBoard(const ActivityBoard& o) : ComponentOf(o) {
  SetShowArgsHandler(&ActivityBoard::OnUIShowArgs);
}

// Registers the tabs, pages, badges and localisation components along with the board, since its
// layout is made of them.
void ActivityBoard::Register() {
  RegisterOnce<ActivityBoard>();
  RegisterOnce<ActivityButtonItem>();
  RegisterOnce<ActivityPage>();
  RegisterOnce<GiftPage>();
  RegisterVipPage();
  core::RedPointSystem::Register();
  framework::RegisterLocalisationComponents();
}

void ActivityBoard::Show(int index) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the activity board on");
    return;
  }
  // The index travels as a show argument and comes out in OnUIShowArgs.
  menu->Cover({kUIName}, false, framework::MakeArgs(index));
}

void ActivityBoard::Awake() {
  if (btnNext) btnNext->onClick.AddListener([this] { OnNextClick(); }, Token());
  if (btnFront) btnFront->onClick.AddListener([this] { OnFrontClick(); }, Token());
  if (btnBack) {
    // The menu stack is looked up at the click rather than captured, so the button does nothing
    // when there is none.
    btnBack->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(false);
        },
        Token());
  }
}

std::vector<ActivityButtonItem*> ActivityBoard::ButtonItems() const {
  return tabs ? tabs->GetComponentsInChildren<ActivityButtonItem>(true)
              : std::vector<ActivityButtonItem*>{};
}

std::vector<BaseActivityPage*> ActivityBoard::pages() const {
  return pagesRoot ? pagesRoot->GetComponentsInChildren<BaseActivityPage>(true)
                   : std::vector<BaseActivityPage*>{};
}

// Steps past either end wrap round: with 4 tabs, 4 becomes 0 and -1 becomes 3. It isn't a modulo,
// so 9 also becomes 0. The toggles don't change until SetData runs.
void ActivityBoard::SetIndex(int v) {
  const int count = static_cast<int>(ButtonItems().size());
  index_ = v;
  if (v < 0)
    index_ = count - 1;
  else if (v >= count)
    index_ = 0;
}

// Sets every tab's toggle, on for index_ and off for the rest; the tabs' listeners then switch the
// pages. A tab without a toggle is passed over but still counts as a position.
void ActivityBoard::SetData() {
  core::Client* c = core::Client::Ins();
  if (goBorder) goBorder->SetActive(c && c->Config && c->Config->TVMode);
  std::vector<ActivityButtonItem*> items = ButtonItems();
  for (size_t i = 0; i < items.size(); i++) {
    if (runtime::Toggle* t = items[i]->getToggle()) t->SetIsOn(static_cast<int>(i) == index_);
  }
}

void ActivityBoard::OnNextClick() {
  SetIndex(index_ + 1);
  SetData();
}

void ActivityBoard::OnFrontClick() {
  SetIndex(index_ - 1);
  SetData();
}

// SetIndex must come first, because SetData reads the index it stores.
void ActivityBoard::OnUIShowArgs(int index) {
  SetIndex(index);
  SetData();
  HideBanner();
}

// Refreshes the pages and hides the banner whatever fromCover says; the selected tab stays as it
// was.
void ActivityBoard::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  for (BaseActivityPage* page : pages()) page->RefreshUI();
  HideBanner();
}

void ActivityBoard::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("tabs", runtime::SlotFor(tabs));
  v.Reference("pagesRoot", runtime::SlotFor(pagesRoot));
  v.Reference("goBorder", runtime::SlotFor(goBorder));
  v.Reference("btnNext", runtime::SlotFor(btnNext));
  v.Reference("btnFront", runtime::SlotFor(btnFront));
  v.Reference("btnBack", runtime::SlotFor(btnBack));
}

}  // namespace xq::shop
