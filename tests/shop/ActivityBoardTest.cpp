// The activity board over its real layout: tab selection with the wrap,
// the once-a-day dialog tabs, the refresh on coming back, the focus frame.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/client/RedPointSystem.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/core/Log.h"
#include "shop/ShopScreensFixture.h"
#include "shop/activity/ActivityBoard.h"
#include "shop/activity/ScreensByName.h"
#include "shop/events/SignModel.h"

namespace xq::shop {
namespace {

using framework::PlayerPrefsAES;

// Unix seconds of noon on a local date.
int64_t LocalNoon(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

class Board : public test::ShopScreens {
 protected:
  void SetUp() override {
    moreModules = [](core::NeighbourFactories& n) {
      n.Sign = [] { return std::make_unique<SignModel>(); };
    };
    Start();
    ActivityBoard::Register();
    ScreensByName::Add("DailySignDialog", [this] { opened.push_back("DailySignDialog"); });
    SetNow(LocalNoon(2026, 3, 10));
  }
  void TearDown() override {
    ScreensByName::Remove("DailySignDialog");
    ShopScreens::TearDown();
  }
  ActivityBoard* Open(int index) {
    ActivityBoard::Show(index);
    return Top<ActivityBoard>(0);
  }
  static std::vector<bool> PagesShown(ActivityBoard& b) {
    std::vector<bool> out;
    for (ActivityButtonItem* t : b.ButtonItems()) out.push_back(t->activityPage->activeSelf());
    return out;
  }
  std::vector<std::string> opened;
};

TEST_F(Board, ShowSelectsATabAndTheArrowsWrap) {
  struct Case {
    int shown, index;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {2, 2}, {3, 3}, {-1, 3}, {4, 0}, {7, 0}}) {
    SCOPED_TRACE(c.shown);
    ActivityBoard* b = Open(c.shown);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->ButtonItems().size(), 4u);
    EXPECT_EQ(b->Index(), c.index);
    std::vector<bool> want(4, false);
    want[c.index] = true;
    EXPECT_EQ(PagesShown(*b), want);
    EXPECT_EQ(b->ButtonItems()[c.index]->selected->activeSelf(), true);
    stack->Back(true);
    driver.Step(0.02);
  }
  ActivityBoard* b = Open(3);
  b->OnNextClick();
  EXPECT_EQ(b->Index(), 0);
  b->OnFrontClick();
  EXPECT_EQ(b->Index(), 3);
  b->btnFront->onClick.Invoke();
  EXPECT_EQ(b->Index(), 2);
  EXPECT_EQ(PagesShown(*b), (std::vector<bool>{false, false, true, false}));
}

TEST_F(Board, ADialogTabOpensItsDialogAtMostOnceADay) {
  struct Step {
    const char* name;
    int64_t now;
    bool signedIn;
    bool opens;
    int64_t storedAfter;
  };
  const std::vector<Step> steps = {
      {"the first", LocalNoon(2026, 3, 3), false, true, 3},
      {"the same day", LocalNoon(2026, 3, 3), false, false, 3},
      {"the 3rd of the next month", LocalNoon(2026, 4, 3), false, false, 3},
      {"the 4th", LocalNoon(2026, 4, 4), false, true, 4},
      {"sign-in done", LocalNoon(2026, 4, 5), true, false, 4},
  };
  auto* sign = dynamic_cast<SignModel*>(client->Sign);
  ASSERT_NE(sign, nullptr);
  ActivityBoard* b = Open(1);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    SetNow(s.now);
    sign->Vo().TodaySigned = s.signedIn;
    opened.clear();
    b->SetIndex(0);
    b->SetData();
    EXPECT_EQ(opened.size(), s.opens ? 1u : 0u);
    EXPECT_EQ(PlayerPrefsAES::GetLong("DailySignDialog"), s.storedAfter);
    // Re-selecting the tab that is on opens nothing; switching away and back does.
    b->SetData();
    EXPECT_EQ(opened.size(), s.opens ? 1u : 0u);
    b->OnNextClick();
  }
}

TEST_F(Board, TabsThatNameNothingOpenNothingAndStoreNothing) {
  ActivityBoard* b = Open(1);
  ActivityButtonItem* tab = b->ButtonItems()[0];
  struct Case {
    ActivityItemType type;
    std::string name;
    const char* log;
  };
  const std::vector<Case> cases = {
      {ActivityItemType::Dialog, "NoSuchDialog", "no screen UI.NoSuchDialog"},
      {ActivityItemType::Dialog, "", "dialog is null"},
      {ActivityItemType::Default, "DailySignDialog", "Invalid type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    tab->type = c.type;
    tab->dialogName = c.name;
    runtime::LogCapture log;
    b->SetIndex(0);
    b->SetData();
    EXPECT_EQ(log.Count(runtime::LogLevel::Error, c.log), 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(tab->activityPage->activeSelf()) << "the page still shows";
    EXPECT_EQ(PlayerPrefsAES::GetLong("NoSuchDialog"), 0);
    EXPECT_EQ(PlayerPrefsAES::GetLong("DailySignDialog"), 0);
    b->OnNextClick();
  }
}

TEST_F(Board, ComingBackRefreshesEveryPage) {
  ActivityBoard* b = Open(2);
  std::vector<ActivityPage*> pages;
  for (BaseActivityPage* p : b->pages())
    if (auto* page = dynamic_cast<ActivityPage*>(p)) pages.push_back(page);
  ASSERT_EQ(pages.size(), 2u);  // the sign-in and wheel placeholders; page 2 is the VIP page
  framework::AppStacks::Menu()->Overlay({"UI/AlphaBG"});
  stack->Back(true);
  for (ActivityPage* p : pages) EXPECT_EQ(p->refreshes, 1);
  auto* gift = b->pagesRoot->GetComponentInChildren<GiftPage>(true);
  ASSERT_NE(gift, nullptr);
  const int shows = gift->shows;
  b->SetIndex(1);
  b->SetData();
  EXPECT_EQ(gift->shows, shows + 1) << "the gift page redraws when shown";
}

TEST_F(Board, TheFocusFrameShowsOnlyInTelevisionMode) {
  for (bool tv : {false, true}) {
    client->Config->TVMode = tv;
    ActivityBoard* b = Open(0);
    EXPECT_EQ(b->goBorder->activeSelf(), tv);
    stack->Back(true);
    driver.Step(0.02);
  }
}

TEST_F(Board, TheTabsCarryTheBadgesOfTheirFeatures) {
  core::RedPointSystem::RedPointRegister(core::RedPointEnum::LuckyTurn, [] { return true; });
  ActivityBoard* b = Open(0);
  std::vector<bool> lit;
  for (ActivityButtonItem* t : b->ButtonItems()) {
    auto* red = t->gameObject().GetComponentInChildren<core::RedPointSystem>(true);
    lit.push_back(red && red->gameObject().activeSelf());
  }
  EXPECT_EQ(lit, (std::vector<bool>{false, false, false, true}));
  core::RedPointSystem::RedPointRegister(core::RedPointEnum::LuckyTurn, [] { return false; });
}

}  // namespace
}  // namespace xq::shop
