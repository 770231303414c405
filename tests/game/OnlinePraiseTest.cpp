// The store-review prompt: the streak and the conditions before the profile
// is asked, the showings cycle with its stored keys, and the return from the
// store on the test clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client/ClientConfig.h"
#include "core/client/SystemModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "game/online/OnlineGameOverDialog.h"
#include "game/online/RequestPraiseDialog.h"
#include "game/support/EndOfGameFixture.h"

namespace xq::game {
namespace {

using core::test::Outcome;
using framework::PlayerPrefsAES;

// Plays the store-review prompt through its static functions, against a scripted profile reply and
// a clock the tests set by hand. A case records a win with SetWinCount, calls Show and steps the
// driver so that the reply is handled, then looks for the prompt in the top group. winCount and
// startReviewTime are static and outlive a test, so they are zeroed both before and after each
// one. The showings counter, the reviewed flag and the last showing are read back from the stored
// preferences.
class Praise : public testing::EndOfGameFixture {
 protected:
  void SetUp() override {
    EndOfGameFixture::SetUp();
    OnlineGameOverDialog::Register();
    client->Config->SupportReview = true;
    client->Player->ID = 42;
    RequestPraiseDialog::winCount = 0;
    RequestPraiseDialog::startReviewTime = 0;
    Games(30);
  }
  void TearDown() override {
    RequestPraiseDialog::winCount = 0;
    RequestPraiseDialog::startReviewTime = 0;
    EndOfGameFixture::TearDown();
  }
  // The total is split into wins plus 6 losses and 4 draws: Games(30) scripts 20 wins, Games(29)
  // scripts 19. A later call replaces the figures the next profile request gets.
  void Games(int total) {
    net.Script(
        "User.GetUserInfo", Outcome::Success,
        R"({"id":42,"name":"Me","win":)" + std::to_string(total - 10) + R"(,"lose":6,"draw":4})");
  }
  // Looks in the top group only, so a prompt covered by another group counts as absent. Items
  // without an instance are skipped.
  RequestPraiseDialog* Prompt() const {
    framework::UIGroup* top = stack->TopGroup();
    if (!top) return nullptr;
    for (const auto& item : top->items)
      if (auto* d = item.Instance ? item.Instance->GetComponent<RequestPraiseDialog>() : nullptr)
        return d;
    return nullptr;
  }
  // A win, then the prompt tried; whether it opened.
  bool WinAndTry() {
    RequestPraiseDialog::SetWinCount(true);
    // Cleared before Show, so that the request counts read after a try belong to that try alone.
    net.sent.clear();
    RequestPraiseDialog::Show();
    driver.Step(0);
    return Prompt() != nullptr;
  }
  void Close() {
    // Goes back only when the prompt is on top; otherwise Back would close whatever else lies
    // there.
    if (Prompt()) stack->Back(true);
    driver.Step(0);
  }
  void AdvanceDays(int days) {
    // The widening comes before the multiplication: 25 days are already 2,160,000,000 ms, more
    // than a 32-bit int holds.
    driver.clock().SetUnixMillis(driver.clock().UnixMillis() + int64_t{days} * 86400000);
  }
};

TEST_F(Praise, TheStreakAndTheStoredValuesDecideBeforeTheProfileIsAsked) {
  RequestPraiseDialog::Show();
  EXPECT_TRUE(net.sent.empty()) << "no win yet";

  RequestPraiseDialog::SetWinCount(true);
  RequestPraiseDialog::SetWinCount(false);
  RequestPraiseDialog::Show();
  EXPECT_TRUE(net.sent.empty()) << "a loss or draw ends the streak";

  ASSERT_TRUE(WinAndTry());
  ASSERT_EQ(net.Of("User.GetUserInfo").size(), 1u);
  EXPECT_EQ(net.Of("User.GetUserInfo")[0].param->ToString(), R"({"id":42})");
  EXPECT_EQ(Prompt()->rewardText->text(),
            framework::LocalizedUtil::t("RequestPraiseDialog_tips_6", {1000}));
  Close();
  EXPECT_EQ(RequestPraiseDialog::winCount, 0) << "closing resets the streak";

  Games(29);
  EXPECT_FALSE(WinAndTry()) << "29 games never see it";
  EXPECT_EQ(net.Of("User.GetUserInfo").size(), 1u) << "though the profile is fetched";

  Games(30);
  PlayerPrefsAES::SetBool(RequestPraiseDialog::kHadAlreadyReview, true);
  EXPECT_FALSE(WinAndTry());
  EXPECT_TRUE(net.sent.empty());

  // The flag is lifted first, so that only the switched-off support can stop this try.
  PlayerPrefsAES::SetBool(RequestPraiseDialog::kHadAlreadyReview, false);
  client->Config->SupportReview = false;
  EXPECT_FALSE(WinAndTry());
  EXPECT_TRUE(net.sent.empty()) << "support off sends nothing";
}

TEST_F(Praise, EveryThirdShowingRestartsTheCounterAndPausesFifteenDays) {
  // The stamp falls at 10:00 local time.
  driver.clock().SetUtcOffsetSeconds(0);
  // The first number is a whole count of days, 20454 times 86,400,000 ms, so with a zero offset
  // the added ten hours give 10:00.
  driver.clock().SetUnixMillis(1767225600000LL + 10 * 3600000LL);
  std::vector<int> counters;
  for (int i = 0; i < 3; i++) {
    ASSERT_TRUE(WinAndTry()) << "showing " << i + 1;
    counters.push_back(PlayerPrefsAES::GetInt(RequestPraiseDialog::kShowPraiseTime, 1));
    Close();
  }
  EXPECT_EQ(counters, (std::vector<int>{2, 3, 1}));
  const int64_t stamp = PlayerPrefsAES::GetLong(RequestPraiseDialog::kLastShowTime, 0);
  // Only zero-length steps run after the third showing, so the clock still reads the moment of the
  // stamp and the two can be compared exactly.
  EXPECT_EQ(stamp, RequestPraiseDialog::LocalTicks(framework::TimeUtil::Timestamp()));

  // Fifteen days later the start of the day lies 14 days and 14 hours after
  // the stamp; a day more makes 15 whole days.
  AdvanceDays(15);
  EXPECT_FALSE(WinAndTry());
  EXPECT_TRUE(net.sent.empty());
  AdvanceDays(1);
  EXPECT_TRUE(WinAndTry());
}

TEST_F(Praise, TheReturnFromTheStoreRewardsOnlyAfterMoreThanFiveSeconds) {
  // The two stays lie on either side of the limit: exactly five seconds earn nothing, six do.
  for (int away : {5, 6}) {
    SCOPED_TRACE(away);
    ASSERT_TRUE(WinAndTry());
    net.sent.clear();
    Prompt()->reviewBtn->onClick.Invoke();
    // The flag is stored on the press itself, before the return, so even a stay too short for the
    // reward marks the review as done.
    EXPECT_TRUE(PlayerPrefsAES::GetBool(RequestPraiseDialog::kHadAlreadyReview, false));
    RequestPraiseDialog::OnAppPause(true);
    driver.Step(away);
    RequestPraiseDialog::OnAppPause(false);
    // A second return without a pause in between must not send a second reward.
    RequestPraiseDialog::OnAppPause(false);
    driver.Step(0);
    EXPECT_EQ(net.Of("User.ReviewReward").size(), away > 5 ? 1u : 0u);
    EXPECT_EQ(Prompt(), nullptr) << "the prompt closes either way";
    // Without this the stored flag would keep the prompt from opening in the next round.
    PlayerPrefsAES::SetBool(RequestPraiseDialog::kHadAlreadyReview, false);
  }
}

TEST_F(Praise, TheReturnFromTheStoreClosesOnlyThePromptsOwnGroup) {
  ASSERT_TRUE(WinAndTry());
  Prompt()->reviewBtn->onClick.Invoke();
  // Something opens above the prompt while the player is away.
  framework::CommonDialog::Alert("above");
  driver.Step(6);
  framework::UIGroup* above = stack->TopGroup();
  RequestPraiseDialog::OnAppPause(false);
  driver.Step(0);
  // The group was noted before the return, so a return that closed the top group blindly would
  // fail here.
  EXPECT_EQ(stack->TopGroup(), above) << "what lies above stays";
}

}  // namespace
}  // namespace xq::game
