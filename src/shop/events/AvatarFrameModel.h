#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/items/ItemData.h"
#include "core/links/BaseModule.h"
#include "core/shop/ShopItemData.h"
#include "runtime/core/Lifetime.h"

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
  ~AvatarFrameModel() override;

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
  // (ownership, price), works out the time left of each owned timed frame on
  // the server's clock, and runs the one-second expiry check while the worn
  // frame is a timed one.
  void OnQuery();
  // Seconds left on the frame now; -1 when it has none left or is not timed.
  int64_t GetTimeId(int id) const;
  // Not owned: Node; owned with time left: Time; owned for good: Permanent.
  // A frame without a "Frame" row (the server may put any ring on) is
  // answered from the bag and its time left as well, and logged.
  AvatarFrameStateType GetState(int id) const;
  // The expiry check: once the worn frame has no time left, its bag entry
  // goes to 0, the default frame is worn, AvatarFrame_ChangeAvatarFrameEvent
  // fires and the check stops.
  void TimeEvent();
  // Whether the expiry check runs.
  bool Checking() const { return checking_; }

  static constexpr int kDefaultFrame = 401;
  // Frame id -> seconds left at lastRefreshTime, owned timed frames only.
  std::map<int, int64_t> AvatarFrameTimeDic;
  int64_t lastRefreshTime = 0;

  // The live model of the client, or null.
  static AvatarFrameModel* Ins();

 private:
  void stopChecking();
  bool owned(int id) const;

  std::vector<int32_t> frameIds_;
  bool checking_ = false;
  runtime::Lifetime life_;
};

}  // namespace xq::shop
