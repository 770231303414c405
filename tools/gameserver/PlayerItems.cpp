/*
 * Reads and changes a player's item counts through one pair of functions, so callers need not know
 * that coins and bamboo are fields of Player while other ids sit in its item map. Additions go
 * through the setter, which bounds the total. WholeNumber checks numbers taken from JSON, and
 * ItemJson builds an item's entry from the same state.
 */
#include "gameserver/PlayerItems.h"

#include <algorithm>

namespace xq::gameserver {

int ItemAmount(const Player& p, int id) {
  if (id == kCoinItem) return p.coins;
  if (id == kBambooItem) return p.bamboo;
  auto it = p.items.find(id);
  return it == p.items.end() ? 0 : it->second.amount;
}

void SetItemAmount(Player& p, int id, int64_t wanted) {
  const int amount = static_cast<int>(std::clamp<int64_t>(wanted, 0, kMaxItemAmount));
  if (id == kCoinItem) {
    p.coins = amount;
  } else if (id == kBambooItem) {
    p.bamboo = amount;
  } else {
    // An id not yet held gets an entry here; setting 0 keeps the entry rather than erasing it.
    p.items[id].amount = amount;
  }
}

void AddItemAmount(Player& p, int id, int64_t change) {
  // Both terms are far inside int64, so the sum is exact before it is bounded.
  change = std::clamp<int64_t>(change, -kMaxItemAmount, kMaxItemAmount);
  // Holding 999,999,900 and adding 500 stores 1,000,000,000.
  SetItemAmount(p, id, ItemAmount(p, id) + change);
}

std::optional<int64_t> WholeNumber(const json::JTokenPtr& t, int64_t lo, int64_t hi) {
  if (!t || !t->IsNumber()) return std::nullopt;
  std::optional<double> d = t->GetDouble();
  std::optional<int64_t> v = t->GetLong();
  if (!d || !v || static_cast<double>(*v) != *d || *v < lo || *v > hi) return std::nullopt;
  return v;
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
