#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "core/items/ItemInfo.h"
#include "core/links/BaseModule.h"

namespace xq::core {

// What the signed-in player owns: one entry per item id, filled from the
// login reply and updated in place by every reply that grants or spends.
// Between logins entries are only created (amount 0) and updated, never
// removed or replaced, so references to them stay valid until the next login.
class BagModule : public BaseModule {
 public:
  void Init(const framework::JsonLiteDB& db, Done done) override;
  void Destroy() override;

  // The entry, or null.
  ItemInfoPtr Item(int itemId) const;
  // The entry, created with amount 0, state 0 and no expiry when missing;
  // null (logged "Item {id} not exist!") for an id without item row.
  ItemInfoPtr AcquireItemInfo(int itemId);
  // The same for the first item of the kind.
  ItemInfoPtr AcquireItemInfo(ItemType itemType);

  // Replaces the bag with the login reply's "bag" (an object of item
  // objects; anything else is an empty bag). Amounts <= 0 and ids without
  // row are skipped; a repeated id only sets the amount.
  void InitInfo(const json::JTokenPtr& json);
  // The same without emptying the bag first and without "state".
  void MergeInfo(const json::JToken& json);

  // The skin entries (board, piece, background and ring skins), rebuilt on
  // each call; the map returned is the module's own.
  const std::map<int, ItemInfoPtr>& FindSkinItems();
  // A new map of the ring-skin entries.
  std::map<int, ItemInfoPtr> FindRingItems() const;

  // The entries in the order they were added.
  const std::vector<ItemInfoPtr>& Entries() const { return order_; }

 private:
  void Add(ItemInfoPtr entry);
  void Fill(const json::JToken& json, bool withState);

  std::unordered_map<int, ItemInfoPtr> itemInfoDic;
  std::vector<ItemInfoPtr> order_;
  std::map<int, ItemInfoPtr> mySkins;
};

}  // namespace xq::core
