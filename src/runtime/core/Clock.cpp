/*
 * Reads the system's steady clock for elapsed time and its wall clock for dates.
 */
#include "runtime/core/Clock.h"

#include <chrono>
#include <ctime>

namespace xq::runtime {

namespace {
int64_t steadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SystemClock::SystemClock() : startNanos_(steadyNanos()) {}

// Counts from construction: 1500000000 nanoseconds later gives 1.5.
double SystemClock::Monotonic() const { return (steadyNanos() - startNanos_) / 1e9; }

int64_t SystemClock::UnixMillis() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Evaluated for the present moment on each call, so a daylight-saving change shows up; UTC+8 gives
// 28800.
int SystemClock::UtcOffsetSeconds() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace xq::runtime
