#pragma once

#include <string>
#include <vector>

#include "core/links/BaseVO.h"
#include "json/JToken.h"

namespace xq::lobby {

// The leaderboard action names.
struct RankConst {
  static constexpr const char* FetchRankList = "User.FetchRankList";
  static constexpr const char* SeasonFetchRankList = "Season.FetchRankList";
};

// The last leaderboards the rank proxy brought: each list's rows and the
// signed-in player's own row, kept from the last successful reply.
class RankVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;
  void DispatchReq(const std::string& action, const framework::RPCResp& resp) override;

  // Store the reply's "me" and "list" and fire the list event with the
  // outcome. A reply without an object "me" and an array "list" counts as
  // failed: logged, the stored rows kept, and the event still fired (false),
  // so that a waiting screen shows its failure text.
  void OnFetchRankList(const framework::RPCResp& resp);
  void OnSeasonFetchRankList(const framework::RPCResp& resp);

  std::vector<json::JObjectPtr> ObjList;
  json::JObjectPtr Me;
  std::vector<json::JObjectPtr> SeasonObjectList;
  json::JObjectPtr SeasonMe;
};

}  // namespace xq::lobby
