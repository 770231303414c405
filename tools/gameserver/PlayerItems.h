#pragma once

#include "gameserver/GameServer.h"
#include "json/JToken.h"

namespace xq::gameserver {

// The item ids the server keeps outside the item map.
constexpr int kCoinItem = 10;
constexpr int kBambooItem = 11;

// How many of an item the player has (coins and bamboo included).
int ItemAmount(const Player& p, int id);
// Sets it, never below 0.
void SetItemAmount(Player& p, int id, int amount);
// The item as the client reads bag entries: id, amount, validTime, the state
// when it has one, and the change when it is not 0.
json::JObjectPtr ItemJson(const Player& p, int id, int change = 0);

}  // namespace xq::gameserver
