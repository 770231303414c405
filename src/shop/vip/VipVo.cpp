/*
 * Applies VIP grant replies to the item amounts and stores the reported VIP time with the moment
 * it arrived, from which GetCurTime works out the rest.
 */
#include "shop/vip/VipVo.h"

#include <limits>

#include "core/client/Client.h"
#include "core/items/ItemModule.h"
#include "framework/localisation/TimeUtil.h"
#include "shop/vip/VipProxy.h"

namespace xq::shop {

void VipVo::DispatchReq(const std::string& action, const framework::RPCResp& resp) {
  if (action == VipProxy::GetReward) GetReward(resp);
}

void VipVo::GetReward(const framework::RPCResp& resp) {
  if (!resp.Success()) return;
  core::Client* client = core::Client::Ins();
  json::JArrayPtr rewards = resp.Ret ? resp.Ret->Item("rewards")->GetArray() : nullptr;
  // Missing rewards skip only the item update; the VIP time below is still refreshed.
  if (rewards && client && client->Item) {
    for (int i = 0; i < rewards->Count(); i++) client->Item->SetAmount(*rewards->Item(i));
  }
  RewardInfo(resp);
}

void VipVo::RewardInfo(const framework::RPCResp& resp) {
  json::JObjectPtr result = resp.Ret ? resp.Ret->GetObject() : nullptr;
  RefreshInfo(result ? result->Item("vip")->OptLong(0) : 0);
}

// Both fields must change together, as the remaining time is measured from RefreshTime.
void VipVo::RefreshInfo(int64_t time) {
  DurationTime = time;
  RefreshTime = framework::TimeUtil::Timestamp();
}

int64_t VipVo::GetCurTime() const {
  // The reported seconds come from the server; saturate instead of wrapping.
  int64_t elapsed = 0;
  if (__builtin_sub_overflow(framework::TimeUtil::Timestamp(), RefreshTime, &elapsed)) return 0;
  int64_t left = 0;
  if (__builtin_sub_overflow(DurationTime, elapsed, &left))
    return DurationTime > 0 ? std::numeric_limits<int64_t>::max() : 0;
  // 100 seconds reported at time 1000 leave 70 at time 1030 and 0 from time 1100 on.
  return left > 0 ? left : 0;
}

}  // namespace xq::shop
