// The local game server under hostile clients on loopback: oversized and
// overflowing merges, reward floods and text amounts, huge identities and
// headers, parked and trickled frames, and the descriptor limit. Each client
// is bounded in what it sends and how long it waits.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "gameserver/AdOrderServices.h"
#include "gameserver/GameServer.h"
#include "gameserver/HttpServices.h"
#include "gameserver/WsTestClient.h"

namespace xq::gameserver {
namespace {

using test::ServerProcess;
using test::WsTestClient;

// 2026-01-01 12:00 in UTC+8.
constexpr int64_t kNoon = 1767225600 + 4 * 3600;

// An in-process server on a free port whose clock the test moves.
struct Fixture {
  GameServer server;
  std::shared_ptr<std::atomic<int64_t>> now = std::make_shared<std::atomic<int64_t>>(kNoon);

  explicit Fixture(GameServer::Options o = {}) {
    o.port = 0;
    o.record = false;
    server.SetClock([now = now] { return now->load(); });
    started = server.Start(o);
  }
  bool started = false;
};

bool LogIn(WsTestClient& c, const std::string& openid, const std::string& lang = "zh") {
  json::JObjectPtr r = c.Call("User.Login", R"({"udid":"dev","data":{"openid":")" + openid +
                                                R"("},"lang":")" + lang + R"("})");
  return r && r->Item("E")->IsNone();
}

std::string ErrorOf(const json::JObjectPtr& reply) {
  return reply ? reply->Item("E")->OptString() : "no reply";
}

int AmountOf(const json::JObjectPtr& reply) {
  return reply ? reply->Item("P")->Item("amount")->OptInt(-1) : -1;
}

// The coins in the bag of a fresh login of the same account.
int BagCoins(uint16_t port, const std::string& openid) {
  WsTestClient c(port);
  if (!c.Handshake()) return -1;
  json::JObjectPtr r =
      c.Call("User.Login", R"({"udid":"dev","data":{"openid":")" + openid + R"("},"lang":"zh"})");
  if (!r || !r->Item("P")->IsObject()) return -1;
  return r->Item("P")->Item("bag")->Item("10")->Item("amount")->OptInt(-1);
}

TEST(HostileClients, MergeOfManyEntriesIsRefusedAndNothingOverflows) {
  Fixture f;
  ASSERT_TRUE(f.started);
  WsTestClient c(f.server.Port());
  ASSERT_TRUE(c.Handshake());
  ASSERT_TRUE(LogIn(c, "merge"));
  // 21,475 entries of 100,000 coins each would pass 2^31 in a 32-bit sum.
  std::string list = "[";
  for (int i = 0; i < 21475; i++)
    list += std::string(i ? "," : "") + R"({"id":10,"amount":100000})";
  list += "]";
  EXPECT_EQ(ErrorOf(c.Call("User.MergeLocalItem", R"({"param":)" + list + "}")), "参数无效");
  EXPECT_EQ(BagCoins(f.server.Port(), "merge"), 5000);

  // Within the entry cap, an item merges once, whatever the list repeats,
  // and amounts that are no whole numbers in range are left out.
  json::JObjectPtr r = c.Call(
      "User.MergeLocalItem",
      R"({"param":[{"id":10,"amount":100000},{"id":10,"amount":100000},{"id":20,"amount":"50"},)"
      R"({"id":21,"amount":2.5},{"id":22,"amount":100001},{"id":23,"amount":-3}]})");
  ASSERT_TRUE(r && r->Item("E")->IsNone()) << ErrorOf(r);
  EXPECT_EQ(r->Item("P")->Item("10")->Item("amount")->OptInt(-1), 105000);
  for (const char* skipped : {"20", "21", "22", "23"})
    EXPECT_TRUE(r->Item("P")->Item(skipped)->IsNone()) << skipped;
  // The client sends the same counts after every login: they are not added again.
  ASSERT_TRUE(c.Call("User.MergeLocalItem", R"({"param":[{"id":10,"amount":100000}]})"));
  EXPECT_EQ(BagCoins(f.server.Port(), "merge"), 105000);
}

// Paid goods whose amount times count would pass 2^63 grant nothing, and
// many orders together stop at the most a player may hold.
TEST(HostileClients, PaidOrderSumsCannotOverflow) {
  Fixture f;
  ASSERT_TRUE(f.started);
  f.server.On("COrder.GetPayOrderResult", PayOrderResult([](int64_t) {
                std::vector<PaidGoods> orders = {{R"([{"coin":4000000000000000000}])", 3},
                                                 {R"([{"bamboo":1000000}])", 2147483647}};
                for (int i = 0; i < 3000; i++) orders.push_back({R"([{"coin":1000000}])", 1});
                return orders;
              }));
  WsTestClient c(f.server.Port());
  ASSERT_TRUE(c.Handshake());
  ASSERT_TRUE(LogIn(c, "orders"));
  json::JObjectPtr r = c.Call("COrder.GetPayOrderResult", R"({"uid":100001})");
  ASSERT_TRUE(r && r->Item("E")->IsNone()) << ErrorOf(r);
  json::JArrayPtr rewards = r->Item("P")->Item("rewards")->GetArray();
  ASSERT_TRUE(rewards);
  ASSERT_EQ(rewards->Count(), 1) << r->ToString();
  EXPECT_EQ(rewards->Item(0)->Item("id")->OptInt(0), 10);
  EXPECT_EQ(rewards->Item(0)->Item("amount")->OptLong(0), 1000000000);
}

TEST(HostileClients, RewardsAreBoundedByTheirRules) {
  struct Case {
    const char* name;
    const char* action;
    const char* param;
    int granted;        // grants a flood at one instant gets
    int64_t laterSecs;  // after this long one more is granted (0: only the next day)
  } cases[] = {
      {"video coins: 50,000 a day", "User.GetAdCoinReward", R"({"amount":10000})", 5, 0},
      {"video coins, small: 30 a day", "User.GetAdCoinReward", R"({"amount":50})", 30, 0},
      {"video bamboo: 20 a day", "User.GetAdBamboo", "{}", 20, 0},
      {"bamboo reward: 20 a day", "User.GetAdBambooReward", R"({"amount":100})", 20, 0},
      {"engine game: one per 20 s", "User.LocalGameReward", R"({"key":"LocalAiWin"})", 1, 20},
      {"endgame level: one per 5 s", "User.LocalGameReward", R"({"key":"LocalEndGameWin"})", 1, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f;
    ASSERT_TRUE(f.started);
    WsTestClient c(f.server.Port());
    ASSERT_TRUE(c.Handshake());
    ASSERT_TRUE(LogIn(c, "flood"));
    int granted = 0;
    for (int i = 0; i < 60; i++) {
      json::JObjectPtr r = c.Call(k.action, k.param);
      ASSERT_TRUE(r);
      if (r->Item("E")->IsNone()) granted++;
    }
    EXPECT_EQ(granted, k.granted);
    if (k.laterSecs > 0) {
      f.now->fetch_add(k.laterSecs - 1);
      EXPECT_NE(ErrorOf(c.Call(k.action, k.param)), "");
      f.now->fetch_add(1);
      EXPECT_EQ(ErrorOf(c.Call(k.action, k.param)), "");
    }
    // A new server day (00:00 UTC+8) opens the rule again.
    f.now->store(kNoon + 12 * 3600);
    EXPECT_EQ(ErrorOf(c.Call(k.action, k.param)), "");
  }
}

TEST(HostileClients, RewardAmountsAreWholeNumbers) {
  Fixture f;
  ASSERT_TRUE(f.started);
  WsTestClient c(f.server.Port());
  ASSERT_TRUE(c.Handshake());
  ASSERT_TRUE(LogIn(c, "amounts"));
  for (const char* amount :
       {R"("100")", "100.5", "true", "null", "[100]", "0", "10001", "4294967396", "-100"}) {
    SCOPED_TRACE(amount);
    EXPECT_EQ(ErrorOf(c.Call("User.GetAdCoinReward", std::string(R"({"amount":)") + amount + "}")),
              "奖励数量无效");
    EXPECT_EQ(
        ErrorOf(c.Call("User.GetAdBambooReward", std::string(R"({"amount":)") + amount + "}")),
        "奖励数量无效");
  }
  EXPECT_EQ(AmountOf(c.Call("User.GetAdCoinReward", R"({"amount":100})")), 5100);
  EXPECT_EQ(AmountOf(c.Call("User.GetAdCoinReward", R"({"amount":100.0})")), 5200);
}

TEST(HostileClients, HugeIdentitiesAndNamesAreRefused) {
  Fixture f;
  ASSERT_TRUE(f.started);
  WsTestClient c(f.server.Port());
  ASSERT_TRUE(c.Handshake());
  const std::string big(100 * 1024, 'i');
  EXPECT_EQ(ErrorOf(c.Call("User.Login", R"({"udid":"d","data":{"openid":")" + big + R"("}})")),
            "登录数据无效");
  EXPECT_EQ(ErrorOf(c.Call("User.Login", R"({"udid":")" + big + R"(","data":{}})")),
            "登录数据无效");
  EXPECT_EQ(ErrorOf(c.Call("User.Reconnect", R"({"id":100001,"token":")" + big + R"("})")),
            "登录已失效，请重新登录");
  // The longest identity still kept is 128 bytes.
  ASSERT_TRUE(LogIn(c, std::string(128, 'o')));
  EXPECT_EQ(ErrorOf(c.Call("Item.UseChangeName", R"({"name":")" + big + R"("})")), "昵称无效");
  EXPECT_EQ(ErrorOf(c.Call("Item.UseChangeName", R"({"name":"十三个字的名字比十二个多一个"})")),
            "昵称无效");
  EXPECT_EQ(ErrorOf(c.Call("Item.UseChangeName", R"({"name":"十二个字的名字正好十二个"})")), "");
  EXPECT_EQ(ErrorOf(c.Call("User.UploadLocal", R"({"local":")" + big + R"("})")), "参数无效");
  EXPECT_EQ(ErrorOf(c.Call("User.UploadEndGame", R"({"info":{"2":")" + big + R"("}})")),
            "进度无效");
}

TEST(HostileClients, HugeHttpHeaderIsAnswered431) {
  Fixture f;
  ASSERT_TRUE(f.started);
  const std::string header = "X-Filler: " + std::string(100 * 1024, 'h') + "\r\n";
  WsTestClient c(f.server.Port());
  EXPECT_EQ(c.Upgrade(header), 431);
  // The listener goes on.
  WsTestClient next(f.server.Port());
  EXPECT_TRUE(next.Handshake());

  HttpServices http;
  ASSERT_TRUE(http.Start());
  http.Route("/", [](const HttpServiceRequest&) { return HttpServiceReply::Text("ok"); });
  WsTestClient h(http.Port());
  ASSERT_TRUE(h.SendAll("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n" + header + "\r\n"));
  EXPECT_EQ(h.ReadStatus(), 431);
}

TEST(HostileClients, FrameThatTricklesIsClosedAfterItsTime) {
  GameServer::Options o;
  o.frameSeconds = 0.2;
  Fixture f(o);
  ASSERT_TRUE(f.started);
  WsTestClient c(f.server.Port());
  ASSERT_TRUE(c.Handshake());
  // The head of a 15 MB frame and its first bytes; the rest would come one a second.
  ASSERT_TRUE(c.SendAll(WsTestClient::FrameHead(15 << 20) + R"({"T":"Req",)"));
  EXPECT_TRUE(c.PeerClosed());
  // A frame that arrives in pieces within its time is taken.
  WsTestClient ok(f.server.Port());
  ASSERT_TRUE(ok.Handshake());
  const std::string call = R"({"T":"Req","ID":1,"A":"User.Online","P":{}})";
  ASSERT_TRUE(ok.SendAll(WsTestClient::FrameHead(call.size()) + call.substr(0, 10)));
  ASSERT_TRUE(ok.SendAll(call.substr(10)));
  json::JObjectPtr r = ok.ReadJson();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Item("ID")->OptInt(0), 1);
}

TEST(HostileClients, PartialFramesShareOneCap) {
  GameServer::Options o;
  o.maxPendingBytes = 1 << 20;
  Fixture f(o);
  ASSERT_TRUE(f.started);
  // Frames of 600 KB, each sent up to 400 KB: the third passes the 1 MB cap.
  const std::string call = R"({"T":"Req","ID":1,"A":"User.Online","P":{"pad":")" +
                           std::string(600 * 1024, 'p') + R"("}})";
  const std::string framed = WsTestClient::FrameHead(call.size()) + call;
  const size_t part = 400 * 1024;
  std::vector<std::unique_ptr<WsTestClient>> clients;
  for (int i = 0; i < 2; i++) {
    clients.push_back(std::make_unique<WsTestClient>(f.server.Port()));
    ASSERT_TRUE(clients.back()->Handshake());
    ASSERT_TRUE(clients.back()->SendAll(framed.substr(0, part)));
  }
  // The first two are now held; a call on a fresh line is answered, which
  // shows the server read what they sent before this one's frame.
  WsTestClient probe(f.server.Port());
  ASSERT_TRUE(probe.Handshake());
  ASSERT_TRUE(probe.Call("User.Online"));
  WsTestClient third(f.server.Port());
  ASSERT_TRUE(third.Handshake());
  ASSERT_TRUE(third.SendAll(framed.substr(0, part)));
  int opcode = 0;
  std::string payload;
  ASSERT_TRUE(third.ReadFrame(opcode, payload)) << "closed without a close frame";
  EXPECT_EQ(opcode, 8);
  ASSERT_GE(payload.size(), 2u);
  EXPECT_EQ((static_cast<unsigned char>(payload[0]) << 8) | static_cast<unsigned char>(payload[1]),
            1009);
  // The others finish their frames and are answered.
  for (auto& c : clients) {
    ASSERT_TRUE(c->SendAll(framed.substr(part)));
    json::JObjectPtr r = c->ReadJson();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Item("ID")->OptInt(0), 1);
  }
}

// The program at its descriptor limit: a new connection is refused at once
// with 503 instead of waiting unanswered, the listener does not spin on the
// failing accept, and a login gets through again once a line is free.
TEST(HostileClients, DescriptorLimitRefusesCleanlyWithoutSpinning) {
  ServerProcess server;
  ASSERT_TRUE(server.Start({}, 48));
  {
    // A login and a close before the limit: the sanitizer build looks up an
    // object's type the first time it checks one, and needs a descriptor for it.
    WsTestClient warm(server.port(), 5);
    ASSERT_TRUE(warm.Handshake());
    ASSERT_TRUE(LogIn(warm, "after the limit"));
    ASSERT_TRUE(warm.SendAll(std::string("\x88\x80\0\0\0\0", 6)));
    EXPECT_TRUE(warm.PeerClosed());
  }
  std::vector<std::unique_ptr<WsTestClient>> held;
  int refused = 0;
  for (int i = 0; i < 80 && refused == 0; i++) {
    auto c = std::make_unique<WsTestClient>(server.port(), 5);
    ASSERT_TRUE(c->connected());
    int status = c->Upgrade();
    if (status == 101) {
      held.push_back(std::move(c));
    } else {
      ASSERT_EQ(status, 503) << "after " << held.size() << " connections";
      refused++;
    }
  }
  ASSERT_EQ(refused, 1) << "the limit was never reached";
  // Twenty more refusals; each one lets the listener rest before the next
  // accept, so the wall time passes while the program sleeps.
  const double cpuBefore = server.CpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; i++) {
    WsTestClient c(server.port(), 5);
    EXPECT_EQ(c.Upgrade(), 503);
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  const double cpu = server.CpuSeconds() - cpuBefore;
  EXPECT_LT(cpu, 0.5 * wall + 0.05) << "cpu " << cpu << " s in " << wall << " s";
  held.pop_back();
  held.pop_back();
  // The server sees the two lines go soon; until then it refuses, at once.
  std::unique_ptr<WsTestClient> again;
  for (int i = 0; i < 100 && !again; i++) {
    again = std::make_unique<WsTestClient>(server.port(), 5);
    const int status = again->Upgrade();
    ASSERT_TRUE(status == 101 || status == 503) << status;
    if (status != 101) again.reset();
  }
  ASSERT_TRUE(again);
  EXPECT_TRUE(LogIn(*again, "after the limit"));
}

}  // namespace
}  // namespace xq::gameserver
