#pragma once

#include <string>

#include "core/links/BaseVO.h"

namespace xq::shop {

// The lucky-wheel feature's state. Its replies are applied by the feature's
// screens when they come; here every reply passes through unchanged.
class LuckyTurnVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;
  void DispatchReq(const std::string&, const framework::RPCResp&) override {}
};

}  // namespace xq::shop
