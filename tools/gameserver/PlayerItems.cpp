#include "gameserver/PlayerItems.h"

#include <algorithm>

namespace xq::gameserver {

int ItemAmount(const Player& p, int id) {
  if (id == kCoinItem) return p.coins;
  if (id == kBambooItem) return p.bamboo;
  auto it = p.items.find(id);
  return it == p.items.end() ? 0 : it->second.amount;
}

void SetItemAmount(Player& p, int id, int amount) {
  amount = std::max(amount, 0);
  if (id == kCoinItem) {
    p.coins = amount;
  } else if (id == kBambooItem) {
    p.bamboo = amount;
  } else {
    p.items[id].amount = amount;
  }
}

json::JObjectPtr ItemJson(const Player& p, int id, int change) {
  json::JObjectPtr o = json::JObject::New();
  o->Add("id", id);
  o->Add("amount", ItemAmount(p, id));
  auto it = p.items.find(id);
  o->Add("validTime", it == p.items.end() ? int64_t{-1} : it->second.validTime);
  if (it != p.items.end() && it->second.state != 0) o->Add("state", it->second.state);
  if (change != 0) o->Add("change", change);
  return o;
}

}  // namespace xq::gameserver
