/*
 * Exercises the main board of a signed-in player: which dialogs follow a login, when it asks the
 * server again, and how its badges, dots and timer follow their sources. StartSignedIn brings up a
 * client and the board, with an optional callback that prepares the player. The tests then cover
 * and uncover the board, advance the clock or trigger the connect event, and read the result from
 * the recorded calls, the trace and the widgets. The client is a shared instance, so a loop that
 * signs in again first destroys the menu, steps, and then destroys the client.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "core/client/RedPointEnum.h"
#include "core/client/TimerModule.h"
#include "core/links/ClientLink.h"
#include "core/links/ISeasonModule.h"
#include "core/links/StartLinks.h"
#include "core/network/NetworkModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/shop/ShopModule.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/Utils.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/util/DateTimeExt.h"
#include "lobby/LobbyModules.h"
#include "lobby/main/LobbyScreens.h"
#include "lobby/main/MainBoard.h"
#include "lobby/main/MainBoardLinks.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "lobby/support/MainBoardFixture.h"
#include "shop/ShopModules.h"
#include "shop/events/FlashSalesModel.h"

namespace xq::lobby {
namespace {

using core::testing::FakeNetwork;
using testing::MainBoardFixture;

// The sign-in dialog appears only in the cases with a location set. A player without one gets the
// location picker in Chinese and nothing in its place in English, which is why the third case
// opens no dialog. A new account adds the rename dialog in either language.
TEST_F(MainBoardFixture, DialogsOfAFreshLoginOpenInOrder) {
  struct Case {
    framework::LanguageEnum lang;
    bool locationSet;
    bool newAccount;
    std::vector<std::string> opened;  // in order; "nick" is the rename dialog
  };
  using L = framework::LanguageEnum;
  const Case cases[] = {
      {L::zh, true, false, {"sign"}},
      {L::zh, false, false, {"location"}},
      {L::en, false, false, {}},
      {L::en, true, false, {"sign"}},
      {L::zh, false, true, {"location", "nick"}},
      {L::en, true, true, {"nick", "sign"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.lang)) + " location " +
                 std::to_string(c.locationSet) + " new " + std::to_string(c.newAccount));
    // The language, the location and the new-account flag are set in the callback because the
    // dialogs are chosen during the start itself.
    StartSignedIn([&](core::PlayerModule& p) {
      framework::Localization::SetLanguage(c.lang);
      p.SetLocal(c.locationSet ? std::optional<std::string>("北京") : std::nullopt);
      p.NewAccount = c.newAccount;
      newAccount = c.newAccount;
    });
    // The rename dialog shows itself on the stack; the others record.
    core::StartLinks::Ins().ShowChangeNick = nullptr;
    // The trace has no entry for the rename dialog, so a copy is taken and "nick" is added when
    // that dialog is found on top.
    std::vector<std::string> opened = trace;
    if (TopScreen<ChangeNickDialog>()) {
      // It opened between the location and the sign-in steps.
      auto at = opened.begin();
      // With {"location"} the result is {"location", "nick"}; with {"sign"} it is {"nick",
      // "sign"}.
      if (!opened.empty() && opened.front() == "location") ++at;
      opened.insert(at, "nick");
    }
    EXPECT_EQ(opened, c.opened);
    // The step between the two lets the menu's destruction take effect while the client still
    // exists. The next case then starts on a new client.
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    core::Client::Destroy();
  }
}

TEST_F(MainBoardFixture, FeedbackIsAskedOncePerHalfHourAndTheFirstShowAlways) {
  StartSignedIn();
  ASSERT_EQ(feedbackAsks, std::vector<std::string>{"100001"}) << "the first show asks";
  EXPECT_TRUE(MainBoard::showFeedbackPoint);
  struct Step {
    double wait;  // seconds before the board comes back to the top
    size_t asks;  // asks so far
  };
  // The waits add up from the last ask. 10 and then 1780 make 1790 seconds, still under 1800; 20
  // more make 1810 and the second ask. From there 1799 is too short, and 2 more make 1801 and the
  // third. The margins leave room for the time the steps themselves take.
  const Step steps[] = {{10, 1}, {1780, 1}, {20, 2}, {1799, 2}, {2, 3}};
  framework::UITemplates::Register("UI/OtherBoard", [](runtime::GameObject&) {});
  for (const Step& s : steps) {
    SCOPED_TRACE(s.wait);
    // Covering the board and going back makes it the top screen again, which is when it checks
    // whether to ask.
    menu->Cover({"UI/OtherBoard"});
    ui.clock().Advance(s.wait);
    ui.Step();
    menu->Back(true);
    ui.Step();
    EXPECT_EQ(feedbackAsks.size(), s.asks);
  }
  // No own player id: nothing is asked, however long it has been.
  core::Client::Ins()->Player->Me()->ID = 0;
  // 4000 seconds is well past the half hour, so only the missing id can hold the question back.
  ui.clock().Advance(4000);
  board->CheckFeedbackRedPoint();
  EXPECT_EQ(feedbackAsks.size(), 3u);
}

TEST_F(MainBoardFixture, NewMessageDotsFollowTheRedPointReply) {
  struct Case {
    const char* reply;  // null: the server refuses
    bool shown;
  };
  const Case cases[] = {
      {R"({"friend":0,"request":0,"chat":0})", false},
      {R"({"friend":2,"request":0,"chat":0})", true},
      {R"({"friend":0,"request":1,"chat":0})", true},
      {R"({"friend":0,"request":0,"chat":5})", true},
      {nullptr, false},
  };
  // Stored as a string but sent as a number. It is set before the start, and the chat time is left
  // unset to show its default.
  runtime::PlayerPrefs::SetString("LastFriendQuery", "1766990000");
  StartSignedIn();
  // With no dots the loops below would check nothing and still pass.
  ASSERT_FALSE(board->newMsg.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply ? c.reply : "refused");
    // Lit first, so that a reply that leaves them hidden is seen to hide them.
    for (auto& dot : board->newMsg) dot->SetActive(true);
    rpc.errors.clear();
    if (c.reply) {
      rpc.results["Friend.RedPoint"] = json::JObject::Parse(c.reply);
    } else {
      // The previous reply, with chat 5, is still registered, so dots that hide here do so because
      // of the refusal.
      rpc.errors["Friend.RedPoint"] = "服务器繁忙";
    }
    // Drops the calls made so far, so that the list holds just what the connect event causes.
    rpc.calls.clear();
    FakeNetwork::EvtConnect.Trigger();
    ASSERT_EQ(rpc.Actions(), std::vector<std::string>{"Friend.RedPoint"});
    EXPECT_EQ(rpc.calls[0].param->Item("friend")->OptLong(0), 1766990000);
    // The fallback of -1 tells a missing member apart from a 0 that was really sent.
    EXPECT_EQ(rpc.calls[0].param->Item("chat")->OptLong(-1), 0) << "unset: 0";
    EXPECT_FALSE(rpc.calls[0].block);
    for (auto& dot : board->newMsg) EXPECT_EQ(dot->activeSelf(), c.shown);
  }
  // Logged out: the dots hide and nothing is asked.
  net.isLogin = false;
  rpc.calls.clear();
  board->CheckNewMsg();
  EXPECT_TRUE(rpc.calls.empty());
  EXPECT_FALSE(board->NewMsgShown());
}

TEST_F(MainBoardFixture, SpeakingBanAlertOnlyWhileItRunsAndOnTheFirstLogin) {
  // The bans are absolute times in seconds. The table holds only while the fixture's server time
  // lies after now - 60 and before now + 3 days.
  const int64_t now = 1767000000;
  struct Case {
    int64_t ban;
    bool firstLogin;
    bool alert;
  };
  const Case cases[] = {
      {now + 3 * 86400, true, true},
      {now - 60, true, false},
      {now + 3 * 86400, false, false},
      {0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ban - now) + (c.firstLogin ? " first" : " reconnect"));
    // Both values are static and outlive a case, so each case sets both, and does so before the
    // start, where the alert is decided.
    core::NetworkModule::ForbidSpeak = c.ban;
    core::NetworkModule::FirstLogin2 = c.firstLogin;
    StartSignedIn();
    framework::CommonDialog* alert = TopScreen<framework::CommonDialog>();
    ASSERT_EQ(alert != nullptr, c.alert);
    if (alert) {
      // The end date on the server's day, UTC+8.
      const framework::DateTime end = framework::DateTimeExt::ToDateTime(c.ban);
      // A date with a four-digit year takes ten characters and the terminator.
      char date[16];
      std::snprintf(date, sizeof date, "%04d/%02d/%02d", end.year, end.month, end.day);
      EXPECT_EQ(alert->ContentText->text(),
                framework::LocalizedUtil::t("NetworkModule_OnLogin_forbidSpeak", {date}));
    }
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    core::Client::Destroy();
  }
}

TEST_F(MainBoardFixture, FlashSaleIsAskedOnResumeOnlyWhenItMayShow) {
  framework::UITemplates::Register("UI/OtherBoard", [](runtime::GameObject&) {});
  for (bool canShow : {false, true}) {
    SCOPED_TRACE(canShow);
    StartSignedIn();
    // The client holds the flash sales through an interface; the cast reaches the shop's own
    // model, where canShow can be set.
    auto* sales = dynamic_cast<shop::FlashSalesModel*>(core::Client::Ins()->FlashSales);
    ASSERT_NE(sales, nullptr);
    sales->Vo().canShow = canShow;
    // A refused query opens the offer all the same.
    rpc.errors["FlashSales.Query"] = "没有活动";
    menu->Cover({"UI/OtherBoard"});
    // Clearing after the board is covered leaves just the calls and openings that the return
    // causes.
    rpc.calls.clear();
    trace.clear();
    menu->Back(true);
    ui.Step();
    const auto actions = rpc.Actions();
    // Counted by name, since the return may send other requests as well.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "FlashSales.Query"), canShow ? 1 : 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "sale first"), canShow ? 1 : 0);
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    core::Client::Destroy();
  }
}

TEST_F(MainBoardFixture, SeasonTitleAndBadgesFollowTheirSources) {
  StartSignedIn([](core::PlayerModule&) {
    // The badge compares the two numbers: last season 3 against current season 5 lights it.
    core::Client::Ins()->Season->LastSeason = 3;
    core::Client::Ins()->Season->CurSeason = 5;
  });
  ASSERT_TRUE(board->seasonText && board->seasonRedPoint && board->shopRedPoint);
  EXPECT_EQ(board->seasonText->text(), framework::Utils::SeasonTitle(5));
  EXPECT_TRUE(board->seasonRedPoint->activeSelf()) << "two seasons on: the badge";
  // A later login brings the next season's numbers.
  core::Client::Ins()->Season->CurSeason = 6;
  // Changing the number is not enough for the check; the connect event makes the board read it
  // again.
  FakeNetwork::EvtConnect.Trigger();
  EXPECT_EQ(board->seasonText->text(), framework::Utils::SeasonTitle(6));
  // The shop's badge follows its mark, until the board closes.
  auto mark = core::Client::Ins()->Shop->NotifyMark;
  EXPECT_FALSE(board->shopRedPoint->activeSelf());
  mark->ChangeNotify(true);
  EXPECT_TRUE(board->shopRedPoint->activeSelf());
  mark->ChangeNotify(false);
  EXPECT_FALSE(board->shopRedPoint->activeSelf());
  // The placeholder notice goes once a banner has loaded.
  ASSERT_TRUE(board->tempNotice);
  EXPECT_TRUE(board->tempNotice->activeSelf());
  core::EventManager::Activity_BannerLoaded.Trigger();
  EXPECT_FALSE(board->tempNotice->activeSelf());
}

TEST_F(MainBoardFixture, TheBadgeTimerTicksEverySecondWhileTheBoardIsOpen) {
  StartSignedIn();
  // The timer module runs while the player is logged in.
  core::ClientLink::SetLoggedIn(true);
  int ticks = 0;
  core::EventManager::RedPoint_UpdateEvent.Register([&ticks](auto&, const core::EventArgs& a) {
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(std::any_cast<core::RedPointEnum>(a[0]), core::RedPointEnum::TimeGift);
    ticks++;
  });
  // Ticks one second apart give three in 3.05 seconds, or four if one falls right at the start,
  // hence the two bounds.
  ui.Run(3.05);
  EXPECT_GE(ticks, 3);
  EXPECT_LE(ticks, 4);
  // Covered: it goes on. Closed: it stops.
  framework::UITemplates::Register("UI/OtherBoard", [](runtime::GameObject&) {});
  menu->Cover({"UI/OtherBoard"});
  const int covered = ticks;
  ui.Run(2.05);
  EXPECT_GT(ticks, covered);
  EXPECT_FALSE(MainBoard::InMainBoard);
  // The first Back removes the covering board and the second closes the main board itself.
  menu->Back(true);
  menu->Back(true);
  ui.Step();
  const int closed = ticks;
  ui.Run(3.05);
  EXPECT_EQ(ticks, closed);
  // The logged-in state is shared, so it is put back for the tests that follow.
  core::ClientLink::SetLoggedIn(false);
}

}  // namespace
}  // namespace xq::lobby
