#pragma once

#include <cstdint>
#include <memory>

#include "core/items/ItemData.h"
#include "json/JToken.h"

namespace xq::core {

// An owned quantity of one item: a bag entry, or an amount a reply brought.
class ItemInfo {
 public:
  // Data is looked up in the item table by id (null when it has no row).
  ItemInfo(int itemId, int amount, int state, int64_t validTime);
  ItemInfo(ItemDataPtr data, int amount, int state, int64_t validTime);
  // Reads "id", "amount" (0), "state" (0), "change" (0), "validTime" (-1).
  explicit ItemInfo(const json::JToken& json);

  int Amount() const { return amount_; }
  int State() const { return state_; }
  int64_t ValidTime() const { return validTime_; }
  // Plain setters: they store and notify nobody.
  void SetPlainAmount(int amount) { amount_ = amount; }
  void SetState(int state) { state_ = state; }

  // Stores max(amount, 0); a changed amount runs the item's OnAmountChange.
  void SetAmount(int amount);
  // False, changing nothing, for a delta of 0 or one that would go below 0.
  bool ChangeAmount(int delta);
  // A changed expiry calls the item's OnNowValidTimeChange.
  void SetValidTime(int64_t validTime);
  // Uses the item when at least `amount` are owned; otherwise onDone(false)
  // and no request.
  void Use(int amount, const ItemArgs& args = {}, ItemUseDone onDone = nullptr);

  ItemDataPtr Data;
  // The amount a reward has just brought (shown by the result dialogs).
  int Change = 0;

 private:
  int amount_ = 0;
  // For skins: 2 in use, 1 owned and not in use.
  int state_ = 0;
  // Server unix seconds; -1 does not expire.
  int64_t validTime_ = -1;
};

using ItemInfoPtr = std::shared_ptr<ItemInfo>;

}  // namespace xq::core
