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

// The most a single reward request may ask for.
constexpr int kMaxAdCoins = 10000;
constexpr int kMaxAdBamboo = 100;
// Counts above this in a local-item merge are not believed.
constexpr int kMaxMergeCount = 100000;
// Nicknames up to this many characters.
constexpr size_t kMaxNameChars = 12;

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

// A reward of `amount` of one item, answered with the item object.
Reply Grant(Player& p, int id, int amount) {
  SetItemAmount(p, id, ItemAmount(p, id) + amount);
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

}  // namespace

Handler PayOrderResult(TakePaidGoods takePaid) {
  // Only the player's own orders may be asked for.
  return ForPlayer([takePaid = std::move(takePaid)](const Call& call, Player& p) {
    if (call.param->Item("uid")->OptLong(0) != p.id) return Reply::Error("订单不属于该玩家");
    std::map<int, int> granted;
    if (takePaid) {
      for (const PaidGoods& order : takePaid(p.id)) {
        JArrayPtr payload = json::JArray::OptParse(order.payloadJson, json::JArray::New());
        for (const json::JTokenPtr& goods : *payload) {
          if (!goods->IsObject()) continue;
          for (const auto& [key, item] : kGoodsItems) {
            const int64_t amount = goods->Item(key)->OptLong(0) * order.count;
            if (amount > 0 && amount <= kMaxOrderAmount) granted[item] += static_cast<int>(amount);
          }
        }
      }
    }
    json::JArrayPtr rewards = json::JArray::New();
    for (const auto& [item, amount] : granted) {
      SetItemAmount(p, item, ItemAmount(p, item) + amount);
      rewards->Add(ItemJson(p, item, amount));
    }
    JObjectPtr r = JObject::New();
    r->Put("rewards", rewards);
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
  a["User.GetAdBamboo"] = ForPlayer([](const Call&, Player& p) {
    p.bamboo += 2;
    return Reply::Ok(JObject::Create(p.bamboo));
  });
  a["User.GetAdCoinReward"] = ForPlayer([](const Call& call, Player& p) {
    const int amount = call.param->Item("amount")->OptInt(0);
    if (amount < 1 || amount > kMaxAdCoins) return Reply::Error("奖励数量无效");
    return Grant(p, kCoin, amount);
  });
  a["User.GetAdBambooReward"] = ForPlayer([](const Call& call, Player& p) {
    const int amount = call.param->Item("amount")->OptInt(0);
    if (amount < 1 || amount > kMaxAdBamboo) return Reply::Error("奖励数量无效");
    return Grant(p, kBamboo, amount);
  });
  a["User.LocalGameReward"] = ForPlayer([](const Call& call, Player& p) {
    static const std::map<std::string, int> rewards = {
        {"LocalAiWin", 50}, {"LocalAiLose", 10}, {"LocalEndGameWin", 30}};
    auto it = rewards.find(call.param->Item("key")->OptString());
    if (it == rewards.end()) return Reply::Error("没有这个奖励");
    return Grant(p, kCoin, it->second);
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
      p.location = local->AsString();
    } else {
      p.location.reset();
    }
    return Reply::Ok(JObject::New());
  });
  a["User.UploadEndGame"] = ForPlayer([](const Call& call, Player& p) {
    JObjectPtr info = call.param->Item("info")->GetObject();
    if (!info) return Reply::Error("进度无效");
    p.endGame = info->ToString();
    return Reply::Ok(JObject::New());
  });

  // The item counts a device kept: added to the bag, answered with the
  // merged entries.
  a["User.MergeLocalItem"] = ForPlayer([](const Call& call, Player& p) {
    JArrayPtr list = call.param->Item("param")->GetArray();
    if (!list) return Reply::Error("参数无效");
    static const int mergeable[] = {kCoin, kUndoCard, kTipCard, kRenameCard, kResetCard};
    JObjectPtr r = JObject::New();
    for (const json::JTokenPtr& e : *list) {
      if (!e->IsObject()) continue;
      const int id = e->Item("id")->OptInt(0);
      const int amount = e->Item("amount")->OptInt(0);
      if (std::find(std::begin(mergeable), std::end(mergeable), id) == std::end(mergeable) ||
          amount < 0 || amount > kMaxMergeCount) {
        continue;
      }
      SetItemAmount(p, id, ItemAmount(p, id) + amount);
      if (ItemAmount(p, id) > 0) r->Put(std::to_string(id), ItemJson(p, id));
    }
    return Reply::Ok(r);
  });

  // --- item cards and skins
  a["Item.UseUndo"] = ForPlayer([](const Call& call, Player& p) {
    return Spend(p, kUndoCard, call.param->Item("amount")->OptInt(0));
  });
  a["Item.UseTipCard"] = ForPlayer([](const Call& call, Player& p) {
    return Spend(p, kTipCard, call.param->Item("amount")->OptInt(0));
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
    if (name.empty() || Utf8Chars(name) > kMaxNameChars) return Reply::Error("昵称无效");
    Reply r = Spend(p, kRenameCard, 1);
    if (r.error) return r;
    p.name = name;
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
