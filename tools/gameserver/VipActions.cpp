// The VIP grant that a player earns by watching videos, and the
// first-purchase pack claimed by video. Each grants row 1 of the server's
// own copy of the package tables; the reply's "rewards" carry the new totals.

#include <limits>
#include <utility>
#include <vector>

#include "gameserver/GameServer.h"
#include "gameserver/PlayerItems.h"

namespace xq::gameserver {
using json::JArray;
using json::JObject;
using json::JObjectPtr;

namespace {

constexpr int64_t kDayOffset = 8 * 3600;
// The VIP time one earned grant gives.
constexpr int64_t kVipGrantSeconds = 3 * 86400;

// Row 1 of the "VIP" and "FirstPay" tables: item id and amount.
const std::vector<std::pair<int, int>> kVipRow1 = {{kCoinItem, 1000}, {20, 2}, {21, 2}};
const std::vector<std::pair<int, int>> kFirstPayRow1 = {{kCoinItem, 2000}, {20, 3}, {21, 3}};

json::JArrayPtr Grant(Player& p, const std::vector<std::pair<int, int>>& row) {
  json::JArrayPtr rewards = JArray::New();
  for (const auto& [item, amount] : row) {
    AddItemAmount(p, item, amount);
    rewards->Add(ItemJson(p, item, amount));
  }
  return rewards;
}

Handler ForPlayerAt(std::function<Reply(const Call&, Player&, int64_t now)> body) {
  return [body = std::move(body)](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return body(call, *s.player, s.server.Now());
  };
}

}  // namespace

int64_t VipSecondsLeft(const Player& p, int64_t now) {
  return p.vipUntil > now ? p.vipUntil - now : 0;
}

void AddVipSeconds(Player& p, int64_t seconds, int64_t now) {
  if (seconds <= 0) return;
  const int64_t from = std::max(p.vipUntil, now);
  p.vipUntil = from > std::numeric_limits<int64_t>::max() - seconds
                   ? std::numeric_limits<int64_t>::max()
                   : from + seconds;
}

std::map<std::string, Handler> VipActions() {
  std::map<std::string, Handler> a;
  // Only row 1 is earned this way, and at most once a server day (UTC+8).
  a["Business.BuyVipPay"] = ForPlayerAt([](const Call& call, Player& p, int64_t now) {
    if (call.param->Item("id")->OptInt(0) != 1) return Reply::Error("礼包不存在");
    GrantCount& g = p.grants["vipPay"];
    const int64_t day = (now + kDayOffset) / 86400;
    if (g.day == day && g.count > 0) return Reply::Error("今日已领取");
    g = {day, 1, kVipGrantSeconds, now};
    AddVipSeconds(p, kVipGrantSeconds, now);
    JObjectPtr r = JObject::New();
    r->Put("rewards", Grant(p, kVipRow1));
    r->Add("vip", VipSecondsLeft(p, now));
    return Reply::Ok(r);
  });
  // The pack is granted once in a player's life, by video or by payment.
  a["Business.BuyFirstPay"] = ForPlayerAt([](const Call& call, Player& p, int64_t) {
    if (call.param->Item("id")->OptInt(0) != 1) return Reply::Error("礼包不存在");
    if (p.firstPayTimes > 0) return Reply::Error("首充礼包已领取");
    p.firstPayTimes++;
    JObjectPtr r = JObject::New();
    r->Put("rewards", Grant(p, kFirstPayRow1));
    r->Add("firstPayTimes", p.firstPayTimes);
    return Reply::Ok(r);
  });
  return a;
}

}  // namespace xq::gameserver
