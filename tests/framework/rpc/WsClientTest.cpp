/*
 * Drives a WsClient against an in-memory FakeNet and a hand-stepped clock, and checks its call
 * queue, time-outs, reconnects, pings, routing, logging and frame cipher. A test acts as the
 * server through net (accept, refuse, deliver, drop), and the client notices these events when the
 * driver d is stepped. Frames the client sends are read back from net as JSON, and call results
 * are gathered in done as short tagged strings. Since time moves only when a test moves it, limits
 * can be checked to the exact step: nothing one step before, the effect on the next. Event
 * handlers must be set before the step that raises them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/rpc/FakeTransport.h"
#include "framework/rpc/WsClient.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/crypto/Base64.h"
#include "runtime/crypto/Cipher.h"

namespace xq::framework {
using json::JInt;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

namespace {

using runtime::LogCapture;
using runtime::LogLevel;
using runtime::WsConnId;

// Frames of a quarter second keep the test clock's sums exact.
class WsClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The transport shares net with the fixture, so a test can still inspect a connection after
    // the client has closed it.
    ws = std::make_unique<WsClient>(std::make_unique<test::FakeTransport>(net));
    ws->URL = "ws://127.0.0.1:10000/";
    // Reconnecting is on for every test, so a check that no new connection opens shows that the
    // client held back, not that the feature was off.
    ws->AutoReconnect = true;
  }
  // Closing the client at the end raises its events; the tests' handlers
  // refer to locals that are gone by then.
  void TearDown() override {
    ws->OnConnected = nullptr;
    ws->OnClosed = nullptr;
    ws->OnServerKill = nullptr;
  }

  // Opens a connection and lets the client see the open.
  WsConnId Open() {
    ws->Connect();
    // Last() has to be read after Connect(), which is what creates the connection. OnConnected
    // runs inside the step below, so whatever it sends is already on the wire when this returns.
    WsConnId id = net->Last();
    net->Accept(id);
    d.Step();
    return id;
  }
  // Parses each frame as clear JSON, so it is of no use once the frame cipher is on; such tests
  // read net->Sent directly.
  std::vector<JObjectPtr> Sent(WsConnId id) {
    std::vector<JObjectPtr> out;
    for (const std::string& s : net->Sent(id)) out.push_back(JObject::Parse(s));
    return out;
  }
  // The actions of the calls sent on a connection, in order ("Ping" for pings).
  std::vector<std::string> Actions(WsConnId id) {
    std::vector<std::string> out;
    for (const JObjectPtr& f : Sent(id)) {
      out.push_back(f->Item("A")->IsString() ? f->Item("A")->AsString() : f->Item("T")->AsString());
    }
    return out;
  }
  // Returns the id of the first frame with this action, which is enough for retried calls because
  // each resend carries the same id. When nothing matches, the test is marked as failed but goes
  // on with -1.
  int64_t IdOf(WsConnId id, const std::string& action) {
    for (const JObjectPtr& f : Sent(id)) {
      if (f->Item("A")->OptString() == action) return f->Item("ID")->AsLong();
    }
    ADD_FAILURE() << action << " was not sent";
    return -1;
  }
  // The members text is pasted straight after the id, so it must begin with its own comma: for
  // call 1, `,"P":{"x":1}` gives `{"T":"Resp","ID":1,"P":{"x":1}}`. The call must already have
  // been sent, as its id is looked up among the sent frames.
  void Reply(WsConnId id, const std::string& action, const std::string& members = "") {
    net->Deliver(id, "{\"T\":\"Resp\",\"ID\":" + std::to_string(IdOf(id, action)) + members + "}");
    d.Step();
  }
  // Runs the clock with the server sending a sign of life every frame, so
  // that only call time-outs can happen.
  void RunLive(WsConnId c, double seconds) {
    // The tiny amount taken off keeps a rounding error in the sum from adding a step: 19.75 s is
    // 79 steps of 0.25 s. Without the frames, the 15 s silence limit would drop the connection
    // before a call reached its 20 s limit.
    double end = d.clock().Monotonic() + seconds - 1e-9;
    while (d.clock().Monotonic() < end) {
      net->Deliver(c, R"({"T":"Alive"})");
      d.Step();
    }
  }
  // Builds a callback that adds one entry per completed call: "first:ok" on success, "second:busy"
  // for an error from the server, and a further ":net" when the client itself gave up. Entries
  // stand in order of completion, so comparing done also checks the order and that no callback ran
  // twice.
  OnRPCResp Record(const std::string& tag) {
    return [this, tag](const RPCResp& r) {
      done.push_back(tag + (r.Success() ? ":ok" : ":" + *r.Error) + (r.IsNetErr ? ":net" : ""));
    };
  }

  // Each plain Step() moves the clock 0.25 s and then lets the client work. Members are destroyed
  // in reverse order, so the client goes before the driver and the network it runs on.
  runtime::TestDriver d{0.25};
  std::shared_ptr<test::FakeNet> net = std::make_shared<test::FakeNet>();
  // Before the client: closing it at the end still completes calls.
  std::vector<std::string> done;
  std::unique_ptr<WsClient> ws;
};

// Held as std::string so that expected entries can be joined with +, as in "slow:" + kTimeout +
// ":net".
const std::string kOffline = WsClient::ERR_OFFLINE;
const std::string kTimeout = WsClient::ERR_TIMEOUT;

TEST_F(WsClientTest, OneQueuedCallOnTheWireAtATime) {
  WsConnId c = Open();
  ws->Req("A.First", nullptr, Record("first"));
  ws->Push("A.Note", nullptr);
  ws->Req("A.Second", nullptr, Record("second"));
  EXPECT_EQ(Actions(c), (std::vector<std::string>{"A.First"}));
  // A push waits its turn in the same queue as the requests, so both the note and the second call
  // are counted here. It gets no reply and so does not hold the wire, which is why one reply
  // releases both.
  EXPECT_EQ(ws->QueuedCount(), 2u);

  // The push goes out right after the first reply, together with the second call.
  Reply(c, "A.First", R"(,"P":{"x":1})");
  EXPECT_EQ(Actions(c), (std::vector<std::string>{"A.First", "A.Note", "A.Second"}));
  EXPECT_EQ(Sent(c)[1]->Item("T")->AsString(), "Push");
  // An error reply ends the call just as a result does: it leaves the in-flight count, and without
  // ":net", since the server did answer.
  Reply(c, "A.Second", R"(,"E":"busy")");
  EXPECT_EQ(done, (std::vector<std::string>{"first:ok", "second:busy"}));
  EXPECT_EQ(ws->InFlightCount(), 0u);
}

TEST_F(WsClientTest, ReplyCarriesResultExtraAndIds) {
  WsConnId c = Open();
  JTokenPtr ret;
  JObjectPtr extra;
  int64_t first = ws->Req("A.B", nullptr, [&](const RPCResp& r) {
    ret = r.Ret;
    extra = r.Extra;
  });
  Reply(c, "A.B", R"(,"P":{"n":3},"EX":{"e":1})");
  EXPECT_EQ(ret->Item("n")->AsInt(), 3);
  EXPECT_EQ(extra->Item("e")->AsInt(), 1);
  // Ids only grow, across connections.
  ws->Close();
  // A call made while closed still takes its id at once, though nothing is sent, and a null
  // callback is accepted.
  int64_t second = ws->Req("A.C", nullptr, nullptr);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(WsClientTest, ReqWithoutConnectionWaitsForTheReplyAfterLogin) {
  ws->Req("Desk.Resume", nullptr, Record("resume"));
  d.Steps(4);
  EXPECT_EQ(net->OpenCount(), 0u);  // Req never opens a connection
  EXPECT_TRUE(done.empty());

  ws->OnConnected = [this] { ws->ReqNow("User.Reconnect", nullptr, Record("login")); };
  WsConnId c = Open();
  // Only the login went out; the queue moves on its reply.
  EXPECT_EQ(Actions(c), (std::vector<std::string>{"User.Reconnect"}));
  Reply(c, "User.Reconnect");
  EXPECT_EQ(Actions(c), (std::vector<std::string>{"User.Reconnect", "Desk.Resume"}));
}

// ReqNow skips the queue but still counts as in flight. The queue moves only when nothing is in
// flight, so both A.Queued1 and the login must be answered before A.Queued2 goes out.
TEST_F(WsClientTest, ReqNowGoesAheadOfWhatIsInFlight) {
  WsConnId c = Open();
  ws->Req("A.Queued1", nullptr, Record("q1"));
  ws->Req("A.Queued2", nullptr, Record("q2"));
  ws->ReqNow("User.Login", nullptr, Record("login"));
  EXPECT_EQ(Actions(c), (std::vector<std::string>{"A.Queued1", "User.Login"}));
  Reply(c, "A.Queued1");
  // The login is still in flight, so the queue waits.
  EXPECT_EQ(Actions(c).size(), 2u);
  Reply(c, "User.Login");
  EXPECT_EQ(Actions(c).back(), "A.Queued2");
}

TEST_F(WsClientTest, ReqNowWithoutConnectionFailsAtOnceAndConnects) {
  RPCResp got;
  // No step is run in this test, so the callback must fire inside ReqNow itself. Unlike Req, the
  // call is not kept for later; it fails, and the client starts connecting for the next attempt.
  ws->ReqNow("User.Login", nullptr, [&](const RPCResp& r) { got = r; });
  ASSERT_TRUE(got.Req);
  EXPECT_EQ(got.Error, kOffline);
  EXPECT_TRUE(got.IsNetErr);
  EXPECT_FALSE(got.Ret);
  EXPECT_EQ(net->OpenCount(), 1u);
  EXPECT_EQ(ws->ConnTry(), 1);
}

TEST_F(WsClientTest, CallTimesOutAfterTwentySeconds) {
  WsConnId c = Open();
  ws->Req("A.Slow", nullptr, Record("slow"));
  // The call is sent at 0.25 s, after the step in Open(). This run ends at 20.0 s, when the call
  // is 19.75 s old; the next step makes it exactly 20 s old and ends it.
  RunLive(c, 19.75);
  EXPECT_TRUE(done.empty());
  RunLive(c, 0.25);
  EXPECT_EQ(done, (std::vector<std::string>{"slow:" + kTimeout + ":net"}));
  // The late reply is logged and changes nothing.
  LogCapture cap;
  Reply(c, "A.Slow");
  EXPECT_EQ(cap.Count(LogLevel::Error, "收到未知请求ID 1 的回复"), 1);
  EXPECT_EQ(done.size(), 1u);
}

TEST_F(WsClientTest, RetryableCallIsSentThreeTimesBeforeItTimesOut) {
  WsConnId c = Open();
  // The last argument marks the call as retryable. Each send gets its own 20 s, so the copies go
  // out 0, 20 and 40 s after the start and the time-out is reported at 60 s.
  ws->Req("A.Retry", nullptr, Record("retry"), true);
  RunLive(c, 20);
  EXPECT_EQ(Actions(c).size(), 2u);
  RunLive(c, 20);
  EXPECT_EQ(Actions(c).size(), 3u);
  EXPECT_TRUE(done.empty());
  RunLive(c, 20);
  EXPECT_EQ(Actions(c), (std::vector<std::string>{"A.Retry", "A.Retry", "A.Retry"}));
  EXPECT_EQ(done, (std::vector<std::string>{"retry:" + kTimeout + ":net"}));
  // Every send repeats the same id.
  auto frames = Sent(c);
  EXPECT_EQ(frames[0]->Item("ID")->AsLong(), frames[2]->Item("ID")->AsLong());
}

TEST_F(WsClientTest, SilenceDropsAndReopensInTheSameStep) {
  WsConnId c = Open();
  ws->Req("A.Pending", nullptr, Record("pending"));
  LogCapture cap;
  // The open arrived at 0 s; the step at 15 s drops the connection.
  d.Run(14.5);
  EXPECT_EQ(net->OpenCount(), 1u);
  d.Step();
  EXPECT_EQ(cap.Count(LogLevel::Error, "[WS] 心跳超时，连接断开"), 1);
  EXPECT_TRUE(net->At(c).closedByClient);
  // The new attempt is made in the step that drops the old connection, without the usual
  // one-second wait. That is why the try count is already 1 and no reconnect is left scheduled.
  EXPECT_EQ(net->OpenCount(), 2u);
  EXPECT_EQ(ws->ConnTry(), 1);
  EXPECT_FALSE(ws->ReconnectScheduled());
  EXPECT_EQ(done, (std::vector<std::string>{"pending:" + kOffline + ":net"}));
}

TEST_F(WsClientTest, SilenceIsMeasuredFromWhenFramesArrived) {
  WsConnId c = Open();
  // The main thread is busy for 16 s; a frame arrived 10 s into it.
  d.clock().Advance(10);
  net->Deliver(c, R"({"T":"Pong","P":0})");
  d.clock().Advance(6);
  d.Step(0);
  EXPECT_TRUE(ws->IsConnected());
  // Nothing has arrived since: 15 s after that frame the connection goes.
  d.clock().Advance(9);
  d.Step(0);
  EXPECT_EQ(net->OpenCount(), 2u);
}

TEST_F(WsClientTest, ReconnectsEverySecondThenEveryThirtyAfterNinetyTries) {
  ws->Connect();
  // On entry to each round, `attempt` connections have been opened. The step after Refuse()
  // handles the failure and starts the one-second wait: 0.75 s later nothing has happened, and one
  // step more opens the next. Round 89 thus leaves 90 opens, and the failure of the 90th is the
  // first to wait 30 s.
  for (int attempt = 1; attempt < 90; attempt++) {
    net->Refuse();
    d.Step();
    ASSERT_TRUE(ws->ReconnectScheduled()) << attempt;
    d.Run(0.75);
    ASSERT_EQ(net->OpenCount(), static_cast<size_t>(attempt)) << attempt;
    d.Step();
    ASSERT_EQ(net->OpenCount(), static_cast<size_t>(attempt + 1)) << attempt;
  }
  EXPECT_EQ(ws->ConnTry(), 90);
  net->Refuse();
  d.Step();
  d.Run(29.75);
  EXPECT_EQ(net->OpenCount(), 90u);
  d.Step();
  EXPECT_EQ(net->OpenCount(), 91u);

  // A successful open starts the count again.
  net->Accept(net->Last());
  d.Step();
  EXPECT_EQ(ws->ConnTry(), 0);
  net->Drop(net->Last());
  // One step to notice the drop plus one second of waiting: the short delay is back because the
  // open reset the count.
  d.Run(1.25);
  EXPECT_EQ(net->OpenCount(), 92u);
}

TEST_F(WsClientTest, KillRaisesServerKillThenCloseAndNoReconnect) {
  std::vector<std::string> events;
  ws->OnServerKill = [&](const std::optional<std::string>& r) {
    events.push_back("kill:" + r.value_or("-"));
  };
  ws->OnClosed = [&] { events.push_back("closed"); };
  WsConnId c = Open();
  net->Deliver(c, R"({"T":"Kill","R":"账号在别处登录"})");
  d.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"kill:账号在别处登录", "closed"}));
  EXPECT_TRUE(net->At(c).closedByClient);
  EXPECT_FALSE(ws->ReconnectScheduled());
  // Longer than the slow 30 s reconnect interval, so a retry at either pace would show up as a
  // second open.
  d.Run(40);
  EXPECT_EQ(net->OpenCount(), 1u);

  WsConnId c2 = Open();
  // A reason that is not a string reaches the handler as an empty optional, which the handler
  // writes as "-". The kill itself still takes effect.
  net->Deliver(c2, R"({"T":"Kill","R":3})");
  d.Step();
  EXPECT_EQ(events[2], "kill:-");
}

TEST_F(WsClientTest, DropFailsTheCallInFlightAndSendsTheQueueAfterTheNextLogin) {
  std::vector<std::string> events;
  ws->OnConnected = [this] { ws->ReqNow("User.Reconnect", nullptr, Record("login")); };
  ws->OnClosed = [&] { events.push_back("closed"); };
  WsConnId c = Open();
  Reply(c, "User.Reconnect");
  ws->Req("A.InFlight", nullptr, Record("inflight"));
  ws->Req("A.Queued1", nullptr, Record("q1"));
  ws->Req("A.Queued2", nullptr, Record("q2"));

  net->Drop(c);
  d.Step();
  // Only the call already on the wire fails, since the server may or may not have acted on it. The
  // two queued calls were never sent, so they stay queued and are not reported.
  EXPECT_EQ(done, (std::vector<std::string>{"login:ok", "inflight:" + kOffline + ":net"}));
  EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
  EXPECT_EQ(ws->QueuedCount(), 2u);

  // The drop was handled in the step above, so one second is exactly the reconnect delay and a new
  // connection is now waiting to be accepted.
  d.Run(1);
  WsConnId c2 = net->Last();
  ASSERT_NE(c2, c);
  net->Accept(c2);
  d.Step();
  EXPECT_EQ(Actions(c2), (std::vector<std::string>{"User.Reconnect"}));
  Reply(c2, "User.Reconnect");
  EXPECT_EQ(Actions(c2), (std::vector<std::string>{"User.Reconnect", "A.Queued1"}));
  Reply(c2, "A.Queued1");
  EXPECT_EQ(Actions(c2).back(), "A.Queued2");
}

// A retryable call is not failed by a drop but put back ahead of A.Next, so the original order
// holds. Opening alone does not release the queue: the login, sent after the open, is still the
// first frame on the new connection, and its reply lets A.Retry go.
TEST_F(WsClientTest, RetryableCallInFlightGoesBackToTheFrontOnDrop) {
  WsConnId c = Open();
  ws->Req("A.Retry", nullptr, Record("retry"), true);
  ws->Req("A.Next", nullptr, Record("next"));
  net->Drop(c);
  d.Step();
  EXPECT_TRUE(done.empty());
  d.Run(1);
  WsConnId c2 = net->Last();
  net->Accept(c2);
  d.Step();
  ws->ReqNow("User.Reconnect", nullptr, Record("login"));
  Reply(c2, "User.Reconnect");
  EXPECT_EQ(Actions(c2), (std::vector<std::string>{"User.Reconnect", "A.Retry"}));
}

TEST_F(WsClientTest, EventsOfAnOldConnectionAreIgnored) {
  int closed = 0;
  ws->OnClosed = [&] { closed++; };
  WsConnId old = Open();
  ws->Req("A.Call", nullptr, Record("call"));
  int64_t callId = IdOf(old, "A.Call");
  ws->Close();
  EXPECT_EQ(closed, 1);
  WsConnId now = Open();
  ws->Req("A.Other", nullptr, Record("other"));

  // The old connection's late reply, message and close change nothing.
  net->Deliver(old, "{\"T\":\"Resp\",\"ID\":" + std::to_string(callId + 1) + "}");
  net->Deliver(old, R"({"T":"Kill","R":"x"})");
  net->Drop(old);
  d.Step();
  EXPECT_TRUE(ws->IsConnected());
  EXPECT_EQ(ws->ConnectionId(), now);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(done, (std::vector<std::string>{"call:" + kOffline + ":net"}));
  EXPECT_EQ(ws->InFlightCount(), 1u);
}

// A frame that is not an object is logged by its length and kind: a cut reply
// or an array can hold a credential that the member filter never sees.
TEST_F(WsClientTest, MalformedFramesNeverLogTheirText) {
  WsConnId c = Open();
  struct Case {
    std::string text;
    const char* logged;
  };
  // The byte counts belong to the texts beside them: the first is a reply cut off after 41
  // characters. Changing a text means changing its count. The last row checks only the end of the
  // message, leaving open how a bare string is named.
  const Case cases[] = {
      {R"({"T":"Resp","ID":1,"P":{"token":"SECRET-1)", "(unreadable, 41 bytes)"},
      {R"([{"password":"SECRET-2"}])", "(array, 25 bytes)"},
      {R"("SECRET-3")", ", 10 bytes)"},
  };
  for (const Case& k : cases) {
    LogCapture cap;
    net->Deliver(c, k.text);
    d.Step();
    EXPECT_EQ(cap.Count(LogLevel::Error, k.logged), 1) << k.text;
    EXPECT_FALSE(cap.Contains("SECRET")) << k.text;
  }
}

TEST_F(WsClientTest, BadFramesAreLoggedAndDropped) {
  WsConnId c = Open();
  ws->Req("A.Pending", nullptr, Record("pending"));
  int64_t id = IdOf(c, "A.Pending");
  std::string sid = std::to_string(id);
  struct Case {
    std::string text;
    const char* logged;
  };
  // The row with "E":12 uses the id of the pending call on purpose: a reply with a malformed
  // member must be dropped whole and not complete the call. An id that matches no call gets its
  // own message instead of the format one.
  const Case cases[] = {
      {"not json", "[WS] 收到数据格式异常：(unreadable, 8 bytes)"},
      {"", "[WS] 收到数据格式异常："},
      {"[1,2]", "[WS] 收到数据格式异常："},
      {R"({"ID":1})", "[WS] 收到数据格式异常："},
      {R"({"T":5})", "[WS] 收到数据格式异常："},
      {R"({"T":"Resp"})", "[WS] 收到数据格式异常："},
      {R"({"T":"Resp","ID":"x"})", "[WS] 收到数据格式异常："},
      {R"({"T":"Resp","ID":99})", "收到未知请求ID 99 的回复"},
      {R"({"T":"Resp","ID":)" + sid + R"(,"E":12})", "[WS] 收到数据格式异常："},
      {R"({"T":"Push","A":"Desk.Reset"})", "[WS] 收到数据格式异常："},
      {R"({"T":"Req","ID":4})", "[WS] 收到数据格式异常："},
      {R"({"T":"Pong","P":"soon"})", "[WS] 收到数据格式异常："},
  };
  for (const Case& k : cases) {
    LogCapture cap;
    net->Deliver(c, k.text);
    d.Step();
    EXPECT_EQ(cap.Count(LogLevel::Error, k.logged), 1) << k.text;
  }
  // Unknown frame types are passed over without a word.
  LogCapture cap;
  net->Deliver(c, R"({"T":"Hello"})");
  d.Step();
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);

  EXPECT_TRUE(ws->IsConnected());
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(ws->InFlightCount(), 1u);
  // A proper reply still completes the call, so none of the bad frames used it up.
  Reply(c, "A.Pending");
  EXPECT_EQ(done, (std::vector<std::string>{"pending:ok"}));
}

TEST_F(WsClientTest, PingsEveryTwoSecondsAndMeasuresTheRoundTrip) {
  ws->AutoPing = true;
  WsConnId c = Open();
  // Zero means connected but not yet measured; after Close() the value is -1.
  EXPECT_EQ(ws->Ping, 0);
  d.Run(1.5);
  EXPECT_TRUE(net->Sent(c).empty());
  d.Step();  // t = 2.0
  ASSERT_EQ(net->Sent(c).size(), 1u);
  auto ping = Sent(c)[0];
  EXPECT_EQ(ping->Item("T")->AsString(), "Ping");
  int64_t stamp = ping->Item("P")->AsLong();
  // The ping carries the sending time in milliseconds on the test clock, and the pong is expected
  // to return it.
  EXPECT_EQ(stamp, 2000);
  // While unanswered, no second ping; Ping shows the time since it went.
  d.Run(3);
  EXPECT_EQ(net->Sent(c).size(), 1u);
  EXPECT_EQ(ws->Ping, 3000);
  net->Deliver(c, R"({"T":"Pong","P":2000})");
  d.Step();
  // The pong was delivered at 5.0 s but is handled in the step to 5.25 s, and the round trip is
  // taken at handling: 5250 - 2000 = 3250. More than two seconds have passed since the last ping,
  // so the next one is due in that same step.
  EXPECT_EQ(ws->Ping, 3250);
  EXPECT_EQ(net->Sent(c).size(), 2u);  // the next ping went out at once

  // A pong that cannot be read still counts as the answer.
  net->Deliver(c, R"({"T":"Pong","P":"x"})");
  // The second ping went out at 5.25 s, so the third is due at 7.25 s, where this run ends. If the
  // unreadable pong did not count, the client would still be waiting for an answer and send
  // nothing.
  d.Run(2);
  EXPECT_EQ(net->Sent(c).size(), 3u);

  // The server's ping is answered with its own value.
  net->Deliver(c, R"({"T":"Ping","P":12345})");
  d.Step();
  EXPECT_EQ(net->Sent(c).back(), R"({"T":"Pong","P":12345})");

  ws->Close();
  EXPECT_EQ(ws->Ping, -1);
}

TEST_F(WsClientTest, ServerCallsAreRoutedAndAnsweredOnTheirOwnConnection) {
  runtime::Lifetime controller;
  // Keeping the request lets the handler return without answering; the reply can be given later,
  // and it goes out without another step.
  RPCReqPtr held;
  std::vector<std::string> pushes;
  ws->Router.Register(
      "Game", controller.Token(),
      {{"OnAddMove", [&](const RPCReqPtr& r) { pushes.push_back(r->Param->ToString()); }},
       {"RequestAIMove", [&](const RPCReqPtr& r) { held = r; }}});
  WsConnId c = Open();
  net->Deliver(c, R"({"T":"Push","ID":1,"A":"Game.OnAddMove","P":{"mv":13398}})");
  net->Deliver(c, R"({"T":"Push","ID":2,"A":"Game.Unknown"})");
  net->Deliver(c, R"({"T":"Req","ID":3,"A":"Game.Unknown"})");
  net->Deliver(c, R"({"T":"Req","ID":4,"A":"Game.RequestAIMove"})");
  d.Step();
  EXPECT_EQ(pushes, (std::vector<std::string>{R"({"mv":13398})"}));
  // Four frames came in but one goes out: an unknown push is dropped without a reply, an unknown
  // request is refused under its own id, and request 4 is still held.
  EXPECT_EQ(
      net->Sent(c),
      (std::vector<std::string>{R"({"T":"Resp","ID":3,"E":"RPC\u8BF7\u6C42\u4E0D\u652F\u6301"})"}));
  ASSERT_TRUE(held);
  held->RetSuccess(JInt::New(4660));
  EXPECT_EQ(net->Sent(c).back(), R"({"T":"Resp","ID":4,"P":4660})");

  // An answer given after the connection changed is not sent on the new one.
  ws->Close();
  WsConnId c2 = Open();
  held->RetSuccess();
  EXPECT_TRUE(net->Sent(c2).empty());
}

TEST_F(WsClientTest, ThrowingCallbackIsLoggedAndTheQueueGoesOn) {
  WsConnId c = Open();
  ws->Req("A.Boom", nullptr, [](const RPCResp&) { throw std::runtime_error("broken screen"); });
  ws->Req("A.Next", nullptr, Record("next"));
  LogCapture cap;
  // The exception is caught around the callback, so the same step still goes on to send the next
  // queued call.
  Reply(c, "A.Boom");
  EXPECT_EQ(cap.Count(LogLevel::Error, "RPC回调发生异常"), 1);
  EXPECT_EQ(Actions(c).back(), "A.Next");
}

TEST_F(WsClientTest, ThrowingEventHandlersAreLoggedAndTheClientCarriesOn) {
  ws->OnConnected = [] { throw std::runtime_error("connect handler"); };
  ws->OnClosed = [] { throw std::runtime_error("close handler"); };
  LogCapture cap;
  WsConnId c = Open();
  EXPECT_TRUE(ws->IsConnected());
  net->Drop(c);
  d.Step();
  EXPECT_EQ(cap.Count(LogLevel::Error, "handler failed"), 2);
  // The reconnect must be scheduled even though the close handler threw; otherwise a faulty
  // handler would leave the client offline.
  EXPECT_TRUE(ws->ReconnectScheduled());
}

TEST_F(WsClientTest, AddressesAreCheckedBeforeConnecting) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"ws://127.0.0.1:10000/", true},
      {"WS://HOST:80/path?q=1", true},
      {"wss://example.test", true},
      {"ws://[::1]:9000/", true},
      {"", false},
      {"http://host/", false},
      {"/relative/path", false},
      {"ws://", false},
      {"ws://host:99999/", false},
      {"ws://host:port/", false},
      {"ws://user@host/", false},
      {"ws://ho st/", false},
  };
  for (const Case& k : cases) {
    auto client = std::make_unique<WsClient>(std::make_unique<test::FakeTransport>(net));
    client->URL = k.url;
    // Clients in this loop share one net whose count keeps growing, so each case compares against
    // the count before its own Connect(). A refused address also leaves the client disabled, which
    // keeps it from retrying an address that cannot work.
    size_t before = net->OpenCount();
    LogCapture cap;
    client->Connect();
    EXPECT_EQ(net->OpenCount() - before, k.ok ? 1u : 0u) << k.url;
    EXPECT_EQ(client->Enabled(), k.ok) << k.url;
    EXPECT_EQ(cap.Count(LogLevel::Error, std::string("[WS] URL错误:") + k.url), k.ok ? 0 : 1)
        << k.url;
  }
}

TEST_F(WsClientTest, DisablingClosesAndCancelsTheReconnect) {
  ws->Connect();
  net->Refuse();
  d.Step();
  ASSERT_TRUE(ws->ReconnectScheduled());
  ws->SetEnabled(false);
  EXPECT_FALSE(ws->ReconnectScheduled());
  EXPECT_EQ(ws->ConnTry(), 0);
  // Well past the one-second delay, so a reconnect that was merely hidden rather than cancelled
  // would have opened a second connection.
  d.Run(5);
  EXPECT_EQ(net->OpenCount(), 1u);
}

TEST_F(WsClientTest, LogLinesLeaveCredentialsOut) {
  ws->WriteLog = true;
  LogCapture cap;
  WsConnId c = Open();
  // Credentials sit both at the top level and inside a nested object. The expected line shows just
  // {"id":7}: token is gone, and so is data as a whole.
  auto param = JObject::Parse(R"({"id":7,"token":"SECRET-TOKEN","data":{"pwd":"SECRET-PWD"}})");
  ws->ReqNow("User.Reconnect", param, [](const RPCResp&) {});
  ws->Push("Stall.SetPassword", JObject::Parse(R"({"passwd":"SECRET-DESK"})"));
  // The id is written out because the first call of a fresh client gets 1. A request is logged
  // together with its reply on one line, so that line can be looked for only after this frame is
  // handled.
  net->Deliver(c, "{\"T\":\"Resp\",\"ID\":1,\"P\":{\"token\":\"SECRET-NEW\",\"name\":\"小明\"}}");
  net->Deliver(c, R"({"T":"Push","ID":9,"A":"Stall.OnChangeSetting","P":{"password":"SECRET-P"}})");
  d.Step();
  EXPECT_TRUE(cap.Contains("[WS] 已连接到服务器"));
  EXPECT_TRUE(cap.Contains(R"([WS] >> User.Reconnect P:{"id":7} -> E: R:{"name":)"));
  EXPECT_TRUE(cap.Contains("[WS] >> Stall.SetPassword P:{}"));
  EXPECT_TRUE(cap.Contains("[WS] << Stall.OnChangeSetting P:{}"));
  for (const auto& line : cap.Lines())
    EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
  ws->Close();
  EXPECT_TRUE(cap.Contains("[WS] 连接已断开"));
  ws->Connect();
  net->Refuse();
  d.Step();
  EXPECT_TRUE(cap.Contains("[WS] 连接失败"));
}

TEST_F(WsClientTest, FrameCipherSealsBothDirections) {
  // Key and IV are set before connecting, so the first frame is already sealed. On the wire a
  // frame is the Base64 text of the encrypted JSON.
  ws->EncryptKey = "0123456789abcdef";
  ws->EncryptIV = "fedcba9876543210";
  WsConnId c = Open();
  ws->Req("A.B", nullptr, Record("call"));
  auto sealed = runtime::Base64Decode(net->Sent(c).at(0));
  ASSERT_TRUE(sealed);
  auto clear = runtime::AesCbcZeroDecrypt(*sealed, ws->EncryptKey, ws->EncryptIV);
  ASSERT_TRUE(clear);
  EXPECT_EQ(*clear, R"({"T":"Req","ID":1,"A":"A.B"})");

  LogCapture cap;
  // With the cipher on, a clear frame is rejected even though its JSON and id are valid. The call
  // stays open, and the sealed reply below is the one that completes it.
  net->Deliver(c, R"({"T":"Resp","ID":1})");  // clear text while the cipher is on
  d.Step();
  EXPECT_EQ(cap.Count(LogLevel::Error, "[WS] 收到数据格式异常"), 1);
  auto reply =
      runtime::AesCbcZeroEncrypt(R"({"T":"Resp","ID":1,"P":2})", ws->EncryptKey, ws->EncryptIV);
  net->Deliver(c, runtime::Base64Encode(*reply));
  d.Step();
  EXPECT_EQ(done, (std::vector<std::string>{"call:ok"}));
}

}  // namespace
}  // namespace xq::framework
