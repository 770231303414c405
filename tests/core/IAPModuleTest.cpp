/*
 * Drives the shop's purchase module through product lists, prices, purchases, restores and reward
 * queries. In IAPTest a loopback server plays the platform, a scripted host plays the store, and
 * net plays the game server; their answers have to be set before the call they serve. List
 * publishes a product list and waits for the rebuild, after which tests read where each product
 * went and which calls the host recorded. IAPLocalService runs the same purchase path against the
 * order service, where being paid is a state of the order on the service and not the store's word.
 * A paid online purchase of a listed product reports an empty array, since the game server grants
 * the goods, while an offline one reports the goods.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "core/links/StartLinks.h"
#include "core/login/LoginModule.h"
#include "core/shop/IAPProduct.h"
#include "framework/localisation/Localization.h"
#include "framework/platform/OrrinCenter.h"
#include "gameserver/AdOrderServices.h"
#include "gameserver/HttpServices.h"
#include "runtime/core/Log.h"
#include "support/HttpTestServer.h"
#include "support/LoopWait.h"
#include "support/TempResources.h"

using namespace xq::core;
using xq::core::test::AdsFixture;
using xq::core::test::Outcome;
using xq::framework::LanguageEnum;
using xq::framework::Localization;
using xq::framework::OrrinCenter;
using xq::json::JArrayPtr;
using xq::runtime::ScriptedHost;
using xq::test::HttpTestResponse;
using xq::test::HttpTestServer;
using xq::test::StepUntil;

namespace {

// A platform order as the service lists it.
std::string Order(int id, const std::string& store, const std::string& payload, int order = 0,
                  int type = 0) {
  // The payload is pasted in as raw JSON and must be an array such as [{"bamboo":60}]; the store
  // id is put in quotes here. The prices are fixed at 0.99 and 6, which the price test counts on.
  return R"({"id":)" + std::to_string(id) + R"(,"name":"P)" + std::to_string(id) +
         R"(","payload":)" + payload + R"(,"info":{"name":"Pack","desc":"d","type":)" +
         std::to_string(type) + R"(},"usPrice":0.99,"cnPrice":6,"order":)" + std::to_string(order) +
         R"(,"googlePlayID":")" + store + R"("})";
}

class IAPTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    OrrinCenter::SetBaseUrl(server.Url());
    OrrinCenter::SetAccount("p1", "n");
    StartLinks::Ins().IsLogin = [] { return true; };
    // The language is global state and one test changes it, so it is saved here and put back in
    // TearDown.
    language_ = Localization::Language();
  }
  void TearDown() override {
    Localization::SetLanguage(language_);
    StartLinks::Ins().IsLogin = nullptr;
    AdsFixture::TearDown();
  }

  // Serves the product list and rebuilds it.
  void List(const std::vector<std::string>& orders) {
    std::string body = "[";
    // Puts a comma before each entry but the first, so an empty vector gives "[]", a valid list
    // without products.
    for (size_t i = 0; i < orders.size(); i++) body += (i ? "," : "") + orders[i];
    body += "]";
    // The handler holds its own copy of the body because it stays registered after this function
    // returns. A reply with "P" carries a result; one with "E", used further down, is a refusal.
    server.Platform("/api/order/getlist", [body](const std::string&) {
      return HttpTestResponse{200, "application/json", R"({"P":)" + body + "}"};
    });
    bool done = false;
    iap->UpdateProducts([&] { done = true; });
    ASSERT_TRUE(StepUntil(driver, [&] { return done; }));
  }

  // The store ids of the price requests, as sent.
  std::vector<std::string> PriceRequests() const {
    // One entry is one whole request, a JSON object naming many store ids, so the size counts
    // requests and not products.
    std::vector<std::string> out;
    for (const auto& c : host->Calls("updatePrice")) out.push_back(c.Arg(0));
    return out;
  }

  HttpTestServer server;
  LanguageEnum language_ = LanguageEnum::en;
};

// Where each product of a list goes by its goods.
TEST_F(IAPTest, GoodsClassification) {
  int firstPayEvents = 0;
  IAPModule::EvtFirstPay.Register([&](const ClientEvent&, const EventArgs&) { firstPayEvents++; },
                                  client->Token());
  xq::runtime::LogCapture log;
  List({Order(1, "s1", R"([{"bamboo":60}])"), Order(2, "s2", R"([{"bamboo":0}])"),
        Order(3, "s3", "[]"), Order(4, "s4", R"([{"bamboo":6},{"flashSales":1,"firstPay":1}])"),
        Order(5, "s5", R"([{"bamboo":6},{"firstPay":1,"vip":1}])"),
        Order(6, "s6", R"([{"bamboo":6},{"vip":1}])"), Order(7, "s7", R"([{"bamboo":6},{}])"),
        Order(8, "s8", R"([{"coins":100}])")});
  // Product 1 alone is an ordinary one. Products 4, 5 and 6 go to the special slots, and the rest
  // are left out: 2 has an amount of zero, 3 has no entries, 7 has an empty second entry, and 8
  // has "coins" as its goods.
  ASSERT_EQ(iap->Products.size(), 1u);
  EXPECT_TRUE(iap->Products.count(1));
  ASSERT_TRUE(iap->flashSalesIAP && iap->firstPayIAP && iap->vipIAP);
  EXPECT_EQ(iap->flashSalesIAP->ID, 4);
  EXPECT_EQ(iap->firstPayIAP->ID, 5);  // the later first-pay product replaces the earlier
  EXPECT_EQ(iap->vipIAP->ID, 6);       // "vip" counts only without "firstPay"
  // Products 4 and 5 both carry "firstPay" and raise one event each, although the slot ends up
  // with product 5.
  EXPECT_EQ(firstPayEvents, 2);
  // The other products that were left out are dropped without this warning.
  EXPECT_EQ(log.Count(xq::runtime::LogLevel::Warning, "has no goods"), 1);  // product 3
  // Every product's price is asked, the ones left out too.
  ASSERT_EQ(PriceRequests().size(), 1u);
  EXPECT_EQ(PriceRequests()[0], R"({"s1":0,"s2":0,"s3":0,"s4":0,"s5":0,"s6":0,"s7":0,"s8":0})");
}

TEST_F(IAPTest, PricesAreAskedOncePerListUntilCleared) {
  // The last argument is the product type, which becomes the value beside the store id in the
  // price request: type 1 gives {"s1":1}.
  List({Order(1, "s1", R"([{"bamboo":60}])", 0, 1)});
  // s2 is new, but prices were already asked for, so this list sends no request; the count stays
  // at one even though two products are now listed.
  List({Order(1, "s1", R"([{"bamboo":60}])", 0, 1), Order(2, "s2", R"([{"bamboo":6}])")});
  ASSERT_EQ(PriceRequests().size(), 1u);
  EXPECT_EQ(PriceRequests()[0], R"({"s1":1})");
  EXPECT_EQ(iap->Products.size(), 2u);
  // Clearing empties the list and also allows the next price request, which brings the total from
  // one to two.
  iap->ClearProducts();
  EXPECT_TRUE(iap->Products.empty());
  List({Order(2, "s2", R"([{"bamboo":6}])")});
  EXPECT_EQ(PriceRequests().size(), 2u);
}

TEST_F(IAPTest, AnEmptyListAsksNoPriceAndSpecialProductsStay) {
  List({Order(5, "s5", R"([{"bamboo":6},{"vip":1}])")});
  host->ClearRecords();
  // Allows a price request again. Without this the empty list would send none simply because the
  // first list had already asked.
  iap->hasUpdatePrice = false;
  List({});
  EXPECT_TRUE(PriceRequests().empty());
  List({Order(1, "s1", R"([{"bamboo":60}])")});
  // Two rebuilds without a vip product have passed, and neither touched the slot: a special
  // product stays until another replaces it.
  ASSERT_TRUE(iap->vipIAP);
  EXPECT_EQ(iap->vipIAP->ID, 5);
}

TEST_F(IAPTest, ProductListIsSortedByOrderIndexKeepingEqualOnes) {
  List({Order(3, "a", R"([{"bamboo":1}])", 2), Order(1, "b", R"([{"bamboo":1}])", 5),
        Order(2, "c", R"([{"bamboo":1}])", 2)});
  std::vector<int> ids;
  for (const auto& p : iap->GetProductList()) ids.push_back(p->ID);
  // Products 3 and 2 have the same order index, 2, and come out by id rather than as listed;
  // product 1, with index 5, is last.
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 1}));
}

TEST_F(IAPTest, LocalPricePrecedence) {
  List({Order(1, "s1", R"([{"bamboo":60}])")});
  // A reference into the list, good for as long as no rebuild replaces the product; the test does
  // none after this.
  IAPProduct& p = *iap->Products.at(1);
  Localization::SetLanguage(LanguageEnum::en);
  EXPECT_EQ(p.LocalPrice(), "$0.99");
  Localization::SetLanguage(LanguageEnum::zh);
  EXPECT_EQ(p.LocalPrice(), "￥6");
  // The store's prices arrive as a host event and land in the configuration.
  host->Event("IAP.Update", R"({"s1":"HK$ 8.00","other":"x"})");
  // The event takes effect on a driver step, so the price is read after it.
  driver.Steps(1);
  EXPECT_EQ(p.LocalPrice(), "HK$ 8.00");
  host->Event("IAP.Update", R"({"s2":"y"})");
  driver.Steps(1);
  EXPECT_EQ(p.LocalPrice(), "HK$ 8.00");  // merged over the earlier prices
  client->Config->IsTavona = true;
  // The flag outranks the store's price, which is still held, and turns the cnPrice of 6 into 6 *
  // 100 = 600.
  EXPECT_EQ(p.LocalPrice(), "600晶币");
  client->Config->IsTavona = false;
}

// One purchase of each order kind, with the store's and the server's outcomes.
TEST_F(IAPTest, PurchaseFlows) {
  server.Platform("/api/order/createorder", [](const std::string&) {
    return HttpTestResponse{200, "application/json", R"({"P":{"orderId":"o1","cnPrice":6}})"};
  });
  server.Platform("/api/order/getpayresult", [](const std::string&) {
    return HttpTestResponse{200, "application/json",
                            R"({"P":[{"payload":[{"bamboo":60}],"count":1}]})"};
  });
  List({Order(1, "s1", R"([{"bamboo":60}])")});
  // Holds a share of the product, so it stays alive even if a purchase rebuilds the list.
  auto product = iap->Products.at(1);
  player->Me()->ID = 5;
  client->Login->OpenID = "open-1";

  struct Row {
    const char* name;
    bool isOnline;
    const char* store;  // the host's answer to "order"
    std::optional<std::string> result;
  };
  // A cancelled payment, which the host reports as null, gives a null result whether online or
  // not. When paid, the offline row returns what getpayresult lists, one count of 60 bamboo, and
  // the online row leaves the goods to the game server.
  const std::vector<Row> rows = {
      {"online, paid", true, R"({"Status":true})", "[]"},
      {"online, cancelled", true, "null", std::nullopt},
      {"not online, paid", false, R"({"Status":true})", R"([{"bamboo":60}])"},
      {"not online, cancelled", false, "null", std::nullopt},
  };
  for (const Row& r : rows) {
    host->ScriptPayment(r.store);
    // The host's records add up across rows; clearing them lets each row expect exactly one
    // "order" call.
    host->ClearRecords();
    bool called = false;
    std::optional<std::string> got;
    product->Consumable(
        [&](JArrayPtr a) {
          called = true;
          // A null array leaves got empty, and called tells that apart from a callback that never
          // ran.
          if (a) got = a->ToString();
        },
        r.isOnline);
    ASSERT_TRUE(StepUntil(driver, [&] { return called; })) << r.name;
    EXPECT_EQ(got, r.result) << r.name;
    ASSERT_EQ(host->CallCount("order"), 1) << r.name;
    auto pay = xq::json::JObject::Parse(host->Calls("order")[0].Arg(0));
    // The order id comes from the createorder reply and the openid from the login module, so the
    // store is given both the service's order and the buyer.
    EXPECT_EQ(pay["orderId"]->OptString(), "o1") << r.name;
    EXPECT_EQ(pay["count"]->OptInt(0), 1) << r.name;
    EXPECT_EQ(pay["openid"]->OptString(), "open-1") << r.name;
  }

  // The service refuses to create the order: the store is never asked.
  server.Platform("/api/order/createorder", [](const std::string&) {
    return HttpTestResponse{200, "application/json", R"({"E":"no such product"})"};
  });
  // The store would accept the payment if it were asked, so a null result can only come from the
  // refused order.
  host->ScriptPayment(R"({"Status":true})");
  host->ClearRecords();
  bool called = false;
  // Starts as a non-null array, so the null check below proves that the callback really delivered
  // null.
  JArrayPtr got = xq::json::JArray::New();
  product->Consumable(
      [&](JArrayPtr a) {
        called = true;
        got = a;
      },
      true);
  ASSERT_TRUE(StepUntil(driver, [&] { return called; }));
  EXPECT_FALSE(got);
  EXPECT_EQ(host->CallCount("order"), 0);
}

TEST_F(IAPTest, OfflineOrderGivesItsGoods) {
  xq::test::TempResources res("iap_offline");
  // With this resource installed the product list is read from it and not from the platform, which
  // is why no request may reach the server.
  res.Write("assets/OfflineIAP.json", "[" + Order(9, "s9", R"([{"bamboo":30}])") + "]");
  res.Install();
  bool done = false;
  iap->UpdateProducts([&] { done = true; });
  // Checked without stepping the driver: the offline list is complete when UpdateProducts returns.
  ASSERT_TRUE(done);
  ASSERT_TRUE(iap->Products.count(9));
  EXPECT_TRUE(server.Requests().empty());
  for (const char* store : {R"({"Status":true})", "null"}) {
    host->ScriptPayment(store);
    bool called = false;
    JArrayPtr got;
    // Even with isOnline true the goods come back from the product's own payload, as an offline
    // order has no game server to grant them. A cancelled payment still gives null.
    iap->Products.at(9)->Consumable(
        [&](JArrayPtr a) {
          called = true;
          got = a;
        },
        true);
    ASSERT_TRUE(StepUntil(driver, [&] { return called; })) << store;
    EXPECT_EQ(got ? got->ToString() : "null",
              std::string(store) == "null" ? "null" : R"([{"bamboo":30}])");
  }
}

// What the purchase screens do after a paid order: the server grants it.
TEST_F(IAPTest, GrantedOrdersComeFromTheServer) {
  player->Me()->ID = 5;
  struct Row {
    Outcome outcome;
    const char* reply;
    bool granted;
  };
  // Granted takes a successful reply with at least one reward; an empty list and a refusal both
  // count as not granted.
  for (const Row& r :
       {Row{Outcome::Success, R"({"rewards":[{"id":11,"amount":60}]})", true},
        Row{Outcome::Success, R"({"rewards":[]})", false}, Row{Outcome::Refusal, "{}", false}}) {
    net.Script("COrder.GetPayOrderResult", r.outcome, r.reply);
    screens.tips.clear();
    std::optional<bool> granted;
    // Passing false keeps the query silent: no tip appears for a grant, an empty reply or a
    // refusal. The host event further down runs the same request and does show one.
    iap->UpdateResults([&](bool g) { granted = g; }, false);
    EXPECT_EQ(granted, r.granted) << OutcomeName(r.outcome) << " " << r.reply;
    EXPECT_TRUE(screens.tips.empty());
  }
  // The host tells of a payment made outside a purchase screen.
  net.Script("COrder.GetPayOrderResult", Outcome::Success,
             R"({"rewards":[{"id":11,"amount":90}]})");
  // Drops the three requests of the loop, so the count below covers the event's own.
  net.sent.clear();
  host->Event("IAP.Result", "{}");
  driver.Steps(1);
  EXPECT_EQ(net.Of("COrder.GetPayOrderResult").size(), 1u);
  EXPECT_EQ(screens.tips.size(), 1u);  // "OrderReSend"
}

TEST_F(IAPTest, RestoreAndSubscriptionCheck) {
  List({Order(1, "c", R"([{"bamboo":60}])", 0, 0), Order(2, "n", R"([{"bamboo":1}])", 0, 1),
        Order(3, "s", R"([{"bamboo":1}])", 0, 2)});
  struct Row {
    int id;
    const char* store;
    bool restored;
    bool answered;
    bool available;
  };
  // Product 1 has type 0 and cannot be restored, so the store is not asked. Product 2, type 1, can
  // be restored but is no subscription. Product 3, type 2, is both: an empty object from the store
  // still restores it and answers the check, yet leaves it unavailable, while null fails both.
  for (const Row& r :
       {Row{1, R"({"IsAvailable":true})", false, false, false},
        Row{2, R"({"IsAvailable":true})", true, false, false}, Row{2, "null", false, false, false},
        Row{3, R"({"IsAvailable":true})", true, true, true}, Row{3, R"({})", true, true, false},
        Row{3, "null", false, false, false}}) {
    host->ScriptPayment(r.store);
    host->ClearRecords();
    auto p = iap->Products.at(r.id);
    // The rows share the products, and a true left by one row would pass for the result of the
    // next.
    p->IsAvailable = false;
    // These stay empty until a callback runs, so expecting false also demands that the callback
    // was called.
    std::optional<bool> restored, answered;
    p->Restore([&](JArrayPtr a) { restored = a != nullptr; });
    p->CheckSubscription([&](bool ok) { answered = ok; });
    driver.Steps(2);
    const std::string what = std::to_string(r.id) + " " + r.store;
    EXPECT_EQ(restored, r.restored) << what;
    EXPECT_EQ(answered, r.answered) << what;
    EXPECT_EQ(p->IsAvailable, r.available) << what;
    // Both methods ran, yet the host sees a single "restore" call, and none for product 1.
    EXPECT_EQ(host->CallCount("restore"), r.id == 1 ? 0 : 1) << what;
  }
  // A product built without an order fails its restore and its subscription check at once, with no
  // driver step needed for the callbacks.
  IAPProduct none;
  std::optional<bool> restored, answered;
  none.Restore([&](JArrayPtr a) { restored = a != nullptr; });
  none.CheckSubscription([&](bool ok) { answered = ok; });
  none.Consumable([&](JArrayPtr a) { EXPECT_FALSE(a); }, true);
  EXPECT_EQ(restored, false);
  EXPECT_EQ(answered, false);
}

}  // namespace

namespace {

// The purchase flow against the game server's order service on loopback.
class IAPLocalService : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    ASSERT_TRUE(http.Start());
    OrrinCenter::SetBaseUrl(http.Url());
    OrrinCenter::SetAccount("p1", "n");
    StartLinks::Ins().IsLogin = [] { return true; };
  }
  // The service is released before the HTTP server it was built on stops, and the login hook is
  // cleared because it lives in a singleton.
  void TearDown() override {
    StartLinks::Ins().IsLogin = nullptr;
    services.reset();
    http.Stop();
    AdsFixture::TearDown();
  }
  // Gives the reported goods as text. An empty optional stands for a null result, that is, an
  // order refused or not paid, which differs from "[]", a purchase that went through with no goods
  // to hand out here.
  std::optional<std::string> Buy(IAPProduct& p, bool isOnline) {
    bool called = false;
    std::optional<std::string> got;
    p.Consumable(
        [&](JArrayPtr a) {
          called = true;
          if (a) got = a->ToString();
        },
        isOnline);
    EXPECT_TRUE(StepUntil(driver, [&] { return called; }));
    return got;
  }

  xq::gameserver::HttpServices http;
  std::optional<xq::gameserver::AdOrderServices> services{std::in_place, http};
};

TEST_F(IAPLocalService, ListBuyAndPayResults) {
  // Product 2 carries "vip" and goes to the vip slot, which leaves product 1 as the single entry
  // in Products.
  services->SetProducts("[" + Order(1, "s1", R"([{"bamboo":60}])", 1) + "," +
                        Order(2, "s2", R"([{"bamboo":6},{"vip":1}])", 2) + "]");
  bool listed = false;
  iap->UpdateProducts([&] { listed = true; });
  ASSERT_TRUE(StepUntil(driver, [&] { return listed; }));
  ASSERT_EQ(iap->Products.size(), 1u);
  ASSERT_TRUE(iap->vipIAP);
  // Held the way a shop screen holds it: a purchase rebuilds the list.
  std::shared_ptr<IAPProduct> held = iap->Products.at(1);
  IAPProduct& pack = *held;

  host->ScriptPayment(R"({"Status":true})");
  // Not paid on the service: the store's success alone grants nothing.
  EXPECT_EQ(Buy(pack, false), "[]");
  // From here on the service marks an order as paid when it is created, so the same purchase now
  // yields its goods.
  services->SetPayOnCreate(true);
  EXPECT_EQ(Buy(pack, false), R"([{"bamboo":60}])");
  EXPECT_EQ(Buy(pack, true), "[]");  // the game server grants it instead
  // The first order paid late is reported once, with the next query.
  ASSERT_EQ(services->Orders().size(), 3u);
  // Pay succeeds once per order; paying the same one again returns false and adds nothing to
  // collect.
  EXPECT_TRUE(services->Pay(services->Orders()[0]));
  EXPECT_FALSE(services->Pay(services->Orders()[0]));
  std::optional<std::string> results;
  iap->QueryResults([&](JArrayPtr a) { results = a ? a->ToString() : "null"; });
  ASSERT_TRUE(StepUntil(driver, [&] { return results.has_value(); }));
  // The two entries are the first order, just paid, and the third, paid online but not collected
  // by the client. The second was handed out by its own purchase and does not come back.
  EXPECT_EQ(*results, R"([{"bamboo":60},{"bamboo":60}])");
  // An order the service does not know is refused before the store.
  host->ClearRecords();
  IAPProduct stale = pack;
  stale.PayOrder->ID = 99;
  EXPECT_EQ(Buy(stale, true), std::nullopt);
  EXPECT_EQ(host->CallCount("order"), 0);
}

}  // namespace
