// The shop's purchases with in-game currencies: the offers of the client's
// "Shop" table, paid with coins or bamboo, or free after a video as often as
// the build's rule allows. VIP and season offers are not sold here.

#include <algorithm>
#include <map>
#include <utility>

#include "gameserver/GameServer.h"
#include "gameserver/PlayerItems.h"

namespace xq::gameserver {
using json::JObject;
using json::JObjectPtr;

namespace {

constexpr int kCoin = kCoinItem;
constexpr int kBamboo = kBambooItem;
constexpr int kSeason = 30;
constexpr int kVip = 31;
constexpr int kAd = 32;
// The offset moves the day's turn to midnight at UTC+8, whatever time zone the host is set to.
constexpr int64_t kServerOffset = 8 * 3600;

// One row of the table: amount of item is handed over for price units of currency, where currency
// is an item id or kAd or kSeason.
struct Offer {
  int item;
  int amount;
  int currency;
  int price;
};

// The offers of the shipped "Shop" table by order id.
const std::map<int, Offer>& Offers() {
  // Order 1001, for example, gives 1000 coins for 10 bamboo, and 1003 gives 300 coins for one
  // video. The price of a kAd row is not charged.
  static const std::map<int, Offer> offers = {
      {1001, {kCoin, 1000, kBamboo, 10}}, {1002, {kCoin, 12000, kBamboo, 100}},
      {1003, {kCoin, 300, kAd, 1}},       {2001, {kBamboo, 10, kCoin, 1200}},
      {2002, {kBamboo, 2, kAd, 1}},       {3001, {20, 1, kCoin, 200}},
      {3002, {21, 1, kCoin, 300}},        {3003, {22, 1, kBamboo, 20}},
      {3004, {23, 1, kBamboo, 50}},       {4001, {102, 1, kCoin, 8000}},
      {5001, {202, 1, kCoin, 10000}},     {6001, {302, 1, kBamboo, 60}},
      {6002, {303, 1, kSeason, 1}},       {7001, {402, 1, kCoin, 5000}},
      {7002, {403, 1, kSeason, 1}},
  };
  return offers;
}

bool IsSkin(int id) { return id >= 101 && id < 500; }

// Day 0 ends at t = 57599, since (57599 + 28800) / 86400 is 0, and t = 57600 gives 1.
int64_t ServerDay(int64_t t) { return (t + kServerOffset) / 86400; }

}  // namespace

Handler ShopBuy(FreeAdRule rule, int64_t intervalSeconds, std::function<int64_t()> now) {
  // An empty clock falls back to the server's own, so the handler can call now() without a test.
  if (!now) now = &GameServer::NowUnixSeconds;
  return [rule, intervalSeconds, now = std::move(now)](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    Player& p = *s.player;
    const int order = call.param->Item("OrderID")->OptInt(0);
    auto it = Offers().find(order);
    if (it == Offers().end()) return Reply::Error("商品不存在");
    const Offer& o = it->second;
    // A skin can be held once, so this is refused before anything is charged or a video claim is
    // noted.
    if (IsSkin(o.item) && ItemAmount(p, o.item) > 0) return Reply::Error("已拥有该皮肤");
    const int64_t t = now();
    if (o.currency == kAd) {
      auto claim = p.adClaims.find(order);
      if (claim != p.adClaims.end()) {
        // By the daily rule a claim late one evening frees the next at midnight. By the interval
        // rule a claim at 1000 with 3600 seconds frees it at 4600 exactly.
        const bool again = rule == FreeAdRule::Daily ? ServerDay(t) > ServerDay(claim->second)
                                                     : t >= claim->second + intervalSeconds;
        if (!again) return Reply::Error("免费次数已用完，请稍后再来");
      }
      // Claims are kept per order id, so the free coins and the free bamboo wait separately.
      p.adClaims[order] = t;
    } else if (o.currency == kCoin || o.currency == kBamboo) {
      if (ItemAmount(p, o.currency) < o.price) {
        return Reply::Error(o.currency == kCoin ? "金币不足" : "竹子不足");
      }
      SetItemAmount(p, o.currency, ItemAmount(p, o.currency) - o.price);
    } else {
      // Season orders such as 6002 end here with nothing taken or given.
      return Reply::Error(o.currency == kVip ? "会员专享" : "赛季奖励不可购买");
    }
    SetItemAmount(p, o.item, ItemAmount(p, o.item) + o.amount);
    // A skin bought is owned (state 1) until it is used.
    if (IsSkin(o.item) && p.items[o.item].state == 0) p.items[o.item].state = 1;
    JObjectPtr r = JObject::New();
    r->Put("currency", ItemJson(p, o.currency));
    r->Put("item", ItemJson(p, o.item));
    return Reply::Ok(r);
  };
}

std::map<std::string, Handler> ShopActions(const FreeAdOptions& freeAd) {
  std::map<std::string, Handler> a;
  a["Business.Buy"] = ShopBuy(freeAd.rule, freeAd.intervalSeconds, freeAd.now);
  return a;
}

}  // namespace xq::gameserver
