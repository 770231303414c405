#pragma once

#include "core/items/ItemInfo.h"
#include "core/links/ClientEvent.h"
#include "core/player/PlayerInfo.h"

namespace xq::core {

// The signed-in player's record. Coin and Bamboo are the bag's own entries,
// so amount changes in the bag show here at once.
class MeInfo : public PlayerInfo {
 public:
  // Fired after InitInfo has attached the two entries.
  static const ClientEvent EvtGetData;

  MeInfo() = default;
  explicit MeInfo(const json::JToken& json) : PlayerInfo(json) {}

  // Attaches the bag entries of the first coin item and the first bamboo
  // item (created with amount 0 when missing), then fires EvtGetData.
  void InitInfo();

  ItemInfoPtr Coin;
  ItemInfoPtr Bamboo;
};

}  // namespace xq::core
