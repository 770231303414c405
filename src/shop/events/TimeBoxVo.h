#pragma once

#include <string>

#include "core/links/BaseVO.h"

namespace xq::shop {

// The time-box feature's state. Its replies are applied by the feature's
// screens when they come; here every reply passes through unchanged.
class TimeBoxVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;
  void DispatchReq(const std::string&, const framework::RPCResp&) override {}
  // The time-box badges ask their test again after every reply.
  void OnDataChangeEvent() override;
};

}  // namespace xq::shop
