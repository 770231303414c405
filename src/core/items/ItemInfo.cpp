/*
 * Keeps the amount, state and expiry of an owned item and tells the item's row when amount or
 * expiry really change. A use is passed on to the row, whose class decides what is sent.
 */
#include "core/items/ItemInfo.h"

#include <algorithm>
#include <utility>

#include "core/client/Client.h"
#include "core/items/ItemModule.h"

namespace xq::core {

namespace {

ItemDataPtr Lookup(int itemId) {
  Client* client = Client::Ins();
  return client && client->Item ? client->Item->Item(itemId) : nullptr;
}

}  // namespace

ItemInfo::ItemInfo(int itemId, int amount, int state, int64_t validTime)
    : ItemInfo(Lookup(itemId), amount, state, validTime) {}

ItemInfo::ItemInfo(ItemDataPtr data, int amount, int state, int64_t validTime)
    : Data(std::move(data)), amount_(amount), state_(state), validTime_(validTime) {}

ItemInfo::ItemInfo(const json::JToken& json)
    : Data(Lookup(json["id"]->OptInt(0))),
      Change(json["change"]->OptInt(0)),
      amount_(json["amount"]->OptInt(0)),
      state_(json["state"]->OptInt(0)),
      validTime_(json["validTime"]->OptLong(-1)) {}

void ItemInfo::SetAmount(int amount) {
  // Clamped before the comparison, so storing -3 in an entry of 0 is no change and notifies
  // nobody.
  const int stored = std::max(amount, 0);
  if (stored == amount_) return;
  amount_ = stored;
  if (Data && Data->OnAmountChange) Data->OnAmountChange();
}

bool ItemInfo::ChangeAmount(int delta) {
  // With 5 owned, -5 leaves 0 and passes, while -6 is refused.
  if (delta == 0 || static_cast<int64_t>(amount_) + delta < 0) return false;
  SetAmount(amount_ + delta);
  return true;
}

void ItemInfo::SetValidTime(int64_t validTime) {
  if (validTime == validTime_) return;
  validTime_ = validTime;
  if (Data) Data->OnNowValidTimeChange();
}

void ItemInfo::Use(int amount, const ItemArgs& args, ItemUseDone onDone) {
  // Checks the count but does not lower it; cards such as TipCard store the count the server
  // returns.
  if (amount_ < amount || !Data) {
    if (onDone) onDone(false);
    return;
  }
  Data->OnUse(amount, args, std::move(onDone));
}

}  // namespace xq::core
