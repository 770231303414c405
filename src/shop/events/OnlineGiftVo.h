#pragma once

#include <string>

#include "core/links/BaseVO.h"

namespace xq::shop {

// The online-gift feature's state. Its replies are applied by the feature's
// screens when they come; here every reply passes through unchanged.
class OnlineGiftVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;
  void DispatchReq(const std::string&, const framework::RPCResp&) override {}
  // Fires OnlineGift_OnDataChanged after every reply.
  void OnDataChangeEvent() override;
};

}  // namespace xq::shop
