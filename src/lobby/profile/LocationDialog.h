#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/ui/TabBtn.h"
#include "framework/ui/UIBehaviour.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {

struct Province {
  std::string province;
  friend bool operator==(const Province&, const Province&) = default;
};
struct City {
  std::string city;
  friend bool operator==(const City&, const City&) = default;
};

class LocationDialog;

// A province row of the picker.
class ProvinceItem final : public runtime::ComponentOf<ProvinceItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "ProvinceItem";

  runtime::Ref<runtime::Text> label;
  runtime::Ref<runtime::GameObject> highLight;
  runtime::Ref<runtime::Button> button;
  Province province;

  ProvinceItem() = default;
  ProvinceItem(const ProvinceItem& o) : ComponentOf(o) {}

  // The row is a Province.
  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void OnProvinceClick();
  void HighLight(const Province& p);

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// A city row of the picker.
class CityItem final : public runtime::ComponentOf<CityItem, runtime::SimpleCellView> {
 public:
  static constexpr const char* kTypeName = "CityItem";

  runtime::Ref<runtime::Text> label;
  runtime::Ref<runtime::GameObject> highLight;
  runtime::Ref<runtime::Button> button;
  City city;

  CityItem() = default;
  CityItem(const CityItem& o) : ComponentOf(o) {}

  // The row is a City.
  void UpdateCell(runtime::SimpleScroller& holder, const std::any& row) override;
  void OnCityClick();
  void HighLight(const City& c);

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// The location picker: a province tab and a city tab over the places of the
// language's "Location" resource, with four special entries grouped last.
// Confirming stores "province|city" on the player and uploads it; closing
// with an incomplete choice stores the empty location.
class LocationDialog final : public runtime::ComponentOf<LocationDialog, framework::UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "LocationDialog";
  static inline const std::vector<std::string> UINames = {"UI/AlphaBG", "UI/LocationDialog"};

  // The list on show: 1 provinces, 2 cities.
  static inline int Type = 1;
  static inline runtime::Ref<framework::UIGroup> Group;

  std::vector<runtime::Ref<framework::TabBtn>> tabBtns;
  runtime::Ref<runtime::SimpleScroller> scrollerProvince, scrollerCity;
  runtime::Ref<runtime::Button> confirmBtn, closeBtn;

  using Places = std::vector<std::pair<Province, std::vector<City>>>;
  Places map;
  Province curProvince;
  City curCity;

  LocationDialog() = default;
  LocationDialog(const LocationDialog& o) : ComponentOf(o) {}

  static void Show();
  // The dialog on show, or null.
  static LocationDialog* Open() { return open_; }

  void OnUIShow(const framework::UIArgs& args) override;
  void OnUIClose() override;
  void ToggleClickedCallback(bool isOn, const std::string& index);
  void OnComfirmClick();
  void SetDefaultCityByProvince();
  std::vector<City> SearchInMap(const Province& p) const;
  void RefreshList();
  void InitJson();
  // The places of a resource text: its provinces with cities, in order,
  // without the four grouped entries and the provinces without cities, and
  // the group last with the four as its cities.
  static Places BuildMap(std::string_view text);

  // The cells' subscriptions and notifications.
  void SubscribeProvince(runtime::Ref<ProvinceItem> item);
  void SubscribeCity(runtime::Ref<CityItem> item);
  void NotifyProvince();
  void NotifyCity();

  void Fields(runtime::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<runtime::Ref<ProvinceItem>> provinceHighLight;
  std::vector<runtime::Ref<CityItem>> cityHighLight;
  static inline LocationDialog* open_ = nullptr;
};

}  // namespace xq::lobby
