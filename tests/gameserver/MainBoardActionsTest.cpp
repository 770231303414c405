// The main board's server side over a real socket on loopback: the chat ban
// a test sets on an account's logins, and the new-message counts.

#include <gtest/gtest.h>

#include <string>

#include "gameserver/GameServer.h"
#include "gameserver/WsTestClient.h"

namespace xq::gameserver {
namespace {

using test::WsTestClient;

class MainBoardActions : public ::testing::Test {
 protected:
  void SetUp() override {
    GameServer::Options o;
    o.port = 0;
    // Port 0 takes a free port, which the tests read back with server.Port(). A failed assertion
    // here keeps the test body from running.
    ASSERT_TRUE(server.Start(o));
  }
  void TearDown() override { server.Stop(); }

  // Opens the connection and logs in, so it is called once per client. Returns the reply's P
  // object, or null when the handshake fails, no reply comes or P is no object.
  json::JObjectPtr LogIn(WsTestClient& c, const std::string& openid) {
    if (!c.Handshake()) return nullptr;
    json::JObjectPtr r =
        c.Call("User.Login", R"({"udid":"d-)" + openid + R"(","data":{"openid":")" + openid +
                                 R"("},"lang":"zh"})");
    return r && r->Item("P")->IsObject() ? r->Item("P")->GetObject() : nullptr;
  }

  GameServer server;
};

TEST_F(MainBoardActions, TheLoginCarriesTheChatBanATestSets) {
  LoginState banned;
  banned.forbidSpeak = 1900000000;
  // Keyed by the openid and set before that account logs in, since the ban is read from the login
  // reply.
  server.SetLoginState("banned", banned);
  struct Case {
    const char* account;
    int64_t forbidSpeak;
  };
  // The second account shows that the ban stays with the one it was set on.
  for (const Case& c : {Case{"banned", 1900000000}, Case{"free", 0}}) {
    SCOPED_TRACE(c.account);
    WsTestClient client(server.Port());
    json::JObjectPtr reply = LogIn(client, c.account);
    ASSERT_NE(reply, nullptr);
    // The fallback of -1 tells a missing member from a real 0.
    EXPECT_EQ(reply->Item("forbidSpeak")->OptLong(-1), c.forbidSpeak);
  }
}

TEST_F(MainBoardActions, RedPointCountsFriendsRequestsAndChats) {
  WsTestClient out(server.Port());
  ASSERT_TRUE(out.Handshake());
  // This client has shaken hands but not logged in, so the refusal is about the missing login.
  EXPECT_FALSE(out.Call("Friend.RedPoint", R"({"friend":0,"chat":0})")->Item("E")->IsNone())
      << "logged out: refused";

  WsTestClient c(server.Port());
  ASSERT_NE(LogIn(c, "reader"), nullptr);
  json::JObjectPtr r = c.Call("Friend.RedPoint", R"({"friend":1766990000,"chat":0})");
  ASSERT_TRUE(r && r->Item("E")->IsNone());
  for (const char* member : {"friend", "request", "chat"}) {
    SCOPED_TRACE(member);
    // The type is checked as well as the value, and -1 as fallback keeps an unreadable count from
    // passing as 0.
    ASSERT_TRUE(r->Item("P")->Item(member)->IsNumber());
    EXPECT_EQ(r->Item("P")->Item(member)->OptLong(-1), 0);
  }
  EXPECT_FALSE(c.Call("Friend.RedPoint", R"({"friend":"soon","chat":0})")->Item("E")->IsNone())
      << "a time that is no number";
}

}  // namespace
}  // namespace xq::gameserver
