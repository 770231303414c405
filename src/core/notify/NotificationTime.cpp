#include "core/notify/NotificationTime.h"

#include <ctime>

#include "framework/util/DateTimeExt.h"
#include "runtime/core/FrameLoop.h"

namespace xq::core {

NotificationTime::ZoneOffsetFn NotificationTime::ZoneOffsetAt =
    &NotificationTime::SystemZoneOffsetAt;

int NotificationTime::SystemZoneOffsetAt(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

int64_t NotificationTime::LocalToUnix(int64_t localSeconds, const ZoneOffsetFn& offsetAt) {
  // Zones change their offset at most a few times a year, so the offsets a
  // day before and a day after cover both sides of any change near the time.
  constexpr int64_t kDay = 86400;
  const int before = offsetAt(localSeconds - kDay);
  const int after = offsetAt(localSeconds + kDay);
  const int64_t withBefore = localSeconds - before;
  const int64_t withAfter = localSeconds - after;
  const bool beforeFits = offsetAt(withBefore) == before;
  const bool afterFits = offsetAt(withAfter) == after;
  if (beforeFits && afterFits) return withBefore < withAfter ? withBefore : withAfter;
  if (afterFits) return withAfter;
  return withBefore;
}

int64_t NotificationTime::ToTimeMillis() {
  const runtime::Clock& clock = runtime::FrameLoop::Ins().clock();
  const int64_t nowMillis = clock.UnixMillis();
  // A span from now is elapsed time, the same in every zone.
  if (AddSecond != 0) return nowMillis + static_cast<int64_t>(AddSecond) * 1000;

  const ZoneOffsetFn& offsetAt = ZoneOffsetAt ? ZoneOffsetAt : ZoneOffsetFn(&SystemZoneOffsetAt);
  const int64_t nowSeconds = clock.UnixSeconds();
  framework::DateTime local =
      framework::DateTimeExt::FromEpochSeconds(nowSeconds + offsetAt(nowSeconds));
  if (Hour == -1) Hour = local.hour;
  if (Minute == -1) Minute = 0;
  if (Second == -1) Second = 0;
  local.hour = Hour;
  local.minute = Minute;
  local.second = Second;
  const int64_t localSeconds = framework::DateTimeExt::ToEpochSeconds(local);
  return LocalToUnix(localSeconds, offsetAt) * 1000;
}

}  // namespace xq::core
