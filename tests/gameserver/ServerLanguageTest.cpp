// The server answers in the language of the login: its errors, the robot's
// name and the default nicknames are English for a login that says "en".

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

struct Seen {
  std::string name;         // in the login reply
  std::string error;        // of a refused reward
  std::string robot;        // the robot's seat name
  std::string notLoggedIn;  // a call before any login
  std::string unknown;      // an action the server does not serve
};

Seen Session(GameServer& server, const std::string& loginParam) {
  Seen s;
  WsTestClient c(server.Port());
  if (!c.Handshake()) return s;
  s.notLoggedIn = Err(c.Call("User.GetAdBamboo"));
  json::JObjectPtr login = c.Call("User.Login", loginParam);
  if (!login || !login->Item("P")->IsObject()) return s;
  s.name = login->Item("P")->Item("name")->OptString();
  s.error = Err(c.Call("User.LocalGameReward", R"({"key":"nothing"})"));
  s.unknown = Err(c.Call("No.Such"));
  json::JObjectPtr desk = c.Call("Desk.Join", R"({"mode":1,"index":0})");
  if (desk) s.robot = desk->Item("P")->Item("oppPlayer")->Item("name")->OptString();
  c.Call("Desk.Leave");
  return s;
}

TEST(ServerLanguage, AnswersInTheLanguageOfTheLogin) {
  struct Case {
    const char* lang;  // null: no "lang" member
    const char* name;
    const char* error;
    const char* robot;
    const char* unknown;
  } cases[] = {
      {"zh", "棋友100001", "没有这个奖励", "机器人", "RPC请求不支持"},
      {"en", "Player100001", "No such reward", "Robot", "Request not supported"},
      {"zht", "棋友100001", "没有这个奖励", "机器人", "RPC请求不支持"},
      {nullptr, "棋友100001", "没有这个奖励", "机器人", "RPC请求不支持"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lang ? k.lang : "none");
    GameServer server;
    GameServer::Options o;
    o.port = 0;
    o.record = false;
    ASSERT_TRUE(server.Start(o));
    std::string param = R"({"udid":"dev","data":{"openid":"lang"})";
    if (k.lang) param += std::string(R"(,"lang":")") + k.lang + "\"";
    param += "}";
    Seen s = Session(server, param);
    EXPECT_EQ(s.name, k.name);
    EXPECT_EQ(s.error, k.error);
    EXPECT_EQ(s.robot, k.robot);
    EXPECT_EQ(s.unknown, k.unknown);
    // Before any login the language is not known yet.
    EXPECT_EQ(s.notLoggedIn, "未登录");
  }
}

// The language follows the latest login of the player: a default nickname
// changes with it, a chosen one stays as it is.
TEST(ServerLanguage, DefaultNicknameFollowsTheLatestLogin) {
  GameServer server;
  GameServer::Options o;
  o.port = 0;
  o.record = false;
  ASSERT_TRUE(server.Start(o));
  WsTestClient c(server.Port());
  ASSERT_TRUE(c.Handshake());
  auto login = [&](const char* lang) {
    json::JObjectPtr r = c.Call(
        "User.Login", std::string(R"({"udid":"d","data":{"openid":"x"},"lang":")") + lang + "\"}");
    return r ? r->Item("P")->Item("name")->OptString() : std::string("no reply");
  };
  EXPECT_EQ(login("en"), "Player100001");
  EXPECT_EQ(login("zh"), "棋友100001");
  EXPECT_EQ(Err(c.Call("Item.UseChangeName", R"({"name":"象棋迷"})")), "");
  EXPECT_EQ(login("en"), "象棋迷");
  // A reconnect names its language too.
  json::JObjectPtr again =
      c.Call("User.Login", R"({"udid":"d","data":{"openid":"y"},"lang":"en"})");
  ASSERT_TRUE(again);
  const std::string token = again->Item("P")->Item("token")->OptString();
  json::JObjectPtr r =
      c.Call("User.Reconnect", R"({"id":100002,"token":")" + token + R"(","lang":"zh"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Item("P")->Item("name")->OptString(), "棋友100002");
  EXPECT_EQ(Err(c.Call("User.Reconnect", R"({"id":100002,"token":"wrong","lang":"en"})")),
            "Your login has expired, please log in again");
}

}  // namespace
}  // namespace xq::gameserver
