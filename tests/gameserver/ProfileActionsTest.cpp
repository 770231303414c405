// The profile's calls over a real socket on loopback: reports and feedback
// kept or refused, a player's history, the gift codes and the new-account
// flag of the login replies.

#include <gtest/gtest.h>

#include <string>

#include "gameserver/GameServer.h"
#include "gameserver/ProfileBook.h"
#include "gameserver/RecordBook.h"
#include "gameserver/WsTestClient.h"

namespace xq::gameserver {
namespace {

using test::WsTestClient;

// No reply at all counts as not ok, just like a reply with an error in E.
bool Ok(const json::JObjectPtr& reply) { return reply && reply->Item("E")->IsNone(); }

class ProfileActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameServer::Options o;
    o.port = 0;
    ASSERT_TRUE(server.Start(o));
    ProfileOptions p;
    // "ONE" gives 300 of item 10 and 1 of item 22. "VIP" carries 3 * 86400 = 259200 seconds, the
    // figure its test expects back as vip.
    p.codes = {{"ONE", {{10, 300}, {22, 1}}, 0}, {"VIP", {{31, 3}}, 3 * 86400}};
    // The book is shared with the test, which reads the kept reports and feedback from it directly
    // instead of through a call.
    book = InstallProfile(server, p, nullptr);
  }
  void TearDown() override { server.Stop(); }

  // Every login sends the same udid, so accounts differ here by openid alone. Null when the
  // handshake fails or no reply comes.
  json::JObjectPtr LogIn(WsTestClient& c, const std::string& openid) {
    if (!c.Handshake()) return nullptr;
    json::JObjectPtr r =
        c.Call("User.Login", R"({"udid":"d","data":{"openid":")" + openid + R"("},"lang":"zh"})");
    return r ? r->Item("P")->GetObject() : nullptr;
  }

  GameServer server;
  std::shared_ptr<ProfileBook> book;
};

TEST_F(ProfileActionsTest, ReportsNeedAKnownPlayerAndAWholeReasonAndFeedbackSomeText) {
  WsTestClient other(server.Port()), me(server.Port());
  // The reported player has to log in first: a report is taken only for an id the server knows,
  // and 987654 belongs to nobody here.
  const int64_t otherId = LogIn(other, "other")->Item("id")->OptLong(0);
  ASSERT_TRUE(LogIn(me, "me"));
  const std::string uid = std::to_string(otherId);
  // The content may be left out, but the reason must be a whole JSON number: 1.5 and the string
  // "2" are both refused.
  struct Case {
    std::string param;
    bool ok;
  } cases[] = {
      {R"({"uid":)" + uid + R"(,"reason":2,"content":"x"})", true},
      {R"({"uid":)" + uid + R"(,"reason":1})", true},
      {R"({"uid":987654,"reason":2,"content":""})", false},
      {R"({"uid":)" + uid + R"(,"reason":1.5,"content":""})", false},
      {R"({"uid":)" + uid + R"(,"reason":"2","content":""})", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Ok(me.Call("User.Black", c.param)), c.ok) << c.param;
  // Only the two accepted reports are kept, in the order they came.
  ASSERT_EQ(book->Reports().size(), 2u);
  EXPECT_EQ(book->Reports()[0].uid, otherId);
  EXPECT_EQ(book->Reports()[0].content, "x");

  EXPECT_FALSE(Ok(me.Call("User.Feedback", R"({"content":""})")));
  EXPECT_TRUE(Ok(me.Call("User.Feedback", R"({"content":"好"})")));
  ASSERT_EQ(book->Feedbacks().size(), 1u);
  EXPECT_EQ(book->Feedbacks()[0].content, "好");
}

TEST_F(ProfileActionsTest, TheHistoryListsThePlayersRecordsWithTheirOwnEntryNull) {
  WsTestClient other(server.Port()), me(server.Port());
  const int64_t otherId = LogIn(other, "other")->Item("id")->OptLong(0);
  const int64_t myId = LogIn(me, "me")->Item("id")->OptLong(0);
  server.Records().Keep({7, {otherId, myId}, 1, 3, 1, {1, 2}});
  // The asked player is not in this record, so the list below must hold record 7 alone.
  server.Records().Keep({8, {myId, 99999}, 1, 1, 0, {}});
  json::JObjectPtr r = me.Call("Follow.FetchRecord", R"({"uid":)" + std::to_string(otherId) + "}");
  ASSERT_TRUE(Ok(r));
  json::JArrayPtr list = r->Item("P")->GetArray();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->Count(), 1);
  const json::JTokenPtr rec = list->Item(0);
  EXPECT_EQ(rec->Item("id")->OptInt(0), 7);
  EXPECT_EQ(rec->Item("result")->OptInt(0), 3);
  // The null entry is that of the player whose history is asked for, not of the caller: "me" asks
  // about "other", and "me" is the one listed in full.
  EXPECT_TRUE(rec->Item("players")->Item(0)->IsNull());
  EXPECT_EQ(rec->Item("players")->Item(1)->Item("id")->OptLong(0), myId);
  // An unknown player is an error and not an empty list.
  EXPECT_FALSE(Ok(me.Call("Follow.FetchRecord", R"({"uid":123456})")));
}

TEST_F(ProfileActionsTest, ACodeGrantsOncePerPlayerAsNewTotalsAndVipSeconds) {
  WsTestClient me(server.Port()), other(server.Port());
  ASSERT_TRUE(LogIn(me, "me"));
  json::JObjectPtr r = me.Call("Redeem.Use", R"({"code":"ONE"})");
  ASSERT_TRUE(Ok(r));
  json::JArrayPtr grant = r->Item("P")->GetArray();
  ASSERT_EQ(grant->Count(), 2);
  // The amounts are what the player holds after the grant, not what was added: a fresh account has
  // 5000 of item 10, and item 22 comes to 2 although the code gives 1.
  EXPECT_EQ(grant->Item(0)->Item("amount")->OptInt(0), 5000 + 300);
  EXPECT_EQ(grant->Item(1)->Item("amount")->OptInt(0), 2);
  EXPECT_FALSE(Ok(me.Call("Redeem.Use", R"({"code":"ONE"})")));
  EXPECT_FALSE(Ok(me.Call("Redeem.Use", R"({"code":"NONE"})")));
  // Another player may use it too.
  ASSERT_TRUE(LogIn(other, "other"));
  EXPECT_TRUE(Ok(other.Call("Redeem.Use", R"({"code":"ONE"})")));

  r = me.Call("Redeem.Use", R"({"code":"VIP"})");
  ASSERT_TRUE(Ok(r));
  // The reply counts the seconds left, which shrink as the test runs, so a difference of up to 2
  // is allowed.
  EXPECT_NEAR(static_cast<double>(r->Item("P")->Item(0)->Item("vip")->OptLong(0)), 3 * 86400.0, 2);
  WsTestClient again(server.Port());
  // A second connection to the same account sees the time too: it belongs to the account, not to
  // the line that used the code.
  EXPECT_NEAR(static_cast<double>(LogIn(again, "me")->Item("vip")->OptLong(0)), 3 * 86400.0, 2);
}

TEST_F(ProfileActionsTest, ANewAccountIsNewUntilItsFirstRename) {
  WsTestClient c(server.Port());
  // Each check of this flag takes the opposite of the expected value as its fallback, so a reply
  // without the member fails the test.
  EXPECT_TRUE(LogIn(c, "fresh")->Item("newAccount")->OptBool(false));
  EXPECT_FALSE(Ok(c.Call("Item.UseChangeName", R"({"name":""})")));
  // Thirteen characters, one more than a name may have.
  EXPECT_FALSE(Ok(c.Call("Item.UseChangeName", R"({"name":"一二三四五六七八九十一二三"})")));
  WsTestClient same(server.Port());
  // Neither the refused renames nor a second login clears the flag; only the accepted rename below
  // does.
  EXPECT_TRUE(LogIn(same, "fresh")->Item("newAccount")->OptBool(false));
  EXPECT_TRUE(Ok(same.Call("Item.UseChangeName", R"({"name":"新名"})")));
  WsTestClient after(server.Port());
  EXPECT_FALSE(LogIn(after, "fresh")->Item("newAccount")->OptBool(true));
}

}  // namespace
}  // namespace xq::gameserver
