// The RPC client against a peer of our own that answers a call with hostile
// frames before (or instead of) its real reply: each bad frame is dropped
// with a log line, the line stays up, the call completes exactly once, and a
// silent peer is left after the heartbeat's time-out. Waiting for network I/O
// steps frames of no length; the time-outs run on the test clock.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/rpc/WsClient.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/ws/WsTransport.h"
#include "support/HostilePeer.h"

namespace xq {
namespace {

using framework::RPCResp;
using framework::WsClient;
using json::JObject;
using json::JObjectPtr;

// What the peer sends for the call with id n before its real reply.
struct Hostile {
  const char* name;
  // Builds the texts to send from the call's id in decimal, so that a case can aim at the waiting
  // call or miss it on purpose. With answers false, the script adds the real reply after them.
  std::function<std::vector<std::string>(const std::string& n)> frames;
  // The frame's own reply is the one that counts (its "P" is 7).
  bool answers = false;
};

// Both arguments are pasted in as raw JSON. That is how a case gets a malformed id: Reply("12.5",
// "1") gives {"T":"Resp","ID":12.5,"P":1}. A text value must bring its own quotes.
std::string Reply(const std::string& n, const std::string& p) {
  return R"({"T":"Resp","ID":)" + n + R"(,"P":)" + p + "}";
}

// Built once and kept until the process ends, so the test can hold a pointer to an element while
// the script uses it.
const std::vector<Hostile>& Cases() {
  static const std::vector<Hostile> all = {
      {"not JSON", [](const std::string&) { return std::vector<std::string>{"{\"T\":"}; }},
      {"an array", [](const std::string&) { return std::vector<std::string>{"[1,2,3]"}; }},
      {"a number", [](const std::string&) { return std::vector<std::string>{"42"}; }},
      {"empty text", [](const std::string&) { return std::vector<std::string>{""}; }},
      {"no type",
       [](const std::string& n) { return std::vector<std::string>{R"({"ID":)" + n + "}"}; }},
      {"a type that is a number",
       [](const std::string& n) { return std::vector<std::string>{R"({"T":5,"ID":)" + n + "}"}; }},
      {"an unknown type",
       [](const std::string& n) {
         return std::vector<std::string>{R"({"T":"Boom","ID":)" + n + "}"};
       }},
      {"a reply whose id is text",
       [](const std::string& n) { return std::vector<std::string>{Reply("\"" + n + "\"", "1")}; }},
      {"a reply whose id is a fraction",
       [](const std::string& n) { return std::vector<std::string>{Reply(n + ".5", "1")}; }},
      {"a reply whose id is beyond 63 bits",
       [](const std::string&) {
         // This is 2^63, one more than the largest int64_t.
         return std::vector<std::string>{Reply("9223372036854775808", "1")};
       }},
      {"a reply for another call",
       [](const std::string& n) {
         // The offset aims the reply at a different id: for call 3 it names call 1003.
         return std::vector<std::string>{Reply(std::to_string(std::stoll(n) + 1000), "1")};
       }},
      {"a push without an id",
       [](const std::string&) {
         return std::vector<std::string>{R"({"T":"Push","A":"Game.OnAddMove","P":{}})"};
       }},
      {"a push of an action nobody serves",
       [](const std::string&) {
         return std::vector<std::string>{R"({"T":"Push","ID":1,"A":"No.Body","P":{}})"};
       }},
      {"a call whose action has no dot",
       [](const std::string&) {
         return std::vector<std::string>{R"({"T":"Req","ID":2,"A":"Nodot","P":{}})"};
       }},
      {"arrays nested ten thousand deep",
       [](const std::string&) {
         // The brackets balance, so the text is well-formed JSON and its depth is the one unusual
         // thing about it.
         return std::vector<std::string>{std::string(10000, '[') + std::string(10000, ']')};
       }},
      {"a reply sent twice",
       [](const std::string& n) {
         // The two replies differ in value, so a result of 7 shows that the first one counted and
         // the second was dropped.
         return std::vector<std::string>{Reply(n, "7"), Reply(n, "8")};
       },
       true},
      {"a push of half a megabyte",
       [](const std::string&) {
         return std::vector<std::string>{R"({"T":"Push","ID":3,"A":"No.Body","P":{"x":")" +
                                         std::string(512 * 1024, 'x') + R"("}})"};
       }},
      {"a repeated reply of half a megabyte",
       [](const std::string& n) {
         return std::vector<std::string>{Reply(n, "7"),
                                         Reply(n, "\"" + std::string(512 * 1024, 'x') + "\"")};
       },
       true},
  };
  return all;
}

class HostilePeerTest : public ::testing::Test {
 protected:
  // With the default dt of 0 the test clock stands still, so no protocol time-out can fire while
  // real I/O is awaited. The condition is tested before the deadline, so one that already holds
  // needs no step.
  bool StepUntil(const std::function<bool()>& done, double dt = 0, double wallSeconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      d.Step(dt);
      std::this_thread::yield();
    }
    return true;
  }
  // A failed ASSERT here returns from this helper alone, so each test must check HasFatalFailure()
  // before it goes on.
  void Open(test::HostilePeer::Script script) {
    std::string error;
    ASSERT_TRUE(peer.Start(std::move(script), &error)) << error;
    ws = std::make_unique<WsClient>(runtime::MakeWebSocketTransport({}));
    ws->URL = peer.Url();
    ws->AutoReconnect = true;
    ws->AutoPing = true;
    ws->Connect();
    // Waits for both ends, as the client and the peer may notice the new connection at different
    // moments.
    ASSERT_TRUE(StepUntil([&] { return ws->IsConnected() && peer.Conn() != 0; }));
  }
  // The client goes first. With AutoReconnect on, it would otherwise see the peer stop and could
  // try to open again.
  void TearDown() override {
    ws.reset();
    peer.Stop();
  }

  // Declared first and therefore destroyed last, after the client and the peer.
  runtime::TestDriver d{0.25};
  test::HostilePeer peer;
  std::unique_ptr<WsClient> ws;
};

TEST_F(HostilePeerTest, BadFramesAreDroppedAndTheCallCompletesOnce) {
  const Hostile* current = nullptr;
  Open([&current](const JObjectPtr& frame, const std::string&) {
    std::vector<std::string> out;
    // Pings and other frames that are not calls get no scripted answer; without this check they
    // would set off the hostile frames too.
    if (!frame || frame->Item("T")->OptString() != "Req") return out;
    std::string n = std::to_string(frame->Item("ID")->OptLong(0));
    out = current->frames(n);
    if (!current->answers) out.push_back(Reply(n, "7"));
    return out;
  });
  if (HasFatalFailure()) return;
  for (const Hostile& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Must be set before the call goes out, because the script reads it when the call arrives.
    current = &c;
    std::vector<RPCResp> replies;
    runtime::LogCapture log;
    ws->Req("Probe.Echo", JObject::New(), [&](const RPCResp& r) { replies.push_back(r); });
    ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));
    // Whatever else was sent after the reply has arrived too.
    ws->Req("Probe.Echo", JObject::New(), [&](const RPCResp& r) { replies.push_back(r); });
    ASSERT_TRUE(StepUntil([&] { return replies.size() >= 2; }));
    // Two more steps give a late duplicate the chance to show up before the replies are counted.
    d.Steps(2);
    ASSERT_EQ(replies.size(), 2u) << "a call completed more than once";
    EXPECT_TRUE(replies[0].Success());
    ASSERT_TRUE(replies[0].Ret);
    std::string got = replies[0].Ret->ToString();
    // Compares and prints at most 64 characters, so a wrongly accepted reply of half a megabyte
    // does not flood the test output.
    EXPECT_EQ(got.substr(0, 64), "7") << got.size() << " bytes";
    EXPECT_TRUE(ws->IsConnected()) << "the line went down";
    // One client serves all the cases. A count still at 1 rules out a drop followed by a quick
    // reconnect, which IsConnected() alone would miss.
    EXPECT_EQ(peer.Opened(), 1);
  }
}

// A peer that answers nothing, not even pings: after fifteen seconds of
// silence the client drops it and opens again.
TEST_F(HostilePeerTest, SilentPeerIsLeftAfterTheHeartbeat) {
  Open([](const JObjectPtr&, const std::string&) { return std::vector<std::string>{}; });
  if (HasFatalFailure()) return;
  // Silence starts after Open() has seen the connection come up, so it is the heartbeat that is
  // tested and not the handshake.
  peer.SetSilent(true);
  std::vector<RPCResp> replies;
  ws->Req("Probe.Echo", JObject::New(), [&](const RPCResp& r) { replies.push_back(r); });
  // At most 60 steps of 0.5 s, or 30 s of test time: twice the expected fifteen seconds of
  // silence.
  for (int i = 0; i < 60 && ws->IsConnected(); i++) d.Step(0.5);
  // The client may have reopened by now, so being connected is a failure only if the peer still
  // counts a single connection.
  EXPECT_FALSE(ws->IsConnected() && peer.Opened() == 1);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(replies[0].IsNetErr);
  // Moves the test clock past the reconnect delay; the wait below steps frames of no length and
  // could not do that.
  d.Step(1.0);
  EXPECT_TRUE(StepUntil([&] { return peer.Opened() == 2 && ws->IsConnected(); }));
}

}  // namespace
}  // namespace xq
