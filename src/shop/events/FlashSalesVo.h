#pragma once

#include <string>

#include "core/links/BaseVO.h"

namespace xq::shop {

// The flash-sale feature's state. Its replies are applied by the feature's
// screens when they come; here every reply passes through unchanged.
class FlashSalesVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;
  void DispatchReq(const std::string&, const framework::RPCResp&) override {}

  // Whether an offer may be shown (the main board then asks for it).
  bool canShow = false;
};

}  // namespace xq::shop
