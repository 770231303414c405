/*
 * Runs the HTTP service against a local test server while the test advances frames and the clock
 * by hand. Finished transfers wait in the driver's loop queue, and callbacks run when a frame is
 * stepped. StepUntil steps frames while it waits; WaitUntil leaves the frames alone, so a test can
 * line up several results and then deliver them in a single frame. The fixture's callbacks append
 * to one list of replies, which the tests check for order, count and time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/platform/HttpManager.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "support/HttpTestServer.h"
#include "support/LoopWait.h"

namespace xq::framework {
namespace {

using runtime::LogCapture;
using runtime::LogLevel;
using runtime::TestDriver;
using runtime::WebTransfer;
using test::HttpTestServer;
using test::StepUntil;
using test::WaitUntil;

// One callback as it arrived; an error of nullopt means success.
struct Reply {
  std::string tag;
  std::optional<std::string> error;
  std::string text;
  double at = 0;  // test-clock seconds when called back
};

// The service is declared after the driver, so it goes first.
struct HttpManagerFixture : ::testing::Test {
  TestDriver driver{0.25};
  HttpTestServer server;
  std::unique_ptr<HttpManager> http = std::make_unique<HttpManager>();
  std::vector<Reply> replies;

  // The tag is captured by value because the answer comes long after Record() has returned.
  OnHttpResponse Record(std::string tag) {
    return [this, tag](const std::optional<std::string>& error, const WebTransfer& www) {
      replies.push_back({tag, error, www.Text(), driver.clock().Monotonic()});
    };
  }
};

TEST_F(HttpManagerFixture, GetAndFormPostCompleteWithNoError) {
  std::vector<float> progress;
  http->SimpleGet(server.Url("/echo"), Record("get"), [&](float p) { progress.push_back(p); });
  http->SimplePost(server.Url("/echo"), {{"name", "a b"}, {"id", "1"}}, Record("post"));
  ASSERT_TRUE(StepUntil(driver, [&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[0].error, std::nullopt);
  EXPECT_EQ(replies[0].text, "GET\n\n");
  EXPECT_EQ(replies[1].error, std::nullopt);
  // The form fields keep the order they were given in, and a space is sent as %20, not as a plus
  // sign.
  EXPECT_EQ(replies[1].text, "POST\napplication/x-www-form-urlencoded\nname=a%20b&id=1");
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(http->Running(), 0u);
}

TEST_F(HttpManagerFixture, FailuresCarryTheTransportText) {
  http->SimpleGet(server.Url("/status/404"), Record("404"));
  http->SimpleGet(server.Url("/status/500"), Record("500"));
  http->SimpleGet(server.Url("/reset"), Record("reset"));
  ASSERT_TRUE(StepUntil(driver, [&] { return replies.size() == 3; }));
  // Extra frames after the third reply give a second callback for the same request a chance to
  // show up in the count.
  driver.Steps(3);
  ASSERT_EQ(replies.size(), 3u);
  for (const auto& r : replies) {
    ASSERT_TRUE(r.error.has_value()) << r.tag;
    EXPECT_FALSE(r.error->empty()) << r.tag;
    EXPECT_NE(*r.error, HttpManager::TIMEOUT_ERROR) << r.tag;
  }
}

// The server holds the answer until the test releases it at `answerAt`.
TEST_F(HttpManagerFixture, TimeOutIsReportedOnceAndTheLateAnswerNever) {
  struct Case {
    double timeOut;
    double answerAt;
  };
  // In both cases the answer comes well after the limit, so the timeout has to fire first: 1 s
  // against 3 s, then 20 s against 25 s.
  for (Case c : {Case{1, 3}, Case{20, 25}}) {
    SCOPED_TRACE(c.timeOut);
    replies.clear();
    int answered = server.Answered();
    double start = driver.clock().Monotonic();
    http->Get(server.Url("/hold"), Record("slow"), {}, c.timeOut);
    // No frame runs during this wait, so the test clock stands still until the server has the
    // request.
    ASSERT_TRUE(WaitUntil([&] { return server.Held() == 1; }));
    while (driver.clock().Monotonic() - start < c.answerAt) driver.Step();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].error, std::string("TimeOut"));
    EXPECT_GE(replies[0].at - start, c.timeOut);
    // The limit is checked once a frame, so the report may be up to one 0.25 s frame late: a 1 s
    // limit is reported between 1 and 1.25 s. The tiny extra absorbs rounding.
    EXPECT_LT(replies[0].at - start, c.timeOut + 0.25 + 1e-9);
    server.ReleaseHeld();
    // The server's count runs on across both cases, hence the comparison with the value taken at
    // the start.
    ASSERT_TRUE(StepUntil(driver, [&] { return server.Answered() == answered + 1; }));
    driver.Steps(4);
    EXPECT_EQ(replies.size(), 1u);
  }
}

TEST_F(HttpManagerFixture, NoTimeOutWaitsForTheAnswer) {
  // A negative limit turns the timeout off; 40 frames of 100 s make 4000 s without a reply.
  http->Get(server.Url("/hold"), Record("patient"), {}, -1);
  ASSERT_TRUE(WaitUntil([&] { return server.Held() == 1; }));
  for (int i = 0; i < 40; i++) driver.Step(100);  // over an hour of test time
  EXPECT_TRUE(replies.empty());
  server.ReleaseHeld();
  ASSERT_TRUE(StepUntil(driver, [&] { return replies.size() == 1; }));
  EXPECT_EQ(replies[0].error, std::nullopt);
  EXPECT_EQ(replies[0].text, "late");
}

TEST_F(HttpManagerFixture, RequestsDoneInOneFrameCompleteInListOrder) {
  // The first request's answer comes last, yet it is called back first.
  http->SimpleGet(server.Url("/hold"), Record("first"));
  http->SimpleGet(server.Url("/echo"), Record("second"));
  ASSERT_TRUE(
      WaitUntil([&] { return server.Held() == 1 && driver.loop().queue().Pending() == 1; }));
  server.ReleaseHeld();
  ASSERT_TRUE(WaitUntil([&] { return driver.loop().queue().Pending() == 2; }));
  // Both results are queued before this single frame, so the callback order comes from the request
  // list and not from arrival.
  driver.Step();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].tag, "first");
  EXPECT_EQ(replies[1].tag, "second");
}

TEST_F(HttpManagerFixture, ThrowingCallbackDoesNotStopTheOthers) {
  LogCapture cap;
  http->SimpleGet(server.Url("/echo"), [](const std::optional<std::string>&, const WebTransfer&) {
    throw std::runtime_error("boom");
  });
  http->SimpleGet(server.Url("/echo"), Record("after"));
  ASSERT_TRUE(WaitUntil([&] { return driver.loop().queue().Pending() == 2; }));
  driver.Step();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(cap.Count(LogLevel::Error, "boom"), 1);
  // A request whose callback threw is still taken off the running list.
  EXPECT_EQ(http->Running(), 0u);
}

TEST_F(HttpManagerFixture, DestroyedServiceDropsItsRequestsSilently) {
  http->SimpleGet(server.Url("/hold"), Record("held"));
  http->SimpleGet(server.Url("/echo"), Record("quick"));
  // Covers both states at destruction: one request still in flight, and one finished but not yet
  // delivered.
  ASSERT_TRUE(
      WaitUntil([&] { return server.Held() == 1 && driver.loop().queue().Pending() == 1; }));
  http.reset();
  EXPECT_EQ(HttpManager::Instance(), nullptr);
  server.ReleaseHeld();
  driver.Steps(4);
  EXPECT_TRUE(replies.empty());
}

TEST(HttpManagerInstance, FollowsCreationDestructionAndTheFrameLoop) {
  HttpTestServer server;
  {
    TestDriver first;
    HttpManager& a = HttpManager::Ins();
    EXPECT_EQ(&HttpManager::Ins(), &a);
    // An object built by hand takes over from the one Ins() made on demand. At the end of the
    // block it is destroyed before the loop.
    HttpManager own;
    EXPECT_EQ(&HttpManager::Ins(), &own);
  }
  // After "own" went and the loop was replaced, Ins() makes a working one.
  TestDriver second;
  int calls = 0;
  HttpManager::Ins().SimpleGet(
      server.Url("/echo"), [&](const std::optional<std::string>&, const WebTransfer&) { calls++; });
  EXPECT_TRUE(StepUntil(second, [&] { return calls == 1; }));
  // Removes the instance made on demand while its loop still exists.
  HttpManager::DestroyAuto();
  EXPECT_EQ(HttpManager::Instance(), nullptr);
}

}  // namespace
}  // namespace xq::framework
