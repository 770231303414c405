/*
 * Checks how coroutine tasks run on the frame loop: when they start, when a Completion, Wait or
 * NextFrame resumes them, and what happens when their owner dies or they throw. Spawn starts a
 * task at once; after its first suspension it moves on when the test steps the driver. Tests hand
 * state in by reference and read it between steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/core/Task.h"
#include "runtime/core/TestDriver.h"

using namespace xq::runtime;

namespace {

// Turns a Completion into a Task, so that it can stand in a vector of tasks for WhenAll.
Task<int> Reply(Completion<int> c) { co_return co_await c; }

Task<int> AddLater(int a, double seconds) {
  co_await Wait(seconds);
  co_return a + 1;
}

}  // namespace

TEST(Task, CompletionResolvedInsideTheFrameResumesOnALaterStep) {
  TestDriver d;
  Completion<int> c;
  std::vector<std::string> log;
  // The state comes in as parameters and not as captures: the lambda object is gone after this
  // statement, while the parameters live on in the coroutine's frame.
  Spawn([](Completion<int> c, std::vector<std::string>& log) -> Task<> {
    log.push_back("waiting");
    int v = co_await Reply(c);
    log.push_back("got " + std::to_string(v));
  }(c, log));
  EXPECT_EQ(log, std::vector<std::string>{"waiting"});

  // Resolving in the middle of a frame must not run the waiting task inside the resolver's own
  // call, so "got 7" appears one step after "resolved".
  d.loop().AddCallback(FramePhase::Update, [&] {
    if (d.loop().FrameCount() == 1) {
      c.Resolve(7);
      log.push_back("resolved");
    }
  });
  d.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"waiting", "resolved"}));
  d.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"waiting", "resolved", "got 7"}));
}

TEST(Task, CompletionResolvedFromAnotherThreadResumesOnTheMainThread) {
  TestDriver d;
  Completion<std::string> c;
  std::thread::id resumedOn;
  std::string got;
  Spawn([](Completion<std::string> c, std::thread::id& on, std::string& got) -> Task<> {
    got = co_await c;
    on = std::this_thread::get_id();
  }(c, resumedOn, got));
  // The copy of c shares its state with the one being awaited. Joining first makes sure the value
  // is there before the step.
  std::thread([c] { c.Resolve("reply"); }).join();
  d.Step();
  EXPECT_EQ(got, "reply");
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(Task, WhenAllResumesOnceAfterTheLastCompletion) {
  TestDriver d(0.1);
  int resumes = 0;
  std::vector<int> results;
  Completion<int> slow;
  auto body = [](Completion<int> slow, int& resumes, std::vector<int>& results) -> Task<> {
    std::vector<Task<int>> tasks;
    tasks.push_back(AddLater(1, 0.1));
    tasks.push_back(Reply(slow));
    tasks.push_back(AddLater(10, 0.3));
    results = co_await WhenAll(std::move(tasks));
    resumes++;
  };
  auto handle = Spawn(body(slow, resumes, results));
  // Five steps make 0.5 s, so both timed children are done and the unresolved completion alone
  // holds WhenAll back.
  d.Steps(5);
  EXPECT_EQ(resumes, 0);
  slow.Resolve(5);
  d.Steps(3);
  EXPECT_EQ(resumes, 1);
  // Results keep the order of the tasks, not the order in which they finished: 1+1, then the 5
  // that arrived last, then 10+1.
  EXPECT_EQ(results, (std::vector<int>{2, 5, 11}));
  EXPECT_TRUE(TaskDone(handle));
  d.Steps(3);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(d.loop().TaskCount(), 0u);
}

TEST(Task, TaskOfADeadOwnerIsDroppedNotResumed) {
  TestDriver d(0.1);
  auto owner = std::make_unique<Lifetime>();
  int resumedAfterWait = 0, resumedAfterCompletion = 0;
  Completion<int> c;
  Spawn(
      [](int& n) -> Task<> {
        co_await Wait(0.5);
        n++;
      }(resumedAfterWait),
      owner->Token());
  Spawn(
      [](Completion<int> c, int& n) -> Task<> {
        co_await c;
        n++;
      }(c, resumedAfterCompletion),
      owner->Token());
  // Both tasks are suspended when the owner goes. The completion is then resolved and the ten
  // steps pass the 0.5 s wait, so each has had its cause to resume.
  d.Step();
  owner.reset();
  c.Resolve(1);
  d.Steps(10);
  EXPECT_EQ(resumedAfterWait, 0);
  EXPECT_EQ(resumedAfterCompletion, 0);
  EXPECT_EQ(d.loop().TaskCount(), 0u);
}

TEST(Task, WhenAllOfADeadOwnerFreesEveryChild) {
  TestDriver d(0.1);
  auto owner = std::make_unique<Lifetime>();
  auto alive = std::make_shared<int>(0);
  std::weak_ptr<int> watch = alive;
  // The move leaves the coroutine's frame with the one strong reference, so watch expires exactly
  // when that frame is destroyed. The children wait 5 and 6 s, so expiry after two short steps
  // comes from the owner's death.
  Spawn(
      [](std::shared_ptr<int> keep) -> Task<> {
        std::vector<Task<int>> tasks;
        tasks.push_back(AddLater(1, 5));
        tasks.push_back(AddLater(2, 6));
        co_await WhenAll(std::move(tasks));
        (*keep)++;
      }(std::move(alive)),
      owner->Token());
  d.Step();
  EXPECT_FALSE(watch.expired());
  owner.reset();
  d.Step();
  EXPECT_TRUE(watch.expired());
  d.Run(10);
  EXPECT_EQ(d.loop().TaskCount(), 0u);
}

TEST(Task, NextFrameAndWaitResumeFromTheLoop) {
  TestDriver d(0.1);
  std::vector<int64_t> frames;
  Spawn([](FrameLoop& loop, std::vector<int64_t>& frames) -> Task<> {
    co_await NextFrame();
    frames.push_back(loop.FrameCount());
    co_await Wait(0.25);
    frames.push_back(loop.FrameCount());
  }(d.loop(), frames));
  // NextFrame resumes in frame 1, at 0.1 s. The wait then ends at 0.35 s, which the frame at 0.4
  // s, number 4, is the first to reach.
  d.Steps(6);
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 4}));
}

TEST(Task, AFailingTaskIsLoggedAndAwaitersSeeTheError) {
  TestDriver d;
  LogCapture cap;
  bool caught = false;
  auto failing = []() -> Task<int> {
    co_await NextFrame();
    throw std::runtime_error("no reply");
  };
  Spawn([](auto failing, bool& caught) -> Task<> {
    try {
      co_await failing();
    } catch (const std::runtime_error&) {
      caught = true;
    }
  }(failing, caught));
  // This second run has no awaiter, so its error goes to the log. The first run's error was caught
  // by its awaiter and is not logged, hence a count of one.
  Spawn(failing());
  d.Steps(2);
  EXPECT_TRUE(caught);
  EXPECT_EQ(cap.Count(LogLevel::Error, "no reply"), 1);
}
