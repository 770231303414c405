/*
 * Checks how a notification's clock fields or delay become Unix milliseconds, and how the module
 * passes its entries to the native host. The fixture controls the process time zone through TZ,
 * the present moment through the test driver's clock, and the host through a ScriptedHost that
 * records calls. Tests set zone and clock first, then convert or register, and compare the
 * recorded arguments with expected times written in UTC.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/native/NativeModule.h"
#include "core/notify/NotificationModule.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/util/DateTimeExt.h"
#include "runtime/core/TestDriver.h"
#include "runtime/host/ScriptedHost.h"

using namespace xq::core;
using xq::framework::DateTime;
using xq::framework::DateTimeExt;
using xq::runtime::HostArg;
using xq::runtime::ScriptedHost;

namespace {

// Central European rules, written out so that no zone database is needed:
// +1, and +2 from the last Sunday of March 02:00 to the last Sunday of
// October 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// US Eastern: -5, and -4 from the second Sunday of March 02:00 to the first
// Sunday of November 02:00.
constexpr const char* kUsEastern = "EST5EDT,M3.2.0,M11.1.0";

// Expected times are given as UTC calendar fields, so they do not pass through the zone rules
// being tested.
int64_t Utc(int y, int mo, int d, int h, int mi, int s = 0) {
  return DateTimeExt::ToEpochSeconds(DateTime{y, mo, d, h, mi, s});
}

class NotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied because the pointer from getenv may go stale once setenv runs. An empty
    // optional means TZ was not set, and TearDown then removes it instead of writing a value.
    if (const char* tz = std::getenv("TZ")) previousTz_ = tz;
    NativeModule::ResetHost();
    // InstallHost returns the host it replaces, which TearDown puts back.
    previousHost_ = xq::runtime::InstallHost(host);
  }
  void TearDown() override {
    if (previousTz_)
      setenv("TZ", previousTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    xq::runtime::InstallHost(previousHost_);
    NativeModule::ResetHost();
  }
  void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    // The C library may keep using the old zone until tzset rereads TZ, so each change of the
    // variable is followed by this call.
    tzset();
  }
  void SetNow(int64_t unixSeconds) { driver.clock().SetUnixMillis(unixSeconds * 1000); }

  xq::runtime::TestDriver driver;
  std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();

 private:
  std::optional<std::string> previousTz_;
  std::shared_ptr<xq::runtime::NativeHost> previousHost_;
};

}  // namespace

TEST_F(NotificationTest, ClockTimesUseTheOffsetOfTheFiringTimeAcrossDaylightSaving) {
  struct Row {
    const char* tz;
    int64_t now;
    // A value of -1 leaves the field unset.
    int hour, minute, second;
    int64_t fires;
    const char* what;
  };
  // In the March rows the present offset is +1, but 20:00 that evening is already at +2 and so
  // fires at 18:00 UTC; using the present offset would give 19:00. The skipped 02:30 is read at
  // +1, giving 01:30 UTC, which is 03:30 on the summer clock. In October 02:30 comes twice, and
  // the first, at +2, is 00:30 UTC. The last row lies before now and is not moved to the next day.
  const std::vector<Row> rows = {
      {kCentralEurope, Utc(2026, 1, 10, 9, 0), 20, -1, -1, Utc(2026, 1, 10, 19, 0), "winter day"},
      {kCentralEurope, Utc(2026, 7, 10, 9, 0), 20, 15, 30, Utc(2026, 7, 10, 18, 15, 30),
       "summer day"},
      // 29 March 2026, 00:30 local (winter time): the clocks go forward at 02:00.
      {kCentralEurope, Utc(2026, 3, 28, 23, 30), 1, 0, 0, Utc(2026, 3, 29, 0, 0),
       "before the change"},
      {kCentralEurope, Utc(2026, 3, 28, 23, 30), 20, -1, -1, Utc(2026, 3, 29, 18, 0),
       "after the change, summer offset"},
      {kCentralEurope, Utc(2026, 3, 28, 23, 30), 2, 30, 0, Utc(2026, 3, 29, 1, 30),
       "skipped time lands after the gap"},
      {kCentralEurope, Utc(2026, 3, 28, 23, 30), 3, 0, 0, Utc(2026, 3, 29, 1, 0),
       "first hour of summer time"},
      // 25 October 2026, 00:30 local (summer time): the clocks go back at 03:00.
      {kCentralEurope, Utc(2026, 10, 24, 22, 30), 20, -1, -1, Utc(2026, 10, 25, 19, 0),
       "after going back, winter offset"},
      {kCentralEurope, Utc(2026, 10, 24, 22, 30), 2, 30, 0, Utc(2026, 10, 25, 0, 30),
       "repeated time is its first occurrence"},
      {kCentralEurope, Utc(2026, 10, 24, 22, 30), 1, 0, 0, Utc(2026, 10, 24, 23, 0),
       "before going back"},
      // 8 March 2026, 01:00 local in New York: forward at 02:00.
      {kUsEastern, Utc(2026, 3, 8, 6, 0), 20, -1, -1, Utc(2026, 3, 9, 0, 0),
       "west of UTC, after the change"},
      {kUsEastern, Utc(2026, 3, 8, 6, 0), 0, 30, 0, Utc(2026, 3, 8, 5, 30),
       "west of UTC, earlier today"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    UseZone(r.tz);
    SetNow(r.now);
    NotificationTime t;
    t.Hour = r.hour;
    t.Minute = r.minute;
    t.Second = r.second;
    EXPECT_EQ(t.ToTimeMillis(), r.fires * 1000);
  }
}

TEST_F(NotificationTest, UnsetFieldsBecomeTheCurrentHourAndZeroAndAreKept) {
  UseZone(kCentralEurope);
  SetNow(Utc(2026, 1, 10, 9, 42, 17));  // 10:42:17 local
  NotificationTime t;
  // The local hour 10 is filled in, with minute and second 0, so the result is 10:00 local, or
  // 09:00 UTC, some 42 minutes before now.
  EXPECT_EQ(t.ToTimeMillis(), Utc(2026, 1, 10, 9, 0) * 1000);
  EXPECT_EQ(t.Hour, 10);
  EXPECT_EQ(t.Minute, 0);
  EXPECT_EQ(t.Second, 0);
  // The local hour is now 12, but the first conversion wrote 10 into Hour, so a reused
  // NotificationTime does not follow the clock.
  driver.clock().Advance(2 * 3600);
  EXPECT_EQ(t.ToTimeMillis(), Utc(2026, 1, 10, 9, 0) * 1000) << "keeps the hour it took";
}

TEST_F(NotificationTest, AddSecondCountsFromNowWhateverTheClockFieldsHold) {
  UseZone(kCentralEurope);
  // 01:59:30 local on the day the clocks go forward: one minute later is 03:00:30.
  const int64_t now = Utc(2026, 3, 29, 0, 59, 30);
  // The extra 250 ms show that the delay is added to the exact present time and not to a whole
  // second.
  driver.clock().SetUnixMillis(now * 1000 + 250);
  NotificationTime t;
  t.Hour = 20;
  t.Minute = 5;
  t.AddSecond = 60;
  EXPECT_EQ(t.ToTimeMillis(), (now + 60) * 1000 + 250);
  EXPECT_EQ(t.Hour, 20);
}

TEST_F(NotificationTest, InitWithdrawsThenStarts) {
  NotificationModule m;
  bool done = false;
  m.Init(xq::framework::JsonLiteDB(), [&] {
    done = true;
    // The withdrawal must already be recorded when the callback runs, and the callback itself runs
    // before Init returns.
    EXPECT_EQ(host->CallCount("cleanNotification"), 1);
  });
  EXPECT_TRUE(done);
}

TEST_F(NotificationTest, RegisterHandsEveryDailyEntryInOrderAndSendDoesNotRepeat) {
  UseZone(kCentralEurope);
  SetNow(Utc(2026, 1, 10, 9, 0));
  NotificationModule m;
  m.Register();
  EXPECT_TRUE(host->Calls().empty()) << "nothing registered, nothing sent";

  auto evening = std::make_shared<NotificationInfo>(NotificationInfo{"Evening", "Play", {}});
  evening->Time.Hour = 20;
  auto morning = std::make_shared<NotificationInfo>(NotificationInfo{"Morning", "Puzzle", {}});
  morning->Time.Hour = 8;
  m.AddRepeat(evening);
  m.AddRepeat(morning);
  // Entries are compared by pointer: adding the same object again is ignored, while the equal copy
  // made below counts as a third entry.
  m.AddRepeat(evening);
  EXPECT_EQ(m.RepeatDayMessage.size(), 2u);
  m.AddRepeat(std::make_shared<NotificationInfo>(*evening));  // an equal but other entry
  EXPECT_EQ(m.RepeatDayMessage.size(), 3u);
  // Drops the copy, so that two calls are expected from Register.
  m.RepeatDayMessage.pop_back();

  m.Register();
  auto calls = host->Calls("localNotification");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Arg(0), "Evening");
  EXPECT_EQ(calls[0].Arg(1), "Play");
  EXPECT_EQ(calls[0].args[2].kind, HostArg::Kind::Long);
  // 20:00 at +1 is 19:00 UTC. The time goes over as a Long in milliseconds, and the argument after
  // it is the repeat flag.
  EXPECT_EQ(calls[0].args[2].AsLong(), Utc(2026, 1, 10, 19, 0) * 1000);
  EXPECT_EQ(calls[0].Arg(3), "true");
  EXPECT_EQ(calls[1].Arg(0), "Morning");
  // 08:00 local is 07:00 UTC, two hours before now; Register passes it on unchanged.
  EXPECT_EQ(calls[1].args[2].AsLong(), Utc(2026, 1, 10, 7, 0) * 1000) << "may lie in the past";

  // Without clearing, the two calls from Register would still be counted below.
  host->ClearRecords();
  NotificationInfo once{"Gift", "Ready", {}};
  once.Time.AddSecond = 30;
  m.Send(once);
  calls = host->Calls("localNotification");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Arg(3), "false");
  EXPECT_EQ(calls[0].args[2].AsLong(), (Utc(2026, 1, 10, 9, 0) + 30) * 1000);
}
