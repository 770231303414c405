/*
 * Keeps the player's items in a map for lookup by id and in a vector for the order of arrival,
 * both sharing the same entries. InitInfo empties the two and refills them, while MergeInfo and
 * AcquireItemInfo add entries or reuse those present. A new entry needs its row from the client's
 * item module, so that module must be reachable and hold its rows before the bag is filled.
 */
#include "core/items/BagModule.h"

#include <utility>

#include "core/client/Client.h"
#include "core/items/ItemModule.h"
#include "runtime/core/Log.h"

namespace xq::core {

namespace {

ItemModule* Items() {
  Client* client = Client::Ins();
  return client ? client->Item : nullptr;
}

ItemDataPtr Row(int itemId) {
  ItemModule* items = Items();
  return items ? items->Item(itemId) : nullptr;
}

}  // namespace

void BagModule::Init(const framework::JsonLiteDB&, Done done) {
  if (done) done();
}

void BagModule::Destroy() {
  itemInfoDic.clear();
  order_.clear();
  mySkins.clear();
}

ItemInfoPtr BagModule::Item(int itemId) const {
  auto it = itemInfoDic.find(itemId);
  return it == itemInfoDic.end() ? nullptr : it->second;
}

// The id must not be in the bag yet: the map would replace its entry while the vector gained a
// second one. Both callers look the id up first.
void BagModule::Add(ItemInfoPtr entry) {
  itemInfoDic[entry->Data->ID] = entry;
  order_.push_back(std::move(entry));
}

ItemInfoPtr BagModule::AcquireItemInfo(int itemId) {
  if (ItemInfoPtr entry = Item(itemId)) return entry;
  ItemDataPtr row = Row(itemId);
  if (!row) {
    runtime::Log::Error("Item " + std::to_string(itemId) + " not exist!");
    return nullptr;
  }
  auto entry = std::make_shared<ItemInfo>(row, 0, 0, -1);
  Add(entry);
  return entry;
}

ItemInfoPtr BagModule::AcquireItemInfo(ItemType itemType) {
  ItemModule* items = Items();
  ItemDataPtr row = items ? items->FindItemByType(itemType) : nullptr;
  if (!row) {
    runtime::Log::Error("Item type " + std::to_string(static_cast<int>(itemType)) + " not exist!");
    return nullptr;
  }
  return AcquireItemInfo(row->ID);
}

void BagModule::Fill(const json::JToken& json, bool withState) {
  if (!json.IsObject()) return;
  for (const json::JTokenPtr& item : *json.AsObject()) {
    if (!item->IsObject()) continue;
    const int id = item->Item("id")->OptInt(0);
    const int amount = item->Item("amount")->OptInt(0);
    if (amount <= 0) continue;
    if (ItemInfoPtr entry = Item(id)) {
      // Only the amount changes for a known id; its state and valid time stay as they were.
      entry->SetAmount(amount);
      continue;
    }
    ItemDataPtr row = Row(id);
    if (!row) continue;
    // Entries first created by MergeInfo start with state 0, whatever the reply says.
    const int state = withState ? item->Item("state")->OptInt(0) : 0;
    Add(std::make_shared<ItemInfo>(row, amount, state, item->Item("validTime")->OptLong(-1)));
  }
}

void BagModule::InitInfo(const json::JTokenPtr& json) {
  itemInfoDic.clear();
  order_.clear();
  if (json) Fill(*json, true);
}

void BagModule::MergeInfo(const json::JToken& json) { Fill(json, false); }

// The returned reference shows the member map, which the next call clears and refills, so
// iterators into it do not outlast that call. FindRingItems returns a separate map instead.
const std::map<int, ItemInfoPtr>& BagModule::FindSkinItems() {
  mySkins.clear();
  for (const ItemInfoPtr& entry : order_) {
    switch (entry->Data->ItemType) {
      case ItemType::ChessSkin:
      case ItemType::PieceSkin:
      case ItemType::BackgroundSkin:
      case ItemType::RingSkin:
        mySkins[entry->Data->ID] = entry;
        break;
      default:
        break;
    }
  }
  return mySkins;
}

std::map<int, ItemInfoPtr> BagModule::FindRingItems() const {
  std::map<int, ItemInfoPtr> rings;
  for (const ItemInfoPtr& entry : order_) {
    if (entry->Data->ItemType == ItemType::RingSkin) rings[entry->Data->ID] = entry;
  }
  return rings;
}

}  // namespace xq::core
