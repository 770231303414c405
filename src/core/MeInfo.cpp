/*
 * Fetches the coin and bamboo entries from the client's bag, then triggers EvtGetData even when no
 * bag exists.
 */
#include "core/MeInfo.h"

#include "core/BagModule.h"
#include "core/Client.h"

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
