/*
 * Turns calls on the chess stall into server requests. The request methods are plain functions
 * that pack their arguments into a JSON object at once and pass it to Send, the one coroutine
 * here, which awaits the base proxy's Req. The state object vo_ is only read here, to choose an
 * action or fill in an id. It changes when the reply reaches StallVo::DispatchReq, which reads
 * many of the sent parameters back by key, so the key names here and there must agree.
 */
#include "stall/StallProxy.h"

#include <utility>

#include "framework/localisation/LocalizedUtil.h"
#include "stall/StallModel.h"
#include "stall/StallVo.h"

namespace xq::stall {

using json::JObject;
using json::JObjectPtr;

namespace {

// Elements of an initializer list are const, so each token pointer is copied into the object, not
// moved.
JObjectPtr With(std::initializer_list<std::pair<const char*, json::JTokenPtr>> members) {
  JObjectPtr p = JObject::New();
  for (const auto& [key, value] : members) p->Put(key, value);
  return p;
}

json::JTokenPtr Int(int64_t v) { return json::JToken::Create(v); }
json::JTokenPtr Text(std::string v) { return json::JString::New(std::move(v)); }
// Keeps "no password" apart from an empty one: nullopt becomes a JSON null under its key, while an
// empty string is still sent as a string.
json::JTokenPtr OptText(std::optional<std::string> v) {
  if (!v) return json::JNull::New();
  return json::JString::New(std::move(*v));
}

}  // namespace

core::BaseVO* StallProxy::GetVo() { return vo_; }

// Takes param by value so the coroutine frame owns it while waiting. The action is a bare pointer
// that must outlive the task, which the StallConst constants do.
StallProxy::Resp StallProxy::Send(const char* action, JObjectPtr param, bool block) {
  co_return co_await Req(action, std::move(param), block);
}

StallProxy::Resp StallProxy::GetMyStall() { return Send(StallConst::GetMyStall, nullptr); }

StallProxy::Resp StallProxy::CreateStall(std::string title) {
  return Send(StallConst::CreateStall, With({{"title", Text(std::move(title))},
                                             {"notice", Text(framework::LocalizedUtil::ToLocalized(
                                                            "GAMECLIENT_STALLMODULE_READY"))}}));
}

StallProxy::Resp StallProxy::GetHotStall() { return Send(StallConst::GetHotStall, nullptr); }

StallProxy::Resp StallProxy::EnterStall(int32_t id) {
  return Send(StallConst::StallEnter, With({{"id", Int(id)}}));
}

// A toggle decided by the state at the time of the call. With 12 in CollectedStalls this sends the
// cancel action, and the successful reply erases 12, so the next call for 12 sends Collect.
StallProxy::Resp StallProxy::CancelCollect(int32_t id) {
  const char* action =
      vo_->CollectedStalls.count(id) ? StallConst::CancelCollect : StallConst::Collect;
  return Send(action, With({{"id", Int(id)}}));
}

StallProxy::Resp StallProxy::GetStallsHot(int queryIndex) {
  return Send(StallConst::GetStallsHot, With({{"ids", StallModel::GetParam(*vo_, queryIndex)}}),
              false);
}

// The id is copied out of info before the task is returned, so info need not live until the reply.
StallProxy::Resp StallProxy::ChangeStallTitleAndNotice(const StallInfo& info, std::string newTitle,
                                                       std::string notice) {
  return Send(StallConst::ChangeStallTitleAndNotice, With({{"id", Int(info.ID)},
                                                           {"title", Text(std::move(newTitle))},
                                                           {"notice", Text(std::move(notice))}}));
}

StallProxy::Resp StallProxy::ClearAllDeskDesc(const StallInfo& info) {
  return Send(StallConst::ClearAllDeskDesc, With({{"id", Int(info.ID)}}));
}

StallProxy::Resp StallProxy::GetMembers(int32_t id) {
  return Send(StallConst::GetMembers, With({{"id", Int(id)}}));
}

StallProxy::Resp StallProxy::Leave(int32_t id) {
  return Send(StallConst::StallLeave, With({{"id", Int(id)}}));
}

StallProxy::Resp StallProxy::Delete(int32_t id) {
  return Send(StallConst::StallDelete, With({{"id", Int(id)}}));
}

StallProxy::Resp StallProxy::BuyDesk(int32_t id, int amount, int day) {
  return Send(StallConst::BuyDesk,
              With({{"id", Int(id)}, {"amount", Int(amount)}, {"day", Int(day)}}));
}

StallProxy::Resp StallProxy::GetMembersState(int32_t id, int uid) {
  return Send(StallConst::GetMembersState, With({{"id", Int(id)}, {"uid", Int(uid)}}));
}

StallProxy::Resp StallProxy::SetStallMemberDuty(int32_t id, int uid, int duty) {
  return Send(StallConst::SetStallMemberDuty,
              With({{"id", Int(id)}, {"uid", Int(uid)}, {"duty", Int(duty)}}));
}

StallProxy::Resp StallProxy::SetStallMemberSpeakForbid(int uid, bool forbid) {
  // With no stall entered the request still goes out, with id 0. On success the state finds the
  // member by uid in the entered stall, but the stall whose list changes by this id.
  int id = vo_->NowStall ? vo_->NowStall->ID : 0;
  return Send(StallConst::SetStallMemberSpeakForbid,
              With({{"id", Int(id)}, {"uid", Int(uid)}, {"forbid", json::JBool::New(forbid)}}));
}

StallProxy::Resp StallProxy::SetStallMemberBlack(int uid, bool back) {
  int id = vo_->NowStall ? vo_->NowStall->ID : 0;
  return Send(StallConst::SetStallMemberBlack,
              With({{"id", Int(id)}, {"uid", Int(uid)}, {"black", json::JBool::New(back)}}));
}

StallProxy::Resp StallProxy::JoinDesk(int32_t id, std::optional<std::string> passwd) {
  return Send(StallConst::JoinDesk,
              With({{"id", Int(id)}, {"passwd", OptText(std::move(passwd))}}));
}

StallProxy::Resp StallProxy::LeaveStallDesk() { return Send(StallConst::LeaveStallDesk, nullptr); }

StallProxy::Resp StallProxy::GetTestStall(int num) {
  return Send(StallConst::GetTestStall, With({{"num", Int(num)}}));
}

// The reply handler takes the new flag from this request's "ready", not from the reply.
StallProxy::Resp StallProxy::ChangeReady(bool ready) {
  return Send(StallConst::ChangeReady, With({{"ready", json::JBool::New(ready)}}));
}

StallProxy::Resp StallProxy::GetGmStall() { return Send(StallConst::GetGmStall, nullptr); }

StallProxy::Resp StallProxy::ChangeDesc(int32_t id, std::string desc) {
  return Send(StallConst::ChangeDesc, With({{"id", Int(id)}, {"desc", Text(std::move(desc))}}));
}

StallProxy::Resp StallProxy::ChangePasswd(int32_t id, std::string passwd) {
  return Send(StallConst::ChangePasswd,
              With({{"id", Int(id)}, {"passwd", Text(std::move(passwd))}}));
}

StallProxy::Resp StallProxy::SelectDeskCoin(int32_t id, int coin) {
  return Send(StallConst::SelectDeskCoin, With({{"id", Int(id)}, {"coin", Int(coin)}}));
}

StallProxy::Resp StallProxy::EditStallDeskRule(int32_t id, int totalTime, int stepTime,
                                               int countDown) {
  // On success DispatchReq copies these three values into the desk's TimeOption, reading them by
  // these same keys.
  return Send(StallConst::EditStallDeskRule, With({{"id", Int(id)},
                                                   {"totalTime", Int(totalTime)},
                                                   {"stepTime", Int(stepTime)},
                                                   {"countDown", Int(countDown)}}));
}

StallProxy::Resp StallProxy::EnterStallDeskWatch(int32_t deskId,
                                                 std::optional<std::string> passwd) {
  // The key is "deskid" here, not "id" as in JoinDesk. The reply is stored on the desk named by
  // the state's StallDeskId, so that must be set before the reply comes.
  return Send(StallConst::EnterStallDeskWatch,
              With({{"deskid", Int(deskId)}, {"passwd", OptText(std::move(passwd))}}));
}

StallProxy::Resp StallProxy::LeaveStallDeskWatch() {
  return Send(StallConst::LeaveStallDeskWatch, nullptr);
}

StallProxy::Resp StallProxy::KickStallDesk(int32_t id, int uid) {
  return Send(StallConst::KickStallDesk, With({{"id", Int(id)}, {"uid", Int(uid)}}));
}

}  // namespace xq::stall
