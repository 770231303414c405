/*
 * Builds the parameters of each endgame request and hands them to Req with the action name. GetVo
 * names the value object that takes in the replies. Apart from OpenQuery, which awaits its query,
 * the request methods simply return the task that Req gives them.
 */
#include "game/endgame/EndGameProxy.h"

#include <exception>
#include <string>

#include "game/endgame/EndGameVo.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"

namespace xq::game {

namespace {

// Gives a new object per call, so OnSuccess can add its time without touching another request's
// parameters.
json::JObjectPtr DayParam(int day) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("day", day);
  return param;
}

}  // namespace

core::BaseVO* EndGameProxy::GetVo() { return vo_; }

runtime::Task<void> EndGameProxy::OpenQuery() {
  // Nobody awaits this query: an unreadable reply is logged here.
  try {
    // A chessboard that does not parse makes EndGameVo::OnQuery throw, and the error surfaces at
    // this co_await; the try block therefore has to enclose it.
    co_await OnQuery();
  } catch (const std::exception& e) {
    runtime::Log::Error(std::string("[EndGame] query reply refused: ") + e.what());
  }
}

runtime::Task<framework::RPCResp> EndGameProxy::OnQuery() {
  return Req(EndGameConst::Query, nullptr, false);
}

runtime::Task<framework::RPCResp> EndGameProxy::OnGetDayRank() {
  return Req(EndGameConst::GetDayRank, nullptr, true);
}

runtime::Task<framework::RPCResp> EndGameProxy::OnGetTotalRank() {
  return Req(EndGameConst::GetTotalRank, nullptr, true);
}

runtime::Task<framework::RPCResp> EndGameProxy::OnLike(const core::PlayerInfo& info) {
  json::JObjectPtr param = json::JObject::New();
  // EndGameVo::OnLike reads this "id" back from the request to find the liked entry, so both
  // places must use the same key.
  param->Add("id", info.ID);
  return Req(EndGameConst::Like, param, true);
}

runtime::Task<framework::RPCResp> EndGameProxy::OnStartGame(int day) {
  return Req(EndGameConst::StartGame, DayParam(day), true);
}

runtime::Task<framework::RPCResp> EndGameProxy::OnSuccess(int day, int64_t time) {
  json::JObjectPtr param = DayParam(day);
  // The time needs 64 bits: at 100 ns per tick a 32-bit int would overflow after about 214
  // seconds.
  param->Add("time", time);
  return Req(EndGameConst::Success, param, true);
}

runtime::Task<framework::RPCResp> EndGameProxy::OnFail(int day) {
  return Req(EndGameConst::Fail, DayParam(day), true);
}

runtime::Task<framework::RPCResp> EndGameProxy::OnBuyTimes() {
  return Req(EndGameConst::BuyTicket, nullptr, true);
}

runtime::Task<framework::RPCResp> EndGameProxy::UnlockChapter(int chapter) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("index", chapter);
  return Req(kUnlockChapter, param, true);
}

}  // namespace xq::game
