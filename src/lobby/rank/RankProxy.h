#pragma once

#include "core/links/BaseProxy.h"
#include "framework/rpc/RPCResp.h"
#include "runtime/core/Task.h"

namespace xq::lobby {

class RankVo;

// The leaderboard requests; no login or open query. Every reply passes
// through RankVo before the caller continues.
class RankProxy : public core::BaseProxy {
 public:
  explicit RankProxy(RankVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;

  // "User.FetchRankList" with the wait overlay: {"type": type} for the kinds
  // 1 to 3, {} for any other.
  runtime::Task<framework::RPCResp> OnFetchRankList(int type);
  // "Season.FetchRankList" {"count": 50} with the wait overlay.
  runtime::Task<framework::RPCResp> OnSeasonFetchRankList();

 private:
  RankVo* vo_;
};

}  // namespace xq::lobby
