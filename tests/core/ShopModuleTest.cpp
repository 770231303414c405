/*
 * These tests check the shop module's offer lists, free-offer timers, purchases and red dot.
 * ShopFixture's Start brings up a client with an adjustable config, LoginBag sets what the player
 * owns, SetNow or driver.Run moves time, and net scripts, holds and records server requests. Most
 * checks compare order ids, since those show both which offers a list holds and in what sequence.
 * Tests that loop over build kinds call TearDown and Start again for each case, because the config
 * is chosen at start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/ShopTestSupport.h"
#include "core/player/MeInfo.h"

namespace xq::core::test {
namespace {

using Orders = std::vector<int>;

class Shop : public ShopFixture {};

// The coin offers in the shipped table: 1001 and 1002 for bamboo, 1003 free
// after a video.
TEST_F(Shop, CoinListFollowsTheBuildKind) {
  // Television takes precedence over purchases: its two rows give the same list. Elsewhere,
  // purchases add 1003 to the bamboo offers until it is claimed, and without purchases 1003 stands
  // alone whether claimed or not.
  struct Case {
    const char* name;
    bool tv;
    bool iap;
    int claimsToday;
    Orders expected;
  } cases[] = {
      {"television", true, false, 0, {1001, 1002}},
      {"television with purchases", true, true, 0, {1001, 1002}},
      {"purchases, no claim today", false, true, 0, {1001, 1002, 1003}},
      {"purchases, claimed today", false, true, 1, {1001, 1002}},
      {"no purchases", false, false, 0, {1003}},
      {"no purchases, claimed today", false, false, 1, {1003}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start([&](ClientConfig& config) {
      config.TVMode = c.tv;
      config.SupportIAP = c.iap;
    });
    // The count needs today's time beside it, because a count dated to an earlier day is set back
    // to 0 and the claimed rows would then test nothing.
    shop->FreeAdClickTime = Now();
    shop->FreeAdClickTimes = c.claimsToday;
    EXPECT_EQ(IdsOf(shop->GetCoinShopDataList()), c.expected);
    // Ends this case's client before the next Start. The test framework calls TearDown once more
    // after the last case, so it has to stand being run twice in a row.
    TearDown();
  }
}

// Days begin at 00:00 UTC+8: a claim counts until then and not past it, and
// UTC midnight (08:00 UTC+8) resets nothing.
TEST_F(Shop, TheDailyFreeCoinComesBackAtUtc8Midnight) {
  // Purchases are switched on because only that kind of build hides 1003 after a claim.
  Start([](ClientConfig& config) { config.SupportIAP = true; });
  const Orders withAd{1001, 1002, 1003}, withoutAd{1001, 1002};

  // 07:30 in UTC+8 is 23:30 UTC on 9 March and 08:30 is 00:30 UTC on 10 March, so the UTC date
  // changes between the two while the shop's day does not.
  SetNow(Utc8(2026, 3, 10, 7, 30));
  shop->FreeAdClickTime = Now();
  shop->FreeAdClickTimes = 1;
  SetNow(Utc8(2026, 3, 10, 8, 30));  // past UTC midnight
  EXPECT_EQ(IdsOf(shop->GetCoinShopDataList()), withoutAd);
  SetNow(Utc8(2026, 3, 10, 23, 59, 59));
  EXPECT_EQ(IdsOf(shop->GetCoinShopDataList()), withoutAd);
  EXPECT_EQ(shop->FreeAdClickTimes, 1);
  SetNow(Utc8(2026, 3, 11, 0, 0, 0));
  EXPECT_EQ(IdsOf(shop->GetCoinShopDataList()), withAd);
  // The old count is really cleared, not just ignored, so the new day starts from 0.
  EXPECT_EQ(shop->FreeAdClickTimes, 0);
}

// After a claim the next free offer waits FreeAdGetTimeInterval (600 s in
// the shipped table); builds with purchases also hide the free coins until
// the next day, builds without them show them all the time.
TEST_F(Shop, FreeOffersWaitTheIntervalAndTheDailyRuleOfTheBuild) {
  // Two separate rules meet here: after 600 s CanFreeCoin is true again in both builds, but with
  // purchases the list still leaves 1003 out until the next day.
  struct Case {
    const char* name;
    bool iap;
    Orders afterInterval;
    Orders nextDay;
  } cases[] = {
      {"purchases", true, {1001, 1002}, {1001, 1002, 1003}},
      {"no purchases", false, {1003}, {1003}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start([&](ClientConfig& config) { config.SupportIAP = c.iap; });
    SetNow(Utc8(2026, 3, 10, 12, 0));
    EXPECT_TRUE(shop->CanFreeCoin());  // claimable at once after a start
    EXPECT_TRUE(shop->CanBamboo());

    // The claim is played by hand. The time and the count feed the daily rule, and SetFreeCoinTime
    // starts the interval; the bamboo offer keeps its own wait and stays available.
    shop->FreeAdClickTime = Now();
    shop->FreeAdClickTimes++;
    shop->SetFreeCoinTime();
    EXPECT_FALSE(shop->CanFreeCoin());
    EXPECT_TRUE(shop->CanBamboo());
    EXPECT_EQ(shop->GetRemainFreeCoinTime(), 600);
    // The end of the wait is inclusive: 599 s after the claim 1 s remains and the coins are
    // refused, at 600 s they are due.
    SetNow(Now() + 599);
    EXPECT_FALSE(shop->CanFreeCoin());
    EXPECT_EQ(shop->GetRemainFreeCoinTime(), 1);
    SetNow(Now() + 1);
    EXPECT_TRUE(shop->CanFreeCoin());
    EXPECT_EQ(IdsOf(shop->GetCoinShopDataList()), c.afterInterval);
    SetNow(Utc8(2026, 3, 11, 0, 0, 1));
    EXPECT_EQ(IdsOf(shop->GetCoinShopDataList()), c.nextDay);

    shop->SetFreeBambooTime();
    EXPECT_FALSE(shop->CanBamboo());
    EXPECT_EQ(shop->GetRemainFreeBamboonTime(), 600);
    TearDown();
  }
}

// Offers 1001 (10 bamboo), 2001 (1200 coins), 3001 (200 coins) and the
// free 1003.
TEST_F(Shop, BuyChecksCoinsAndBambooBeforeAsking) {
  // Each price is tried at exactly enough and at one short: 200 coins buy 3001, 199 do not. The
  // 1000 bamboo in that second row do not help, as an offer is checked against its own currency
  // alone.
  struct Case {
    int order;
    int coins;
    int bamboo;
    bool sent;
    const char* tip;
  } cases[] = {
      {3001, 200, 0, true, nullptr},  {3001, 199, 1000, false, "UI_PlayerModule_CostCoin_NoEnough"},
      {2001, 1200, 0, true, nullptr}, {2001, 1199, 0, false, "UI_PlayerModule_CostCoin_NoEnough"},
      {1001, 0, 10, true, nullptr},   {1001, 100000, 9, false, "UI_MALL_BAMBOO_INSUFFICIENT"},
      {1003, 0, 0, true, nullptr},  // a video is not counted here
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    LoginBag(R"({"a":{"id":10,"amount":)" + std::to_string(c.coins) +
             R"(},"b":{"id":11,"amount":)" + std::to_string(c.bamboo) + "}}");
    net.sent.clear();
    tips.clear();
    // The server is made to refuse, so an offer that is sent and one stopped by the local check
    // both end in false; the number of sent requests is what tells them apart.
    net.Script("Business.Buy", Outcome::Refusal);
    ShopItemDataPtr offer;
    for (const auto& list :
         {shop->CoinShopDataList, shop->BambooShopDataList, shop->PropShopDataList}) {
      for (const auto& o : list) {
        if (o->OrderID == c.order) offer = o;
      }
    }
    ASSERT_TRUE(offer);
    std::optional<bool> result;
    offer->Buy([&](bool ok) { result = ok; });
    // A shortfall reports its failure too, so the caller is never left waiting.
    EXPECT_EQ(result, false);
    ASSERT_EQ(net.sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(net.sent[0].action, "Business.Buy");
      EXPECT_EQ(net.sent[0].param->ToString(), "{\"OrderID\":" + std::to_string(c.order) + "}");
      EXPECT_TRUE(net.sent[0].block);
      EXPECT_TRUE(tips.empty());
    } else {
      EXPECT_EQ(tips, std::vector<std::string>{c.tip});
      EXPECT_EQ(Amount(10), c.coins);
      EXPECT_EQ(Amount(11), c.bamboo);
    }
  }
}

TEST_F(Shop, ABoughtOfferAppliesTheCurrencyBeforeTheItem) {
  Start();
  LoginBag(R"({"a":{"id":10,"amount":500},"b":{"id":11,"amount":50}})");
  ShopItemDataPtr offer = shop->CoinShopDataList.at(0);  // 1000 coins for 10 bamboo
  std::vector<std::string> seen;
  // The handler notes both amounts at the moment the coins change. Bamboo must already read 40
  // then; with the item applied first, the entry would be "coins 1500 bamboo 50". A single entry
  // also shows that the coins changed just once.
  items->Item(10)->OnAmountChange = [&] {
    seen.push_back("coins " + std::to_string(Amount(10)) + " bamboo " + std::to_string(Amount(11)));
  };
  net.Script("Business.Buy", Outcome::Success,
             R"({"currency":{"id":11,"amount":40},"item":{"id":10,"amount":1500}})");
  std::optional<bool> result;
  offer->Buy([&](bool ok) { result = ok; });
  EXPECT_EQ(result, true);
  EXPECT_EQ(seen, std::vector<std::string>{"coins 1500 bamboo 40"});
  // The handler holds a reference to the local list seen, so it is removed before that list goes
  // out of scope.
  items->Item(10)->OnAmountChange = nullptr;
}

TEST_F(Shop, AFailedBuyChangesNothing) {
  Start();
  for (Outcome o : {Outcome::Refusal, Outcome::NetError}) {
    SCOPED_TRACE(OutcomeName(o));
    LoginBag(R"({"a":{"id":10,"amount":500},"b":{"id":11,"amount":50}})");
    // The failing replies carry the same data as a successful one, so amounts staying at 500 and
    // 50 show that the data is ignored unless the outcome is a success.
    net.Script("Business.Buy", o,
               R"({"currency":{"id":11,"amount":40},"item":{"id":10,"amount":1500}})");
    std::optional<bool> result;
    shop->CoinShopDataList.at(0)->Buy([&](bool ok) { result = ok; });
    EXPECT_EQ(result, false);
    EXPECT_EQ(Amount(10), 500);
    EXPECT_EQ(Amount(11), 50);
  }
}

TEST_F(Shop, AReplyAfterTheClientHasGoneIsDropped) {
  Start();
  LoginBag(R"({"b":{"id":11,"amount":50}})");
  // The reply is held back until the client is destroyed, then released. The shop pointer must not
  // be used after that point; only the local counter is read.
  net.Hold("Business.Buy");
  int calls = 0;
  shop->CoinShopDataList.at(0)->Buy([&](bool) { calls++; });
  Client::Destroy();
  net.Release();
  EXPECT_EQ(calls, 0);
}

TEST_F(Shop, TheTableIsSortedByKind) {
  Start();
  EXPECT_EQ(IdsOf(shop->CoinShopDataList), (Orders{1001, 1002, 1003}));
  EXPECT_EQ(IdsOf(shop->GetFreeBamboo()), (Orders{2001, 2002}));
  EXPECT_EQ(IdsOf(shop->PropShopDataList), (Orders{3001, 3002, 3003, 3004}));
  EXPECT_EQ(IdsOf(shop->SkinShopDataList.at(ItemType::RingSkin)), (Orders{7001, 7002}));
  EXPECT_TRUE(shop->CoinShopDataList.at(2)->IsAdBuy());
  EXPECT_FALSE(shop->CoinShopDataList.at(0)->IsAdBuy());
  EXPECT_EQ(shop->GetPropByType(ItemType::TipCard)->OrderID, 3002);
  EXPECT_EQ(shop->GetPropByType(ItemType::Coin), nullptr);
  EXPECT_EQ(shop->GetShopItemDataByTypeAndItemID(ItemType::ChessSkin, 202)->OrderID, 5001);
  EXPECT_EQ(shop->GetShopItemDataByTypeAndItemID(ItemType::ChessSkin, 302), nullptr);
  // Coin is not a skin kind, so these two lookups log two errors between them and return null and
  // an empty list.
  runtime::LogCapture log;
  EXPECT_EQ(shop->GetShopItemDataByTypeAndItemID(ItemType::Coin, 10), nullptr);
  EXPECT_TRUE(shop->GetSkinItemData(ItemType::Coin).empty());
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, "没有该皮肤ID"), 2);
}

// Ring offers of a table of the test's own: 402 for coins, 403 a season
// reward, 404 for VIPs (404 has no row, so it is a plain coin-priced row),
// pieces 302 for VIPs and 303 from season 5.
TEST_F(Shop, SkinOffersAreOwnedFirstThenPlainThenVipThenSeason) {
  // Order ids 1 to 8 number the rows, so the expected lists can be read against the table. Item
  // 402 is there twice, as order 5 at currency 31 and as order 7 at currency 10.
  Start();
  framework::JsonLiteDB db;
  ASSERT_TRUE(db.Load(R"({"Shop":{"Columns":["ShopType","ItemID","ItemAmount","CurrencyID",
      "CurrencyAmount","OrderID","Title","Icon"],"Values":[
      [6,303,1,30,1,1,"",0],[6,302,1,31,1,2,"",0],[6,301,1,10,1,3,"",0],
      [7,403,1,30,1,4,"",0],[7,402,1,31,1,5,"",0],[7,401,1,10,1,6,"",0],[7,402,1,10,9,7,"",0],
      [9,401,1,10,1,8,"",0]]}})"));
  // A second Init on a running module has to replace the shipped offers, since the expected lists
  // contain only rows of this table.
  shop->Init(db, {});
  struct Case {
    int curSeason;
    const char* bag;
    ItemType kind;
    Orders expected;
  } cases[] = {
      {4, "{}", ItemType::PieceSkin, {3, 2}},
      {5, "{}", ItemType::PieceSkin, {3, 2, 1}},
      {6, "{}", ItemType::PieceSkin, {3, 2, 1}},
      {5, R"({"a":{"id":303,"amount":1}})", ItemType::PieceSkin, {1, 3, 2}},
      // owned and priced for VIPs: listed with the owned ones
      {0, R"({"a":{"id":402,"amount":1}})", ItemType::RingSkin, {5, 7, 6, 4}},
      {0, "{}", ItemType::RingSkin, {6, 7, 5, 4}},
      {0, "{}", ItemType::BackgroundSkin, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.curSeason << " " << c.bag);
    season->CurSeason = c.curSeason;
    LoginBag(c.bag);
    EXPECT_EQ(IdsOf(shop->GetSkinItemData(c.kind)), c.expected);
  }
  // The lists hold the module's own offers.
  EXPECT_EQ(shop->GetSkinItemData(ItemType::RingSkin).at(0),
            shop->SkinShopDataList.at(ItemType::RingSkin).at(2));
}

// The shipped season piece set 303 (Param "2|5") waits for season 5.
TEST_F(Shop, TheShippedSeasonPiecesAppearFromTheirSeason) {
  Start();
  for (int s : {4, 5}) {
    season->CurSeason = s;
    Orders list = IdsOf(shop->GetSkinItemData(ItemType::PieceSkin));
    // Only order 6002 is counted, so the other piece offers in the shipped table do not affect
    // this test.
    EXPECT_EQ(std::count(list.begin(), list.end(), 6002), s >= 5 ? 1 : 0) << s;
  }
}

// The red dot is lit while a free offer is due, checked once a second.
TEST_F(Shop, TheMallDotFollowsTheFreeOffers) {
  Start();
  SetNow(Utc8(2026, 3, 10, 12, 0));
  std::vector<bool> dot;
  // Subscribing calls the handler at once with the current state, which is why one entry is there
  // before any time has passed.
  shop->NotifyMark->AddOnChange([&](bool on) { dot.push_back(on); });
  EXPECT_EQ(dot, std::vector<bool>{false});  // starts off
  driver.Run(1.5);
  EXPECT_EQ(dot, (std::vector<bool>{false, true}));  // both offers are due

  // Starting a wait puts the dot out immediately, even though bamboo is still due; the next
  // one-second check lights it again.
  shop->SetFreeCoinTime();
  EXPECT_EQ(dot.back(), false);
  driver.Run(1.5);
  EXPECT_EQ(dot.back(), true);  // the bamboo offer is still due
  shop->SetFreeBambooTime();
  EXPECT_EQ(dot.back(), false);
  // The coin wait began 1.5 s before the bamboo one. After 596 s it stands at 597.5 s, so the dot
  // stays dark; 3 s more make 600.5 s for the coins but only 599 s for bamboo, so the coins alone
  // light it.
  driver.Run(596);
  EXPECT_EQ(dot.back(), false);
  driver.Run(3);
  EXPECT_EQ(dot.back(), true);
  EXPECT_TRUE(shop->CanFreeCoin());
}

TEST_F(Shop, TelevisionBuildsKeepNoDotTimer) {
  // The build that is not a television runs first as the control: two seconds are enough to light
  // its dot, which gives the dark dot on television its meaning.
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv);
    Start([&](ClientConfig& config) { config.TVMode = tv; });
    driver.Run(2);
    EXPECT_EQ(shop->NotifyMark->IsNotify(), !tv);
    TearDown();
  }
}

TEST_F(Shop, DestroyEmptiesTheListsAndStopsTheTimer) {
  Start();
  const size_t timers = client->Timer->UpdateTimerCount();
  shop->Destroy();
  EXPECT_TRUE(shop->CoinShopDataList.empty());
  EXPECT_TRUE(shop->PropShopDataList.empty());
  EXPECT_TRUE(shop->BambooShopDataList.empty());
  EXPECT_TRUE(shop->SkinShopDataList.empty());
  // Both free offers are due after a start, so a timer still running would light the dot within
  // these two seconds.
  driver.Run(2);
  EXPECT_FALSE(shop->NotifyMark->IsNotify());
  EXPECT_LE(client->Timer->UpdateTimerCount(), timers);
}

}  // namespace
}  // namespace xq::core::test
