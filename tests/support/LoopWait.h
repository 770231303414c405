#pragma once

#include <chrono>
#include <thread>

#include "runtime/core/TestDriver.h"

namespace xq::test {

// Steps the frame loop until done() holds, for work that waits on real I/O
// (loopback sockets, worker threads). Each frame lasts dt seconds of test
// time, zero by default so that no time-out of the code under test moves
// while the wall clock runs. Gives up after wallSeconds of real time.
template <class Pred>
bool StepUntil(runtime::TestDriver& driver, Pred done, double dt = 0, double wallSeconds = 10) {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(wallSeconds));
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    driver.Step(dt);
    std::this_thread::yield();
  }
  return true;
}

// Waits, without stepping the loop, until done() holds or wallSeconds of real
// time have passed: for states another thread reaches on its own.
template <class Pred>
bool WaitUntil(Pred done, double wallSeconds = 10) {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(wallSeconds));
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace xq::test
