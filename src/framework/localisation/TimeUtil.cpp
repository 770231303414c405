/*
 * Reads the frame loop's clock and turns Unix times and second counts into display text. TimeSpan
 * and StallTimeSpan choose a localised text by the size of the duration, the count-down functions
 * build their digits with TimePlusZero, and FormatTime shifts a timestamp into the device's zone
 * and writes it along a date pattern. No state is kept between calls.
 */
#include "framework/localisation/TimeUtil.h"

#include <ctime>

#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/util/DateTimeExt.h"
#include "runtime/core/FrameLoop.h"

namespace xq::framework {

int64_t TimeUtil::Timestamp() { return runtime::FrameLoop::Ins().clock().UnixSeconds(); }

int TimeUtil::LocalZone() { return runtime::FrameLoop::Ins().clock().UtcOffsetSeconds() / 3600; }

std::string TimeUtil::TimeSpan(int64_t timeData) {
  const int64_t e = Timestamp() - timeData;
  if (e < 60) return LocalizedUtil::t(LString::TimeSpan_Second, {e < 0 ? 0 : e});
  // Division cuts down, so 119 seconds still count as 1 minute.
  if (e < 3600) return LocalizedUtil::t(LString::TimeSpan_Min, {e / 60});
  if (e < 86400) return LocalizedUtil::t(LString::TimeSpan_Hour, {e / 3600});
  // 30 days (2592000 seconds) and more get a text without a number. This is tested before the day
  // case, which therefore shows 1 to 29.
  if (e > 2591999) return LocalizedUtil::t(LString::TimeSpan_Long);
  return LocalizedUtil::t(LString::TimeSpan_Day, {e / 86400});
}

// Uses the limits of TimeSpan but takes the duration itself, and does not raise a negative one to
// 0.
std::string TimeUtil::StallTimeSpan(int64_t seconds) {
  if (seconds < 60) return LocalizedUtil::t(LString::UI_TIMEUTIL_STALLTIMESPAN, {seconds});
  if (seconds < 3600) return LocalizedUtil::t(LString::UI_TIMEUTIL_STALLTIMESPAN_1, {seconds / 60});
  if (seconds < 86400)
    return LocalizedUtil::t(LString::UI_TIMEUTIL_STALLTIMESPAN_2, {seconds / 3600});
  if (seconds > 2591999) return LocalizedUtil::t(LString::UI_TIMEUTIL_STALLTIMESPAN_4);
  return LocalizedUtil::t(LString::UI_TIMEUTIL_STALLTIMESPAN_3, {seconds / 86400});
}

std::string TimeUtil::TimePlusZero(int64_t n) {
  // One digit gets a leading zero; built in place, not by prefixing a copy.
  if (n >= 0 && n < 10) return std::string{'0', static_cast<char>('0' + n)};
  return std::to_string(n);
}

std::string TimeUtil::FormatTimeMin(int64_t seconds) {
  // Minutes are padded only in this branch: 65 gives 01:05, while 3725 goes on to the next line
  // and gives 62:05.
  if (seconds < 3600) return TimePlusZero(seconds / 60) + ":" + TimePlusZero(seconds % 60);
  return std::to_string(seconds / 60) + ":" + TimePlusZero(seconds % 60);
}

std::string TimeUtil::MMFormatTime(int64_t seconds, std::string_view) {
  // Hours are not wrapped into days: 90061 gives 25:01:01.
  return TimePlusZero(seconds / 3600) + ":" + TimePlusZero(seconds % 3600 / 60) + ":" +
         TimePlusZero(seconds % 60);
}

namespace {

std::string Pad(int v, size_t width) {
  // width is a minimum; a longer number is kept whole.
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// The process zone's offset from UTC at a given time, daylight saving included.
int ZoneOffsetAt(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm local{};
  // A time that cannot be converted counts as offset 0.
  if (!localtime_r(&tt, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

std::string TimeUtil::FormatTime(int64_t timestamp, std::string_view format) {
  if (format.empty()) format = "yyyy-MM-dd HH:mm:ss";
  // For a clock now at +2 h in summer and a winter timestamp, the sum is 7200 + 3600 - 7200 =
  // 3600. Without such a change between the two times the zone terms cancel, and the clock's own
  // offset stands.
  const auto& clock = runtime::FrameLoop::Ins().clock();
  // The clock gives the offset in force now; a time on the other side of a
  // daylight-saving change is shown with the offset in force at that time.
  const int offset =
      clock.UtcOffsetSeconds() + ZoneOffsetAt(timestamp) - ZoneOffsetAt(clock.UnixSeconds());
  const DateTime d = DateTimeExt::FromEpochSeconds(timestamp + offset);
  std::string out;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // A run of the same letter is one field, and its length picks the form: in March, M gives 3
    // and MM gives 03.
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) run++;
    switch (c) {
      case 'y':
        // Three or more letters give the full year, fewer its last two digits: 2031 is 2031 for
        // yyyy and 31 for yy.
        out += run >= 3 ? Pad(d.year, run) : Pad(d.year % 100, run);
        break;
      case 'M':
        out += Pad(d.month, run >= 2 ? 2 : 1);
        break;
      case 'd':
        out += Pad(d.day, run >= 2 ? 2 : 1);
        break;
      case 'H':
        out += Pad(d.hour, run >= 2 ? 2 : 1);
        break;
      case 'h':
        // Hours 0 and 12 both show as 12, and 13 as 1.
        out += Pad(d.hour % 12 == 0 ? 12 : d.hour % 12, run >= 2 ? 2 : 1);
        break;
      case 'm':
        out += Pad(d.minute, run >= 2 ? 2 : 1);
        break;
      case 's':
        out += Pad(d.second, run >= 2 ? 2 : 1);
        break;
      case 't':
        out += d.hour < 12 ? (run >= 2 ? "AM" : "A") : (run >= 2 ? "PM" : "P");
        break;
      case '\'':
      case '"': {
        // The closing quote is searched from i, not from the run, so an empty pair writes nothing.
        // Without a closing quote the rest of the pattern is copied, and i ends past the end,
        // which stops the loop.
        size_t close = format.find(c, i + 1);
        if (close == std::string_view::npos) close = format.size();
        out.append(format.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      case '\\':
        // The next character is copied as it is, so \d writes a d and not the day.
        if (i + 1 < format.size()) out += format[i + 1];
        i += 2;
        continue;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

}  // namespace xq::framework
