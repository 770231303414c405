#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "json/JToken.h"

namespace xq::core {

// The hours of some days of the week in which house ads stay hidden, read
// from the remote value "AdHideTime": [[start day, end day], [start hour,
// end hour]] with days 0 (Sunday) to 6 (Saturday) and hours from StartHour
// up to but not including EndHour, local time. The days run in the order
// Monday to Sunday; an end day before the start day in that order wraps
// around the week.
class AdShowTime {
 public:
  static constexpr std::array<int, 7> allWeekDays = {1, 2, 3, 4, 5, 6, 0};

  // The window of a remote value; none (one log line) when the value is not
  // two pairs of integers with days 0-6, a start hour 0-23 and an end hour
  // 1-24, since a malformed value cannot say which hours to hide.
  static std::optional<AdShowTime> FromJson(const json::JTokenPtr& value);

  AdShowTime(int startDay, int endDay, int startHour, int endHour);

  int StartDay = 0;
  int EndDay = 0;
  int StartHour = 0;
  int EndHour = 24;

  // The days of the window in week order (Monday first).
  std::vector<int> WeekDays() const;
  // Whether ads may show at the local time: outside the window.
  bool IsShow(int weekDay, int hour) const;
  // The same for a Unix time with the local offset from UTC in seconds.
  bool IsShowAt(int64_t unixSeconds, int utcOffsetSeconds) const;
  // The same now, on the frame loop's clock.
  bool IsShow() const;

  // Day of the week (0 = Sunday) and hour of a Unix time at a UTC offset.
  static int WeekDayOf(int64_t unixSeconds, int utcOffsetSeconds);
  static int HourOf(int64_t unixSeconds, int utcOffsetSeconds);
};

}  // namespace xq::core
