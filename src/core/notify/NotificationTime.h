#pragma once

#include <cstdint>
#include <functional>

namespace xq::core {

// When a local notification fires: a clock time of today (fields at -1 are
// unset) or, when AddSecond is not 0, that many seconds from now.
class NotificationTime {
 public:
  // The device zone's offset from UTC, in seconds east, in force at a Unix
  // time. The default reads the system's zone rules (TZ); tests may set
  // their own.
  using ZoneOffsetFn = std::function<int(int64_t unixSeconds)>;
  static ZoneOffsetFn ZoneOffsetAt;
  // The system's zone rules.
  static int SystemZoneOffsetAt(int64_t unixSeconds);

  int Hour = -1;
  int Minute = -1;
  int Second = -1;
  int AddSecond = 0;

  // The firing time as Unix milliseconds, from the frame loop's clock. Unset
  // fields are filled (hour: the current local hour, minute and second: 0)
  // and kept. The local clock time is converted with the offset in force at
  // that time itself, so a time beyond a daylight-saving change is not an
  // hour off.
  int64_t ToTimeMillis();

  // The Unix time of a local wall-clock time given as seconds since
  // 1970-01-01 00:00 on the local calendar. A time repeated when clocks go
  // back is its first occurrence; a time skipped when they go forward is read
  // with the offset before the change (so it lands just after the gap).
  static int64_t LocalToUnix(int64_t localSeconds, const ZoneOffsetFn& offsetAt);
};

}  // namespace xq::core
