#pragma once

#include <string>

#include "core/links/BaseVO.h"

namespace xq::shop {

// The activities feature's state. The query reply (the changed activities)
// is applied to the cache by the activity screens when they come.
class ActivityVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;
  void DispatchReq(const std::string&, const framework::RPCResp&) override {}
};

}  // namespace xq::shop
