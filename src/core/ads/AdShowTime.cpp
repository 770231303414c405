/*
 * Tells whether house ads may show, given a weekly window of days and hours. FromJson turns a
 * remote value into a window or rejects it, and every IsShow form ends in the same test of a
 * weekday and an hour. The forms that take a time first convert it to local day and hour, with the
 * clock supplying time and offset when none are given.
 */
#include "core/ads/AdShowTime.h"

#include <algorithm>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"

namespace xq::core {

namespace {

// An integer member of the value; none for anything else.
std::optional<int> IntAt(const json::JArrayPtr& pair, int index) {
  if (!pair || pair->Count() != 2) return std::nullopt;
  json::JTokenPtr t = (*pair)[index];
  // The type must be an integer token, so 8.0 or "8" is refused rather than converted.
  if (!dynamic_cast<const json::JInt*>(t.get())) return std::nullopt;
  return t->AsInt();
}

// C++ division truncates toward zero; this rounds down, so -1 second falls on day -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

AdShowTime::AdShowTime(int startDay, int endDay, int startHour, int endHour)
    : StartDay(startDay), EndDay(endDay), StartHour(startHour), EndHour(endHour) {}

std::optional<AdShowTime> AdShowTime::FromJson(const json::JTokenPtr& value) {
  json::JArrayPtr all = value ? value->GetArray() : json::JArrayPtr();
  // A wrong shape yields null arrays, which IntAt turns into empty values, so the single test
  // below catches every malformed case.
  json::JArrayPtr days = all && all->Count() == 2 ? (*all)[0]->GetArray() : json::JArrayPtr();
  json::JArrayPtr hours = all && all->Count() == 2 ? (*all)[1]->GetArray() : json::JArrayPtr();
  auto startDay = IntAt(days, 0), endDay = IntAt(days, 1);
  auto startHour = IntAt(hours, 0), endHour = IntAt(hours, 1);
  auto day = [](const std::optional<int>& d) { return d && *d >= 0 && *d <= 6; };
  if (!day(startDay) || !day(endDay) || !startHour || !endHour || *startHour < 0 ||
      *startHour > 23 || *endHour < 1 || *endHour > 24) {
    runtime::Log::Warning(
        "[AdModule] AdHideTime is not [[day, day], [hour, hour]]; no hide window: " +
        (value ? value->ToString() : std::string("null")));
    return std::nullopt;
  }
  return AdShowTime(*startDay, *endDay, *startHour, *endHour);
}

// Saturday to Monday (6, 1) has positions 5 and 0, so it wraps and gives 1, 6, 0.
std::vector<int> AdShowTime::WeekDays() const {
  auto pos = [](int day) {
    return static_cast<size_t>(std::find(allWeekDays.begin(), allWeekDays.end(), day) -
                               allWeekDays.begin());
  };
  const size_t start = pos(StartDay), end = pos(EndDay);
  std::vector<int> days;
  if (end < start) {
    for (size_t i = 0; i <= end; i++) days.push_back(allWeekDays[i]);
    for (size_t i = start; i < allWeekDays.size(); i++) days.push_back(allWeekDays[i]);
  } else {
    // The size bound matters for a day outside 0 to 6, which gets position 7: FromJson refuses
    // such days, but the constructor does not.
    for (size_t i = start; i <= end && i < allWeekDays.size(); i++) days.push_back(allWeekDays[i]);
  }
  return days;
}

bool AdShowTime::IsShow(int weekDay, int hour) const {
  std::vector<int> days = WeekDays();
  const bool today = std::find(days.begin(), days.end(), weekDay) != days.end();
  // Hours 8 to 10 hide 8 and 9 and show again at 10. Unlike the days, hours do not wrap.
  return !(today && StartHour <= hour && hour < EndHour);
}

int AdShowTime::WeekDayOf(int64_t unixSeconds, int utcOffsetSeconds) {
  // 1970-01-01 was a Thursday (4).
  const int64_t day = FloorDiv(unixSeconds + utcOffsetSeconds, 86400);
  // The second modulo keeps earlier dates in range: day -5 gives -1, then 6, a Saturday.
  return static_cast<int>(((day + 4) % 7 + 7) % 7);
}

int AdShowTime::HourOf(int64_t unixSeconds, int utcOffsetSeconds) {
  const int64_t local = unixSeconds + utcOffsetSeconds;
  // Subtracting the floored day leaves 0 to 86399 seconds even before 1970; -1 gives 86399, hour
  // 23.
  return static_cast<int>((local - FloorDiv(local, 86400) * 86400) / 3600);
}

bool AdShowTime::IsShowAt(int64_t unixSeconds, int utcOffsetSeconds) const {
  return IsShow(WeekDayOf(unixSeconds, utcOffsetSeconds), HourOf(unixSeconds, utcOffsetSeconds));
}

bool AdShowTime::IsShow() const {
  const runtime::Clock& clock = runtime::FrameLoop::Ins().clock();
  return IsShowAt(clock.UnixSeconds(), clock.UtcOffsetSeconds());
}

}  // namespace xq::core
