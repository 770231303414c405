/*
 * Runs the battle menu board inside a signed-in client and checks its season digits, ranked
 * button, stall hall entry and light effect. OpenMenu starts the client with a chosen season and
 * stall switch, shows the board and keeps a pointer to it; Close tears both down so that a loop
 * can start over. Outcomes are read from the widgets, the tip text, the log and the calls made to
 * the fake server. Time moves only when a test steps or runs the UI.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/links/ISeasonModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "lobby/battle/BattleMenuLinks.h"
#include "lobby/battle/BattleSelectBoard.h"
#include "lobby/rank/RankLinks.h"
#include "lobby/support/MainBoardFixture.h"

namespace xq::lobby {
namespace {

class BattleMenuTest : public testing::MainBoardFixture {
 protected:
  void OpenMenu(int season, bool stalls = true) {
    // The values are captured by copy and set during sign-in, ahead of Show, so the board is built
    // with them in place.
    StartSignedIn([season, stalls](core::PlayerModule&) {
      core::Client* c = core::Client::Ins();
      c->Season->CurSeason = season;
      c->Config->IsShowStallStake = stalls;
    });
    BattleSelectBoard::Show();
    // The board is looked up only after the UI has had a step to bring it up.
    ui.Step();
    menuBoard = TopScreen<BattleSelectBoard>();
    ASSERT_NE(menuBoard, nullptr);
    ASSERT_FALSE(menuBoard->Seasons.empty());
  }
  void Close() {
    // The menu goes first and gets a step to finish, and only then is the client destroyed.
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    core::Client::Destroy();
  }
  // Gives an empty string when no tip exists, so comparisons need no null check.
  std::string Tip() const {
    framework::CommonTip* tip = framework::CommonTip::Ins();
    return tip && tip->Content ? tip->Content->text() : std::string();
  }
  // The live bursts of the shown light.
  int Bursts() const {
    int n = 0;
    // Bursts are recognised by their object's name, so renaming "Particle" would make every count
    // 0.
    for (auto* t : menuBoard->ranking->gameObject().GetComponentsInChildren<runtime::Graphic>())
      if (t->gameObject().name() == "Particle") n++;
    return n;
  }

  // Set by OpenMenu and to be used only until Close.
  BattleSelectBoard* menuBoard = nullptr;
};

TEST_F(BattleMenuTest, SeasonNumberDigits) {
  struct Case {
    int season;
    const char* left;   // null: hidden
    const char* right;  // null: hidden
  };
  // A one-digit season uses the left image alone, and 12 splits into "1" and "2". Anything outside
  // 0 to 99 hides both images and logs one warning.
  const Case cases[] = {{0, "0", nullptr}, {7, "7", nullptr},       {12, "1", "2"},
                        {99, "9", "9"},    {100, nullptr, nullptr}, {-1, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.season);
    // Keeps warnings of earlier rows out of this row's count.
    log.Clear();
    OpenMenu(c.season);
    const BattleSeason& s = *menuBoard->Seasons.front();
    EXPECT_EQ(s.leftImage->gameObject().activeSelf(), c.left != nullptr);
    EXPECT_EQ(s.rightImage->gameObject().activeSelf(), c.right != nullptr);
    if (c.left) {
      EXPECT_EQ(s.leftImage->text(), c.left);
    }
    if (c.right) {
      EXPECT_EQ(s.rightImage->text(), c.right);
    }
    EXPECT_EQ(log.Count(runtime::LogLevel::Warning, "no digits for season"), c.left ? 0 : 1);
    Close();
  }
}

TEST_F(BattleMenuTest, RankedButtonRefusesOnlyOnceTheSeasonsAreOver) {
  // 10 is the last season that may still be played and 11 the first one past the end.
  for (int season : {10, 11}) {
    SCOPED_TRACE(season);
    OpenMenu(season);
    // Makes the request fail, so the test sees that it was sent without going on into a match.
    rpc.errors["Season.Clear"] = "稍后再试";
    // Forgets the requests made while signing in.
    rpc.calls.clear();
    menuBoard->rankedBtn->onClick.Invoke();
    const bool over = season > 10;
    EXPECT_EQ(rpc.Actions(),
              over ? std::vector<std::string>{} : std::vector<std::string>{"Season.Clear"});
    // The localised notice must appear exactly when the seasons are over, so its absence is
    // checked for season 10 too.
    EXPECT_EQ(Tip() == framework::LocalizedUtil::t("UI_BATTLESELECTBOARD_ONONLINEGAMECLICK"), over);
    Close();
  }
  // The ranked result's continue comes back to the menu.
  OpenMenu(3);
  // The hook is tested before it is called, as calling an empty one would throw.
  ASSERT_TRUE(RankLinks::Ins().BattleMenuGroup);
  EXPECT_EQ(RankLinks::Ins().BattleMenuGroup(), menu->TopGroup());
}

TEST_F(BattleMenuTest, StallHallEntryFollowsTheStallSwitch) {
  struct Case {
    bool stalls;
    bool hallBuilt;
    bool opensHall;
  };
  // The hall opens only with the switch on and a hook installed; lacking either, the player gets
  // the closed notice.
  const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stalls) + std::to_string(c.hallBuilt));
    OpenMenu(1, c.stalls);
    int halls = 0;
    BattleMenuLinks::Ins().ShowStallHall =
        c.hallBuilt ? std::function<void()>([&halls] { halls++; }) : nullptr;
    EXPECT_EQ(menuBoard->stallObj->activeSelf(), c.stalls);
    // A tip left by the previous row would otherwise satisfy the check below.
    if (framework::CommonTip* tip = framework::CommonTip::Ins()) tip->Content->SetText("");
    // Called directly and not through a press, so the refusal is exercised even while the entry is
    // hidden.
    menuBoard->OnGuildSelectedClick();
    EXPECT_EQ(halls, c.opensHall ? 1 : 0);
    EXPECT_EQ(Tip() == BattleSelectBoard::kStallClosed, !c.opensHall);
    Close();
  }
}

TEST_F(BattleMenuTest, TheLightBurstsOnceWhereTheHandArrives) {
  OpenMenu(2);
  ASSERT_TRUE(menuBoard->ranking);
  RankingAnimation& light = *menuBoard->ranking;
  EXPECT_EQ(Bursts(), 0) << "nothing before the hand's move ends";
  ui.Run(0.35);
  EXPECT_EQ(Bursts(), 1);
  EXPECT_TRUE(light.ParticlePlaying());
  // Slightly longer than a burst lasts, so the one counted above must have ended.
  ui.Run(RankingAnimation::kBurstSeconds + 0.1);
  EXPECT_EQ(Bursts(), 0) << "a burst that has played is gone";
  // Covered and back, again and again: one burst at most, and a cover
  // removes the running one.
  framework::UITemplates::Register("UI/OtherBoard", [](runtime::GameObject&) {});
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    // Long enough for a burst to have begun, so the cover has one to remove.
    ui.Run(0.35);
    menu->Overlay({"UI/OtherBoard"});
    ui.Step();
    EXPECT_EQ(Bursts(), 0);
    menu->Back(true);
    ui.Step();
    ui.Run(0.2);
    // 0.2 seconds after the return the burst may or may not have started, so only the upper bound
    // is fixed.
    EXPECT_LE(Bursts(), 1);
  }
  // Makes half a second since the last return, by which time exactly one burst must be alive.
  ui.Run(0.3);
  EXPECT_EQ(Bursts(), 1);
  // Covered while no burst lives, then back: the next burst stays to play.
  ui.Run(RankingAnimation::kBurstSeconds + 0.1);
  ASSERT_EQ(Bursts(), 0);
  menu->Overlay({"UI/OtherBoard"});
  ui.Step();
  menu->Back(true);
  ui.Run(0.4);
  EXPECT_EQ(Bursts(), 1);
  // The flowing light runs for its interval, then rests; its time only grows.
  const float before = light.DeltaTime;
  // Runs past one whole cycle of light and rest, so a time that restarted with each cycle would
  // not pass unnoticed so easily.
  ui.Run(light.interval + light.wait + 0.5);
  EXPECT_GT(light.DeltaTime, before);
}

}  // namespace
}  // namespace xq::lobby
