#include "shop/vip/VipVo.h"

#include <limits>

#include "framework/localisation/TimeUtil.h"

namespace xq::shop {

void VipVo::RewardInfo(const framework::RPCResp& resp) {
  json::JObjectPtr result = resp.Ret ? resp.Ret->GetObject() : nullptr;
  DurationTime = result ? result->Item("vip")->OptLong(0) : 0;
  RefreshTime = framework::TimeUtil::Timestamp();
}

int64_t VipVo::GetCurTime() const {
  // The reported seconds come from the server; saturate instead of wrapping.
  int64_t elapsed = 0;
  if (__builtin_sub_overflow(framework::TimeUtil::Timestamp(), RefreshTime, &elapsed)) return 0;
  int64_t left = 0;
  if (__builtin_sub_overflow(DurationTime, elapsed, &left))
    return DurationTime > 0 ? std::numeric_limits<int64_t>::max() : 0;
  return left > 0 ? left : 0;
}

}  // namespace xq::shop
