#pragma once

#include "core/links/BaseProxy.h"

namespace xq::lobby {

class RankVo;

// The rank-list feature's requests; no login or open query.
class RankProxy : public core::BaseProxy {
 public:
  explicit RankProxy(RankVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;

 private:
  RankVo* vo_;
};

}  // namespace xq::lobby
