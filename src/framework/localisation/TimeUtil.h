#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xq::framework {

// The client's one notion of time: the device clock in Unix seconds, and the
// short texts of times and durations shown in lists, dialogs and count-downs.
// The clock is the frame loop's, so tests drive it with the test clock.
class TimeUtil {
 public:
  static int64_t Timestamp();
  // The device's offset from UTC in whole hours, cut toward zero.
  static int LocalZone();

  // "5 min ago" for a past Unix time; a future time counts as 0 seconds ago.
  static std::string TimeSpan(int64_t timeData);
  // A duration in its largest whole unit.
  static std::string StallTimeSpan(int64_t seconds);
  // Count-down text: "mm:ss" below an hour, total minutes and seconds above.
  static std::string FormatTimeMin(int64_t seconds);
  // A Unix time in the device's zone, written with a date-time pattern
  // (yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, tt; quoted text is
  // copied). The default is "yyyy-MM-dd HH:mm:ss".
  static std::string FormatTime(int64_t timestamp, std::string_view format = {});
  // A duration as "hh:mm:ss"; the format is accepted for callers but unused.
  static std::string MMFormatTime(int64_t seconds, std::string_view format = {});
  static std::string TimePlusZero(int64_t n);
};

}  // namespace xq::framework
