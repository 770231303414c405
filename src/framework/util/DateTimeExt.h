#pragma once

#include <cstdint>

namespace xq::framework {

// A calendar value (no time zone of its own).
struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const DateTime&) const = default;
};

// Dates on the server's day: days begin at 00:00 UTC+8 whatever the device's
// own zone, so daily resets happen at the same moment for every player.
class DateTimeExt {
 public:
  enum class TimeUnit { Second = 0, Minute = 1, Hour = 2 };

  static constexpr int64_t kServerOffsetSeconds = 8 * 3600;

  // The UTC+8 wall-clock calendar value of a Unix time.
  static DateTime ToDateTime(int64_t timeStamp);
  // The Unix time of a UTC+8 wall-clock calendar value.
  static int64_t ToTimeStamp(const DateTime& dateTime);
  // The Unix time of 00:00 (UTC+8) of the day holding timestamp.
  static int64_t GetTodayStart(int64_t timestamp);
  static int64_t GetTimeFormat(int64_t seconds, TimeUnit unit);

  // Calendar arithmetic shared with the local-time formatting.
  static DateTime FromEpochSeconds(int64_t secondsSinceEpoch);
  static int64_t ToEpochSeconds(const DateTime& d);
};

}  // namespace xq::framework
