// The player's actions the game server serves by itself: rewards (the server
// decides each one and may refuse it), pay results, location and endgame
// uploads, the merge of item counts stored on a device, and the use of item
// cards and skins. Coins, bamboo and items stay with the player across
// connections for as long as the server runs.

#include <algorithm>
#include <utility>

#include "gameserver/AdOrderServices.h"
#include "gameserver/GameServer.h"
#include "gameserver/PlayerItems.h"

namespace xq::gameserver {
using json::JArrayPtr;
using json::JObject;
using json::JObjectPtr;

namespace {

constexpr int kCoin = kCoinItem;
constexpr int kBamboo = kBambooItem;
constexpr int kUndoCard = 20;
constexpr int kTipCard = 21;
constexpr int kRenameCard = 22;
constexpr int kResetCard = 23;

// The most a single reward request may ask for: the largest coin reward the
// client asks for is a store gift of up to 1,499 or a doubled game reward,
// a bamboo reward a few pieces.
constexpr int kMaxAdCoins = 10000;
constexpr int kMaxAdBamboo = 100;
// Counts above this in a local-item merge are not believed.
constexpr int kMaxMergeCount = 100000;
// The client merges five entries, one per item; a longer list is refused.
constexpr int kMaxMergeEntries = 16;

// What one reward rule grants a player: grants per server day (UTC+8), the
// amount per day (0: not bounded beyond the count), and the least time
// between two grants.
struct GrantRule {
  const char* name;
  int perDay;
  int64_t amountPerDay;
  int64_t minSeconds;
};
// Videos watched for coins: the coin-shortage offer, the doubled game
// rewards, the VIP bonus and the store gift, a few dozen a day at most.
constexpr GrantRule kAdCoinRule = {"adCoin", 30, 50000, 0};
constexpr GrantRule kAdBambooRule = {"adBamboo", 20, 0, 0};
constexpr GrantRule kAdBambooRewardRule = {"adBambooReward", 20, 0, 0};
// A game against the engine, and a first solve of an endgame level, take
// their time: one reward per game played, as a game lasts.
constexpr GrantRule kLocalAiRule = {"localAi", 100, 0, 20};
constexpr GrantRule kLocalEndGameRule = {"localEndGame", 200, 0, 5};
constexpr int64_t kDayOffset = 8 * 3600;
// Nicknames up to this many characters, and bytes (bytes that are no
// characters of their own must not slip past the count).
constexpr size_t kMaxNameChars = 12;
constexpr size_t kMaxNameBytes = kMaxNameChars * 4;
// A location is a province and a city name.
constexpr size_t kMaxLocationBytes = 128;
// The endgame progress: a level count per chapter.
constexpr size_t kMaxEndGameBytes = 16 * 1024;

// The skin kind of an item id (101.., 201.., 301.., 401..), 0 for others.
int SkinKind(int id) {
  const int kind = id / 100;
  return kind >= 1 && kind <= 4 ? kind : 0;
}

bool IsDefaultSkin(int id) { return SkinKind(id) != 0 && id % 100 == 1; }

size_t Utf8Chars(const std::string& s) {
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Every action here needs a logged-in player.
Handler ForPlayer(std::function<Reply(const Call&, Player&)> body) {
  return [body = std::move(body)](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return body(call, *s.player);
  };
}

// The same with the server's clock.
Handler ForPlayerAt(std::function<Reply(const Call&, Player&, int64_t now)> body) {
  return [body = std::move(body)](const Call& call, Session& s) {
    if (!s.player) return Reply::Error("未登录");
    return body(call, *s.player, s.server.Now());
  };
}

// Takes one grant of `amount` under the rule at `now`, or says why not.
std::optional<std::string> TakeGrant(Player& p, const GrantRule& rule, int64_t amount,
                                     int64_t now) {
  GrantCount& g = p.grants[rule.name];
  const int64_t day = (now + kDayOffset) / 86400;
  if (g.day != day) g = {day, 0, 0, g.last};
  if (g.count >= rule.perDay || (rule.amountPerDay > 0 && g.total + amount > rule.amountPerDay))
    return "今日奖励已领完";
  if (rule.minSeconds > 0 && g.count + g.last > 0 && now - g.last < rule.minSeconds &&
      now >= g.last)
    return "奖励太频繁，请稍后再来";
  g.count++;
  g.total += amount;
  g.last = now;
  return std::nullopt;
}

// A reward of `amount` of one item, answered with the item object.
Reply Grant(Player& p, int id, int amount) {
  AddItemAmount(p, id, amount);
  return Reply::Ok(ItemJson(p, id, amount));
}

// A card use: one or more of the card are spent, the count left goes back.
Reply Spend(Player& p, int id, int count) {
  if (count < 1) return Reply::Error("使用数量无效");
  if (ItemAmount(p, id) < count) return Reply::Error("道具不足");
  SetItemAmount(p, id, ItemAmount(p, id) - count);
  JObjectPtr r = JObject::New();
  r->Add("amount", ItemAmount(p, id));
  return Reply::Ok(r);
}

// The goods entries of a paid order that the server grants, by item id.
constexpr std::pair<const char*, int> kGoodsItems[] = {{"bamboo", kBamboo}, {"coin", kCoin}};
// The most of one item a single order may grant.
constexpr int kMaxOrderAmount = 1000000;
// The most VIP time one product may grant.
constexpr int64_t kMaxVipSeconds = 366 * 86400;
// The VIP time of a VIP product that names none.
constexpr int64_t kVipProductSeconds = 30 * 86400;

}  // namespace

Handler PayOrderResult(TakePaidGoods takePaid) {
  // Only the player's own orders may be asked for.
  return ForPlayerAt([takePaid = std::move(takePaid)](const Call& call, Player& p, int64_t now) {
    if (call.param->Item("uid")->OptLong(0) != p.id) return Reply::Error("订单不属于该玩家");
    std::map<int, int64_t> granted;
    // Both factors are bounded first, so that the product cannot overflow.
    auto add = [&](int item, int64_t each, int count) {
      if (each <= 0 || each > kMaxOrderAmount || count <= 0 || count > kMaxOrderAmount) return;
      const int64_t amount = each * count;
      if (amount <= kMaxOrderAmount)
        granted[item] = std::min(granted[item] + amount, kMaxItemAmount);
    };
    if (takePaid) {
      for (const PaidGoods& order : takePaid(p.id)) {
        JArrayPtr payload = json::JArray::OptParse(order.payloadJson, json::JArray::New());
        for (const json::JTokenPtr& goods : *payload) {
          if (!goods->IsObject()) continue;
          // The first-purchase pack is granted once in a player's life.
          const bool firstPay = goods->Item("firstPay")->OptInt(0) >= 1;
          if (firstPay && p.firstPayTimes > 0) continue;
          if (firstPay) p.firstPayTimes++;
          for (const auto& [key, item] : kGoodsItems)
            add(item, goods->Item(key)->OptLong(0), order.count);
          // The special products' goods: their item rewards, VIP time and
          // the first-purchase count.
          if (JArrayPtr rewards = goods->Item("rewards")->GetArray()) {
            for (const json::JTokenPtr& r : *rewards) {
              const int id = r->Item("id")->OptInt(0);
              if (id > 0 && id < 1000) add(id, r->Item("amount")->OptLong(0), order.count);
            }
          }
          const int64_t vip = goods->Item("vipSeconds")->OptLong(kVipProductSeconds);
          if (goods->Item("vip")->OptInt(0) >= 1 && vip > 0 && vip <= kMaxVipSeconds)
            AddVipSeconds(p, vip * std::min(order.count, 10), now);
        }
      }
    }
    json::JArrayPtr rewards = json::JArray::New();
    for (const auto& [item, amount] : granted) {
      AddItemAmount(p, item, amount);
      rewards->Add(ItemJson(p, item, static_cast<int>(amount)));
    }
    JObjectPtr r = JObject::New();
    r->Put("rewards", rewards);
    // Always sent: a reply without it ends VIP on the client.
    r->Add("vip", VipSecondsLeft(p, now));
    return Reply::Ok(r);
  });
}

JObjectPtr BagJson(const Player& p) {
  JObjectPtr bag = JObject::New();
  bag->Put(std::to_string(kCoin), ItemJson(p, kCoin));
  bag->Put(std::to_string(kBamboo), ItemJson(p, kBamboo));
  for (const auto& [id, owned] : p.items) {
    if (owned.amount > 0) bag->Put(std::to_string(id), ItemJson(p, id));
  }
  return bag;
}

Handler Refuse(std::string reason) {
  return [reason = std::move(reason)](const Call&, Session&) { return Reply::Error(reason); };
}

std::map<std::string, Handler> PlayerActions() {
  std::map<std::string, Handler> a;

  // --- rewards
  a["User.GetAdBamboo"] = ForPlayerAt([](const Call&, Player& p, int64_t now) {
    if (auto no = TakeGrant(p, kAdBambooRule, 2, now)) return Reply::Error(*no);
    AddItemAmount(p, kBamboo, 2);
    return Reply::Ok(JObject::Create(p.bamboo));
  });
  a["User.GetAdCoinReward"] = ForPlayerAt([](const Call& call, Player& p, int64_t now) {
    std::optional<int64_t> amount = WholeNumber(call.param->Item("amount"), 1, kMaxAdCoins);
    if (!amount) return Reply::Error("奖励数量无效");
    if (auto no = TakeGrant(p, kAdCoinRule, *amount, now)) return Reply::Error(*no);
    return Grant(p, kCoin, static_cast<int>(*amount));
  });
  a["User.GetAdBambooReward"] = ForPlayerAt([](const Call& call, Player& p, int64_t now) {
    std::optional<int64_t> amount = WholeNumber(call.param->Item("amount"), 1, kMaxAdBamboo);
    if (!amount) return Reply::Error("奖励数量无效");
    if (auto no = TakeGrant(p, kAdBambooRewardRule, *amount, now)) return Reply::Error(*no);
    return Grant(p, kBamboo, static_cast<int>(*amount));
  });
  a["User.LocalGameReward"] = ForPlayerAt([](const Call& call, Player& p, int64_t now) {
    struct Reward {
      int coins;
      const GrantRule* rule;
    };
    static const std::map<std::string, Reward> rewards = {
        {"LocalAiWin", {50, &kLocalAiRule}},
        {"LocalAiLose", {10, &kLocalAiRule}},
        {"LocalEndGameWin", {30, &kLocalEndGameRule}}};
    auto it = rewards.find(call.param->Item("key")->OptString());
    if (it == rewards.end()) return Reply::Error("没有这个奖励");
    if (auto no = TakeGrant(p, *it->second.rule, it->second.coins, now)) return Reply::Error(*no);
    return Grant(p, kCoin, it->second.coins);
  });
  a["User.ReviewReward"] = ForPlayer([](const Call&, Player& p) {
    if (!p.claimed.insert("review").second) return Reply::Error("奖励已领取");
    return Grant(p, kCoin, 1000);
  });

  // Paid orders: by itself this server takes no payments, so there is never
  // a reward (AdOrderServices::GrantOn brings the platform's orders).
  a["COrder.GetPayOrderResult"] = PayOrderResult(nullptr);

  // --- uploads
  a["User.UploadLocal"] = ForPlayer([](const Call& call, Player& p) {
    json::JTokenPtr local = call.param->Item("local");
    if (local->IsString()) {
      if (local->AsString().size() > kMaxLocationBytes) return Reply::Error("参数无效");
      p.location = local->AsString();
    } else {
      p.location.reset();
    }
    return Reply::Ok(JObject::New());
  });
  a["User.UploadEndGame"] = ForPlayer([](const Call& call, Player& p) {
    JObjectPtr info = call.param->Item("info")->GetObject();
    if (!info) return Reply::Error("进度无效");
    std::string text = info->ToString();
    if (text.size() > kMaxEndGameBytes) return Reply::Error("进度无效");
    p.endGame = std::move(text);
    return Reply::Ok(JObject::New());
  });

  // The item counts a device kept: added to the bag once per item (the
  // client sends the same counts after every login), answered with the
  // merged entries.
  a["User.MergeLocalItem"] = ForPlayer([](const Call& call, Player& p) {
    JArrayPtr list = call.param->Item("param")->GetArray();
    if (!list || list->Count() > kMaxMergeEntries) return Reply::Error("参数无效");
    static const int mergeable[] = {kCoin, kUndoCard, kTipCard, kRenameCard, kResetCard};
    JObjectPtr r = JObject::New();
    for (const json::JTokenPtr& e : *list) {
      if (!e->IsObject()) continue;
      std::optional<int64_t> id = WholeNumber(e->Item("id"), 1, INT32_MAX);
      std::optional<int64_t> amount = WholeNumber(e->Item("amount"), 0, kMaxMergeCount);
      if (!id || !amount ||
          std::find(std::begin(mergeable), std::end(mergeable), *id) == std::end(mergeable)) {
        continue;
      }
      const int item = static_cast<int>(*id);
      if (*amount > 0 && p.claimed.insert("merge:" + std::to_string(item)).second)
        AddItemAmount(p, item, *amount);
      if (ItemAmount(p, item) > 0) r->Put(std::to_string(item), ItemJson(p, item));
    }
    return Reply::Ok(r);
  });

  // --- item cards and skins
  a["Item.UseUndo"] = ForPlayer([](const Call& call, Player& p) {
    return Spend(p, kUndoCard, WholeNumber(call.param->Item("amount"), 1, INT32_MAX).value_or(0));
  });
  a["Item.UseTipCard"] = ForPlayer([](const Call& call, Player& p) {
    return Spend(p, kTipCard, WholeNumber(call.param->Item("amount"), 1, INT32_MAX).value_or(0));
  });
  a["Item.UseResetGame"] = ForPlayer([](const Call& call, Player& p) {
    if (call.param->Item("id")->OptInt(0) != kResetCard) return Reply::Error("道具无效");
    Reply r = Spend(p, kResetCard, 1);
    if (!r.error) {
      p.nScore = 1200;
      p.rScore = 1200;
    }
    return r;
  });
  a["Item.UseChangeName"] = ForPlayer([](const Call& call, Player& p) {
    std::string name = call.param->Item("name")->OptString();
    if (name.empty() || name.size() > kMaxNameBytes || Utf8Chars(name) > kMaxNameChars)
      return Reply::Error("昵称无效");
    Reply r = Spend(p, kRenameCard, 1);
    if (r.error) return r;
    p.name = name;
    p.newAccount = false;
    r.result->Set("name", name);
    return r;
  });
  auto useSkin = [](bool ring) {
    return ForPlayer([ring](const Call& call, Player& p) {
      const int id = call.param->Item("id")->OptInt(0);
      const int kind = SkinKind(id);
      if (kind == 0 || (kind == 4) != ring) return Reply::Error("皮肤无效");
      if (!IsDefaultSkin(id) && ItemAmount(p, id) < 1) return Reply::Error("尚未拥有该皮肤");
      for (auto& [other, owned] : p.items) {
        if (SkinKind(other) == kind && owned.state == 2) owned.state = 1;
      }
      if (!IsDefaultSkin(id)) p.items[id].state = 2;
      if (ring) p.ring = id;
      return Reply::Ok(JObject::New());
    });
  };
  a["Item.UseSkin"] = useSkin(false);
  a["Item.UseRing"] = useSkin(true);

  return a;
}

}  // namespace xq::gameserver
