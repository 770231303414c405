#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/util/DateTimeExt.h"
#include "runtime/core/TestDriver.h"

using namespace xq::framework;
using xq::runtime::TestDriver;

namespace {

// Short texts that show which key and number were used.
class TimeTexts : public ::testing::Test {
 protected:
  // Two families of keys get different letters, small for time ago and capital for durations, so a
  // result shows at once which family was used.
  void SetUp() override {
    LocalizedDict::Ins().UnLoad();
    ASSERT_TRUE(LocalizedDict::Ins().LoadText("time", R"({
      "TimeSpan_Second": "s{0}", "TimeSpan_Min": "m{0}", "TimeSpan_Hour": "h{0}",
      "TimeSpan_Day": "d{0}", "TimeSpan_Long": "long",
      "UI_TIMEUTIL_STALLTIMESPAN": "S{0}", "UI_TIMEUTIL_STALLTIMESPAN_1": "M{0}",
      "UI_TIMEUTIL_STALLTIMESPAN_2": "H{0}", "UI_TIMEUTIL_STALLTIMESPAN_3": "D{0}",
      "UI_TIMEUTIL_STALLTIMESPAN_4": "LONG"})"));
  }
  void TearDown() override { LocalizedDict::Ins().UnLoad(); }
  TestDriver d;
};

}  // namespace

TEST_F(TimeTexts, TimeAgoAtItsBoundaries) {
  // Read once for all rows. Those such as 59 and 60 hold only if the clock does not move on before
  // the calls below.
  const int64_t now = TimeUtil::Timestamp();
  // A time 30 seconds ahead counts as zero seconds ago. The last row is 30 days, 30 * 86400 =
  // 2592000, where the number gives way to a fixed text.
  const std::pair<int64_t, const char*> cases[] = {
      {-30, "s0"},  {0, "s0"},      {59, "s59"},   {60, "m1"},       {3599, "m59"},
      {3600, "h1"}, {86399, "h23"}, {86400, "d1"}, {2591999, "d29"}, {2592000, "long"},
  };
  for (auto [ago, expected] : cases) EXPECT_EQ(TimeUtil::TimeSpan(now - ago), expected) << ago;
}

TEST_F(TimeTexts, DurationInItsLargestUnit) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "S0"},      {59, "S59"},   {60, "M1"},       {3599, "M59"},     {3600, "H1"},
      {86399, "H23"}, {86400, "D1"}, {2591999, "D29"}, {2592000, "LONG"},
  };
  for (auto [s, expected] : cases) EXPECT_EQ(TimeUtil::StallTimeSpan(s), expected) << s;
}

TEST(TimeUtil, CountDownAndClockTexts) {
  // Minutes run on past 59: 3725 is 62 * 60 + 5, hence 62:05.
  const std::pair<int64_t, const char*> minutes[] = {
      {0, "00:00"}, {307, "05:07"}, {3599, "59:59"}, {3600, "60:00"}, {3725, "62:05"},
  };
  for (auto [s, expected] : minutes) EXPECT_EQ(TimeUtil::FormatTimeMin(s), expected) << s;
  // The same 3725 seconds with hours split off: 3600 + 2 * 60 + 5. The second argument has no
  // influence on the result.
  EXPECT_EQ(TimeUtil::MMFormatTime(3725, "ignored"), "01:02:05");
  EXPECT_EQ(TimeUtil::MMFormatTime(100 * 3600), "100:00:00");
  EXPECT_EQ(TimeUtil::TimePlusZero(7), "07");
  EXPECT_EQ(TimeUtil::TimePlusZero(12), "12");
}

TEST(TimeUtil, DateTimeTextUsesTheDeviceZone) {
  TestDriver d;
  d.clock().SetUtcOffsetSeconds(8 * 3600);
  EXPECT_EQ(TimeUtil::FormatTime(0), "1970-01-01 08:00:00");
  d.clock().SetUtcOffsetSeconds(-5 * 3600);
  // This second is 23:59:59 UTC on 29 February, and five hours less stays on the leap day.
  EXPECT_EQ(TimeUtil::FormatTime(1709251199), "2024-02-29 18:59:59");
  // Single quotes keep their letters out of the pattern, so at is printed as it stands. Here h is
  // the 12-hour clock and H the 24-hour one.
  EXPECT_EQ(TimeUtil::FormatTime(1709251199, "yy/M/d h:mm tt 'at' H"), "24/2/29 6:59 PM at 18");
}

// A zone with daylight saving: each time is shown with its own offset, not
// with the one in force today.
TEST(TimeUtil, DateTimeTextUsesEachTimesOwnOffset) {
  const char* old = std::getenv("TZ");
  // A copy, since the setenv call that follows may invalidate the pointer from getenv.
  const std::string saved = old ? old : "";
  // POSIX zone strings count westward, so -1 means UTC+1. Summer time runs from the last Sunday in
  // March to the last Sunday in October.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  TestDriver d;
  d.clock().SetUnixMillis(1767225600000LL);  // 2026-01-01 00:00 UTC: winter, UTC+1
  // Today's offset is one hour. Used for the July row it would give 13:00 instead of 14:00.
  d.clock().SetUtcOffsetSeconds(3600);
  const std::pair<int64_t, const char*> cases[] = {
      {1767225600, "2026-01-01 01:00:00"},  // winter
      {1782907200, "2026-07-01 14:00:00"},  // 12:00 UTC in summer, UTC+2
      {1774746000, "2026-03-29 03:00:00"},  // the first second of summer time
      {1774745999, "2026-03-29 01:59:59"},  // the last of winter time
  };
  for (auto [t, expected] : cases) EXPECT_EQ(TimeUtil::FormatTime(t), expected) << t;
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // Makes the C library read TZ again, so that later tests get the restored zone.
  tzset();
}

TEST(TimeUtil, LocalZoneCutsFractionalHoursTowardZero) {
  TestDriver d;
  // 19800 seconds are 5.5 hours and give 5; -12600 are -3.5 and give -3, where rounding down would
  // give -4.
  const std::pair<int, int> cases[] = {{8 * 3600, 8}, {19800, 5}, {-12600, -3}, {0, 0}};
  for (auto [offset, hours] : cases) {
    d.clock().SetUtcOffsetSeconds(offset);
    EXPECT_EQ(TimeUtil::LocalZone(), hours) << offset;
  }
}

TEST(DateTimeExt, DaysStartAtMidnightUtcPlus8) {
  // 57600 is 16:00 UTC, midnight in UTC+8, and so starts its own day. One second earlier belongs
  // to the day that began at -28800, which means the division has to round down for times before
  // the first such midnight.
  const std::pair<int64_t, int64_t> cases[] = {
      {86399, 57600},  // 1970-01-01 23:59:59 UTC is already 1970-01-02 in UTC+8
      {57600, 57600},           {57599, -28800}, {0, -28800},
      {1767225600, 1767196800},  // 2026-01-01 00:00 UTC is 08:00 on the server's day
  };
  for (auto [t, start] : cases) EXPECT_EQ(DateTimeExt::GetTodayStart(t), start) << t;
}

TEST(DateTimeExt, CalendarValuesRoundTrip) {
  EXPECT_EQ(DateTimeExt::ToDateTime(0), (DateTime{1970, 1, 1, 8, 0, 0}));
  const DateTime leap{2024, 2, 29, 23, 59, 59};
  EXPECT_EQ(DateTimeExt::ToDateTime(DateTimeExt::ToTimeStamp(leap)), leap);
  // One second before the epoch: the time of day must borrow from the hour and not turn negative.
  EXPECT_EQ(DateTimeExt::ToDateTime(-1), (DateTime{1970, 1, 1, 7, 59, 59}));
  EXPECT_EQ(DateTimeExt::ToTimeStamp(DateTime{1970, 1, 1, 8, 0, 0}), 0);
}

TEST(DateTimeExt, TimeFormatDividesByTheUnit) {
  // 7199 is one second short of two hours, so the result shows whole units with the rest dropped:
  // 1 hour or 119 minutes, not 2 or 120.
  EXPECT_EQ(DateTimeExt::GetTimeFormat(7199, DateTimeExt::TimeUnit::Hour), 1);
  EXPECT_EQ(DateTimeExt::GetTimeFormat(7199, DateTimeExt::TimeUnit::Minute), 119);
  EXPECT_EQ(DateTimeExt::GetTimeFormat(7199, DateTimeExt::TimeUnit::Second), 7199);
}
