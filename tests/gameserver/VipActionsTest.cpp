// The local server's VIP grant earned by videos and its first-purchase pack:
// what they grant, how often, and what the next login reports.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "gameserver/GameServer.h"
#include "gameserver/WsTestClient.h"

namespace xq::gameserver {
namespace {

using xq::test::WsTestClient;

// 2026-12-29 12:00 UTC+8.
constexpr int64_t kNoon = 1798516800;

class VipActions : public ::testing::Test {
 protected:
  void SetUp() override {
    server.SetClock([this] { return now.load(); });
    GameServer::Options o;
    o.port = 0;
    o.record = false;
    ASSERT_TRUE(server.Start(o));
    client = std::make_unique<WsTestClient>(server.Port());
    ASSERT_TRUE(client->Handshake());
    login = Login();
    ASSERT_TRUE(login);
  }
  json::JObjectPtr Login() {
    json::JObjectPtr r =
        client->Call("User.Login", R"({"udid":"d1","data":{"openid":"vip"},"lang":"zh"})");
    return r ? r->Item("P")->GetObject() : nullptr;
  }
  // The reply's result, or null with the error in `error`.
  json::JObjectPtr Call(const std::string& action, const std::string& param) {
    json::JObjectPtr r = client->Call(action, param);
    error = r ? r->Item("E")->OptString() : "no reply";
    return r && error.empty() ? r->Item("P")->GetObject() : nullptr;
  }
  static std::string Rewards(const json::JObjectPtr& r) {
    std::string out;
    if (json::JArrayPtr list = r ? r->Item("rewards")->GetArray() : nullptr) {
      for (const json::JTokenPtr& i : *list)
        out += i->Item("id")->ToString() + "=" + i->Item("amount")->ToString() + " ";
    }
    return out;
  }

  std::atomic<int64_t> now{kNoon};
  GameServer server;
  std::unique_ptr<WsTestClient> client;
  json::JObjectPtr login;
  std::string error;
};

TEST_F(VipActions, EarnedVipIsRowOneOnceAServerDay) {
  EXPECT_EQ(login->Item("vip")->OptLong(-1), 0);
  EXPECT_FALSE(Call("Business.BuyVipPay", R"({"id":2})"));
  EXPECT_FALSE(error.empty());

  json::JObjectPtr r = Call("Business.BuyVipPay", R"({"id":1})");
  ASSERT_TRUE(r) << error;
  // Row 1's totals: 5,000 coins + 1,000, and two each of the undo and hint cards.
  EXPECT_EQ(Rewards(r), "10=6000 20=5 21=5 ");
  EXPECT_EQ(r->Item("vip")->OptLong(0), 3 * 86400);
  EXPECT_FALSE(Call("Business.BuyVipPay", R"({"id":1})")) << "twice the same day";

  now = kNoon + 12 * 3600;  // past 00:00 UTC+8
  r = Call("Business.BuyVipPay", R"({"id":1})");
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->Item("vip")->OptLong(0), 3 * 86400 - 12 * 3600 + 3 * 86400);

  // The next login reports what is left.
  now = kNoon + 24 * 3600;
  login = Login();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->Item("vip")->OptLong(0), 5 * 86400);
}

TEST_F(VipActions, FirstPurchasePackIsGrantedOnce) {
  EXPECT_EQ(login->Item("firstPayTimes")->OptInt(-1), 0);
  EXPECT_FALSE(Call("Business.BuyFirstPay", R"({"id":3})"));
  json::JObjectPtr r = Call("Business.BuyFirstPay", R"({"id":1})");
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(Rewards(r), "10=7000 20=6 21=6 ");
  EXPECT_EQ(r->Item("firstPayTimes")->OptInt(0), 1);
  EXPECT_FALSE(Call("Business.BuyFirstPay", R"({"id":1})"));
  login = Login();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->Item("firstPayTimes")->OptInt(0), 1);
}

}  // namespace
}  // namespace xq::gameserver
