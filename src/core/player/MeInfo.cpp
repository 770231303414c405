/*
 * Attaches the bag's shared coin and bamboo entries to the record and fires EvtGetData even when
 * there is no bag.
 */
#include "core/player/MeInfo.h"

#include "core/client/Client.h"
#include "core/items/BagModule.h"

namespace xq::core {

const ClientEvent MeInfo::EvtGetData{"MeInfo.EvtGetData"};

void MeInfo::InitInfo() {
  Client* client = Client::Ins();
  if (client && client->Bag) {
    Coin = client->Bag->AcquireItemInfo(ItemType::Coin);
    Bamboo = client->Bag->AcquireItemInfo(ItemType::Bamboo);
  }
  EvtGetData.Trigger();
}

}  // namespace xq::core
