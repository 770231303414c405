#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace xq::runtime {

// The time sources the client reads. Real code uses SystemClock; tests install
// a TestClock so that nothing ever sleeps.
class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds since the clock started; never goes backwards.
  virtual double Monotonic() const = 0;
  // Wall time, Unix epoch milliseconds (the device clock; may jump).
  virtual int64_t UnixMillis() const = 0;
  // Local offset from UTC in seconds (east positive).
  virtual int UtcOffsetSeconds() const = 0;

  int64_t UnixSeconds() const { return UnixMillis() / 1000; }
};

class SystemClock : public Clock {
 public:
  SystemClock();
  double Monotonic() const override;
  int64_t UnixMillis() const override;
  int UtcOffsetSeconds() const override;

 private:
  int64_t startNanos_;
};

// A clock that moves only when told to. Wall time and monotonic time advance
// together unless the wall clock is set directly (a device clock change).
// Socket and HTTP threads may read it while a test advances it, hence atomics.
class TestClock : public Clock {
 public:
  explicit TestClock(int64_t unixMillis = 1767225600000LL /* 2026-01-01 00:00 UTC */,
                     int utcOffsetSeconds = 8 * 3600)
      : unixMillis_(unixMillis), utcOffset_(utcOffsetSeconds) {}

  double Monotonic() const override { return monotonic_.load(); }
  int64_t UnixMillis() const override { return unixMillis_.load(); }
  int UtcOffsetSeconds() const override { return utcOffset_.load(); }

  // Only the test's own thread advances the clock, so load-then-store is enough.
  void Advance(double seconds) {
    monotonic_.store(monotonic_.load() + seconds);
    unixMillis_ += static_cast<int64_t>(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5));
  }
  void SetUnixMillis(int64_t ms) { unixMillis_ = ms; }
  void SetUtcOffsetSeconds(int s) { utcOffset_ = s; }

 private:
  std::atomic<double> monotonic_{0};
  std::atomic<int64_t> unixMillis_;
  std::atomic<int> utcOffset_;
};

}  // namespace xq::runtime
