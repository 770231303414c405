// The RPC client over real loopback sockets, with the game server in-process.
// Where the test waits for network I/O it steps the frame loop without moving
// the test clock until a condition holds, within a wall-clock deadline;
// time-outs of the protocol itself run on the test clock.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "framework/rpc/WsClient.h"
#include "gameserver/GameServer.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/ws/WsTransport.h"
#include "support/TestCertificate.h"

namespace xq {
using json::JObject;
using json::JObjectPtr;

namespace {

using framework::RPCReqPtr;
using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;
using json::JObject;
using json::JObjectPtr;

// Starts a server for each test, while the test builds its own client, since some need other
// options or another URL. Answers gather in replies in order of arrival, so a test waits for a
// certain size and then checks by index.
class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartServer({})); }
  // The callbacks may refer to locals of the test body, which are gone by now, so they are cleared
  // before the client is destroyed. The client goes before the server so that it does not react to
  // the stop by reconnecting.
  void TearDown() override {
    if (ws) {
      ws->OnConnected = nullptr;
      ws->OnClosed = nullptr;
      ws->OnServerKill = nullptr;
    }
    ws.reset();
    server.Stop();
  }

  bool StartServer(GameServer::Options options) {
    // Port 0 lets the system pick a free port, so tests running side by side do not collide. It
    // overrides whatever port the caller passed.
    options.port = 0;
    std::string error;
    bool ok = server.Start(options, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // The server must be running already, because its URL is read here.
  void MakeClient(runtime::WsTransportOptions transport = {}) {
    ws = std::make_unique<WsClient>(runtime::MakeWebSocketTransport(std::move(transport)));
    ws->URL = server.Url();
    ws->AutoReconnect = true;
  }
  // Steps frames of no length until the condition holds; false after the
  // wall-clock deadline.
  bool StepUntil(const std::function<bool()>& done, double wallSeconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      d.Step(0);
      std::this_thread::yield();
    }
    return true;
  }
  // Waits for both ends: the client may be connected a moment before the server has counted it,
  // and the tests go on to use server.LastConnection().
  bool Connected() {
    return StepUntil([&] { return ws->IsConnected() && server.ConnectionCount() > 0; });
  }
  framework::OnRPCResp Record() {
    return [this](const RPCResp& r) { replies.push_back(r); };
  }
  static JObjectPtr Obj(const std::string& text) { return JObject::Parse(text); }

  // Declared first and so destroyed last, after the client and the server.
  runtime::TestDriver d{0.25};
  GameServer server;
  std::vector<RPCResp> replies;
  std::unique_ptr<WsClient> ws;
};

TEST_F(LoopbackTest, LoginActionsAnswerWithAPlayerAndCheckTheToken) {
  MakeClient();
  ws->Connect();
  ASSERT_TRUE(Connected());

  ws->ReqNow("User.Online",
             Obj(R"({"pkgType":"desktop","udid":"dev-1","tv":false,"timezone":8,"isNew":true})"),
             Record());
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 1; }));
  EXPECT_TRUE(replies[0].Success());
  // A missing member reads as a None token and not as a null pointer, so the chain of calls works
  // without a check.
  EXPECT_TRUE(replies[0].Ret->Item("token")->IsNone());
  EXPECT_GT(replies[0].Ret->Item("serverTime")->AsLong(), 1700000000);

  ws->ReqNow(
      "User.Login",
      Obj(R"({"pkgType":"desktop","udid":"dev-1","data":{"type":1,"openid":"acc-7","token":"t"},)"
          R"("lang":"zh","tv":false,"timezone":8,"isNew":true,"version":3})"),
      Record());
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 2; }));
  ASSERT_TRUE(replies[1].Success()) << *replies[1].Error;
  auto me = replies[1].Ret;
  for (const char* member : {"id", "nScore", "rScore", "ring", "serverTime"}) {
    EXPECT_TRUE(me->Item(member)->IsNumber()) << member;
  }
  EXPECT_TRUE(me->Item("name")->IsString());
  // The bag is an object keyed by the item's id as text, and each entry repeats that id as a
  // number.
  EXPECT_EQ(me->Item("bag")->Item("10")->Item("id")->AsInt(), 10);
  int64_t id = me->Item("id")->AsLong();
  std::string token = me->Item("token")->AsString();
  EXPECT_FALSE(token.empty());

  auto reconnect = [&](const std::string& withToken) {
    JObjectPtr p = JObject::New();
    p->Add("pkgType", "desktop");
    p->Add("id", id);
    p->Add("token", withToken);
    ws->ReqNow("User.Reconnect", p, Record());
    // Taking the size after the call was made relies on replies being added only while frames are
    // stepped, not inside ReqNow.
    size_t want = replies.size() + 1;
    EXPECT_TRUE(StepUntil([&] { return replies.size() == want; }));
    return replies.back();
  };
  RPCResp refused = reconnect("forged");
  EXPECT_FALSE(refused.Success());
  // The server answered and said no, which is not the same as a failed connection; the client must
  // be able to tell the two apart.
  EXPECT_FALSE(refused.IsNetErr);
  RPCResp again = reconnect(token);
  ASSERT_TRUE(again.Success());
  EXPECT_EQ(again.Ret->Item("id")->AsLong(), id);
  // A successful reconnect hands out a fresh token, which the player has to use the next time.
  EXPECT_NE(again.Ret->Item("token")->AsString(), token);
  EXPECT_FALSE(reconnect(token).Success());  // the old token is spent

  ws->ReqNow("Nobody.Serves", nullptr, Record());
  // The sixth reply: one for User.Online, one for User.Login, three for the reconnects, and this
  // one.
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 6; }));
  EXPECT_EQ(replies.back().Error, "RPC请求不支持");
}

TEST_F(LoopbackTest, ServerConsoleLeavesCredentialsOut) {
  // A second server with logging switched on; the one from the fixture runs without it.
  GameServer logging;
  GameServer::Options o;
  o.port = 0;
  o.log = true;
  ASSERT_TRUE(logging.Start(o));
  MakeClient();
  ws->URL = logging.Url();
  testing::internal::CaptureStdout();
  ws->Connect();
  ASSERT_TRUE(StepUntil([&] { return ws->IsConnected(); }));
  ws->ReqNow("User.Login",
             Obj(R"({"udid":"d","data":{"openid":"o","token":"SECRET-T","pwd":"SECRET-P"}})"),
             Record());
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 1; }));
  // Stopping the server before the captured text is fetched keeps its last lines from being
  // missed.
  logging.Stop();
  std::string printed = testing::internal::GetCapturedStdout();
  // Proves that the call was logged at all. Without this, an empty output would pass the two
  // checks below.
  EXPECT_NE(printed.find("User.Login"), std::string::npos);
  EXPECT_EQ(printed.find("SECRET"), std::string::npos);
  EXPECT_EQ(printed.find(replies[0].Ret->Item("token")->AsString()), std::string::npos);
}

TEST_F(LoopbackTest, PushesAndServerCallsReachTheirHandlers) {
  MakeClient();
  // Its token dies with the test body, before TearDown destroys the client, so handlers that refer
  // to moves cannot be called after moves is gone.
  runtime::Lifetime controller;
  std::vector<int> moves;
  // Registered before connecting, so that no push can arrive ahead of its handler.
  ws->Router.Register(
      "Game", controller.Token(),
      {{"OnAddMove", [&](const RPCReqPtr& r) { moves.push_back(r->Param->Item("mv")->AsInt()); }},
       {"RequestAIMove", [&](const RPCReqPtr& r) { r->RetSuccess(json::JInt::New(4660)); }}});
  ws->Connect();
  ASSERT_TRUE(Connected());
  gameserver::ConnId conn = server.LastConnection();
  server.Push(conn, "Game.OnAddMove", Obj(R"({"mv":13398})"));
  server.Push(conn, "Game.OnAddMove", Obj(R"({"mv":13399})"));
  // Atomic because the server's reply callback need not run on the test's thread.
  std::atomic<int> aiMove{0};
  server.Request(conn, "Game.RequestAIMove", Obj(R"({"depth":3})"),
                 [&](const JObject& reply) { aiMove = reply.Item("P")->OptInt(0); });
  // No reply callback is given, so the client's error answer is looked up in the recorded frames
  // below.
  server.Request(conn, "Game.Unknown", nullptr);
  ASSERT_TRUE(StepUntil([&] { return aiMove != 0 && moves.size() == 2; }));
  EXPECT_EQ(moves, (std::vector<int>{13398, 13399}));
  EXPECT_EQ(aiMove, 4660);
  ASSERT_TRUE(StepUntil([&] {
    for (const auto& f : server.Frames()) {
      if (f.fromClient && f.type == "Resp" && f.text.find("\"E\"") != std::string::npos)
        return true;
    }
    return false;
  }));
}

TEST_F(LoopbackTest, DropMidCallFailsItAndTheQueueGoesOutAfterTheReconnectLogin) {
  server.On("Desk.Slow", [](const gameserver::Call&, gameserver::Session&) {
    return gameserver::Reply::Withhold();
  });
  MakeClient();
  // ReqNow does not wait in the queue, so the login goes out ahead of the calls left over from the
  // old connection.
  ws->OnConnected = [this] { ws->ReqNow("User.Online", nullptr, Record()); };
  ws->Connect();
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 1; }));

  // Req sends one queued call at a time. The withheld answer to this one keeps the next two in the
  // queue, which the check on Desk.Queued1 after the drop confirms.
  ws->Req("Desk.Slow", nullptr, Record());
  ws->Req("Desk.Queued1", nullptr, Record());
  ws->Req("Desk.Queued2", nullptr, Record());
  ASSERT_TRUE(StepUntil([&] { return server.Received("Desk.Slow").size() == 1; }));
  server.Drop();
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].Error, WsClient::ERR_OFFLINE);
  EXPECT_TRUE(replies[1].IsNetErr);
  EXPECT_TRUE(server.Received("Desk.Queued1").empty());

  d.Run(1);  // the reconnect waits a second of client time
  // Five replies: the first login, the failed Desk.Slow, the second login and the two queued
  // calls.
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 5; }));
  auto frames = server.Frames();
  std::vector<std::string> order;
  for (const auto& f : frames) {
    // Looks at the new connection only, and skips client frames without an action, such as
    // replies.
    if (f.fromClient && f.conn == server.LastConnection() && !f.action.empty())
      order.push_back(f.action);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"User.Online", "Desk.Queued1", "Desk.Queued2"}));
  // The server does not serve the queued actions. This answer therefore comes from the server
  // itself, which proves that the call got there.
  EXPECT_EQ(replies[4].Error, "RPC请求不支持");
}

// The calls a server received, over all its connections, in order.
std::vector<std::string> ReceivedOrder(const GameServer& s) {
  std::vector<std::string> order;
  for (const auto& f : s.Frames()) {
    if (f.fromClient && !f.action.empty()) order.push_back(f.action);
  }
  return order;
}

// The server process goes away (every socket cut, the port closed) with one
// call on the wire and two queued, and a new one comes up on the same port.
// The call on the wire fails once with the offline error, or, when it allows
// a retry, goes back to the front of the queue; the queued calls reach the
// new server exactly once each, after its login answer.
TEST_F(LoopbackTest, ServerRestartedOnTheSamePortGetsTheQueueExactlyOnce) {
  struct Case {
    bool allowRetry;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {false, {"User.Online", "Desk.Queued1", "Desk.Queued2"}},
      {true, {"User.Online", "Desk.Slow", "Desk.Queued1", "Desk.Queued2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowRetry ? "retry allowed" : "no retry");
    // Held by pointer so that the server can be destroyed in the middle of the test.
    auto first = std::make_unique<GameServer>();
    GameServer::Options o;
    o.port = 0;
    ASSERT_TRUE(first->Start(o));
    const uint16_t port = first->Port();
    first->On("Desk.Slow", [](const gameserver::Call&, gameserver::Session&) {
      return gameserver::Reply::Withhold();
    });
    MakeClient();
    ws->URL = first->Url();
    replies.clear();
    ws->OnConnected = [this] { ws->ReqNow("User.Online", nullptr, Record()); };
    ws->Connect();
    ASSERT_TRUE(StepUntil([&] { return replies.size() == 1; }));

    ws->Req("Desk.Slow", nullptr, Record(), c.allowRetry);
    ws->Req("Desk.Queued1", nullptr, Record());
    ws->Req("Desk.Queued2", nullptr, Record());
    // The call must have reached the server before it goes away; otherwise it would count as
    // queued and not as on the wire.
    ASSERT_TRUE(StepUntil([&] { return first->Received("Desk.Slow").size() == 1; }));
    first.reset();  // the process is gone
    ASSERT_TRUE(StepUntil([&] { return !ws->IsConnected(); }));
    d.Step(0);

    GameServer second;
    o.port = port;
    std::string error;
    ASSERT_TRUE(second.Start(o, &error)) << error;
    d.Run(1);               // the reconnect waits a second of client time
    const size_t want = 5;  // two logins, the call on the wire, two queued
    // Both cases come to five. Without a retry it is login, offline error, login and two queued
    // calls; with one it is login, login, Desk.Slow and two queued calls, as the new server
    // answers Desk.Slow with an error.
    ASSERT_TRUE(StepUntil([&] { return replies.size() == want; }));
    // One more second would bring out a call that was delivered or completed twice.
    d.Run(1);
    EXPECT_EQ(replies.size(), want);
    EXPECT_EQ(ReceivedOrder(second), c.order);
    int offline = 0;
    for (const RPCResp& r : replies) offline += r.Error == WsClient::ERR_OFFLINE ? 1 : 0;
    EXPECT_EQ(offline, c.allowRetry ? 0 : 1);
    for (const char* action : {"Desk.Queued1", "Desk.Queued2"})
      EXPECT_EQ(second.Received(action).size(), 1u) << action;
    // The callback and the client go before the second server leaves scope, so its end does not
    // start another reconnect.
    ws->OnConnected = nullptr;
    ws.reset();
  }
}

// Calls made while the server is down wait in the queue and are delivered
// exactly once when it is back.
TEST_F(LoopbackTest, CallsMadeWhileOfflineAreDeliveredOnceWhenTheServerIsBack) {
  // Kept now, so that the later server can listen on the address the client already has.
  const uint16_t port = server.Port();
  MakeClient();
  ws->OnConnected = [this] { ws->ReqNow("User.Online", nullptr, Record()); };
  ws->Connect();
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 1; }));
  server.Stop();
  ASSERT_TRUE(StepUntil([&] { return !ws->IsConnected(); }));

  ws->Req("Desk.A", nullptr, Record());
  // One call without and one with permission to retry: waiting in the queue must work the same for
  // both.
  ws->Req("Desk.B", nullptr, Record(), true);
  // Reconnects fail while nobody listens.
  d.Run(3);
  ASSERT_TRUE(StepUntil([&] { return !ws->IsConnected() && ws->InFlightCount() == 0; }, 2));
  // Still just the login. The failed reconnects neither completed the waiting calls nor reported
  // them as errors.
  EXPECT_EQ(replies.size(), 1u);

  GameServer back;
  GameServer::Options o;
  o.port = port;
  std::string error;
  ASSERT_TRUE(back.Start(o, &error)) << error;
  // Client time moves only until the reconnect gets through.
  ASSERT_TRUE(StepUntil(
      [&] {
        // Each check moves the client a quarter of a second on. Frames of no length would never
        // reach the time of the next reconnect attempt.
        d.Run(0.25);
        return ws->IsConnected() && back.ConnectionCount() > 0;
      },
      20));
  // Four replies: two logins, Desk.A and Desk.B.
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 4; }));
  d.Run(2);
  EXPECT_EQ(replies.size(), 4u);
  EXPECT_EQ(ReceivedOrder(back), (std::vector<std::string>{"User.Online", "Desk.A", "Desk.B"}));
  ws->OnConnected = nullptr;
  ws.reset();
}

TEST_F(LoopbackTest, DelayedAndWithheldRepliesComeLaterAndFramesAreRecordedWithTimes) {
  using gameserver::Reply;
  server.On("Desk.Later", [](const gameserver::Call&, gameserver::Session&) {
    return Reply::Ok(json::JInt::New(1)).After(0.05);
  });
  server.On("Desk.Held",
            [](const gameserver::Call&, gameserver::Session&) { return Reply::Withhold(); });
  MakeClient();
  ws->Connect();
  ASSERT_TRUE(Connected());
  // ReqNow returns the id of the call, which Answer needs further down to address the withheld
  // reply. It also lets the second call go out while this one is still open.
  int64_t held = ws->ReqNow("Desk.Held", nullptr, Record());
  ws->ReqNow("Desk.Later", nullptr, Record());
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 1; }));
  EXPECT_EQ(replies[0].Req->Action, "Desk.Later");
  EXPECT_EQ(replies[0].Ret->AsInt(), 1);

  server.Answer(server.LastConnection(), held, Reply::Error("桌子已满"));
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].Error, "桌子已满");

  // The value -1 means that the frame was not found, and last checks that the recorded times never
  // run backwards.
  double asked = -1, answered = -1, last = 0;
  for (const auto& f : server.Frames()) {
    EXPECT_GE(f.time, last);
    last = f.time;
    if (f.fromClient && f.action == "Desk.Later") asked = f.time;
    // A reply names no action, so it is recognised by its result, which is 1 for Desk.Later alone.
    if (!f.fromClient && f.type == "Resp" && f.text.find("\"P\":1") != std::string::npos)
      answered = f.time;
  }
  ASSERT_GE(asked, 0);
  // If the answer was not found, answered is still -1 and the difference is negative, so this
  // check fails as well.
  EXPECT_GE(answered - asked, 0.05);

  // Back to the built-in answer for an action the server does not serve.
  server.Reset("Desk.Later");
  ws->ReqNow("Desk.Later", nullptr, Record());
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 3; }));
  EXPECT_EQ(replies[2].Error, "RPC请求不支持");
}

TEST_F(LoopbackTest, KillClosesWithoutReconnecting) {
  MakeClient();
  std::vector<std::string> events;
  // Both callbacks write to one list, which fixes their order: the reason arrives before the
  // close.
  ws->OnServerKill = [&](const std::optional<std::string>& r) {
    events.push_back("kill:" + r.value_or(""));
  };
  ws->OnClosed = [&] { events.push_back("closed"); };
  ws->Connect();
  ASSERT_TRUE(Connected());
  server.Kill(server.LastConnection(), "服务器维护中");
  ASSERT_TRUE(StepUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"kill:服务器维护中", "closed"}));
  ASSERT_TRUE(StepUntil([&] { return server.ConnectionCount() == 0; }));
  // Far longer than the one second after which a dropped client opens again in the other tests, so
  // a reconnect planned by mistake would show.
  d.Run(35);
  EXPECT_FALSE(ws->IsConnected());
  EXPECT_FALSE(ws->ReconnectScheduled());
}

TEST_F(LoopbackTest, SilentServerIsDroppedAfterFifteenSecondsAndReopened) {
  MakeClient();
  // Without pings the client has no heartbeat to miss, and MakeClient does not switch them on.
  ws->AutoPing = true;
  ws->Connect();
  ASSERT_TRUE(Connected());
  gameserver::ConnId first = server.LastConnection();
  server.SetSilent(true);
  runtime::LogCapture cap;
  d.Run(15);
  EXPECT_EQ(cap.Count(runtime::LogLevel::Error, "[WS] 心跳超时，连接断开"), 1);
  // A changed connection id is needed as proof, since being connected could also mean that the old
  // line was still up.
  ASSERT_TRUE(StepUntil([&] { return ws->IsConnected() && server.LastConnection() != first; }));
}

TEST_F(LoopbackTest, OversizedFrameIsRefused) {
  MakeClient();
  int closed = 0;
  ws->OnClosed = [&] { closed++; };
  // The reason for the close is looked for in the log below, so logging must be on.
  ws->WriteLog = true;
  runtime::LogCapture cap;
  ws->Connect();
  ASSERT_TRUE(Connected());
  // The padding is 5 << 20 = 5,242,880 bytes, above the limit of 4 << 20 = 4,194,304 that the log
  // text names.
  std::string big = R"({"T":"Push","ID":1,"A":"Game.OnAddMove","P":{"pad":")" +
                    std::string(5 << 20, 'x') + "\"}}";
  server.SendRaw(server.LastConnection(), big);
  ASSERT_TRUE(StepUntil([&] { return closed == 1; }));
  EXPECT_TRUE(cap.Contains("message larger than 4194304 bytes"));
  // Frames up to the limit still pass on the next connection.
  d.Run(1);
  ASSERT_TRUE(Connected());
}

TEST_F(LoopbackTest, RefusedConnectionsAreRetried) {
  server.SetRefusing(true);
  MakeClient();
  int closed = 0;
  ws->OnClosed = [&] { closed++; };
  ws->Connect();
  ASSERT_TRUE(StepUntil([&] { return closed == 1; }));
  EXPECT_FALSE(ws->IsConnected());
  server.SetRefusing(false);
  d.Run(1);
  ASSERT_TRUE(Connected());
  // A successful connection sets the count of attempts back to zero, so the next drop starts
  // counting afresh.
  EXPECT_EQ(ws->ConnTry(), 0);
}

TEST_F(LoopbackTest, HandshakeThatNeverCompletesTimesOut) {
  // A socket that listens but never answers: the connect succeeds, the
  // WebSocket handshake does not.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is still 0, so the system picks one, and getsockname reads it back for the
  // URL.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The kernel completes incoming connections for a listening socket without any accept(), so the
  // client gets through to a server that stays mute.
  ASSERT_EQ(listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);

  runtime::WsTransportOptions options;
  options.connectTimeoutSeconds = 0.2;
  MakeClient(options);
  ws->URL = "ws://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  ws->WriteLog = true;
  int closed = 0;
  ws->OnClosed = [&] { closed++; };
  runtime::LogCapture cap;
  ws->Connect();
  // The test clock does not move here, so the 0.2 s time-out must run on real time in the
  // transport, unlike the heartbeat.
  EXPECT_TRUE(StepUntil([&] { return closed == 1; }));
  EXPECT_TRUE(cap.Contains("connect timed out"));
  EXPECT_TRUE(cap.Contains("[WS] 连接失败"));
  close(fd);
}

// Runs the same client over TLS. Each test starts its server through StartTls, and the inherited
// TearDown stops it.
class SecureLoopbackTest : public LoopbackTest {
 protected:
  // Left empty on purpose: the base version would start a plain server before the certificate is
  // known.
  void SetUp() override {}
  // Serves wss:// with a certificate made for the given names.
  bool StartTls(const test::TestCertificate& cert) {
    GameServer::Options o;
    o.certPem = cert.certPem;
    o.keyPem = cert.keyPem;
    return StartServer(o);
  }
  // Whether a client that trusts the given certificates gets a connection.
  bool Opens(const std::string& trusted, const std::string& url) {
    runtime::WsTransportOptions t;
    t.extraTrustedCertsPem = trusted;
    MakeClient(t);
    ws->URL = url;
    // With retries off, a refused certificate ends in one close instead of a series of attempts.
    ws->AutoReconnect = false;
    ws->WriteLog = true;
    bool closed = false;
    ws->OnClosed = [&] { closed = true; };
    ws->Connect();
    EXPECT_TRUE(StepUntil([&] { return closed || ws->IsConnected(); }));
    bool open = ws->IsConnected();
    // The callback refers to a local variable, so it is removed before the client is destroyed.
    ws->OnClosed = nullptr;
    ws.reset();
    return open;
  }
};

TEST_F(SecureLoopbackTest, TrustedCertificateConnectsAndOthersAreRefused) {
  // The certificate names both the host and the address, because the URLs below use each of them
  // once.
  test::TestCertificate cert =
      test::MakeSelfSignedCertificate("localhost", "DNS:localhost,IP:127.0.0.1");
  ASSERT_TRUE(StartTls(cert));
  std::string port = std::to_string(server.Port());
  runtime::LogCapture cap;
  EXPECT_TRUE(Opens(cert.certPem, "wss://127.0.0.1:" + port + "/"));
  EXPECT_TRUE(Opens(cert.certPem, "wss://localhost:" + port + "/"));
  // Not trusted: refused by peer verification.
  EXPECT_FALSE(Opens("", "wss://127.0.0.1:" + port + "/"));
  // Trusted but made for another host: refused by the host-name check.
  test::TestCertificate other = test::MakeSelfSignedCertificate("other.test", "DNS:other.test");
  // A server of its own, since the one from the fixture is still running with the first
  // certificate.
  GameServer wrongHost;
  GameServer::Options o;
  o.port = 0;
  o.certPem = other.certPem;
  o.keyPem = other.keyPem;
  ASSERT_TRUE(wrongHost.Start(o));
  EXPECT_FALSE(Opens(other.certPem, "wss://127.0.0.1:" + std::to_string(wrongHost.Port()) + "/"));
  EXPECT_TRUE(cap.Contains("certificate verify failed"));
}

// A certificate whose validity has ended is refused even when trusted.
TEST_F(SecureLoopbackTest, ExpiredCertificateIsRefused) {
  // The two offsets are in seconds from now: valid from two days ago until one day ago.
  test::TestCertificate expired = test::MakeSelfSignedCertificate(
      "localhost", "DNS:localhost,IP:127.0.0.1", -2 * 86400, -86400);
  ASSERT_TRUE(StartTls(expired));
  runtime::LogCapture cap;
  EXPECT_FALSE(Opens(expired.certPem, "wss://127.0.0.1:" + std::to_string(server.Port()) + "/"));
  EXPECT_TRUE(cap.Contains("certificate verify failed"));
}

TEST_F(SecureLoopbackTest, CallsTravelOverTls) {
  test::TestCertificate cert =
      test::MakeSelfSignedCertificate("localhost", "DNS:localhost,IP:127.0.0.1");
  ASSERT_TRUE(StartTls(cert));
  runtime::WsTransportOptions t;
  t.extraTrustedCertsPem = cert.certPem;
  MakeClient(t);
  // Searching at position 0 makes this a test for the prefix. It ensures that the calls below do
  // not pass over an unencrypted connection.
  ASSERT_EQ(ws->URL.rfind("wss://", 0), 0u);
  ws->Connect();
  ASSERT_TRUE(Connected());
  ws->ReqNow("User.Online", nullptr, Record());
  ASSERT_TRUE(StepUntil([&] { return replies.size() == 1; }));
  EXPECT_TRUE(replies[0].Success());
}

}  // namespace
}  // namespace xq
