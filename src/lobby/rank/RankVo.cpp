/*
 * Takes leaderboard replies by action name, stores their rows and then tells the screens through
 * an event. Both boards share Apply and differ only in the fields they fill and the event they
 * fire. Stored rows change only after a reply has been checked.
 */
#include "lobby/rank/RankVo.h"

#include <any>

#include "core/client/EventManager.h"
#include "runtime/core/Log.h"

namespace xq::lobby {

namespace {

// Applies one leaderboard reply to its stored rows; true when they were set.
bool Apply(const char* action, const framework::RPCResp& resp, std::vector<json::JObjectPtr>& list,
           json::JObjectPtr& me) {
  // An unsuccessful reply ends here without a log line of its own; the caller still fires its
  // event with false.
  if (!resp.Success()) return false;
  const bool isObject = resp.Ret && resp.Ret->IsObject();
  json::JObjectPtr newMe = isObject ? resp.Ret["me"]->GetObject() : nullptr;
  json::JArrayPtr newList = isObject ? resp.Ret["list"]->GetArray() : nullptr;
  // An empty "list" array passes this test and clears the stored rows; only a missing or wrongly
  // typed one fails.
  if (!newMe || !newList) {
    runtime::Log::Error(std::string("[RankVo] ") + action +
                        " reply without \"me\" or \"list\" counts as failed: " +
                        (resp.Ret ? resp.Ret->ToString() : std::string("none")));
    return false;
  }
  // Rows are gathered aside, so the stored list is replaced in one step. Of three entries with one
  // plain string, two are stored and the result is still true.
  std::vector<json::JObjectPtr> rows;
  for (const json::JTokenPtr& row : *newList) {
    if (json::JObjectPtr obj = row->GetObject()) {
      rows.push_back(obj);
    } else {
      runtime::Log::Warning(std::string("[RankVo] ") + action +
                            " row that is not an object left out: " + row->ToString());
    }
  }
  list = std::move(rows);
  me = newMe;
  return true;
}

}  // namespace

void RankVo::DispatchReq(const std::string& action, const framework::RPCResp& resp) {
  // A reply to any other action is ignored, with no event.
  if (action == RankConst::FetchRankList) {
    OnFetchRankList(resp);
  } else if (action == RankConst::SeasonFetchRankList) {
    OnSeasonFetchRankList(resp);
  }
}

void RankVo::OnFetchRankList(const framework::RPCResp& resp) {
  const bool ok = Apply(RankConst::FetchRankList, resp, ObjList, Me);
  // Fired after the store is updated, so a listener that reads ObjList and Me on true sees the new
  // rows.
  core::EventManager::Rank_RefreshList.Trigger({std::any(ok)});
}

void RankVo::OnSeasonFetchRankList(const framework::RPCResp& resp) {
  const bool ok = Apply(RankConst::SeasonFetchRankList, resp, SeasonObjectList, SeasonMe);
  core::EventManager::Rank_SeasonMeRefreshList.Trigger({std::any(ok)});
}

}  // namespace xq::lobby
