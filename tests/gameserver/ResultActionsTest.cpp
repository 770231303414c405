// What follows a finished desk game on the server, over a real socket on
// loopback: the take-back of a lost game's score within the day's limit, the
// count of take-backs in the next login, the profile's game counts and the
// flash-sale chance.

#include <gtest/gtest.h>

#include <string>

#include "gameserver/GameServer.h"
#include "gameserver/WsTestClient.h"

namespace xq::gameserver {
namespace {

using test::WsTestClient;

std::string Err(const json::JObjectPtr& reply) {
  return reply ? reply->Item("E")->OptString() : "no reply";
}
bool Ok(const json::JObjectPtr& reply) { return reply && reply->Item("E")->IsNone(); }

class ResultActions : public ::testing::Test {
 protected:
  void SetUp() override {
    GameServer::Options o;
    o.port = 0;
    ASSERT_TRUE(server.Start(o));
  }
  void TearDown() override { server.Stop(); }

  json::JObjectPtr LogIn(WsTestClient& c, const std::string& openid) {
    if (!c.Handshake()) return nullptr;
    json::JObjectPtr r =
        c.Call("User.Login", R"({"udid":"d-)" + openid + R"(","data":{"openid":")" + openid +
                                 R"("},"lang":"zh"})");
    return r && r->Item("P")->IsObject() ? r->Item("P")->GetObject() : nullptr;
  }
  // A game against the robot, given up at once.
  bool LostRobotGame(WsTestClient& c) {
    if (!Ok(c.Call("Desk.Join", R"({"mode":3,"index":0})"))) return false;
    if (!c.AwaitPush("Desk.OnStart")) return false;
    c.Call("Game.GiveUp");
    if (!c.AwaitPush("Game.OnFinish")) return false;
    return Ok(c.Call("Desk.Leave"));
  }

  GameServer server;
};

TEST_F(ResultActions, OnlyTheLastLostGameIsTakenBackOncePerGameWithinTheDailyLimit) {
  WsTestClient c(server.Port());
  json::JObjectPtr me = LogIn(c, "take-back");
  ASSERT_TRUE(me);
  const int score = me->Item("nScore")->OptInt(0);
  const char* take = R"({"score":-10,"mode":3})";
  EXPECT_EQ(Err(c.Call("Desk.AddScoreByAd", take)), "没有可以免扣的对局");

  for (int times = 1; times <= 3; times++) {
    SCOPED_TRACE(times);
    ASSERT_TRUE(LostRobotGame(c));
    json::JObjectPtr r = c.Call("Desk.AddScoreByAd", take);
    ASSERT_TRUE(Ok(r)) << Err(r);
    EXPECT_EQ(r->Item("P")->Item("times")->OptInt(0), times);
    EXPECT_EQ(r->Item("P")->Item("nScore")->OptInt(0), score + 10 * times);
    EXPECT_EQ(Err(c.Call("Desk.AddScoreByAd", take)), "该对局已免扣");
  }
  ASSERT_TRUE(LostRobotGame(c));
  EXPECT_EQ(Err(c.Call("Desk.AddScoreByAd", take)), "今日次数已用完");
  for (const char* bad : {R"({"score":10})", R"({"score":-101})", R"({"score":"-10"})", "{}"})
    EXPECT_EQ(Err(c.Call("Desk.AddScoreByAd", bad)), "参数无效") << bad;

  // The day's count comes with the next login; the profile counts the games.
  WsTestClient again(server.Port());
  json::JObjectPtr back = LogIn(again, "take-back");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Item("today")->Item("OnlineGameOver")->Item("adTimes")->OptInt(-1), 3);
  json::JObjectPtr profile = again.Call("User.GetUserInfo", "{}");
  ASSERT_TRUE(Ok(profile));
  EXPECT_EQ(profile->Item("P")->Item("lose")->OptInt(-1), 4);
  EXPECT_EQ(profile->Item("P")->Item("win")->OptInt(-1), 0);
  EXPECT_EQ(profile->Item("P")->Item("draw")->OptInt(-1), 0);
  EXPECT_TRUE(Ok(again.Call("FlashSales.Show")));

  WsTestClient guest(server.Port());
  ASSERT_TRUE(guest.Handshake());
  EXPECT_FALSE(Ok(guest.Call("Desk.AddScoreByAd", take)));
}

}  // namespace
}  // namespace xq::gameserver
