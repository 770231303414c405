/*
 * Builds the parameters of the two leaderboard requests and sends them, naming through GetVo the
 * store their replies go to.
 */
#include "lobby/rank/RankProxy.h"

#include "lobby/rank/RankVo.h"

namespace xq::lobby {

core::BaseVO* RankProxy::GetVo() { return vo_; }

runtime::Task<framework::RPCResp> RankProxy::OnFetchRankList(int type) {
  json::JObjectPtr param = json::JObject::New();
  // Type 2 sends {"type": 2}; type 0 or 4 sends an empty object rather than failing.
  if (type >= 1 && type <= 3) param->Add("type", type);
  return Req(RankConst::FetchRankList, param, true);
}

runtime::Task<framework::RPCResp> RankProxy::OnSeasonFetchRankList() {
  json::JObjectPtr param = json::JObject::New();
  param->Add("count", 50);
  return Req(RankConst::SeasonFetchRankList, param, true);
}

}  // namespace xq::lobby
