// The records of finished desk games, the friend check and request, the
// reward coins and a VIP login, over a real socket on loopback.

#include <gtest/gtest.h>

#include <string>

#include "gameserver/GameServer.h"
#include "gameserver/RecordBook.h"
#include "gameserver/WsTestClient.h"

namespace xq::gameserver {
namespace {

using test::WsTestClient;

// Drives a real GameServer through WsTestClient and then looks into the server's own stores, so a
// right answer over a wrong state still fails. A reply carries its refusal in E and its result in
// P; a missing reply counts as a failure. The fixture gives each of its tests a fresh server,
// where LogIn must come before FinishedRobotGame, whose record id feeds the record calls. The
// limits test leaves the socket out and fills a RecordBook directly.
std::string Err(const json::JObjectPtr& reply) {
  return reply ? reply->Item("E")->OptString() : "no reply";
}
bool Ok(const json::JObjectPtr& reply) { return reply && reply->Item("E")->IsNone(); }

class RecordActions : public ::testing::Test {
 protected:
  void SetUp() override {
    GameServer::Options o;
    // Port 0 lets the system pick a free port, so the clients must ask server.Port() once Start
    // has returned.
    o.port = 0;
    ASSERT_TRUE(server.Start(o));
  }
  void TearDown() override { server.Stop(); }

  // Logs the client in as the account; the player's id.
  int64_t LogIn(WsTestClient& c, const std::string& openid, json::JObjectPtr* result = nullptr) {
    // A failed handshake or a refused login gives 0 and leaves result untouched. The openid goes
    // into the JSON unescaped, so it must hold no quote or backslash.
    if (!c.Handshake()) return 0;
    json::JObjectPtr r =
        c.Call("User.Login", R"({"udid":"d-)" + openid + R"(","data":{"openid":")" + openid +
                                 R"("},"lang":"zh"})");
    if (!r || !r->Item("P")->IsObject()) return 0;
    if (result) *result = r->Item("P")->GetObject();
    return r->Item("P")->Item("id")->OptLong(0);
  }
  // A game against the robot, given up at once: its record id.
  int FinishedRobotGame(WsTestClient& c) {
    if (!Ok(c.Call("Desk.Join", R"({"mode":3,"index":0})"))) return 0;
    json::JObjectPtr start = c.AwaitPush("Desk.OnStart");
    if (!start) return 0;
    const int id = start->Item("P")->Item("recordID")->OptInt(0);
    // This reply is not checked: a give-up that fails shows as a missing finish push, which gives
    // 0.
    c.Call("Game.GiveUp");
    if (!c.AwaitPush("Game.OnFinish")) return 0;
    return id;
  }

  GameServer server;
};

TEST_F(RecordActions, AFinishedRobotGameIsCollectedUncollectedAndShared) {
  WsTestClient c(server.Port());
  const int64_t me = LogIn(c, "collector");
  ASSERT_GT(me, 0);
  const int record = FinishedRobotGame(c);
  ASSERT_GT(record, 0);
  ASSERT_TRUE(server.Records().Has(record));
  const std::string id = R"({"id":)" + std::to_string(record) + "}";

  EXPECT_TRUE(Ok(c.Call("Record.Collect", id)));
  // A collection belongs to one player, while a share marks the record itself, so IsShared takes
  // no player id.
  EXPECT_TRUE(server.Records().IsCollected(me, record));
  EXPECT_TRUE(Ok(c.Call("Record.CancelCollect", id)));
  EXPECT_FALSE(server.Records().IsCollected(me, record));
  EXPECT_TRUE(Ok(c.Call("Record.CancelCollect", id))) << "un-collecting twice is no error";
  EXPECT_TRUE(Ok(c.Call("Record.Share", id)));
  EXPECT_TRUE(server.Records().IsShared(record));
}

TEST_F(RecordActions, UnknownOrMalformedRecordIdsAreRefused) {
  WsTestClient c(server.Port());
  ASSERT_GT(LogIn(c, "refused"), 0);
  const int record = FinishedRobotGame(c);
  ASSERT_GT(record, 0);
  // The ids are, in turn, one no game here was given, a missing one, text, a negative number and
  // 99999999999, which is beyond a 32-bit int.
  for (const char* action : {"Record.Collect", "Record.CancelCollect", "Record.Share"}) {
    SCOPED_TRACE(action);
    for (const std::string& param :
         {std::string(R"({"id":)") + std::to_string(record + 1000) + "}", std::string("{}"),
          std::string(R"({"id":"1"})"), std::string(R"({"id":-3})"),
          std::string(R"({"id":99999999999})")}) {
      EXPECT_EQ(Err(c.Call(action, param)), "参数无效") << param;
    }
  }
  EXPECT_FALSE(server.Records().IsShared(record));
  WsTestClient guest(server.Port());
  ASSERT_TRUE(guest.Handshake());
  // The id is a valid one, so the refusal comes from the missing login alone.
  EXPECT_EQ(Err(guest.Call("Record.Collect", R"({"id":)" + std::to_string(record) + "}")),
            "请先登录");
}

TEST_F(RecordActions, FriendCheckAndRequest) {
  WsTestClient a(server.Port()), b(server.Port());
  const int64_t me = LogIn(a, "friend-a");
  const int64_t other = LogIn(b, "friend-b");
  ASSERT_GT(me, 0);
  ASSERT_GT(other, 0);
  auto isFriend = [&](int64_t id) {
    // Folds both flags and the error into one string: friend false with robot true reads "stranger
    // robot".
    json::JObjectPtr r = a.Call("Friend.GetIsFriend", R"({"id":)" + std::to_string(id) + "}");
    if (!Ok(r)) return "error " + Err(r);
    return std::string(r->Item("P")->Item("friend")->OptBool(false) ? "friend" : "stranger") +
           (r->Item("P")->Item("robot")->OptBool(false) ? " robot" : "");
  };
  EXPECT_EQ(isFriend(1), "stranger robot");
  EXPECT_EQ(isFriend(other), "stranger");
  // The pair is given with the other player first and asked from this side, so friendship must
  // hold both ways.
  server.Friends().MakeFriends(other, me);
  EXPECT_EQ(isFriend(other), "friend");
  EXPECT_EQ(isFriend(other + 100), "error 玩家不存在");

  EXPECT_TRUE(Ok(a.Call("Friend.Request", R"({"uid":)" + std::to_string(other) + "}")));
  EXPECT_TRUE(server.Friends().Requested(me, other));
  // The player itself, the robot's id 1, an unknown id and zero get the same refusal.
  for (int64_t uid : {me, int64_t{1}, other + 100, int64_t{0}}) {
    EXPECT_EQ(Err(a.Call("Friend.Request", R"({"uid":)" + std::to_string(uid) + "}")), "玩家不存在")
        << uid;
  }
}

TEST_F(RecordActions, RewardCoinsAreGrantedOnceAndAVipLoginSaysSo) {
  LoginState st;
  st.rewardCoin = 300;
  st.vipSeconds = 3600;
  server.SetLoginState("rewarded", st);
  WsTestClient c(server.Port());
  json::JObjectPtr login;
  ASSERT_GT(LogIn(c, "rewarded", &login), 0);
  EXPECT_EQ(login->Item("vip")->OptLong(0), 3600);
  const int before = login->Item("bag")->Item("10")->Item("amount")->OptInt(-1);
  json::JObjectPtr r = c.Call("User.GetRewardCoinNew");
  ASSERT_TRUE(Ok(r)) << Err(r);
  // The reply is the new total, not the grant: from 5000 coins both calls answer 5300.
  EXPECT_EQ(r->Item("P")->OptInt(-1), before + 300);
  r = c.Call("User.GetRewardCoinNew");
  ASSERT_TRUE(Ok(r));
  EXPECT_EQ(r->Item("P")->OptInt(-1), before + 300) << "granted once";

  WsTestClient plain(server.Port());
  ASSERT_GT(LogIn(plain, "plain", &login), 0);
  // The default of -1 tells a missing member from a real zero.
  EXPECT_EQ(login->Item("vip")->OptLong(-1), 0);
}

TEST(RecordBookLimits, TheOldestRecordGoesAndAFullCollectionTakesNoMore) {
  RecordBook book;
  // Runs one id past the limit so that record 1 drops out. Its marks are set in the first round,
  // while it is still kept, and must go with it.
  for (int id = 1; id <= static_cast<int>(RecordBook::kMaxRecords) + 1; id++) {
    FinishedGame g;
    g.recordId = id;
    book.Keep(g);
    if (id == 1) {
      ASSERT_TRUE(book.Collect(7, 1));
      ASSERT_TRUE(book.Share(1));
    }
  }
  EXPECT_FALSE(book.Has(1));
  EXPECT_FALSE(book.IsCollected(7, 1));
  EXPECT_FALSE(book.IsShared(1));
  EXPECT_TRUE(book.Has(2));
  // Fills the collection exactly, which works only if the dropped record 1 no longer counts.
  // Record 2 + kMaxCollected must still be kept for the next refusal to show the limit, so
  // kMaxCollected has to stay below kMaxRecords.
  for (int id = 2; id < 2 + static_cast<int>(RecordBook::kMaxCollected); id++)
    ASSERT_TRUE(book.Collect(7, id));
  EXPECT_FALSE(book.Collect(7, 2 + static_cast<int>(RecordBook::kMaxCollected)));
  EXPECT_TRUE(book.Collect(7, 2)) << "collecting again what is collected";
  FinishedGame none;
  book.Keep(none);
  EXPECT_FALSE(book.Has(0));
}

}  // namespace
}  // namespace xq::gameserver
