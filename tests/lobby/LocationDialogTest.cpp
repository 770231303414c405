// The location picker over its shipped layout and the shipped places.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lobby/profile/LocationDialog.h"
#include "support/ProfileFixture.h"

namespace xq::lobby {
namespace {

// Opens the picker with a given stored location and reads its two scrollers through the cells that
// are on screen.
class Location : public testing::ProfileFixture {
 protected:
  explicit Location(framework::LanguageEnum lang = framework::LanguageEnum::zh)
      : ProfileFixture(lang) {}
  // No value stands for a player who has never chosen. The location is set before the dialog
  // shows, so the dialog starts from it, and two steps run before the open dialog is returned, or
  // null if there is none.
  LocationDialog* Open(std::optional<std::string> stored) {
    client->Player->SetLocal(std::move(stored));
    LocationDialog::Show();
    driver.Steps(2);
    return LocationDialog::Open();
  }
  template <class Cell>
  std::vector<Cell*> Cells(runtime::SimpleScroller& s) {
    // Only visible rows are read, so a test must scroll a row into view before it looks for its
    // cell. A row without a cell is skipped.
    std::vector<Cell*> out;
    for (int row : s.VisibleRows())
      if (auto* o = s.CellForRow(row)) out.push_back(o->GetComponent<Cell>());
    return out;
  }
  // The labels of the highlighted visible cells.
  template <class Cell>
  std::vector<std::string> Lit(runtime::SimpleScroller& s) {
    std::vector<std::string> out;
    for (Cell* c : Cells<Cell>(s))
      if (c->highLight->activeSelf()) out.push_back(c->label->text());
    return out;
  }
  std::string Uploaded() const {
    const auto* call = Last("User.UploadLocal");
    return call ? call->param->Item("local")->OptString() : "<none>";
  }
};

TEST_F(Location, AStoredChoiceLightsItsProvinceAndOnTheCityTabItsCity) {
  LocationDialog* d = Open("广东|深圳");
  ASSERT_TRUE(d);
  // Type is 1 on the province tab and 2 on the city tab.
  EXPECT_EQ(LocationDialog::Type, 1);
  EXPECT_TRUE(d->scrollerProvince->gameObject().activeSelf());
  EXPECT_FALSE(d->scrollerCity->gameObject().activeSelf());
  // Scroll the province into view: 广东 is the 19th province.
  d->scrollerProvince->ScrollToRow(18);
  driver.Steps(2);
  EXPECT_EQ(Lit<ProvinceItem>(*d->scrollerProvince), std::vector<std::string>{"广东"});

  d->tabBtns[1]->SetActive(true);
  driver.Steps(2);
  EXPECT_EQ(LocationDialog::Type, 2);
  ASSERT_FALSE(Cells<CityItem>(*d->scrollerCity).empty());
  // The list starts at the province's first city, while the light is on the stored one.
  EXPECT_EQ(Cells<CityItem>(*d->scrollerCity)[0]->label->text(), "广州");
  EXPECT_EQ(Lit<CityItem>(*d->scrollerCity), std::vector<std::string>{"深圳"});
}

TEST_F(Location, TappingAProvinceTakesItsFirstCityAndConfirmingStoresBoth) {
  LocationDialog* d = Open(std::nullopt);
  ASSERT_TRUE(d);
  // The province is then found by its label among the visible cells, so row 10 only has to bring
  // it into view.
  d->scrollerProvince->ScrollToRow(10);
  driver.Steps(2);
  ProvinceItem* zhejiang = nullptr;
  for (ProvinceItem* c : Cells<ProvinceItem>(*d->scrollerProvince))
    if (c->label->text() == "浙江") zhejiang = c;
  ASSERT_TRUE(zhejiang);
  zhejiang->button->onClick.Invoke();
  driver.Steps(2);
  // The tap alone switches to the city tab, with the first city already chosen.
  EXPECT_EQ(LocationDialog::Type, 2);
  EXPECT_EQ(d->curCity.city, "杭州");
  EXPECT_EQ(Lit<CityItem>(*d->scrollerCity), std::vector<std::string>{"杭州"});

  // Another city moves the light.
  Cells<CityItem>(*d->scrollerCity)[1]->button->onClick.Invoke();
  // No step runs between the tap and this check: the light has to move within the click itself.
  EXPECT_EQ(Lit<CityItem>(*d->scrollerCity), std::vector<std::string>{"宁波"});
  d->confirmBtn->onClick.Invoke();
  driver.Steps(2);
  EXPECT_FALSE(LocationDialog::Open());
  // Province and city are stored as one string with a bar between them, and the same string is
  // uploaded.
  EXPECT_EQ(client->Player->StoredLocal(), std::optional<std::string>("浙江|宁波"));
  EXPECT_EQ(Uploaded(), "浙江|宁波");
}

TEST_F(Location, TheCityTabWithNothingChosenListsTheFirstProvincesCities) {
  LocationDialog* d = Open(std::nullopt);
  d->tabBtns[1]->SetActive(true);
  driver.Steps(2);
  EXPECT_EQ(d->curProvince.province, "北京");
  ASSERT_EQ(d->scrollerCity->DataCount(), 1);
  EXPECT_EQ(Cells<CityItem>(*d->scrollerCity)[0]->label->text(), "北京");
  // The first province is taken only to have a list to show; no city counts as chosen.
  EXPECT_TRUE(Lit<CityItem>(*d->scrollerCity).empty());
}

TEST_F(Location, ClosingWithoutConfirmingKeepsACompleteChoiceAndStoresNothingForNone) {
  struct Case {
    std::optional<std::string> stored;
    std::optional<std::string> after;
    // Closing with no choice stores and uploads the empty string; a complete choice stays and is
    // not sent again.
    std::string uploaded;
  } cases[] = {{std::nullopt, "", ""}, {"四川|成都", "四川|成都", "<none>"}};
  for (const Case& c : cases) {
    // Uploaded() reads the last recorded call, so the first case's empty upload would otherwise be
    // found in the second.
    net->calls.clear();
    LocationDialog* d = Open(c.stored);
    ASSERT_TRUE(d);
    d->closeBtn->onClick.Invoke();
    driver.Steps(2);
    EXPECT_FALSE(LocationDialog::Open());
    EXPECT_EQ(client->Player->StoredLocal(), c.after);
    EXPECT_EQ(Uploaded(), c.uploaded);
    EXPECT_FALSE(client->Player->ShowLocalTip());
  }
  // The empty location reads as the whole country.
  client->Player->SetLocal("");
  EXPECT_EQ(client->Player->Local(), "全国");
}

TEST_F(Location, GroupedEntriesGoLastAndProvincesWithoutCitiesAreLeftOut) {
  // 甲 has an empty city list and 戊 has none, so both go. 香港 leaves its place and its own child is
  // ignored: the group has its four fixed entries although only one of them is in the input.
  LocationDialog::Places places = LocationDialog::BuildMap(
      R"([{"label":"甲","children":[]},{"label":"香港","children":[{"label":"九龙"}]},
          {"label":"乙","children":[{"label":"丙"},{"label":"丁"}]},{"label":"戊"}])");
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].first.province, "乙");
  EXPECT_EQ(places[0].second, (std::vector<City>{{"丙"}, {"丁"}}));
  EXPECT_EQ(places[1].first.province, "港澳台及海外");
  EXPECT_EQ(places[1].second, (std::vector<City>{{"台湾"}, {"香港"}, {"澳门"}, {"海外"}}));
  // No list at all: only the group.
  EXPECT_EQ(LocationDialog::BuildMap("{}").size(), 1u);
}

class LocationEn : public Location {
 protected:
  // The language goes through the constructor so that it is set before the test body opens the
  // dialog.
  LocationEn() : Location(framework::LanguageEnum::en) {}
};

TEST_F(LocationEn, TheEnglishPlacesAreTheChinesePlaces) {
  // The Chinese resource's shape: each province's city count, without the
  // four grouped entries, then the group of four.
  std::ifstream in(std::string(XQ_SOURCE_DIR) + "/assets/zh/Location.json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<size_t> zh;
  json::JArrayPtr places = json::JArray::Parse(text.str());
  for (const json::JTokenPtr& p : *places) {
    const std::string label = p->Item("label")->OptString();
    // These four are counted once, as the group appended after the loop.
    if (label == "台湾" || label == "香港" || label == "澳门" || label == "海外") continue;
    zh.push_back(static_cast<size_t>(p->Item("children")->GetArray()->Count()));
  }
  zh.push_back(4);
  EXPECT_EQ(zh.size(), 32u);

  LocationDialog* d = Open(std::nullopt);
  ASSERT_TRUE(d);
  std::vector<size_t> en;
  for (const auto& [p, cities] : d->map) en.push_back(cities.size());
  // Compares the city counts in order; names are checked only for the first province and the
  // group's first entry.
  EXPECT_EQ(en, zh);
  EXPECT_EQ(d->map.front().first.province, "Beijing");
  EXPECT_EQ(d->map.back().second.front().city, "Taiwan");
}

}  // namespace
}  // namespace xq::lobby
