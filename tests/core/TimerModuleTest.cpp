#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/client/TimerModule.h"
#include "core/links/ClientLink.h"
#include "framework/util/DateTimeExt.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"

using namespace xq::core;
using xq::framework::DateTimeExt;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::TestDriver;

namespace {

// A logged-in client on a test clock whose frames last a quarter second.
class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    ClientLink::SetClientExists(true);
    ClientLink::SetClientInited(true);
    ClientLink::SetLoggedIn(true);
    timers = std::make_unique<TimerModule>();
  }
  void TearDown() override {
    timers.reset();
    ClientLink::SetClientExists(false);
  }
  void SetWall(int64_t unixSeconds) { d.clock().SetUnixMillis(unixSeconds * 1000); }
  int64_t Wall() { return d.clock().UnixSeconds(); }
  // Runs until the next check has happened.
  void NextCheck() { d.Run(1.25); }
  TimerModule::Action Log(const std::string& what) {
    return [this, what] { log.push_back(what); };
  }

  TestDriver d{0.25};
  std::unique_ptr<TimerModule> timers;
  std::vector<std::string> log;
  int keyA = 0, keyB = 0, keyC = 0;  // addresses name the actions
};

}  // namespace

TEST_F(Timers, DueWallClockTimersFireOnceOldestFirst) {
  d.Run(2);
  SetWall(90);
  timers->AddTimer(101, &keyB, Log("101"));
  timers->AddTimer(100, &keyA, Log("100"));
  timers->AddTimer(200, &keyC, Log("200"));
  SetWall(105);
  NextCheck();
  EXPECT_EQ(log, (std::vector<std::string>{"100", "101"}));
  EXPECT_EQ(timers->TimerCount(), 1u);

  SetWall(199);
  NextCheck();
  EXPECT_EQ(log.size(), 2u);
  SetWall(200);
  NextCheck();
  NextCheck();
  EXPECT_EQ(log.back(), "200");
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(Timers, TheSameActionAtOneTimeIsRegisteredOnce) {
  d.Run(2);
  const int64_t t = Wall() + 5;
  for (int i = 0; i < 3; i++) timers->AddTimer(t, &keyA, Log("a"));
  timers->AddTimer(t, &keyB, Log("b"));
  d.Run(7);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Timers, MidnightOnTheServersDayFiresAt1600Utc) {
  d.Run(2);
  SetWall(1767196800 + 86400 - 3);  // 23:59:57 on 2026-01-01 in UTC+8
  const int64_t midnight = DateTimeExt::GetTodayStart(Wall()) + 86400;
  EXPECT_EQ(midnight % 86400, 57600) << "16:00 UTC";
  int fired = 0;
  int64_t firedAt = 0;
  timers->AddTimer(midnight, &keyA, [&] {
    fired++;
    firedAt = Wall();
  });
  d.Run(2.5);
  EXPECT_EQ(fired, 0);
  d.Run(2);
  EXPECT_EQ(fired, 1);
  EXPECT_GE(firedAt, midnight);
  EXPECT_LT(firedAt, midnight + 2);
}

TEST_F(Timers, NothingRunsLoggedOutAndOverdueTimersFireAtTheNextCheck) {
  d.Run(2);
  const int64_t start = Wall();
  ClientLink::SetLoggedIn(false);
  // Three daily re-queries and a period timer fall due during a long offline gap.
  int days[3] = {0, 0, 0};
  for (int i = 2; i >= 0; i--)
    timers->AddTimer(start + 86400 * (i + 1), &days[i], Log("day" + std::to_string(i + 1)));
  timers->AddUpdateTimer(1, &keyA, Log("tick"));
  d.Run(5);
  d.clock().SetUnixMillis((start + 4 * 86400) * 1000);
  d.Run(5);
  EXPECT_TRUE(log.empty());

  ClientLink::SetLoggedIn(true);
  NextCheck();
  EXPECT_EQ(log, (std::vector<std::string>{"day1", "day2", "day3", "tick"}));
  NextCheck();
  EXPECT_EQ(log.size(), 5u) << "the wall-clock timers fired once";
}

TEST_F(Timers, PeriodTimersShareARecordAndRunOncePerCheck) {
  d.Run(3);
  timers->AddUpdateTimer(1, &keyA, Log("a"));
  timers->AddUpdateTimer(1, &keyB, Log("b"));
  timers->AddUpdateTimer(60, &keyC, Log("minute"));
  EXPECT_EQ(timers->UpdateTimerCount(), 2u);
  NextCheck();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}))
      << "the minute timer waits until the app has run a minute";
  log.clear();
  d.Run(10);
  // A check every 1.25 s of quarter-second frames: 8 checks in 10 s.
  EXPECT_EQ(log.size(), 16u);
  for (size_t i = 0; i + 1 < log.size(); i += 2) EXPECT_EQ(log[i] + log[i + 1], "ab");
  d.Run(60);
  EXPECT_NE(std::find(log.begin(), log.end(), "minute"), log.end());
}

TEST_F(Timers, ChangesDuringACheckCountFromTheNextCheck) {
  d.Run(3);
  timers->AddUpdateTimer(1, &keyA, [&] {
    log.push_back("self");
    timers->RemoveUpdateTimer(1, &keyA);
  });
  timers->AddUpdateTimer(2, &keyB, [&] {
    log.push_back("remover");
    timers->RemoveUpdateTimer(3, &keyC);
    timers->AddUpdateTimer(0.5f, &keyA, Log("added"));
    timers->AddTimer(Wall(), &keyA, Log("added wall"));
  });
  timers->AddUpdateTimer(3, &keyC, Log("removed"));
  NextCheck();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "remover"}));
  EXPECT_EQ(timers->UpdateTimerCount(), 2u) << "the emptied records are dropped";
  log.clear();
  NextCheck();
  EXPECT_EQ(log.front(), "added wall");
  EXPECT_NE(std::find(log.begin(), log.end(), "added"), log.end());
}

TEST_F(Timers, AFailingActionIsLoggedAndTheCheckGoesOn) {
  d.Run(2);
  const int64_t t = Wall() + 2;
  timers->AddTimer(t, &keyA, [] { throw std::runtime_error("bad"); });
  timers->AddTimer(t, &keyB, Log("after"));
  LogCapture cap;
  d.Run(4);
  EXPECT_EQ(cap.Count(LogLevel::Error, "bad"), 1);
  EXPECT_EQ(log, std::vector<std::string>{"after"});
  EXPECT_EQ(timers->TimerCount(), 0u) << "the failed timer counts as fired";
}

TEST_F(Timers, DestroyEmptiesBothTablesAndDeadOwnersAreDropped) {
  d.Run(2);
  {
    xq::runtime::Lifetime screen;
    timers->AddUpdateTimer(1, &keyA, Log("dead"), screen.Token());
  }
  timers->AddUpdateTimer(1, &keyB, Log("alive"));
  NextCheck();
  EXPECT_EQ(log, std::vector<std::string>{"alive"});
  timers->AddTimer(Wall() + 1, &keyA, Log("wall"));
  timers->Destroy();
  EXPECT_EQ(timers->TimerCount(), 0u);
  EXPECT_EQ(timers->UpdateTimerCount(), 0u);
  d.Run(3);
  EXPECT_EQ(log.size(), 1u);
}
