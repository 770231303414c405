/*
 * Feeds host answers and events into a delegate by hand and checks which handlers run, in which
 * frame and on which thread. A handler becomes an integer id through WrapCallback, the id comes
 * back through OnCallback, and the handler runs in a later frame of the TestDriver, while handlers
 * registered for an event run inside OnEvent itself. Tests that expect an answer must therefore
 * step the driver after delivering it. The last test puts AndroidDelegate in front, which moves
 * calls from another thread onto the main loop first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/native/NativeDelegate.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"

using namespace xq::core;
using xq::json::JObjectPtr;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::TestDriver;

namespace {

// Text of what a handler received: "null" or the compact object.
std::string Seen(const JObjectPtr& o) { return o ? o->ToString() : "null"; }

}  // namespace

TEST(NativeDelegate, IdsGoUpByOneAndANewDelegateDoesNotStartAgain) {
  auto first = std::make_unique<NativeDelegate>();
  int a = first->WrapCallback([](JObjectPtr) {});
  int b = first->WrapCallback([](JObjectPtr) {});
  EXPECT_GE(a, 1);
  EXPECT_EQ(b, a + 1);
  // A null handler gets -1, is not counted as pending and uses up no id. The counter also outlives
  // the delegate: if a is 7, b is 8, and the first id of the second delegate is 9.
  EXPECT_EQ(first->WrapCallback(nullptr), -1);
  EXPECT_EQ(first->PendingCallbacks(), 2u);
  first.reset();
  NativeDelegate second;
  EXPECT_EQ(second.WrapCallback([](JObjectPtr) {}), b + 1);
}

TEST(NativeDelegate, AnAnswerRunsItsHandlerOnceOneFrameLater) {
  TestDriver driver;
  NativeDelegate d;
  std::vector<std::string> seen;
  int id = d.WrapCallback([&](JObjectPtr o) { seen.push_back(Seen(o)); });
  d.OnCallback(-1, "{}");
  d.OnCallback(id + 1000, "{}");
  d.OnCallback(id, "{\"Status\":true}");
  // The first answer takes the handler out of the pending set at once, although it runs a frame
  // later. That is why this second answer finds nothing and the pending count is 0 before the
  // first step.
  d.OnCallback(id, "{\"Status\":false}");
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(d.PendingCallbacks(), 0u);
  driver.Step();
  driver.Steps(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"{\"Status\":true}"}));
}

TEST(NativeDelegate, ContentThatIsNotAnObjectReachesTheHandlerAsNull) {
  TestDriver driver;
  NativeDelegate d;
  std::vector<std::string> seen;
  // The first six texts do not parse to an object, yet their handlers still run, with null, so a
  // caller waiting for an answer is not left hanging. All seven run in the one step, in the order
  // delivered.
  for (const char* content : {"", "null", "[1]", "7", "\"text\"", "{broken", "{\"a\":1}"}) {
    d.OnCallback(d.WrapCallback([&](JObjectPtr o) { seen.push_back(Seen(o)); }), content);
  }
  driver.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"null", "null", "null", "null", "null", "null",
                                            "{\"a\":1}"}));
}

TEST(NativeDelegate, AnswersForADestroyedDelegateNeverRun) {
  TestDriver driver;
  int runs = 0;
  {
    NativeDelegate d;
    // The answer has been accepted and waits for the next frame when d goes out of scope. The
    // destructor must keep that waiting run from happening.
    d.OnCallback(d.WrapCallback([&](JObjectPtr) { runs++; }), "{}");
  }
  driver.Steps(2);
  EXPECT_EQ(runs, 0);
}

TEST(NativeDelegate, EventsRunAtOnceInRegistrationOrderAndOneCanBeRemoved) {
  TestDriver driver;
  NativeDelegate d;
  std::vector<std::string> seen;
  auto first = d.RegisterEvent("IAP.Update", [&](JObjectPtr o) { seen.push_back("1 " + Seen(o)); });
  d.RegisterEvent("IAP.Update", [&](JObjectPtr o) { seen.push_back("2 " + Seen(o)); });
  d.OnEvent("IAP.Update", "{\"gold\":\"6\"}");
  d.OnEvent("Unknown", "{}");
  EXPECT_EQ(seen, (std::vector<std::string>{"1 {\"gold\":\"6\"}", "2 {\"gold\":\"6\"}"}));
  seen.clear();
  d.RemoveEvent("IAP.Update", first);
  d.OnEvent("IAP.Update", "not json");
  EXPECT_EQ(seen, (std::vector<std::string>{"2 null"}));
  // Removing a token that was not handed out changes nothing: the second handler is still
  // registered.
  d.RemoveEvent("IAP.Update", first + 100);
  EXPECT_TRUE(d.HasEvent("IAP.Update"));
}

TEST(NativeDelegate, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  TestDriver driver;
  LogCapture log;
  NativeDelegate d;
  int runs = 0;
  d.RegisterEvent("E", [](JObjectPtr) { throw std::runtime_error("boom"); });
  d.RegisterEvent("E", [&](JObjectPtr) { runs++; });
  d.OnEvent("E", "{}");
  d.OnCallback(d.WrapCallback([](JObjectPtr) { throw std::runtime_error("bang"); }), "{}");
  d.OnCallback(d.WrapCallback([&](JObjectPtr) { runs++; }), "{}");
  // The count of 2 is one run from the event and one from the answer, each behind a handler that
  // threw first.
  driver.Step();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "bang"), 1);
}

TEST(AndroidDelegate, CallsFromAnotherThreadArePostedToTheMainLoop) {
  TestDriver driver;
  auto d = std::make_shared<NativeDelegate>();
  AndroidDelegate proxy(d, std::this_thread::get_id());
  std::vector<std::string> seen;
  std::vector<std::thread::id> threads;
  d->RegisterEvent("User.Logout", [&](JObjectPtr) {
    seen.push_back("event");
    threads.push_back(std::this_thread::get_id());
  });
  int id = d->WrapCallback([&](JObjectPtr) {
    seen.push_back("answer");
    threads.push_back(std::this_thread::get_id());
  });
  std::thread([&] {
    proxy.onCallback(id, "{}");
    proxy.onEvent("User.Logout", "");
  }).join();
  EXPECT_TRUE(seen.empty());
  driver.Step();  // the queue is drained: the event runs, the answer waits a frame
  EXPECT_EQ(seen, (std::vector<std::string>{"event"}));
  driver.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"event", "answer"}));
  for (auto t : threads) EXPECT_EQ(t, std::this_thread::get_id());

  proxy.onEvent("User.Logout", "");  // on the main thread: at once
  EXPECT_EQ(seen.size(), 3u);
  d.reset();
  // The test has released its pointer, so the posted event must reach no handler and the count
  // stays at 3.
  std::thread([&] { proxy.onEvent("User.Logout", ""); }).join();
  driver.Steps(2);
  EXPECT_EQ(seen.size(), 3u);
}
