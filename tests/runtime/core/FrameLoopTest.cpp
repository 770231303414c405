/*
 * Checks the order and timing rules of FrameLoop: posted work, phases, timers, waiting for work
 * and ticks without drawing. Most cases make a TestDriver, register callbacks that count or append
 * to a log, step frames of a chosen length and compare the result, so time moves by the steps and
 * not by the real clock. The wait cases use the static wake functions instead, with real
 * deadlines.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"

using namespace xq::runtime;

// Order is promised within one posting thread, not between threads, so the check follows a
// separate sequence for each of the four. The vector needs no lock, because the posted callbacks
// run inside Step, after the threads have been joined.
TEST(MainThreadQueue, PostsFromSeveralThreadsRunAtNextFrameStartInOrder) {
  TestDriver d;
  std::vector<std::pair<int, int>> seen;  // (thread, sequence)
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++) {
    threads.emplace_back([t, &d, &seen] {
      for (int i = 0; i < 100; i++) d.loop().Post([t, i, &seen] { seen.push_back({t, i}); });
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_TRUE(seen.empty());

  // The queue drains before the frame's update callbacks.
  size_t atUpdate = 0;
  d.loop().AddCallback(FramePhase::Update, [&] { atUpdate = seen.size(); });
  d.Step();
  EXPECT_EQ(atUpdate, 400u);
  std::vector<int> last(4, -1);
  // last starts at -1, so the first number expected from a thread is 0; a lost, doubled or swapped
  // post breaks the chain at that point.
  for (auto [t, i] : seen) {
    EXPECT_EQ(i, last[t] + 1) << "thread " << t << " out of order";
    last[t] = i;
  }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextFrame) {
  TestDriver d;
  int runs = 0;
  // The inner post must not join the drain that is running, or work that posts itself again would
  // keep the frame from ever ending.
  d.loop().Post([&] {
    runs++;
    d.loop().Post([&] { runs++; });
  });
  d.Step();
  EXPECT_EQ(runs, 1);
  d.Step();
  EXPECT_EQ(runs, 2);
}

// Registration order differs from the expected string, so the result can come from the phases
// alone. Posted work (Q) runs between Input and Update, timers (T) between Update and Tweens, and
// EndOfFrame comes before Draw.
TEST(FrameLoop, PhasesRunInFixedOrder) {
  TestDriver d;
  std::string order;
  FrameLoop& loop = d.loop();
  loop.AddCallback(FramePhase::Draw, [&] { order += "D"; });
  loop.AddCallback(FramePhase::LateUpdate, [&] { order += "L"; });
  loop.AddCallback(FramePhase::EndOfFrame, [&] { order += "E"; });
  loop.AddCallback(FramePhase::Tweens, [&] { order += "W"; });
  loop.AddCallback(FramePhase::Update, [&] { order += "U"; });
  loop.AddCallback(FramePhase::Input, [&] { order += "I"; });
  loop.After(0, [&] { order += "T"; });
  loop.Post([&] { order += "Q"; });
  d.Step();
  EXPECT_EQ(order, "IQUTWLED");
}

TEST(Timers, TimeScaleZeroFiresOnlyUnscaledTimers) {
  TestDriver d(0.1);
  int scaled = 0, unscaled = 0;
  d.loop().After(0.5, [&] { scaled++; });
  // The last argument puts this timer on unscaled time; the empty braces mean it has no owner.
  d.loop().After(
      0.5, [&] { unscaled++; }, {}, true);
  d.loop().SetTimeScale(0);
  // Ten steps of 0.1 make 1 s of unscaled time, past the 0.5 s delay, while scaled time stands
  // still. The five steps after the scale returns to 1 give the scaled timer its 0.5 s.
  d.Steps(10);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  EXPECT_DOUBLE_EQ(d.loop().DeltaTime(), 0);
  EXPECT_NEAR(d.loop().UnscaledDeltaTime(), 0.1, 1e-12);
  d.loop().SetTimeScale(1);
  d.Steps(5);
  EXPECT_EQ(scaled, 1);
}

TEST(Timers, DeadOwnerTimersNeverRun) {
  TestDriver d(0.1);
  int runs = 0;
  {
    // The owner dies before the first step, so its token has expired when the loop comes to each
    // of these four kinds of callback.
    Lifetime owner;
    d.loop().After(
        0.2, [&] { runs++; }, owner.Token());
    d.loop().Every(
        0.1, [&] { runs++; }, owner.Token());
    d.loop().NextFrame([&] { runs++; }, owner.Token());
    d.loop().AddCallback(
        FramePhase::Update, [&] { runs++; }, owner.Token());
  }
  d.Steps(5);
  EXPECT_EQ(runs, 0);
}

TEST(Timers, CancelOneAndCancelAllOfAnOwner) {
  TestDriver d(0.1);
  Lifetime a, b;
  int ra = 0, rb = 0, rc = 0;
  TimerId one = d.loop().After(0.1, [&] { rc++; });
  d.loop().Every(
      0.1, [&] { ra++; }, a.Token());
  d.loop().After(
      0.15, [&] { ra++; }, a.Token());
  d.loop().Every(
      0.1, [&] { rb++; }, b.Token());
  // Cancel reports whether it removed something, so a second call with the same id gives false.
  EXPECT_TRUE(d.loop().Cancel(one));
  EXPECT_FALSE(d.loop().Cancel(one));
  d.loop().CancelAll(a.Token());
  d.Steps(3);
  EXPECT_EQ(ra, 0);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(rb, 3);
}

TEST(Timers, RepeatingTimerFiresOnceAfterALongGapThenKeepsItsRhythm) {
  TestDriver d;
  int runs = 0;
  d.loop().Every(1.0, [&] { runs++; });
  // One step of 30 s covers thirty periods but fires once, with no catching up. The next firing is
  // due at 31 s: nothing happens at 30.5, and the second run comes at 31.
  d.Step(30.0);
  EXPECT_EQ(runs, 1);
  d.Step(0.5);
  EXPECT_EQ(runs, 1);
  d.Step(0.5);
  EXPECT_EQ(runs, 2);
}

TEST(Timers, DueTimersFireEarliestFirst) {
  TestDriver d;
  std::string order;
  d.loop().After(0.3, [&] { order += "c"; });
  d.loop().After(0.1, [&] { order += "a"; });
  d.loop().After(0.2, [&] { order += "b"; });
  // All three timers fall due within this one step, so their order comes from the due times and
  // not from the order of the After calls.
  d.Step(1.0);
  EXPECT_EQ(order, "abc");
}

TEST(Timers, NextFrameRunsInTheFollowingFrameAndEndOfFrameInThisOne) {
  TestDriver d;
  std::vector<std::string> log;
  d.loop().AddCallback(FramePhase::Update, [&] {
    // The guard makes both requests once, in frame 1; the end-of-frame one still runs in that
    // frame and the other in frame 2.
    if (d.loop().FrameCount() == 1) {
      d.loop().NextFrame([&] { log.push_back("next@" + std::to_string(d.loop().FrameCount())); });
      d.loop().EndOfFrame([&] { log.push_back("end@" + std::to_string(d.loop().FrameCount())); });
    }
  });
  d.Steps(3);
  EXPECT_EQ(log, (std::vector<std::string>{"end@1", "next@2"}));
}

TEST(FrameLoop, ThrowingCallbackIsLoggedAndOthersRun) {
  TestDriver d;
  LogCapture cap;
  int runs = 0;
  // The throwing callback is registered first, so the count below shows that the loop went on to
  // the next callback of the same phase.
  d.loop().AddCallback(FramePhase::Update, [] { throw std::runtime_error("boom"); });
  d.loop().AddCallback(FramePhase::Update, [&] { runs++; });
  d.Step();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(cap.Count(LogLevel::Error, "boom"), 1);
}

// Between drawn frames the app's window loop waits for work: a wake from
// another thread (a socket message, posted work) ends the wait at once, the
// frame's own time ends it when nothing came, and a wake that comes when the
// frame is due is kept for the next wait. No case here waits for the clock.
TEST(FrameLoopWait, WakesEndTheWaitBeforeTheFrameIsDue) {
  using std::chrono::steady_clock;
  // Long enough never to pass in a run that works; a broken wake fails after it.
  const auto later = steady_clock::now() + std::chrono::seconds(10);
  const auto past = steady_clock::now() - std::chrono::milliseconds(1);
  FrameLoop::Wake();
  ASSERT_TRUE(FrameLoop::WaitForWork(later));  // takes any wake left by earlier tests

  EXPECT_FALSE(FrameLoop::WaitForWork(past)) << "nothing came and the frame is due";
  std::thread other([] { FrameLoop::Wake(); });
  EXPECT_TRUE(FrameLoop::WaitForWork(later)) << "woken from another thread";
  other.join();

  FrameLoop::PostToMain([] {});
  EXPECT_TRUE(FrameLoop::WaitForWork(later)) << "posted work wakes too";

  FrameLoop::Wake();
  EXPECT_FALSE(FrameLoop::WaitForWork(past)) << "the due frame goes first";
  EXPECT_TRUE(FrameLoop::WaitForWork(later)) << "and the wake is still there after it";
}

// A tick runs a whole frame but its drawing.
TEST(FrameLoopWait, TickRunsEveryPhaseButDraw) {
  TestDriver d;
  std::vector<std::string> ran;
  for (auto [phase, name] :
       {std::pair{FramePhase::Update, "update"}, std::pair{FramePhase::LateUpdate, "late"},
        std::pair{FramePhase::Draw, "draw"}})
    d.loop().AddCallback(phase, [&ran, name = std::string(name)] { ran.push_back(name); });
  bool posted = false, timer = false;
  d.loop().Post([&] { posted = true; });
  d.loop().EndOfFrame([&] { timer = true; });
  const int64_t frames = d.loop().FrameCount();
  d.loop().Tick();
  EXPECT_EQ(ran, (std::vector<std::string>{"update", "late"}));
  EXPECT_TRUE(posted);
  EXPECT_TRUE(timer);
  EXPECT_EQ(d.loop().FrameCount(), frames + 1);
  // The same callbacks then run under Step, which shows that the draw callback was registered and
  // that Tick left it out.
  ran.clear();
  d.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"update", "late", "draw"}));
}
