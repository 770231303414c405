#pragma once

#include "core/links/BaseVO.h"

namespace xq::core {

// What the client core calls on the VIP feature's value object.
class IVipVo : public BaseVO {
 public:
  // Takes a reply whose result object holds "vip" (seconds left, absent 0):
  // keeps it as the VIP time left and stamps the refresh time with the
  // device's Unix time. Called with the login reply and with pay results.
  virtual void RewardInfo(const framework::RPCResp& resp) = 0;
};

}  // namespace xq::core
