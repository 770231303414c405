/*
 * Checks the path from an ad request to the device: AdService applies the placement cap and the
 * video outcomes, AdsModule drops suppressed shows, and a scripted host records what is left.
 * Tests steer this through the fixture's VIP time, ad-free time and configuration values, then
 * count host calls by method name. The later tests cover the house-ad hide window, first as a
 * parsed value of days and hours, then as RuvelAds reads it from the configuration.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "core/ads/AdService.h"
#include "core/ads/AdShowTime.h"
#include "core/ads/RuvelAds.h"
#include "core/links/StartLinks.h"
#include "runtime/core/Log.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/UiTestDriver.h"

using namespace xq::core;
using xq::core::test::AdsFixture;
using xq::runtime::ScriptedHost;

namespace {

class AdsTest : public AdsFixture {};

// Which ad calls reach the host for a player who is VIP or has ad-free time.
TEST_F(AdsTest, SuppressionStopsOnlyBannerInterNativeAndFloatShows) {
  struct Call {
    const char* name;
    const char* hostMethod;
    bool suppressible;
    // Takes the rectangle for every entry so that one loop can run them all; calls that need no
    // position ignore it.
    std::function<void(AdsModule&, const xq::runtime::RectTransform*)> run;
  };
  const std::vector<Call> calls = {
      {"ShowBanner", "showBannerAds", true, [](AdsModule& a, auto) { a.ShowBanner("Board"); }},
      {"ShowInter", "showInterAds", true, [](AdsModule& a, auto) { a.ShowInter("Board"); }},
      {"ShowNative", "showNativeAds", true, [](AdsModule& a, auto r) { a.ShowNative(r, ""); }},
      {"ShowFloat", "showFloatAds", true, [](AdsModule& a, auto r) { a.ShowFloat(r, ""); }},
      {"ShowBox", "showBoxAds", false, [](AdsModule& a, auto r) { a.ShowBox(r, ""); }},
      {"ShowVideo", "showVideoAds", false,
       [](AdsModule& a, auto) { a.ShowVideo("", nullptr, nullptr); }},
      {"IsVideoReady", "isVideoAdsReady", false, [](AdsModule& a, auto) { a.IsVideoReady(""); }},
      {"HideBanner", "hideBannerAds", false, [](AdsModule& a, auto) { a.HideBanner(); }},
      // Sent while suppressed too: an ad shown before the player became VIP
      // must still come down.
      {"HideNative", "hideNativeAds", false, [](AdsModule& a, auto) { a.HideNative(); }},
      {"HideFloat", "hideFloatAds", false, [](AdsModule& a, auto) { a.HideFloat(); }},
      {"HideBox", "hideBoxAds", false, [](AdsModule& a, auto) { a.HideBox(); }},
  };
  struct Player {
    const char* name;
    int64_t vipLeft;
    int64_t removeAdv;
  };
  const std::vector<Player> players = {
      {"ordinary player", 0, 0}, {"VIP", 3600, 0}, {"ad-free time", 0, 60}, {"both", 10, 10}};
  auto* box = xq::runtime::GameObject::Create("AdBox");
  const xq::runtime::RectTransform* rect = &box->transform();
  for (const Player& p : players) {
    vip->left = p.vipLeft;
    player->RemoveAdv = p.removeAdv;
    // Either kind of time left is enough. The VIP with 3600 and 0 gets no banner call, yet the box
    // and video calls still go out.
    const bool suppressed = p.vipLeft > 0 || p.removeAdv > 0;
    for (const Call& c : calls) {
      host->ClearRecords();
      c.run(*ads, rect);
      const bool sent = !(suppressed && c.suppressible);
      EXPECT_EQ(host->CallCount(c.hostMethod), sent ? 1 : 0) << p.name << ": " << c.name;
    }
  }
}

// These three ads are placed by a rectangle, so a null one must end the call before anything is
// sent to the host.
TEST_F(AdsTest, NullRectangleLogsAndSendsNothing) {
  ads->ShowNative(nullptr, "");
  ads->ShowFloat(nullptr, "");
  ads->ShowBox(nullptr, "");
  EXPECT_EQ(host->CallCount("showNativeAds"), 0);
  EXPECT_EQ(host->CallCount("showFloatAds"), 0);
  EXPECT_EQ(host->CallCount("showBoxAds"), 0);
}

TEST(AdsRectTest, RectangleTextIsFractionsOfTheScreenFromTheTopLeft) {
  xq::runtime::UiTestDriver ui(400, 200);
  auto* canvas = xq::runtime::GameObject::Create("Canvas");
  canvas->AddComponent<xq::runtime::Canvas>();
  auto* s = canvas->AddComponent<xq::runtime::CanvasScaler>();
  // With a constant pixel size one layout unit is one screen pixel, which the fractions below rely
  // on.
  s->uiScaleMode = xq::runtime::CanvasScaler::ScaleMode::ConstantPixelSize;
  auto* box = xq::runtime::GameObject::Create("Box", canvas);
  auto& t = box->transform();
  t.SetAnchorMin({0, 1});
  t.SetAnchorMax({0, 1});
  t.SetPivot({0, 1});
  t.SetSizeDelta({100, 50});
  t.SetAnchoredPosition({40, -20});
  // Forces the layout now, since no frame is stepped before the corners are read.
  xq::runtime::Scene::Ins().LayoutNow();
  EXPECT_EQ(AdsModule::GetCornerInfo(canvas->transform()), "0|0|1|1");
  // The order is left, top, width, height. On the 400 by 200 screen that is 40/400 = 0.1, 20/200 =
  // 0.1, 100/400 = 0.25 and 50/200 = 0.25.
  EXPECT_EQ(AdsModule::GetCornerInfo(t), "0.1|0.1|0.25|0.25");
}

TEST_F(AdsTest, UpdateAdsConfigReportsIsRemoveAds) {
  ads->IsRemoveAds = true;
  ads->UpdateAdsConfig();
  ASSERT_EQ(host->CallCount("updateAdsConfig"), 1);
  EXPECT_EQ(host->Calls("updateAdsConfig")[0].Arg(0), "{\"IsRemoveAds\":true}");
}

// Which calls of a placement show an interstitial under "InterAd".
TEST_F(AdsTest, InterstitialCapShowsEveryNthCallOfAPlacement) {
  SetConfig("InterAd", R"({"OpenCount": 3, "LocalGameOver": 0, "QuitFromBoard": 1,
                           "OpenLuckyTurn": "2"})");
  struct Row {
    const char* placement;
    std::vector<bool> shows;
  };
  // With a target of 3 the third and sixth calls show, and the seventh starts a new round. Targets
  // 0 and 1, a missing entry and a text value all let every call through. Counts are kept per
  // placement, so one row does not disturb the next.
  const std::vector<Row> rows = {
      {"OpenCount", {false, false, true, false, false, true, false}},
      {"LocalGameOver", {true, true, true}},
      {"QuitFromBoard", {true, true}},
      {"DailyEndGameOver", {true, true}},  // absent from "InterAd"
      {"OpenLuckyTurn", {true, true}},     // not a number: target 0
      {"", {true, true}},                  // the lucky wheel's first opening
  };
  AdService& svc = ads->Service;
  for (const Row& r : rows) {
    for (size_t i = 0; i < r.shows.size(); i++) {
      host->ClearRecords();
      svc.ShowInter(r.placement);
      EXPECT_EQ(host->CallCount("showInterAds"), r.shows[i] ? 1 : 0)
          << r.placement << " call " << i + 1;
    }
  }
}

TEST_F(AdsTest, InterstitialCapCountsSuppressedCallsAndFollowsConfigChanges) {
  SetConfig("InterAd", R"({"OpenCount": 3})");
  AdService& svc = ads->Service;
  vip->left = 100;
  svc.ShowInter("OpenCount");
  svc.ShowInter("OpenCount");
  svc.ShowInter("OpenCount");  // due, but the VIP sees none
  EXPECT_EQ(host->CallCount("showInterAds"), 0);
  // The third call reached the target and set the count back to 0 although nothing was shown, so
  // the ad is not saved up for when the VIP time ends.
  EXPECT_EQ(svc.InterCount("OpenCount"), 0);
  vip->left = 0;
  svc.ShowInter("OpenCount");
  svc.ShowInter("OpenCount");
  EXPECT_EQ(host->CallCount("showInterAds"), 0);
  EXPECT_EQ(svc.InterCount("OpenCount"), 2);
  // A new target takes effect at once; the count carries on.
  SetConfig("InterAd", R"({"OpenCount": 4})");
  // The count of 2 goes to 3, which would have been due under the old target but is not under 4;
  // the next call makes 4 and shows.
  svc.ShowInter("OpenCount");
  EXPECT_EQ(host->CallCount("showInterAds"), 0);
  svc.ShowInter("OpenCount");
  EXPECT_EQ(host->CallCount("showInterAds"), 1);
  EXPECT_EQ(host->Calls("showInterAds")[0].Arg(0), "OpenCount");
}

TEST_F(AdsTest, InterstitialRunsTheCallersHandlers) {
  host->ScriptAds(true);
  int started = 0, finished = 0;
  ads->Service.ShowInter(
      "LocalGameOver", [&] { finished++; }, [&] { started++; });
  driver.Steps(2);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
}

// The rewarded video's three outcomes, in both forms, for a VIP too.
TEST_F(AdsTest, RewardedVideoOutcomes) {
  // One row drives both the callback form and the awaited form. A null tip means that the outcome
  // shows no tip.
  struct Row {
    const char* name;
    bool ready;
    bool watched;
    int result;
    const char* tip;
  };
  const std::vector<Row> rows = {
      {"no video", false, false, AdService::kNoVideo, "No_Video_See"},
      {"stopped early", true, false, AdService::kNotWatched,
       "UI_DAILYSIGNDIALOG_VIDEOPLAYFINISH_2"},
      {"watched", true, true, AdService::kWatched, nullptr},
  };
  vip->left = 3600;  // rewarded videos are offered to VIPs too
  for (const Row& r : rows) {
    host->ScriptVideo(r.ready, r.watched);
    screens.tips.clear();
    int started = 0, rewarded = 0;
    ads->Service.ShowVideo(
        false, [&] { rewarded++; }, [&] { started++; });
    driver.Steps(2);
    // Start depends on a video being ready, not on its being watched: the row stopped early has
    // one start and no reward.
    EXPECT_EQ(started, r.ready ? 1 : 0) << r.name;
    EXPECT_EQ(rewarded, r.result == AdService::kWatched ? 1 : 0) << r.name;
    ASSERT_EQ(screens.tips.size(), r.tip ? 1u : 0u) << r.name;

    screens.tips.clear();
    std::optional<int> result;
    // The coroutine reaches result and the fixture through the lambda's captures, so the lambda
    // must outlive the task. It is therefore a named local that stays in scope while the driver
    // steps, not a temporary.
    auto run = [&]() -> xq::runtime::Task<void> {
      result = co_await ads->Service.ShowVideoAsync(false);
    };
    auto task = run();
    xq::runtime::Spawn(std::move(task));
    driver.Steps(3);
    ASSERT_TRUE(result) << r.name;
    EXPECT_EQ(*result, r.result) << r.name;
    EXPECT_EQ(screens.tips.size(), r.tip ? 1u : 0u) << r.name;
  }
}

TEST_F(AdsTest, RewardedVideoWithConnectRunsTheRewardWhenLoggedIn) {
  StartLinks::Ins().IsLogin = [] { return true; };
  host->ScriptVideo(true, true);
  int rewarded = 0;
  ads->Service.ShowVideo(true, [&] { rewarded++; });
  driver.Steps(2);
  EXPECT_EQ(rewarded, 1);
  // StartLinks is shared by the whole process, so the login hook is cleared lest later tests count
  // as logged in.
  StartLinks::Ins().IsLogin = nullptr;
}

// The house-ad hide window "AdHideTime": days 0 (Sunday) to 6, Monday first.
TEST(AdShowTimeTest, WindowDaysAndHours) {
  struct Row {
    const char* value;
    std::vector<int> days;
  };
  // The range runs forward from the first day to the last and may pass the week's end, but the
  // result is listed Monday first. So [5,1] covers 5, 6, 0, 1 and is given as 1, 5, 6, 0.
  const std::vector<Row> rows = {
      {"[[1,5],[9,18]]", {1, 2, 3, 4, 5}},
      {"[[5,1],[0,24]]", {1, 5, 6, 0}},  // wraps over the weekend
      {"[[0,0],[0,24]]", {0}},
      {"[[3,3],[0,24]]", {3}},
      {"[[0,1],[0,24]]", {1, 0}},  // Sunday comes last in the week
      {"[[1,0],[0,24]]", {1, 2, 3, 4, 5, 6, 0}},
  };
  for (const Row& r : rows) {
    auto w = AdShowTime::FromJson(xq::json::JToken::Parse(r.value));
    ASSERT_TRUE(w) << r.value;
    EXPECT_EQ(w->WeekDays(), r.days) << r.value;
  }
  auto w = AdShowTime::FromJson(xq::json::JToken::Parse("[[1,5],[9,18]]"));
  ASSERT_TRUE(w);
  // IsShow answers whether the ad may be shown, so it is false inside the window. Hours run from 9
  // up to but not including 18: 9 and 17 are hidden, 8 and 18 are not.
  EXPECT_FALSE(w->IsShow(3, 9));  // Wednesday 09:00: hidden
  EXPECT_FALSE(w->IsShow(3, 17));
  EXPECT_TRUE(w->IsShow(3, 18));  // the end hour is outside
  EXPECT_TRUE(w->IsShow(3, 8));
  EXPECT_TRUE(w->IsShow(6, 12));  // Saturday
  // 2026-12-30 09:30 UTC is a Wednesday; at UTC+10 it is 19:30.
  const int64_t wed = 1798623000;
  // The second argument is the offset from UTC in seconds. With 0 the hour is 9, inside the
  // window; with 36000 it is 19, outside.
  EXPECT_FALSE(w->IsShowAt(wed, 0));
  EXPECT_TRUE(w->IsShowAt(wed, 10 * 3600));
  EXPECT_EQ(AdShowTime::WeekDayOf(wed, 0), 3);
  // Ten hours back from Wednesday 09:30 is Tuesday 23:30, so the offset has to be applied before
  // the day is taken.
  EXPECT_EQ(AdShowTime::WeekDayOf(wed, -10 * 3600), 2);
}

// A window needs exactly two pairs of whole numbers, with days from 0 to 6. Text and fractions are
// refused, not converted. The two values accepted at the end hold the outermost hours, 0 to 1 and
// 23 to 24.
TEST(AdShowTimeTest, MalformedValuesGiveNoWindow) {
  for (const char* value :
       {"[[1,7],[9,18]]", "[[-1,3],[9,18]]", "[[1,5],[24,24]]", "[[1,5],[9,25]]", "[[1,5],[9,0]]",
        "[[1,5]]", "[[1,5],[9]]", "[[1,5],[9,18],[1,2]]", "[[\"1\",5],[9,18]]", "[[1.5,5],[9,18]]",
        "{}", "[]", "[null,null]"}) {
    EXPECT_FALSE(AdShowTime::FromJson(xq::json::JToken::Parse(value))) << value;
  }
  EXPECT_FALSE(AdShowTime::FromJson(nullptr));
  EXPECT_TRUE(AdShowTime::FromJson(xq::json::JToken::Parse("[[0,6],[0,1]]")));
  EXPECT_TRUE(AdShowTime::FromJson(xq::json::JToken::Parse("[[6,0],[23,24]]")));
}

// The same object is asked again after each configuration change, so it has to notice a new value
// and not keep the window it parsed first.
TEST_F(AdsTest, HouseAdReadinessFollowsTheHideWindow) {
  RuvelAds ruvel;
  EXPECT_TRUE(ruvel.IsShow());  // no value: always
  // Hidden all day every day.
  SetConfig("AdHideTime", "[[1,0],[0,24]]");
  EXPECT_FALSE(ruvel.IsShow());
  // A malformed value hides nothing, with one log line however often asked.
  xq::runtime::LogCapture log;
  SetConfig("AdHideTime", "[[1,9],[0,24]]");
  EXPECT_TRUE(ruvel.IsShow());
  EXPECT_TRUE(ruvel.IsShow());
  // The all-day window from the value before must be gone too, or a malformed value would go on
  // hiding the ad.
  EXPECT_FALSE(ruvel.ShowTime);
  EXPECT_EQ(log.Count(xq::runtime::LogLevel::Warning, "AdHideTime"), 1);
}

}  // namespace
