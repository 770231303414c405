/*
 * Runs the mall's tabs and lists: a tab shows its page, the page takes rows from the client's shop
 * or store module, and the scroller hands each one as a std::any to a cell that casts it back. The
 * pay and skin pages collect their child tabs in Awake, so SwitchTab finds no tab before that has
 * run. Both also publish themselves in a static instance pointer, through which the cells ask for
 * a refresh after a purchase. Work that finishes later is tied to the game object's token or
 * checks it before touching the page.
 */
#include "shop/mall/MallPages.h"

#include <memory>
#include <utility>

#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/shop/IAPModule.h"
#include "core/shop/ShopModule.h"
#include "framework/ui/fit/AdaptorManager.h"
#include "runtime/core/Log.h"
#include "runtime/core/Task.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"
#include "shop/mall/MallBambooItem.h"
#include "shop/mall/MallBoard.h"
#include "shop/mall/MallPayItem.h"
#include "shop/mall/MallPropItem.h"
#include "shop/mall/MallSkinItem.h"

namespace xq::shop {

using runtime::Log;

namespace {

core::Client* C() { return core::Client::Ins(); }

// Looks at direct children only and skips those without a TabBtn, so a position in the result can
// differ from the child index: tab, divider, tab gives two entries, with the second tab at 1. The
// pointers are borrowed from the scene.
std::vector<framework::TabBtn*> TabsUnder(const runtime::Ref<runtime::GameObject>& root) {
  std::vector<framework::TabBtn*> tabs;
  if (!root) return tabs;
  runtime::RectTransform& t = root->transform();
  for (int i = 0; i < t.childCount(); i++) {
    if (auto* tab = t.GetChild(i)->gameObject().GetComponent<framework::TabBtn>()) {
      tabs.push_back(tab);
    }
  }
  return tabs;
}

// stoi stops quietly at the first character that is no digit, so the count of characters used is
// compared with the length: "12" gives 12, while "12a" uses 2 of 3 and gives nothing. Empty and
// out-of-range text throws and also ends as nothing.
std::optional<int> Decimal(const std::string& s) {
  try {
    size_t used = 0;
    const int v = std::stoi(s, &used);
    if (used == s.size()) return v;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// Each std::any holds exactly the list's element type, and the cells' any_cast must name that same
// type to get the row back.
template <class T>
std::vector<std::any> Rows(const std::vector<T>& list) {
  return std::vector<std::any>(list.begin(), list.end());
}

}  // namespace

void MallPage::Fill(runtime::SimpleScroller* scroller, std::vector<std::any> rows) {
  if (!scroller) return;
  if (framework::AdaptorManager::IsLandscape() &&
      scroller->orientation() != runtime::SimpleScroller::Orientation::Horizontal) {
    scroller->SetOrientation(runtime::SimpleScroller::Orientation::Horizontal);
  }
  scroller->SetDatas(std::move(rows));
}

// --- MallTag

void MallTag::Awake() {
  if (Toggle) {
    Toggle->onValueChanged.AddListener([this](bool on) { OnValueChange(on); },
                                       gameObject().Token());
    // The listener hears only later changes, so the toggle's present state is applied once by
    // hand.
    OnValueChange(Toggle->isOn());
  }
}

void MallTag::OnValueChange(bool value) {
  if (Selected) Selected->SetActive(value);
  if (Page) Page->SetActive(value);
  if (UnSelected) UnSelected->SetActive(!value);
}

void MallTag::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("Selected", runtime::SlotFor(Selected));
  v.Reference("UnSelected", runtime::SlotFor(UnSelected));
  v.Reference("Page", runtime::SlotFor(Page));
  v.Reference("Toggle", runtime::SlotFor(Toggle));
}

// --- PayPage

void PayPage::Awake() {
  Tabs = TabsUnder(tabsRoot);
  for (framework::TabBtn* tab : Tabs) {
    tab->onActiveChange.AddListener(
        [this](bool on, const std::string& arg) { OnTabClick(on, arg); }, gameObject().Token());
  }
}

void PayPage::OnEnable() {
  instance = this;
  // The board's child index replaces the remembered tab on every show; without a board the last
  // index stays.
  if (MallBoard* mall = MallBoard::Ins()) index = mall->ChildIndex();
  SwitchTab(index);
}

void PayPage::OnDisable() {
  // Cleared only while it still points here, so that a page enabled in the meantime keeps its
  // place.
  if (instance == this) instance = nullptr;
}

void PayPage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PayPage::SwitchTab(int i) {
  index = i;
  if (i < 0 || i >= static_cast<int>(Tabs.size())) return;
  // The tab's own event may not be wired yet when the page first shows, so
  // the page is filled here; the tab only takes its look.
  showing_ = true;
  // While showing_ is set, OnTabClick ignores whatever these two calls fire, so the list is filled
  // once, by the direct call below. The flag must be down again before that call, or it would be
  // ignored too.
  Tabs[i]->SetActive(true);
  Tabs[i]->OnToggleOn(true);
  showing_ = false;
  OnTabClick(true, Tabs[i]->customArg);
}

void PayPage::OnTabClick(bool isOn, const std::string& arg) {
  if (!isOn || showing_) return;
  // From here on index is the number in the tab's customArg, not its position. Text that is no
  // number counts as 0 and shows the coin list.
  index = Decimal(arg).value_or(0);
  if (index == 0) {
    Refresh();
  } else {
    RefreshBamboo();
  }
}

void PayPage::Refresh() {
  // The list waits for the end of the frame, when the page's layout is set.
  runtime::Spawn(
      [](PayPage* page) -> runtime::Task<void> {
        // The page is passed as a parameter, not captured: a coroutine keeps copies of its
        // parameters, but the captures of a temporary lambda are gone after the first suspension.
        co_await runtime::NextFrame();
        core::Client* c = C();
        if (!c || !c->Shop) co_return;
        Fill(page->Scroller.get(), Rows(c->Shop->GetCoinShopDataList()));
      }(this),
      gameObject().Token());
}

void PayPage::RefreshBamboo() {
  core::Client* c = C();
  if (!c || !c->Config || !c->Shop) return;
  // Without in-app purchases the tab lists the shop's free bamboo rows instead of store products.
  if (!c->Config->SupportIAP) {
    Fill(Scroller.get(), Rows(c->Shop->GetFreeBamboo()));
    return;
  }
  if (!c->IAP) return;
  runtime::OwnerToken alive = gameObject().Token();
  c->IAP->UpdateProducts([this, alive] {
    core::Client* c = C();
    // The answer may arrive after the page is gone or the player has moved to the coin tab. The
    // token is tested first because index belongs to the page, and an index of 0 keeps products
    // from overwriting the coin list.
    if (alive.expired() || !c || !c->IAP || index == 0) return;
    Fill(Scroller.get(), Rows(c->IAP->GetProductArray()));
  });
}

void PayPage::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("Scroller", runtime::SlotFor(Scroller));
  v.Reference("tabsRoot", runtime::SlotFor(tabsRoot));
}

// --- PropPage

void PropPage::OnEnable() {
  runtime::Spawn(
      [](PropPage* page) -> runtime::Task<void> {
        co_await runtime::NextFrame();
        core::Client* c = C();
        if (!c || !c->Shop) co_return;
        Fill(page->Scroller.get(), Rows(c->Shop->PropShopDataList));
      }(this),
      gameObject().Token());
}

void PropPage::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("Scroller", runtime::SlotFor(Scroller));
}

// --- SkinPage

void SkinPage::Awake() {
  // Set in Awake and cleared only in OnDestroy, so unlike the pay page this one can be reached
  // while it is disabled.
  instance = this;
  Tags = TabsUnder(tagsRoot);
  for (framework::TabBtn* tab : Tags) {
    tab->onActiveChange.AddListener(
        [this](bool on, const std::string& arg) { OnTabClick(on, arg); }, gameObject().Token());
  }
}

void SkinPage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SkinPage::OnEnable() { SwitchTab(index); }

void SkinPage::SwitchTab(int i) {
  index = i;
  if (i < 0 || i >= static_cast<int>(Tags.size())) return;
  showing_ = true;
  Tags[i]->SetActive(true);
  Tags[i]->OnToggleOn(true);
  showing_ = false;
  OnTabClick(true, Tags[i]->customArg);
}

void SkinPage::OnTabClick(bool isOn, const std::string& arg) {
  if (!isOn || showing_) return;
  for (size_t i = 0; i < Tags.size(); i++) {
    // Here index stays a position, found by matching customArg. With "103" on the third tab, index
    // becomes 2 and type becomes 103; if no tab matches, index keeps its value.
    if (Tags[i]->customArg == arg) index = static_cast<int>(i);
  }
  type = static_cast<core::ItemType>(Decimal(arg).value_or(101));
  core::Client* c = C();
  if (!c || !c->Shop) return;
  Fill(Scroller.get(), Rows(c->Shop->GetSkinItemData(type)));
}

void SkinPage::Refresh() {
  if (Scroller) Scroller->Refresh();
}

void SkinPage::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("tagsRoot", runtime::SlotFor(tagsRoot));
  v.Reference("Scroller", runtime::SlotFor(Scroller));
  v.Int("index", index);
}

// --- MallRedPoint

void MallRedPoint::OnEnable() {
  core::Client* c = C();
  // Television mode returns before subscribing, so nothing can light the dot again while this
  // stays enabled.
  if (c && c->Config && c->Config->TVMode) {
    if (goRedPoint) goRedPoint->SetActive(false);
    return;
  }
  if (!c || !c->Shop || !c->Shop->NotifyMark) return;
  runtime::OwnerToken alive = gameObject().Token();
  listening_ = c->Shop->NotifyMark->AddOnChange([this, alive](bool on) {
    if (!alive.expired() && goRedPoint) goRedPoint->SetActive(on);
  });
}

void MallRedPoint::OnDisable() {
  core::Client* c = C();
  // An id of 0 means no listener was added, as after the early returns in OnEnable, and then there
  // is nothing to remove.
  if (listening_ && c && c->Shop && c->Shop->NotifyMark) {
    c->Shop->NotifyMark->RemoveOnChange(listening_);
  }
  listening_ = 0;
}

void MallRedPoint::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("goRedPoint", runtime::SlotFor(goRedPoint));
}

void RegisterMallComponents() {
  // type_identity carries the type into the lambda without constructing a component. The Has check
  // lets this function run more than once without registering a name twice.
  auto add = [](auto tag) {
    using T = typename decltype(tag)::type;
    if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
  };
  add(std::type_identity<MallTag>{});
  add(std::type_identity<PayPage>{});
  add(std::type_identity<PropPage>{});
  add(std::type_identity<SkinPage>{});
  add(std::type_identity<MallRedPoint>{});
  add(std::type_identity<MallPayItem>{});
  add(std::type_identity<MallPropItem>{});
  add(std::type_identity<MallSkinItem>{});
  add(std::type_identity<MallBambooItem>{});
}

}  // namespace xq::shop
