// The banner carousel and its banners over the real layout, with the
// activity module holding the activities a query brought.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client/EventManager.h"
#include "core/start/ActivityNoticeDialog.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/rpc/RPCResp.h"
#include "framework/storage/CacheFile.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/scene/LayoutFile.h"
#include "shop/ShopScreensFixture.h"
#include "shop/activity/Notice.h"
#include "shop/activity/ScreensByName.h"
#include "shop/events/ActivityModel.h"
#include "support/TempResources.h"

namespace xq::shop {
namespace {

using framework::CacheFile;

// Feeds the activity module query replies made by hand and checks the banner carousel that is
// built from them. Hold hands the model a reply with n banners, Build loads the real layout and
// returns its Notice, and the driver's clock then moves the automatic advance. Hold comes before
// Build so that the first build has its banners; a later Hold makes the same Notice rebuild
// itself. A registered StoreBoard screen records openings in a list, and a temporary data
// directory keeps cached activities apart from other tests.
class Carousel : public test::ShopScreens {
 protected:
  void SetUp() override {
    // Set before Start, which creates the modules from these factories.
    moreModules = [](core::NeighbourFactories& n) {
      n.Activity = [] { return std::make_unique<ActivityModel>(); };
    };
    dir_.emplace("xq_carousel");
    // Also before Start, so that the modules find the temporary directory from the beginning.
    runtime::SetDataDir(dir_->root() / "data");
    Start();
    SetNow(kNow);
    Notice::Register();
    ScreensByName::Add("StoreBoard", [this] { opened.push_back("StoreBoard"); });
  }
  void TearDown() override {
    // The registered opener captures this fixture, so it must not outlive it.
    ScreensByName::Remove("StoreBoard");
    ShopScreens::TearDown();
    runtime::ClearDataDir();
  }
  ActivityModel& Model() { return *ActivityModel::Ins(); }
  // A query reply with n banners shown now, 1 to n, sorted by id.
  void Hold(int n, const std::string& more = "") {
    std::string reply = "{";
    for (int i = 1; i <= n; i++) {
      // The extra fields go to the end of banner 1 only. They may repeat a key, such as gotoType,
      // and the tests count on the later value winning. With n = 0 the reply is an empty object.
      reply += (i > 1 ? "," : "") + std::string("\"") + std::to_string(i) +
               "\":{\"_id\":" + std::to_string(i) +
               ",\"version\":1,\"sortId\":" + std::to_string(i) + ",\"title\":\"T" +
               std::to_string(i) +
               "\",\"beginTime\":0,\"endTime\":0,\"gotoType\":2,\"content\":\"C" +
               std::to_string(i) + "\"" + (i == 1 ? more : "") + "}";
    }
    framework::RPCResp resp(nullptr, std::nullopt, json::JToken::Parse(reply + "}"), nullptr);
    // Takes the path of an answered query without any network.
    Model().Vo().DispatchReq(ActivityProxy::kQuery, resp);
  }
  Notice* Build() {
    runtime::LayoutResult r = runtime::LayoutLoader::Load("UI/ActivityBanner");
    // An EXPECT, because gtest's fatal ASSERT cannot be used in a function that returns a value.
    // Callers get null on failure.
    EXPECT_TRUE(r.ok()) << r.error;
    return r.ok() ? r.root->GetComponent<Notice>() : nullptr;
  }
  // Steps frames until the next automatic step and the move to it are done.
  void NextStep(Notice& n) { driver.Run(n.AutoScanInterval); }

  static constexpr int64_t kNow = 1'800'000'000;
  std::optional<xq::test::TempResources> dir_;
  std::vector<std::string> opened;
};

TEST_F(Carousel, FiveBannersStepAQuarterAndWrapAtFiveTimesTheSpeed) {
  Hold(5);
  Notice* n = Build();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->dotParent->transform().sizeDelta().x, 400);
  EXPECT_TRUE(n->dotParent->activeSelf());
  // Five banners have four gaps, so one step is 1 / (5 - 1) = 0.25 of the scroll range.
  EXPECT_FLOAT_EQ(n->step, 0.25f);
  ASSERT_EQ(n->activitiesItems.size(), 5u);
  // Banners lie 600 apart, so the third starts at 2 x 600.
  EXPECT_EQ(n->activitiesItems[2]->transform().anchoredPosition().x, 1200);
  // Both lists begin with the state before any step, so six steps give seven entries.
  std::vector<float> targets = {n->curBarValue};
  std::vector<float> speeds = {n->AutoScanVelocity};
  for (int i = 0; i < 6; i++) {
    NextStep(*n);
    targets.push_back(n->curBarValue);
    speeds.push_back(n->AutoScanVelocity);
    EXPECT_NEAR(n->ScrollPosition(), n->curBarValue, 1e-4) << "arrived at step " << i;
    EXPECT_TRUE(n->dots[n->curIndex]->isOn());
  }
  EXPECT_EQ(targets, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 0, 0.25f}));
  // Only the way back from 1 to 0 runs at speed 5, as it crosses the whole range; the next step is
  // back to 1.
  EXPECT_EQ(speeds, (std::vector<float>{1, 1, 1, 1, 1, 5, 1}));
}

TEST_F(Carousel, FewerBannersBuildLessAndNoneBuildsNothing) {
  struct Case {
    int banners;
    float barWidth;
    bool barShown;
    bool advancing;
  };
  for (const Case& c :
       std::vector<Case>{{3, 300, true, true}, {1, 300, false, true}, {0, 300, false, false}}) {
    SCOPED_TRACE(c.banners);
    // Clears both the cached and the loaded activities, so a case with fewer banners does not
    // inherit those of the case before.
    CacheFile::DeleteDir("Activity");
    Model().Config().InitConfig(framework::JsonLiteDB());
    Hold(c.banners);
    Notice* n = Build();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->dotParent->transform().sizeDelta().x, c.barWidth);
    EXPECT_EQ(n->dotParent->activeSelf(), c.barShown);
    EXPECT_EQ(n->dots.size(), static_cast<size_t>(c.banners));
    EXPECT_EQ(n->activitiesItems.size(), static_cast<size_t>(c.banners));
    // A single banner keeps the advance running although there is nowhere to go; only an empty
    // carousel does not start it.
    EXPECT_EQ(n->AutoChanging(), c.advancing);
    driver.Run(10);
    if (c.banners < 2) {
      EXPECT_EQ(n->ScrollPosition(), 0) << "nothing moves";
    }
    n->ClickCurrentActivity();  // no banner: nothing happens
    // Destroyed at once, so the old carousel cannot react to the next case's query.
    runtime::GameObject::DestroyImmediate(&n->gameObject());
    // Closes the notice that the click opened in the cases with banners.
    stack->Back(true);
    driver.Step(0.02);
  }
}

TEST_F(Carousel, ADragSnapsToTheNearestBannerAndPausesTheAdvance) {
  Hold(5);
  Notice* n = Build();
  ActivityItem* banner = n->activitiesItems[0];
  runtime::PointerEventData e;
  banner->OnBeginDrag(e);
  EXPECT_TRUE(n->onDrag);
  // Dragging left moves forward. The full range takes 1,100 units of drag, so 660 gives 0.6.
  e.delta.x = -660;  // 0.6 of the range forward
  banner->OnDrag(e);
  EXPECT_NEAR(n->ScrollPosition(), 0.6f, 1e-4);
  EXPECT_TRUE(n->isPause);
  banner->OnEndDrag(e);
  EXPECT_FALSE(n->onDrag);
  // 0.6 / 0.25 = 2.4 steps, so banner 2 at 0.5 is nearer than banner 3 at 0.75.
  EXPECT_EQ(n->curIndex, 2);
  EXPECT_FLOAT_EQ(n->curBarValue, 0.5f);
  // The pause lasts past the current interval; then the advance goes on with
  // its own next banner.
  driver.Run(n->AutoScanInterval + n->PauseTime + 1);
  EXPECT_FALSE(n->isPause);
  // The advance keeps its own count, which the drag does not touch: its first step goes to banner
  // 1, not on from 2 to 3.
  EXPECT_EQ(n->curIndex, 1);
}

TEST_F(Carousel, ADragWithFewerThanTwoBannersKeepsBannerZero) {
  Hold(1);
  Notice* n = Build();
  ActivityItem* banner = n->activitiesItems[0];
  runtime::PointerEventData e;
  banner->OnBeginDrag(e);
  e.delta.x = -660;
  banner->OnDrag(e);
  // With one banner there are no gaps, and 1 / (n - 1) would divide by zero, so the nearest banner
  // has to be fixed at 0.
  EXPECT_EQ(n->NearestBanner(), 0);
  banner->OnEndDrag(e);
  EXPECT_EQ(n->curIndex, 0);
  EXPECT_EQ(n->curBarValue, 0);
  EXPECT_EQ(n->ScrollPosition(), 0) << "back at the start";
}

TEST_F(Carousel, ATapOpensTheNoticeOrTheNamedScreen) {
  struct Case {
    const char* name;
    std::string more;
    std::vector<std::string> opens;
    bool notice;
    const char* log;
  };
  // The extra fields override the gotoType 2 that Hold writes: 2 opens a notice, 1 a screen by its
  // trimmed name, and 0 does nothing. An unknown name is only looked up, and the error shows it
  // after the prefix "UI.", which gives "UI.../Evil".
  const std::vector<Case> cases = {
      {"a notice", "", {}, true, nullptr},
      {"a trimmed name",
       R"(,"gotoType":1,"gotoViewName":"  StoreBoard ")",
       {"StoreBoard"},
       false,
       nullptr},
      {"gotoType 0", R"(,"gotoType":0,"gotoViewName":"StoreBoard")", {}, false, nullptr},
      {"no name", R"(,"gotoType":1)", {}, false, "跳转界面为空"},
      {"an unknown name",
       R"(,"gotoType":1,"gotoViewName":"../Evil")",
       {},
       false,
       "no screen UI.../Evil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CacheFile::DeleteDir("Activity");
    Model().Config().InitConfig(framework::JsonLiteDB());
    Hold(2, c.more);
    Notice* n = Build();
    opened.clear();
    // Counted before the tap, so a notice shows up as exactly one more group.
    const size_t groups = Groups();
    runtime::LogCapture log;
    runtime::PointerEventData e;
    n->activitiesItems[0]->OnPointerClick(e);
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(Groups(), groups + (c.notice ? 1 : 0));
    if (c.notice) {
      auto* d = Top<core::ActivityNoticeDialog>(1);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->TitleText->text(), "T1");
      EXPECT_EQ(d->ContentText->text(), "C1");
      stack->Back(true);
    }
    if (c.log) {
      EXPECT_EQ(log.Count(runtime::LogLevel::Error, c.log), 1);
    }
    runtime::GameObject::DestroyImmediate(&n->gameObject());
    driver.Step(0.02);
  }
}

TEST_F(Carousel, TheTelevisionClickActsOnTheCurrentBannerOnlyInTelevisionMode) {
  Hold(2, R"(,"gotoType":1,"gotoViewName":"StoreBoard")");
  Notice* n = Build();
  auto* relay = n->GetComponent<ActivityClickOnTV>();
  ASSERT_NE(relay, nullptr);
  // The mode changes between two clicks on the same relay, so it has to be read at each click.
  client->Config->TVMode = false;
  relay->OnClick();
  EXPECT_TRUE(opened.empty());
  client->Config->TVMode = true;
  relay->OnClick();
  EXPECT_EQ(opened, std::vector<std::string>{"StoreBoard"});
}

TEST_F(Carousel, EachQueryRebuildsOnceWithOneAdvanceFromTheFirstBanner) {
  Hold(3);
  Notice* n = Build();
  // Moves off the first banner, so that the return to 0 after the rebuild can be seen.
  NextStep(*n);
  EXPECT_EQ(n->curIndex, 1);
  Hold(4);
  EXPECT_EQ(n->activitiesItems.size(), 4u);
  // Counts active children only, as replaced banners may still hang under the content until they
  // are destroyed.
  int shown = 0;
  runtime::RectTransform* content = n->scroller->content();
  for (int i = 0; i < content->childCount(); i++)
    shown += content->GetChild(i)->gameObject().activeSelf();
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(n->curIndex, 0);
  NextStep(*n);
  // If the advance from before the rebuild were still running beside the new one, a single
  // interval would move two banners.
  EXPECT_EQ(n->curIndex, 1) << "one advance, one step per interval";
  NextStep(*n);
  EXPECT_EQ(n->curIndex, 2);
}

TEST_F(Carousel, BannersAskForTheirPicturesAndReportWhenAllAreIn) {
  Hold(2);
  int loaded = 0;
  // Registered before Build, because the event fires while the carousel is being built.
  core::EventManager::Activity_BannerLoaded.Register(
      [&](const core::ClientEvent&, const core::EventArgs&) { loaded++; });
  Build();
  // Without pictures both are delivered at once, so the second banner's check fires.
  EXPECT_EQ(loaded, 1);
  for (const auto& [id, info] : Model().Config().activityDict()) EXPECT_TRUE(info->isLoaded);
  // The handler refers to a local variable and the event is static, so it must be removed before
  // the test returns.
  core::EventManager::Activity_BannerLoaded.RemoveAll();
}

}  // namespace
}  // namespace xq::shop
