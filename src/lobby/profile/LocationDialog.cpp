/*
 * Lets the player pick a province and then a city, and hands the pair to the player module.
 * OnUIShow builds the place map, takes the current choice from the stored location and fills the
 * province list; a tab change reaches RefreshList through ToggleClickedCallback. The rows hold no
 * pointer to the dialog but find it through Open, write their place into it on a click and
 * subscribe for highlight updates when they are filled. The dialog must therefore be registered as
 * open before a list gets its data.
 */
#include "lobby/profile/LocationDialog.h"

#include <algorithm>

#include "core/client/Client.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LResources.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

using framework::LocalizedUtil;

namespace {

// The four entries the resource may hold as provinces; they are grouped
// last, under the group name, as its cities.
constexpr const char* kGrouped[] = {"UI_LOCATIONDIALOG_INITJSON", "UI_LOCATIONDIALOG_INITJSON_1",
                                    "UI_LOCATIONDIALOG_INITJSON_2", "UI_LOCATIONDIALOG_INITJSON_3"};
// These are localisation keys, not display text; BuildMap translates them before use.
constexpr const char* kGroupName = "UI_LOCATIONDIALOG_INITJSON_4";

core::PlayerModule* Player() {
  core::Client* c = core::Client::Ins();
  return c ? c->Player : nullptr;
}

void ChangeLocal(const Province& p, const City& c) {
  if (core::PlayerModule* player = Player()) player->ChangeLocal(p.province, c.city);
}

}  // namespace

// ---------------------------------------------------------------- cells

void ProvinceItem::Awake() {
  ComponentOf::Awake();
  if (button) button->onClick.AddListener([this] { OnProvinceClick(); }, Token());
}

void ProvinceItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  // The pointer form of any_cast gives null for a row of another type, and the cell then keeps its
  // former content.
  const auto* p = std::any_cast<Province>(&row);
  if (!p) return;
  province = *p;
  if (label) label->SetText(province.province);
  // Subscribing also sets this cell's highlight at once, so a cell reused for another province
  // doesn't keep the old row's mark.
  if (LocationDialog* ins = LocationDialog::Open())
    ins->SubscribeProvince(runtime::Ref<ProvinceItem>(this));
}

void ProvinceItem::HighLight(const Province& p) {
  if (highLight) highLight->SetActive(p.province == province.province);
}

// The order matters: the province is stored first because both the highlights and the default city
// are derived from it. The city tab comes last, since its activation can refresh the city list,
// which needs the new province and city in place.
void ProvinceItem::OnProvinceClick() {
  LocationDialog* ins = LocationDialog::Open();
  if (!ins) return;
  ins->curProvince = province;
  ins->NotifyProvince();
  ins->SetDefaultCityByProvince();
  if (ins->tabBtns.size() > 1 && ins->tabBtns[1]) ins->tabBtns[1]->SetActive(true);
}

void ProvinceItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("label", runtime::SlotFor(label));
  v.Reference("highLight", runtime::SlotFor(highLight));
  v.Reference("button", runtime::SlotFor(button));
}

void CityItem::Awake() {
  ComponentOf::Awake();
  if (button) button->onClick.AddListener([this] { OnCityClick(); }, Token());
}

void CityItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  const auto* c = std::any_cast<City>(&row);
  if (!c) return;
  city = *c;
  if (label) label->SetText(city.city);
  if (LocationDialog* ins = LocationDialog::Open())
    ins->SubscribeCity(runtime::Ref<CityItem>(this));
}

void CityItem::HighLight(const City& c) {
  if (highLight) highLight->SetActive(c.city == city.city);
}

void CityItem::OnCityClick() {
  LocationDialog* ins = LocationDialog::Open();
  if (!ins) return;
  ins->curCity = city;
  ins->NotifyCity();
}

void CityItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("label", runtime::SlotFor(label));
  v.Reference("highLight", runtime::SlotFor(highLight));
  v.Reference("button", runtime::SlotFor(button));
}

// ---------------------------------------------------------------- dialog

void LocationDialog::Show() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    runtime::Log::Error("[UI] no screen stack to show UI/LocationDialog on");
    return;
  }
  // The group is kept in a static reference, which OnUIClose resets when it belongs to the closing
  // dialog.
  Group = menu->Overlay(UINames);
}

void LocationDialog::Awake() {
  ComponentOf::Awake();
  for (const auto& tab : tabBtns) {
    if (tab) {
      tab->onActiveChange.AddListener(
          [this](bool on, const std::string& arg) { ToggleClickedCallback(on, arg); }, Token());
    }
  }
  if (confirmBtn) confirmBtn->onClick.AddListener([this] { OnComfirmClick(); }, Token());
  if (closeBtn) {
    closeBtn->onClick.AddListener(
        [] {
          if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
        },
        Token());
  }
}

// With A holding x and y, and B holding no cities, the result is A with x and y, followed by the
// group with its four entries. Input that yields no list still gives the group alone, so the map
// is never empty after InitJson.
LocationDialog::Places LocationDialog::BuildMap(std::string_view text) {
  Places places;
  std::vector<std::string> grouped;
  // The labels are compared in translated form, so the translations must match the resource's text
  // exactly for an entry to be moved into the group.
  for (const char* key : kGrouped) grouped.push_back(LocalizedUtil::t(key));
  json::JArrayPtr list = json::JArray::OptParse(text);
  if (!list) runtime::Log::Warning("[Location] no list of places in the Location resource");
  for (int i = 0; list && i < list->Count(); i++) {
    const json::JTokenPtr e = list->Item(i);
    const std::string label = e->Item("label")->OptString();
    if (std::find(grouped.begin(), grouped.end(), label) != grouped.end()) continue;
    json::JArrayPtr children = e->Item("children")->GetArray();
    if (!children || children->Count() == 0) continue;
    std::vector<City> cities;
    for (const json::JTokenPtr& c : *children) cities.push_back({c->Item("label")->OptString()});
    places.emplace_back(Province{label}, std::move(cities));
  }
  std::vector<City> last;
  for (const std::string& g : grouped) last.push_back({g});
  places.emplace_back(Province{LocalizedUtil::t(kGroupName)}, std::move(last));
  return places;
}

void LocationDialog::InitJson() {
  runtime::AssetPtr asset = framework::LResources::Load("Location");
  map = BuildMap(asset ? asset->text() : std::string_view());
}

void LocationDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  // Set before any list is filled, because the cells look the dialog up through Open while they
  // update and would otherwise not subscribe.
  open_ = this;
  InitJson();
  curProvince = {};
  curCity = {};
  core::PlayerModule* player = Player();
  const std::string local = player ? player->Local() : std::string();
  // An empty location or this localised text counts as no choice, and both halves stay empty.
  if (!local.empty() && local != LocalizedUtil::t("UI_LOCATIONDIALOG_ONUISHOW")) {
    // The split is at the first bar: "A|B" has it at index 1 and gives province A and city B. Text
    // without a bar leaves the choice empty.
    const size_t bar = local.find('|');
    if (bar != std::string::npos) {
      curProvince = {local.substr(0, bar)};
      curCity = {local.substr(bar + 1)};
    }
  }
  // The province tab reports only when it becomes the active one.
  if (!tabBtns.empty() && tabBtns[0]) {
    // A tab that is already active would not report again, so the list is filled by hand here;
    // otherwise SetActive leads to it through the tab's callback.
    if (tabBtns[0]->isActived) {
      Type = 1;
      RefreshList();
    } else {
      tabBtns[0]->SetActive(true);
    }
  }
}

void LocationDialog::ToggleClickedCallback(bool isOn, const std::string& index) {
  if (!isOn) return;
  try {
    // stoi throws both for text without a leading number and for a value out of range; Type then
    // keeps its value and the list is not refreshed.
    Type = std::stoi(index);
  } catch (const std::exception&) {
    runtime::Log::Error("[Location] tab argument is no number: " + index);
    return;
  }
  RefreshList();
}

// Returns a copy of the cities, or an empty list for a province the map doesn't hold, for example
// a stored one that the resource no longer lists.
std::vector<City> LocationDialog::SearchInMap(const Province& p) const {
  for (const auto& [province, cities] : map)
    if (province == p) return cities;
  return {};
}

void LocationDialog::SetDefaultCityByProvince() {
  std::vector<City> cities = SearchInMap(curProvince);
  curCity = cities.empty() ? City{} : cities.front();
}

// Shows the list that Type names and hides the other; a value besides 1 and 2 hides both and fills
// neither.
void LocationDialog::RefreshList() {
  if (scrollerProvince) scrollerProvince->gameObject().SetActive(Type == 1);
  if (scrollerCity) scrollerCity->gameObject().SetActive(Type == 2);
  if (Type == 2) {
    // Going to the city tab before choosing a province falls back to the first one in the map, so
    // that the list has cities to show.
    if (curProvince.province.empty() && !map.empty()) curProvince = map.front().first;
    // The province cells are dropped from the subscribers while their list is hidden; they
    // subscribe again when it is next filled. The other branch does the same for the city cells.
    provinceHighLight.clear();
    if (scrollerCity) scrollerCity->SetDatas(SearchInMap(curProvince));
    NotifyCity();
  } else if (Type == 1) {
    std::vector<Province> provinces;
    for (const auto& entry : map) provinces.push_back(entry.first);
    cityHighLight.clear();
    if (scrollerProvince) scrollerProvince->SetDatas(provinces);
    NotifyProvince();
  }
}

void LocationDialog::SubscribeProvince(runtime::Ref<ProvinceItem> item) {
  // A cell subscribes each time it is given a row, so the search keeps it from being listed twice.
  if (std::find(provinceHighLight.begin(), provinceHighLight.end(), item) ==
      provinceHighLight.end())
    provinceHighLight.push_back(item);
  item->HighLight(curProvince);
}

void LocationDialog::SubscribeCity(runtime::Ref<CityItem> item) {
  if (std::find(cityHighLight.begin(), cityHighLight.end(), item) == cityHighLight.end())
    cityHighLight.push_back(item);
  item->HighLight(curCity);
}

void LocationDialog::NotifyProvince() {
  for (const auto& item : provinceHighLight)
    if (item) item->HighLight(curProvince);
}

void LocationDialog::NotifyCity() {
  for (const auto& item : cityHighLight)
    if (item) item->HighLight(curCity);
}

void LocationDialog::OnComfirmClick() {
  ChangeLocal(curProvince, curCity);
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

void LocationDialog::OnUIClose() {
  ComponentOf::OnUIClose();
  provinceHighLight.clear();
  cityHighLight.clear();
  // A complete choice is not stored here, so closing without confirming discards it. If either
  // half is empty, the pair is passed on as it stands.
  if (curProvince.province.empty() || curCity.city.empty()) ChangeLocal(curProvince, curCity);
  // Cleared only if it still points here, so that closing an older dialog doesn't unregister a
  // newer one.
  if (open_ == this) open_ = nullptr;
  // The qualified name is needed because this class's static Group hides the base class's function
  // of that name.
  if (Group.get() == framework::UIBehaviour::Group()) Group.reset();
}

void LocationDialog::OnDestroy() {
  // Covers destruction without a preceding close, after which Open would return a dangling
  // pointer.
  if (open_ == this) open_ = nullptr;
  ComponentOf::OnDestroy();
}

void LocationDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  // Both slots must exist before they are bound by index; a longer list is left as it is.
  if (tabBtns.size() < 2) tabBtns.resize(2);
  v.Reference("tabProvince", runtime::SlotFor(tabBtns[0]));
  v.Reference("tabCity", runtime::SlotFor(tabBtns[1]));
  v.Reference("scrollerProvince", runtime::SlotFor(scrollerProvince));
  v.Reference("scrollerCity", runtime::SlotFor(scrollerCity));
  v.Reference("confirmBtn", runtime::SlotFor(confirmBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

}  // namespace xq::lobby
