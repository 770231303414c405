#include "core/shop/ShopItemData.h"

#include <utility>

#include "core/client/Client.h"
#include "core/items/ItemModule.h"
#include "core/links/INetworkReq.h"
#include "core/links/PlayerLinks.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "runtime/core/Log.h"

namespace xq::core {

using framework::LocalizedUtil;
using runtime::Log;

namespace {

// The player's count of a currency entry (0 without a player or entry).
int Owned(ItemInfoPtr MeInfo::*field) {
  Client* client = Client::Ins();
  if (!client || !client->Player || !client->Player->Me()) return 0;
  const ItemInfoPtr& entry = (*client->Player->Me()).*field;
  return entry ? entry->Amount() : 0;
}

}  // namespace

void ShopItemData::Buy(std::function<void(bool)> onDone) {
  const int currencyId = Currency ? Currency->ID : 0;
  const char* shortfall = nullptr;
  if (currencyId == kBambooItemId && Owned(&MeInfo::Bamboo) < CurrencyAmount) {
    shortfall = "UI_MALL_BAMBOO_INSUFFICIENT";
  } else if (currencyId == kCoinItemId && Owned(&MeInfo::Coin) < CurrencyAmount) {
    shortfall = "UI_PlayerModule_CostCoin_NoEnough";
  }
  if (shortfall) {
    PlayerLinks::ShowTip(LocalizedUtil::t(shortfall));
    // The caller waits for an outcome, so a shortfall reports its failure.
    if (onDone) onDone(false);
    return;
  }
  json::JObjectPtr param = json::JObject::New();
  param->Add("OrderID", OrderID);
  std::weak_ptr<ShopItemData> self = weak_from_this();
  INetworkReq::Current().Req(
      "Business.Buy", std::move(param), true,
      [self, onDone = std::move(onDone)](const framework::RPCResp& resp) {
        // The offer is gone with the shop (the client ended): drop the reply.
        if (self.expired()) return;
        const bool ok = resp.Success();
        if (ok) {
          Client* client = Client::Ins();
          ItemModule* items = client ? client->Item : nullptr;
          const json::JTokenPtr& ret = resp.Ret;
          if (!items || !ret || !ret->IsObject()) {
            Log::Error("Shop: buy reply without items");
          } else {
            // Currency first, so a listener on the bought item already sees
            // what was paid.
            items->SetAmount(*ret->Item("currency"));
            items->SetAmount(*ret->Item("item"));
          }
        }
        if (onDone) onDone(ok);
      },
      false, true);
}

}  // namespace xq::core
