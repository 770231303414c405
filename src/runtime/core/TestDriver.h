#pragma once

#include <memory>

#include "runtime/core/Clock.h"
#include "runtime/core/FrameLoop.h"

namespace xq::runtime {

// Installs a fresh frame loop on a TestClock and steps it; tests never sleep.
// The loop is replaced again when the driver goes, so no work leaks between tests.
class TestDriver {
 public:
  explicit TestDriver(double frameSeconds = 1.0 / 60)
      : clock_(std::make_shared<TestClock>()), frame_(frameSeconds) {
    FrameLoop::Reset(clock_);
  }
  ~TestDriver() { FrameLoop::Reset(); }
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  TestClock& clock() { return *clock_; }
  std::shared_ptr<TestClock> clockPtr() { return clock_; }
  FrameLoop& loop() { return FrameLoop::Ins(); }

  // One frame of the given length (the driver's frame length by default).
  void Step(double dt = -1) {
    if (dt < 0) dt = frame_;
    clock_->Advance(dt);
    FrameLoop::Ins().Frame(dt);
  }
  void Steps(int n) {
    for (int i = 0; i < n; i++) Step();
  }
  // Steps whole frames until at least the given seconds have passed.
  void Run(double seconds) {
    double end = clock_->Monotonic() + seconds - 1e-9;
    while (clock_->Monotonic() < end) Step();
  }

 private:
  std::shared_ptr<TestClock> clock_;
  double frame_;
};

}  // namespace xq::runtime
