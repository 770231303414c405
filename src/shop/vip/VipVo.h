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
  void DispatchReq(const std::string&, const framework::RPCResp&) override {}

  // DurationTime = the result's "vip" (absent 0), RefreshTime = now.
  void RewardInfo(const framework::RPCResp& resp) override;

  // The VIP seconds left now: RefreshTime + DurationTime - now, never below 0.
  int64_t GetCurTime() const;

  // Seconds of VIP left as last reported.
  int64_t DurationTime = 0;
  // Device Unix time (seconds) at which DurationTime was received.
  int64_t RefreshTime = 0;
};

}  // namespace xq::shop
