/*
 * Drives CChessTimer with a hand-moved clock and checks the limit of a turn, the time charged for
 * it and the times on show. A turn runs from TurnStart to TurnEnd; Set changes the time used, and
 * Restore also rebuilds a turn under way. The timer asks a callback for its rule, so a test can
 * change or remove the rule at any moment. Used time is kept in whole seconds, with a started
 * second counted as a full one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/CChessTimer.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"

namespace xq::engine {
namespace {

using runtime::LogCapture;
using runtime::LogLevel;
using runtime::TestClock;

// A clock on a test clock whose rule the test can change, as a stall desk's
// rule changes under a running game.
class ClockTest : public ::testing::Test {
 protected:
  std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
  // 300 s of base time, a step of 30 s, a countdown of 30 s and no addition per step.
  std::optional<TimeOption> rule = TimeOption(300, 30, 30, 0);
  // The timer takes the clock when it is constructed, so it must be declared after it. The
  // callback reads rule through this, so a later assignment reaches the timer.
  CChessTimer timer{clock, [this] { return rule; }};

  // One turn of the given length, started after the side has used `used` seconds.
  void PlayTurn(int64_t used, double seconds) {
    timer.Set(used);
    timer.TurnStart();
    clock->Advance(seconds);
  }
};

TEST_F(ClockTest, LimitOfATurnFollowsTheBaseTimeLeft) {
  struct Case {
    int64_t used;
    int64_t limit;
  } cases[] = {
      {0, 30},    // base time covers a whole step
      {270, 30},  // exactly one step of base left
      {280, 50},  // 20 s of base left, then the countdown
      {290, 40},  // 10 s of base left, then the countdown
      {300, 30},  // base spent: the countdown only
      {400, 30},  // used beyond the base (server figures)
  };
  for (const Case& c : cases) {
    CChessTimer t(clock, [this] { return rule; });
    t.Set(c.used);
    t.TurnStart();
    EXPECT_EQ(t.StepLimit(), c.limit) << "used " << c.used;
  }
}

TEST_F(ClockTest, FinishedTurnIsChargedToTheBaseTime) {
  struct Case {
    const char* what;
    int64_t stepAdd;
    int64_t used;
    double seconds;
    bool addStep;
    int64_t usedAfter;
  } cases[] = {
      {"a started second counts whole", 0, 0, 0.001, true, 1},
      {"3.2 s counts as 4 s", 0, 0, 3.2, true, 4},
      {"a whole second is not rounded up", 0, 10, 3.0, true, 13},
      {"more than the base left uses it up exactly", 0, 290, 12, true, 300},
      {"exactly the base left uses it up", 0, 290, 10, true, 300},
      {"base spent before the turn: not charged", 0, 300, 10, true, 300},
      {"the addition goes to the used time", 5, 0, 3.2, true, 9},
      {"the addition also after a turn of no time", 5, 20, 0, true, 25},
      {"no addition when not asked", 5, 0, 3.2, false, 4},
  };
  for (const Case& c : cases) {
    rule = TimeOption(300, 30, 30, c.stepAdd);
    PlayTurn(c.used, c.seconds);
    timer.TurnEnd(c.addStep);
    EXPECT_EQ(timer.TotalTimeUsed(), c.usedAfter) << c.what;
    EXPECT_FALSE(timer.IsRunning()) << c.what;
  }
}

TEST_F(ClockTest, StoppedClockShowsTheNextTurnsTimes) {
  struct Case {
    int64_t used;
    int64_t stepRemain;
    int timeRemain;
    const char* timeText;
  } cases[] = {
      {0, 30, 300, "05:00"},
      {290, 10, 10, "00:10"},
      {300, 30, 30, "00:30"},  // base spent: the countdown
  };
  for (const Case& c : cases) {
    timer.Set(c.used);
    EXPECT_EQ(timer.StepTimeRemain(), c.stepRemain) << "used " << c.used;
    EXPECT_EQ(timer.TimeRemain(), c.timeRemain) << "used " << c.used;
    EXPECT_EQ(timer.TimeRemainStr(), c.timeText) << "used " << c.used;
  }
}

TEST_F(ClockTest, RunningClockCountsDownTheStepAndTheBase) {
  struct Case {
    int64_t used;
    double seconds;
    int64_t stepRemain;
    int timeRemain;
    bool countDown;
  } cases[] = {
      {0, 10, 20, 290, false},
      {0, 0.5, 29, 299, false},  // the started second is already gone
      {290, 4, 6, 6, false},
      {290, 15, 25, 25, true},  // base eaten: on the countdown of a 40 s limit
      {300, 5, 25, 25, true},
      {300, 45, 0, 0, true},  // past the limit, never below zero
  };
  for (const Case& c : cases) {
    CChessTimer t(clock, [this] { return rule; });
    t.Set(c.used);
    t.TurnStart();
    clock->Advance(c.seconds);
    EXPECT_EQ(t.StepTimeRemain(), c.stepRemain) << c.used << " + " << c.seconds;
    EXPECT_EQ(t.TimeRemain(), c.timeRemain) << c.used << " + " << c.seconds;
    EXPECT_EQ(t.IsCountDown(), c.countDown) << c.used << " + " << c.seconds;
  }
}

TEST_F(ClockTest, TurnPastItsLimitIsMarkedAndNotCharged) {
  LogCapture log;
  // The limit is 30 s with the base spent, so reaching it exactly already counts as a time-out.
  PlayTurn(300, 30);
  timer.TurnEnd(true);
  EXPECT_EQ(log.Count(LogLevel::Info, "超时"), 1);
  EXPECT_EQ(timer.TotalTimeUsed(), 300);
  EXPECT_FALSE(timer.IsRunning());
  // A timed-out clock stays at zero after it stops, instead of showing the next turn's 30 s as a
  // stopped clock otherwise does; the next TurnStart ends this.
  EXPECT_EQ(timer.StepTimeRemain(), 0);
  EXPECT_EQ(timer.TimeRemain(), 0);
  EXPECT_EQ(timer.StepTimeRemainStr(), "00:00");

  timer.TurnStart();
  EXPECT_EQ(timer.StepTimeRemain(), 30);
  EXPECT_EQ(timer.TimeRemain(), 30);
}

TEST_F(ClockTest, TimeOutWithBaseLeftKeepsTheBaseOnShow) {
  LogCapture quiet;
  // Half a second past the 30 s limit: the step shows zero, but nothing is charged, so all 300 s
  // of base remain.
  PlayTurn(0, 30.5);
  timer.TurnEnd(false);
  EXPECT_EQ(timer.StepTimeRemain(), 0);
  EXPECT_EQ(timer.TimeRemain(), 300);

  // Set also ends the time-out display, so the step shows 30 again.
  timer.Set(100);
  EXPECT_EQ(timer.StepTimeRemain(), 30);
  EXPECT_EQ(timer.TimeRemain(), 200);
}

TEST_F(ClockTest, SetKeepsTheRunningTurnAndRecomputesItsLimit) {
  PlayTurn(0, 4);
  // The 4 s already played are kept, while the limit rises from 30 to 40 because only 10 s of base
  // are left.
  timer.Set(290);
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.StepTimeUsedMs(), 4000);
  EXPECT_EQ(timer.StepLimit(), 40);
}

TEST_F(ClockTest, TurnStartOnARunningClockKeepsItsStart) {
  PlayTurn(0, 4);
  timer.TurnStart();
  EXPECT_EQ(timer.StepTimeUsedMs(), 4000);
}

TEST_F(ClockTest, RestoreRebuildsStoppedOrRunningTurn) {
  timer.Restore(100, 0);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.TotalTimeUsed(), 100);
  EXPECT_EQ(timer.TimeRemain(), 200);

  // The second argument is the time already played in milliseconds, and zero means that no turn is
  // running. 5 s restored and 2 s more make 7, which leaves 23 of the 30.
  timer.Restore(100, 5000);
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.StepTimeUsedMs(), 5000);
  clock->Advance(2);
  EXPECT_EQ(timer.StepTimeUsed(), 7);
  EXPECT_EQ(timer.StepTimeRemain(), 23);
}

TEST_F(ClockTest, RestoreRightAfterStartupKeepsALongRunningTurn) {
  // The monotonic clock is at zero: the turn began before the app did.
  timer.Restore(0, 25'000);
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.StepTimeRemain(), 5);
}

TEST_F(ClockTest, DeviceTimeChangeDoesNotChangeTheTurn) {
  PlayTurn(0, 3);
  // One day back, then 365 days forward. The time played comes from the monotonic clock, so the 3
  // s stay 3 s.
  for (int64_t jump : {-86'400'000LL, 86'400'000LL * 365}) {
    clock->SetUnixMillis(clock->UnixMillis() + jump);
    EXPECT_EQ(timer.StepTimeUsedMs(), 3000);
    EXPECT_EQ(timer.StepTimeRemain(), 27);
    EXPECT_EQ(timer.TimeRemain(), 297);
  }
  timer.TurnEnd(false);
  EXPECT_EQ(timer.TotalTimeUsed(), 3);
}

TEST_F(ClockTest, WithoutARuleTheClockNeverRuns) {
  rule.reset();
  timer.TurnStart();
  clock->Advance(10);
  timer.TurnEnd(true);
  // Without a rule Set and Restore are ignored as well, so the time used stays 0 instead of
  // becoming 50 or 60.
  timer.Set(50);
  timer.Restore(60, 1000);
  EXPECT_FALSE(timer.Option());
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.TotalTimeUsed(), 0);
  EXPECT_EQ(timer.StepTimeUsedMs(), 0);
}

TEST_F(ClockTest, RuleIsReadAtEveryQuery) {
  timer.Set(100);
  rule = TimeOption(600, 60, 30, 0);
  // The 100 s used are kept and measured against the new base: 600 - 100 = 500.
  EXPECT_EQ(timer.TotalTimeRemain(), 500);
  EXPECT_EQ(timer.StepTime(), 60);
}

TEST(ClockFormat, MinutesAndSecondsWithLeadingZeros) {
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "00:00"}, {9, "00:09"}, {65, "01:05"}, {600, "10:00"}, {6000, "100:00"}, {-5, "00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CChessTimer::FormatToMinSecond(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace xq::engine
