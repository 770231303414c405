#pragma once

#include <optional>

#include "gameserver/GameServer.h"
#include "json/JToken.h"

namespace xq::gameserver {

// The item ids the server keeps outside the item map.
constexpr int kCoinItem = 10;
constexpr int kBambooItem = 11;

// The most of one item a player may hold; grants stop there.
constexpr int64_t kMaxItemAmount = 1'000'000'000;

// How many of an item the player has (coins and bamboo included).
int ItemAmount(const Player& p, int id);
// Sets it, kept within [0, kMaxItemAmount].
void SetItemAmount(Player& p, int id, int64_t amount);
// Adds to it (a negative change takes away), with the same bounds; no sum can overflow.
void AddItemAmount(Player& p, int id, int64_t change);
// A JSON integer within [lo, hi]: text, fractions and other kinds give none.
std::optional<int64_t> WholeNumber(const json::JTokenPtr& t, int64_t lo, int64_t hi);
// The item as the client reads bag entries: id, amount, validTime, the state
// when it has one, and the change when it is not 0.
json::JObjectPtr ItemJson(const Player& p, int id, int change = 0);

}  // namespace xq::gameserver
