#include <gtest/gtest.h>

#include "core/PlayerTestSupport.h"
#include "core/player/MeInfo.h"
#include "framework/storage/PlayerPrefsAES.h"

namespace xq::core::test {
namespace {

class Player : public PlayerFixture {};

TEST_F(Player, BeforeLoginMeIsThePlaceholder) {
  const MeInfo& me = *player->Me();
  EXPECT_EQ(me.ID, -1);
  EXPECT_EQ(me.Name, "MOD_PLAYER_READ_MINE");  // no text table loaded: the key
  EXPECT_EQ(me.Avatar->AsInt(), 2);
  EXPECT_EQ(me.RScore, 0);
  EXPECT_EQ(me.NScore, 0);
  EXPECT_EQ(me.SScore, 0);
  EXPECT_EQ(me.Ring, 401);
  EXPECT_FALSE(player->LoginOut);
  EXPECT_EQ(player->UnlockedEndGame->Count(), 0);
}

TEST_F(Player, LoginReplyFillsTheRecordInPlace) {
  // Kept to show that login fills the existing object, so code that already holds the record sees
  // the new values without fetching it again.
  const MeInfo* before = player->Me().get();
  int changed = 0;
  PlayerModule::EventMineInfoChanged.Register(
      [&](const ClientEvent&, const EventArgs&) { changed++; });
  std::optional<bool> merged;
  player->ApplyLoginReply(
      *JObject::Parse(R"({"token":"t","id":100001,"name":"棋手","avatar":"http://127.0.0.1/a.png",
          "nScore":1300,"rScore":1250,"ring":402,"removeAdv":600,"location":"广东|深圳",
          "newAccount":true,"endGame":{"1":4},"today":{"TimeZone":8},
          "bag":{"10":{"id":10,"amount":800},"11":{"id":11,"amount":20}}})"),
      [&](bool ok) { merged = ok; });
  EXPECT_EQ(player->Me().get(), before);
  const MeInfo& me = *player->Me();
  EXPECT_EQ(me.ID, 100001);
  EXPECT_EQ(me.Name, "棋手");
  EXPECT_EQ(me.Avatar->AsString(), "http://127.0.0.1/a.png");
  EXPECT_EQ(me.NScore, 1300);
  EXPECT_EQ(me.RScore, 1250);
  EXPECT_EQ(me.Ring, 402);
  // Coin and Bamboo come from the bag, as the items with id 10 and 11.
  EXPECT_EQ(me.Coin->Amount(), 800);
  EXPECT_EQ(me.Bamboo->Amount(), 20);
  EXPECT_EQ(player->ID, 100001);
  EXPECT_EQ(player->RemoveAdv, 600);
  EXPECT_EQ(player->Local(), "广东|深圳");
  EXPECT_TRUE(player->NewAccount);
  EXPECT_EQ(player->UnlockedEndGame->Item("1")->AsInt(), 4);
  EXPECT_EQ(player->Today.TimeZone, 8);
  // The merge request sent by the login has been answered by now, so its callback has run.
  EXPECT_EQ(merged, true);
  EXPECT_EQ(net.Of("User.MergeLocalItem").size(), 1u);
  EXPECT_EQ(changed, 1);

  // A second login without the optional members resets them.
  player->ApplyLoginReply(*JObject::Parse(R"({"id":100001,"name":"棋手","nScore":1,"rScore":2,
                                              "ring":401})"),
                          nullptr);
  // Members absent from a reply do not keep their earlier values: RemoveAdv falls from 600 to 0,
  // and without a bag the coins fall from 800 to 0.
  EXPECT_EQ(player->RemoveAdv, 0);
  EXPECT_TRUE(player->ShowLocalTip());
  EXPECT_FALSE(player->NewAccount);
  EXPECT_EQ(player->UnlockedEndGame->Count(), 0);
  EXPECT_EQ(player->Me()->Coin->Amount(), 0);
}

TEST_F(Player, CoinCheckOnPhoneAndTelevision) {
  // The id inside a bag entry identifies the item, not the key it stands under, so a key such as
  // "a" works as well as "10".
  LoginBag(R"({"a":{"id":10,"amount":100}})");
  // The balance is 100, so a cost of 100 passes and 101 fails. On a television a failure shows a
  // tip even when isOpenTip is false; on a phone it opens a dialog, and only when isOpenTip is
  // true.
  struct Case {
    bool tv;
    int cost;
    bool isOpenTip;
    bool ok;
    size_t tips, dialogs;
  } cases[] = {
      {false, 100, true, true, 0, 0},   {false, 101, true, false, 0, 1},
      {false, 101, false, false, 0, 0}, {true, 100, true, true, 0, 0},
      {true, 101, true, false, 1, 0},   {true, 101, false, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "tv " << c.tv << " cost " << c.cost << " tip " << c.isOpenTip);
    client->Config->TVMode = c.tv;
    // Cleared for each case, so the counts below belong to one call.
    screens = {};
    // Left empty until the callback runs, which tells a missing call apart from a false result.
    std::optional<bool> result;
    player->CheckCoin(
        c.cost, [&](bool ok) { result = ok; }, c.isOpenTip);
    EXPECT_EQ(result, c.ok);
    EXPECT_EQ(screens.tips.size(), c.tips);
    EXPECT_EQ(screens.dialogs.size(), c.dialogs);
    if (c.tips) {
      EXPECT_EQ(screens.tips[0], "UI_PlayerModule_CostCoin_NoEnough");
    }
    if (c.dialogs) {
      EXPECT_EQ(screens.dialogs[0], "MOD_PLAYER_CHECK_COIN");
      EXPECT_EQ(screens.mallOpened, 0);
      // The shop opens on confirming the dialog, not when the dialog appears.
      screens.lastConfirm();
      EXPECT_EQ(screens.mallOpened, 1);
    }
  }
  client->Config->TVMode = false;
  player->CheckCoin(1000);  // no callback is fine
}

TEST_F(Player, RewardsApplyTheServersItemObject) {
  LoginBag(R"({"a":{"id":10,"amount":100},"b":{"id":11,"amount":5}})");
  // The amount in a reply is the new total, not the gain: asking for 50 on top of 100 is answered
  // with 150, and that number replaces the old one.
  net.Script("User.GetAdCoinReward", Outcome::Success, R"({"id":10,"amount":150})");
  std::optional<bool> ok;
  player->GetAdCoinReward(50, true, [&](bool r) { ok = r; });
  EXPECT_EQ(ok, true);
  EXPECT_EQ(Amount(10), 150);
  EXPECT_EQ(net.sent.back().param->ToString(), R"({"amount":50})");
  EXPECT_EQ(screens.tips, std::vector<std::string>{"Get_Some_Money"});

  net.Script("User.GetAdBambooReward", Outcome::Success, R"({"id":11,"amount":8})");
  ok.reset();
  player->GetAdBambooReward(3, [&](bool r) { ok = r; });
  EXPECT_EQ(ok, true);
  EXPECT_EQ(player->Me()->Bamboo->Amount(), 8);

  net.Script("User.LocalGameReward", Outcome::Success, R"({"id":10,"amount":170,"change":20})");
  ItemInfoPtr got;
  player->GetLocalGameReward("LocalAiWin", [&](bool r, ItemInfoPtr info) {
    ok = r;
    got = info;
  });
  EXPECT_EQ(ok, true);
  EXPECT_EQ(net.sent.back().param->ToString(), R"({"key":"LocalAiWin"})");
  ASSERT_TRUE(got);
  // Here the reply also names the gain: 150 plus 20 makes the total of 170, and both reach the
  // caller through the item info.
  EXPECT_EQ(got->Change, 20);
  EXPECT_EQ(got->Data->ID, 10);
  EXPECT_EQ(Amount(10), 170);

  net.Script("User.ReviewReward", Outcome::Success, R"({"id":10,"amount":1170})");
  player->GetReviewReward([&](bool r) { ok = r; });
  EXPECT_EQ(Amount(10), 1170);

  // This action answers with a bare number instead of an item object; it is taken as the new
  // bamboo total, so 8 becomes 12.
  net.Script("User.GetAdBamboo", Outcome::Success, json::JInt::New(12));
  screens = {};
  player->GetAdBamboo();
  EXPECT_EQ(Amount(11), 12);
  EXPECT_EQ(screens.tips, std::vector<std::string>{"GetBamBoo"});
  // The reward requests are sent with block set, unlike the end game and location uploads tested
  // below.
  for (const auto& s : net.sent) EXPECT_TRUE(s.block) << s.action;
}

TEST_F(Player, RefusedRewardsChangeNothing) {
  for (Outcome o : {Outcome::Refusal, Outcome::NetError}) {
    SCOPED_TRACE(OutcomeName(o));
    LoginBag(R"({"a":{"id":10,"amount":100},"b":{"id":11,"amount":5}})");
    screens = {};
    const char* actions[] = {"User.GetAdBamboo", "User.GetAdCoinReward", "User.GetAdBambooReward",
                             "User.LocalGameReward", "User.ReviewReward"};
    // The failed replies still carry an amount, so applying the body without looking at the
    // outcome would show up as 99999 coins.
    for (const char* a : actions) net.Script(a, o, R"({"id":10,"amount":99999})");
    std::vector<bool> results;
    auto record = [&](bool r) { results.push_back(r); };
    player->GetAdBamboo();
    player->GetAdCoinReward(500, true, record);
    player->GetAdBambooReward(5, record);
    player->GetLocalGameReward("LocalAiWin", [&](bool r, ItemInfoPtr info) {
      results.push_back(r);
      EXPECT_FALSE(info);
    });
    player->GetReviewReward(record);
    // Five calls give four results, because GetAdBamboo is called without a callback.
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Amount(10), 100);
    EXPECT_EQ(Amount(11), 5);
    EXPECT_TRUE(screens.tips.empty());  // the gain tips stay away
  }
}

// A purchase counts as granted when the reply lists rewards or its VIP time is longer than the one
// held before. With 100 held, 3600 grants and 50 does not, yet 50 is still stored. A "vip" that is
// missing or not a number leaves the held time alone, and "rewards" that is not a list counts as
// none.
TEST_F(Player, PayResultGrantsByRewardsOrLongerVipAndAppliesBeforeTheCallback) {
  struct Case {
    const char* reply;
    int64_t vipBefore;
    bool granted;
    int64_t vipAfter;
    int coinsAfter;
  } cases[] = {
      {R"({"rewards":[{"id":10,"amount":900}],"vip":0})", 0, true, 0, 900},
      {R"({"rewards":[],"vip":3600})", 100, true, 3600, 100},
      {R"({"rewards":[],"vip":50})", 100, false, 50, 100},
      {R"({"rewards":[]})", 0, false, 0, 100},
      // Without "vip" the VIP time already bought stays.
      {R"({"rewards":[{"id":10,"amount":900}]})", 7200, true, 7200, 900},
      {R"({})", 7200, false, 7200, 100},
      {R"({"rewards":"none","vip":"x"})", 7200, false, 7200, 100},
  };
  // The placeholder id -1 would make GetPayResult fail before sending anything.
  player->Me()->ID = 100001;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    LoginBag(R"({"a":{"id":10,"amount":100}})");
    // This is the time the reply's "vip" is compared with, so it has to be set before the request.
    vip->left = c.vipBefore;
    net.Script("COrder.GetPayOrderResult", Outcome::Success, c.reply);
    std::optional<bool> granted;
    int coinsSeen = -1;
    int64_t vipSeen = -1;
    // Coins and VIP time are read inside the callback, which shows that both are updated before
    // the caller hears the result.
    player->GetPayResult([&](bool g) {
      granted = g;
      coinsSeen = Amount(10);
      vipSeen = vip->left;
    });
    EXPECT_EQ(granted, c.granted);
    EXPECT_EQ(coinsSeen, c.coinsAfter);
    EXPECT_EQ(vipSeen, c.vipAfter);
    EXPECT_EQ(vip->left, c.vipAfter);
  }
  const auto& p = net.sent.back().param;
  EXPECT_EQ(p->Item("uid")->AsInt(), 100001);
  EXPECT_TRUE(p->Item("appId")->IsString());
  EXPECT_TRUE(p->Item("pkgType")->IsString());
}

TEST_F(Player, PayResultFailsWithoutAccountOrOnAFailedRequest) {
  std::optional<bool> granted;
  player->GetPayResult([&](bool g) { granted = g; });  // placeholder id -1
  // Without an account the callback still runs, with false, so a waiting caller is released.
  EXPECT_EQ(granted, false);
  EXPECT_TRUE(net.sent.empty());

  player->Me()->ID = 5;
  vip->left = 300;
  for (Outcome o : {Outcome::Refusal, Outcome::NetError}) {
    granted.reset();
    net.Script("COrder.GetPayOrderResult", o, R"({"rewards":[{"id":10,"amount":900}]})");
    player->GetPayResult([&](bool g) { granted = g; });
    EXPECT_EQ(granted, false);
    // The reply body lists a reward, but after a failed request it reaches neither the VIP side
    // nor the result.
    EXPECT_EQ(vip->rewardInfoCalls, 0);
    EXPECT_EQ(vip->left, 300);
  }

  // The request waits for the connect dialog.
  std::function<void()> pendingConnect;
  // This replacement keeps the continuation instead of running it, so the test decides when the
  // connection is ready. It writes to a local variable and must not be called after the test
  // returns.
  PlayerLinks::Ins().ShowConnectDialog = [&](std::function<void()> then) { pendingConnect = then; };
  net.sent.clear();
  player->GetPayResult(nullptr);
  EXPECT_TRUE(net.sent.empty());
  pendingConnect();
  EXPECT_EQ(net.sent.size(), 1u);
}

TEST_F(Player, UploadEndGameSendsUnlessTheComparisonMatches) {
  player->UnlockedEndGame = JObject::Parse(R"({"1":3,"2":0})");
  struct Case {
    const char* compare;  // null: no comparison
    bool sends;
  } cases[] = {
      {nullptr, true},
      {R"({"1":3,"2":0})", false},
      {R"({"2":0,"1":3})", false},
      {R"({"1":3})", true},
      {R"({"1":3,"2":0,"3":1})", true},
      {R"({"1":4,"2":0})", true},
      {R"({"1":3,"3":0})", true},
      {R"({"1":"3","2":0})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compare ? c.compare : "none");
    net.sent.clear();
    player->UploadEndGame(c.compare ? JObject::Parse(c.compare) : nullptr);
    ASSERT_EQ(net.sent.size(), c.sends ? 1u : 0u);
    if (c.sends) {
      EXPECT_EQ(net.sent[0].action, "User.UploadEndGame");
      // What goes out is the whole unlocked table under "info", not just the entries that differ.
      EXPECT_EQ(net.sent[0].param->ToString(), R"({"info":{"1":3,"2":0}})");
      EXPECT_FALSE(net.sent[0].block);
      EXPECT_FALSE(net.sent[0].withHandler);
    }
  }
  ClientLink::SetLoggedIn(false);
  net.sent.clear();
  player->UploadEndGame();
  EXPECT_TRUE(net.sent.empty());  // nothing sent and nothing queued
}

TEST_F(Player, LocationChangeStoresAndUploadsIt) {
  // Nothing is stored yet, so Local falls back to its default text and the tip is due.
  EXPECT_TRUE(player->ShowLocalTip());
  EXPECT_EQ(player->Local(), "全国");
  player->ChangeLocal("广东", "深圳");
  EXPECT_EQ(player->Local(), "广东|深圳");
  ASSERT_EQ(net.sent.size(), 1u);
  // The expected text passes through the same parser and writer as the request, so the way
  // non-ASCII characters are written cannot make the two differ.
  EXPECT_EQ(net.sent[0].param->ToString(), JObject::Parse(R"({"local":"广东|深圳"})")->ToString());
  EXPECT_FALSE(net.sent[0].block);
  player->ChangeLocal("广东", "");
  EXPECT_EQ(*player->StoredLocal(), "");
  EXPECT_EQ(player->Local(), "全国");
  // Local reads the same as at the start, but a value is now stored, so the tip is no longer due.
  // Local alone therefore cannot tell whether a choice was made.
  EXPECT_FALSE(player->ShowLocalTip());
  ClientLink::SetLoggedIn(false);
  player->ChangeLocal("北京", "北京");
  // The two requests are from the changes made while logged in; the third change adds none.
  EXPECT_EQ(net.sent.size(), 2u);  // stored, not sent while logged out
  EXPECT_EQ(player->Local(), "北京|北京");
}

TEST_F(Player, MeSetterReplacesTheRecordAndTellsListeners) {
  int changed = 0;
  PlayerModule::EventMineInfoChanged.Register(
      [&](const ClientEvent&, const EventArgs&) { changed++; });
  auto other = std::make_shared<MeInfo>();
  other->Name = "另一位";
  player->SetMe(other);
  // The module takes over the given object itself rather than copying its fields into the old
  // record, in contrast to a login.
  EXPECT_EQ(player->Me(), other);
  EXPECT_EQ(changed, 1);
  player->SaveMyInfo();
  EXPECT_EQ(changed, 2);
}

TEST_F(Player, MergeAfterLoginReattachesCoinsWhenItSucceeds) {
  ASSERT_TRUE(framework::PlayerPrefsAES::SetInt("Coin", 300));
  // Holding the merge reply makes the time between login and merge visible; otherwise both would
  // finish within the one call.
  net.Hold("User.MergeLocalItem");
  net.Script("User.MergeLocalItem", Outcome::Success, R"({"10":{"id":10,"amount":400}})");
  std::vector<std::string> order;
  MeInfo::EvtGetData.Register([&](const ClientEvent&, const EventArgs&) { order.push_back("me"); });
  player->ApplyLoginReply(*JObject::Parse(R"({"id":1,"name":"a","nScore":1,"rScore":1,"ring":401,
                                              "bag":{"10":{"id":10,"amount":100}}})"),
                          [&](bool ok) { order.push_back(ok ? "merged" : "failed"); });
  // The login data is announced at once, without waiting for the merge.
  EXPECT_EQ(order, std::vector<std::string>{"me"});
  net.Release();
  // On release the caller's callback runs first, and the record announces its data a second time
  // after it.
  EXPECT_EQ(order, (std::vector<std::string>{"me", "merged", "me"}));
  // The 400 comes from the merge reply and replaces the 100 that the login bag gave, so Coin must
  // point at the merged item by now.
  EXPECT_EQ(player->Me()->Coin->Amount(), 400);
}

}  // namespace
}  // namespace xq::core::test
