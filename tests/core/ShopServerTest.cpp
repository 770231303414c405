// The local game server's shop purchase, called directly with a player.

#include <gtest/gtest.h>

#include <string>

#include "framework/util/DateTimeExt.h"
#include "gameserver/GameServer.h"
#include "json/JToken.h"

namespace xq::core::test {
namespace {

using gameserver::Call;
using gameserver::FreeAdRule;
using gameserver::GameServer;
using gameserver::Player;
using gameserver::Reply;
using gameserver::Session;

// Holds one server, one player and a settable clock. Each test builds its own purchase handler
// from a free-offer rule, an interval and that clock, then drives it through Buy.
class ShopServer : public ::testing::Test {
 protected:
  // The Session is new for each call but points at the fixture's player, so coins, items and
  // claims from one purchase are still there for the next.
  Reply Buy(const gameserver::Handler& buy, int order) {
    Call call;
    call.action = "Business.Buy";
    call.param = json::JObject::Parse("{\"OrderID\":" + std::to_string(order) + "}");
    Session s{server, 1, &player};
    return buy(call, s);
  }
  static int64_t Utc8(int y, int mo, int d, int h, int mi) {
    return framework::DateTimeExt::ToTimeStamp({y, mo, d, h, mi, 0});
  }

  GameServer server;
  Player player;
  // Handlers read this through a lambda that captures the fixture, so assigning it moves the clock
  // of a handler already built.
  int64_t now = Utc8(2026, 3, 10, 12, 0);
};

TEST_F(ShopServer, APurchasePaysFirstAndAnswersBothCounts) {
  auto buy = gameserver::ShopBuy(FreeAdRule::Interval, 600, [this] { return now; });
  player.coins = 1200;
  Reply r = Buy(buy, 2001);  // 10 bamboo for 1200 coins
  ASSERT_FALSE(r.error);
  // Both amounts are totals after the purchase, not changes: 1200 - 1200 leaves 0 coins, and the
  // 10 bamboo bought join the 20 a new Player holds to make 30.
  EXPECT_EQ(r.result->Item("currency")->ToString(), R"({"id":10,"amount":0,"validTime":-1})");
  EXPECT_EQ(r.result->Item("item")->ToString(), R"({"id":11,"amount":30,"validTime":-1})");

  struct Case {
    int order;
    const char* error;
  } refusals[] = {
      {2001, "金币不足"},
      {1001, "竹子不足"},
      {9999, "商品不存在"},
      {6002, "赛季奖励不可购买"},
  };
  // Coins are already at 0 from the first purchase, so order 2001 now fails for coins; 9 bamboo is
  // too few for order 1001.
  player.bamboo = 9;
  for (const Case& c : refusals) {
    Reply no = Buy(buy, c.order);
    EXPECT_EQ(no.error, c.error) << c.order;
  }
  EXPECT_EQ(player.coins, 0);
  EXPECT_EQ(player.bamboo, 9);

  player.coins = 20000;
  ASSERT_FALSE(Buy(buy, 5001).error);     // board skin 202
  EXPECT_EQ(player.items[202].state, 1);  // owned, not in use
  EXPECT_EQ(Buy(buy, 5001).error, "已拥有该皮肤");
  // 20000 - 10000: the skin is paid for once, and the refused second try costs nothing.
  EXPECT_EQ(player.coins, 10000);
}

TEST_F(ShopServer, FreeOffersComeBackByTheBuildsRule) {
  // Interval of 600 s: 12:09 is 540 s after the noon claim and too early, 12:10 is exactly 600 s
  // and enough. Daily: the UTC+8 date decides, so midnight grants again after only 12 hours.
  struct Case {
    FreeAdRule rule;
    int64_t second;  // the second claim's time
    bool granted;
  } cases[] = {
      {FreeAdRule::Interval, Utc8(2026, 3, 10, 12, 9), false},
      {FreeAdRule::Interval, Utc8(2026, 3, 10, 12, 10), true},
      {FreeAdRule::Daily, Utc8(2026, 3, 10, 23, 59), false},
      {FreeAdRule::Daily, Utc8(2026, 3, 11, 0, 0), true},
  };
  for (const Case& c : cases) {
    player = Player{};
    now = Utc8(2026, 3, 10, 12, 0);
    auto buy = gameserver::ShopActions({c.rule, 600, [this] { return now; }}).at("Business.Buy");
    ASSERT_FALSE(Buy(buy, 1003).error);
    // Order 1003 adds 300 coins to the 5000 of a new Player; 5600 below needs a second grant.
    EXPECT_EQ(player.coins, 5300);
    now = c.second;
    Reply again = Buy(buy, 1003);
    EXPECT_EQ(!again.error, c.granted) << static_cast<int>(c.rule) << " " << c.second;
    EXPECT_EQ(player.coins, c.granted ? 5600 : 5300);
    // Another free offer keeps its own time.
    EXPECT_FALSE(Buy(buy, 2002).error);
  }
  // The interval is the build's too.
  player = Player{};
  now = Utc8(2026, 3, 10, 12, 0);
  auto buy = gameserver::ShopActions({FreeAdRule::Interval, 60, [this] { return now; }})
                 .at("Business.Buy");
  ASSERT_FALSE(Buy(buy, 1003).error);
  now += 59;
  EXPECT_TRUE(Buy(buy, 1003).error);
  // The refused try at 59 s must not restart the wait, or this claim at 60 s would fail too.
  now += 1;
  EXPECT_FALSE(Buy(buy, 1003).error);
}

}  // namespace
}  // namespace xq::core::test
