#pragma once

#include <cstdint>
#include <string>

#include "core/links/IVipVo.h"

namespace xq::shop {

// The VIP state as the server last reported it. The time left is never
// counted here: it is worked out from the report and the device clock when
// asked.
class VipVo : public core::IVipVo {
 public:
  using BaseVO::DispatchReq;
  // "Business.BuyVipPay" runs GetReward; other actions are ignored.
  void DispatchReq(const std::string& action, const framework::RPCResp& resp) override;

  // A granted package: each of "rewards" sets its item's owned total, then
  // RewardInfo. A failed reply changes nothing.
  void GetReward(const framework::RPCResp& resp);
  // DurationTime = the result's "vip" (absent 0), RefreshTime = now.
  void RewardInfo(const framework::RPCResp& resp) override;
  // DurationTime = time, RefreshTime = now.
  void RefreshInfo(int64_t time);

  // The VIP seconds left now: RefreshTime + DurationTime - now, never below 0.
  int64_t GetCurTime() const;

  // Seconds of VIP left as last reported.
  int64_t DurationTime = 0;
  // Device Unix time (seconds) at which DurationTime was received.
  int64_t RefreshTime = 0;
};

}  // namespace xq::shop
