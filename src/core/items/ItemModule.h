#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/items/ItemData.h"
#include "core/items/ItemInfo.h"
#include "core/links/BaseModule.h"

namespace xq::core {

// The item table ("Item", read once at start-up) and the application of the
// item objects that server replies carry to the bag.
class ItemModule : public BaseModule {
 public:
  // The secure-store names of the item counts an earlier local-only release
  // kept on the device, in the order of the merge request.
  static constexpr const char* kLocalItemKeys[] = {"Coin", "UndoMove", "Hint", "EditName",
                                                   "ResetRecord"};

  void Init(const framework::JsonLiteDB& db, Done done) override;
  void Destroy() override;

  // The row of the id, or null.
  ItemDataPtr Item(int itemId) const;
  ItemDataPtr FindItemById(int itemId) const;
  // The first row of the kind in table order, or null.
  ItemDataPtr FindItemByType(ItemType itemType) const;
  // The first row of the kind whose Param is "2|<season>", or null.
  ItemDataPtr FindSeasonSkinItem(std::optional<ItemType> skinType, int season) const;

  // Applies one server item object {"id", "amount", "validTime"} to the bag
  // (validTime absent: -1). An object without a numeric id or amount is
  // refused with a logged reason and changes nothing.
  void SetAmount(const json::JToken& json);
  // Copies the amount (not the expiry) onto the bag entry of the same item.
  void SetAmount(const ItemInfo& itemInfo);
  // Adds "amount" to the entry when it is not 0 and the sum stays >= 0.
  void AddAmount(const json::JToken& json);

  // Sends the item counts stored on the device ("User.MergeLocalItem") and
  // merges the server's answer into the bag; onDone(success). After the
  // first successful merge the stored counts are 0, so the same counts are
  // never granted twice.
  void MergeLocalItemInfo(std::function<void(bool)> onDone);

  // The rows in table order.
  const std::vector<ItemDataPtr>& Rows() const { return rows_; }

  // Makes the row object of the kind's class.
  static ItemDataPtr MakeItemData(int id, std::string name, ItemType type, int spriteId,
                                  std::string param, int frameId);

 private:
  std::map<int, ItemDataPtr> itemDataDic;
  std::vector<ItemDataPtr> rows_;
};

}  // namespace xq::core
