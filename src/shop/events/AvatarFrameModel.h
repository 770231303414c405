#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/items/ItemData.h"
#include "core/links/BaseModule.h"
#include "core/shop/ShopItemData.h"

namespace xq::shop {

// What the player has of one avatar frame (ring).
enum class AvatarFrameStateType { Time = 0, Node = 1, Permanent = 2 };

// One avatar frame: its "Frame" row, its item and shop rows and whether the
// bag holds it.
struct AvatarFrameData {
  int ID = 0;
  std::string Desc;
  core::ItemDataPtr item;
  core::ShopItemDataPtr shopItemData;
  bool isGet = false;
  // Purchasable: the item's parameter is "1".
  bool Type = false;
  // Seconds left of an owned timed frame, -1 when none.
  int64_t time = -1;
  // The price in the shop row's currency.
  int Amount = 0;
};

// The avatar-frame feature's module (the client's "AvatarFrame"): the frames
// of table "Frame", with what the bag and the shop say of each.
class AvatarFrameModel : public core::BaseModule {
 public:
  AvatarFrameModel() = default;

  // Reads the IDs and descriptions of table "Frame", then calls done.
  void Init(const framework::JsonLiteDB& db, Done done) override;

  // The frame ids in table order.
  const std::vector<int32_t>& FrameIDs() const { return frameIds_; }
  // The frame selected in the frame list.
  int isSerecc = 0;
  // Frame id -> its data; FrameIDs gives the table's order.
  std::map<int, std::shared_ptr<AvatarFrameData>> AvatarFrameDataDic;
  // The data of isSerecc, or null.
  std::shared_ptr<AvatarFrameData> data() const;
  // Reads again what the bag, the item and the shop tables say of every frame
  // (ownership, time left, price).
  void OnQuery();
  AvatarFrameStateType GetState(int id) const;

  // The live model of the client, or null.
  static AvatarFrameModel* Ins();

 private:
  std::vector<int32_t> frameIds_;
};

}  // namespace xq::shop
