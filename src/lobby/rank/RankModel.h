#pragma once

#include "core/links/BaseModel.h"
#include "lobby/rank/RankProxy.h"
#include "lobby/rank/RankVo.h"

namespace xq::lobby {

// The rank-list feature's module (the client's "Rank"); it has no config.
class RankModel : public core::BaseModel {
 public:
  RankModel();

  RankVo& Vo() { return *vo_; }
  RankProxy& Proxy() { return *proxy_; }

 private:
  RankVo* vo_;
  RankProxy* proxy_;
};

}  // namespace xq::lobby
