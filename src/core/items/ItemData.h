#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/items/ItemType.h"
#include "framework/configdb/JsonLiteDB.h"

namespace xq::core {

class ItemInfo;

// The extra arguments of a use (only the rename card reads one: the name).
using ItemArgs = std::vector<std::string>;
using ItemUseDone = std::function<void(bool success)>;

// One row of the "Item" table: what an item is. Read-only after start-up;
// the usable kinds are classes derived from it that override OnUse.
class ItemData : public std::enable_shared_from_this<ItemData> {
 public:
  ItemData(int id, std::string name, core::ItemType type, int spriteId = 0,
           std::string itemParam = {}, int frameId = 0);
  virtual ~ItemData() = default;
  ItemData(const ItemData&) = delete;
  ItemData& operator=(const ItemData&) = delete;

  // Reads the row the cursor is on: "ID", "Name" (a text key, shown through
  // the system module's localisation), "Type", "Icon", "Param", "Frame"
  // (missing cells read 0 or empty).
  static void ReadRow(const framework::JsonLiteDB::TableReader& row, int& id, std::string& name,
                      int& spriteId, std::string& param, int& frameId);

  // The bag entry of this item, or null.
  std::shared_ptr<ItemInfo> MyInfo() const;

  // Called when a bag entry of this item gets a different expiry.
  virtual void OnNowValidTimeChange() {}
  // Uses `amount` of the item and reports the outcome; the base refuses at
  // once without a request.
  virtual void OnUse(int amount, const ItemArgs& args, ItemUseDone onDone);

  const int ID;
  const std::string Name;
  const core::ItemType ItemType;
  // Rows of the icon table; 0 is the empty icon.
  const int SpriteID;
  const std::string ItemParam;
  const int FrameID;
  // Run whenever a bag entry of this item changes its amount.
  std::function<void()> OnAmountChange;

 protected:
  // Sends one use request through the network module (blocking, no retry);
  // on success `apply` gets the reply's result; then onDone(success). The
  // reply is dropped when the row is gone meanwhile.
  void SendUse(const std::string& action, json::JObjectPtr param,
               std::function<void(const json::JTokenPtr& result)> apply, ItemUseDone onDone);
  // Puts a skin or ring on through `action` ("Item.UseSkin", "Item.UseRing");
  // on success the skin module takes it as the one in use.
  void SendSkinUse(const std::string& action, ItemUseDone onDone);
  // The bag entry of the first item of the kind gets the server's count
  // when the result carries one.
  static void ApplyAmount(core::ItemType kind, const json::JTokenPtr& result);
};

using ItemDataPtr = std::shared_ptr<ItemData>;

}  // namespace xq::core
