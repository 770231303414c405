#pragma once

#include <string>

#include "core/links/BaseVO.h"

namespace xq::game {

// The watch-list feature's state. Its lists come with the records wall's own
// requests; no reply is applied here yet.
class WatchGameVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;
  void DispatchReq(const std::string&, const framework::RPCResp&) override {}
};

}  // namespace xq::game
