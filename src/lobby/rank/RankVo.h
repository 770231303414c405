#pragma once

#include <string>

#include "core/links/BaseVO.h"

namespace xq::lobby {

// The rank-list feature's state; the lists come with the rank screens' own
// requests, which are not applied here yet.
class RankVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;
  void DispatchReq(const std::string&, const framework::RPCResp&) override {}
};

}  // namespace xq::lobby
