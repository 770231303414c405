/*
 * Reads one stall member and sends the duty, speech and blacklist requests made for that member.
 * The three setters share Send, which adds the entered stall's id and the member's uid, and each
 * supplies a step that changes local state. That step runs only after a successful reply and only
 * if the record still exists. The two list-changing steps work on the stall entered at the time of
 * the reply.
 */
#include "stall/StallMemberInfo.h"

#include <algorithm>
#include <utility>

#include "core/links/INetworkReq.h"
#include "stall/StallModel.h"

namespace xq::stall {

StallMemberInfo::StallMemberInfo(const json::JToken& json)
    : Uid(json["id"]->AsInt()),
      StallDuty(json["duty"]->AsEnum<stall::StallDuty>()),
      Blacked(json["black"]->OptBool(false)),
      BanSpeak(json["speak"]->OptBool(false)),
      StallPlayerState(json["state"]->OptEnum(StallPlayerState::Other)),
      PlayerInfo(json),
      OfflineTime(json["lastTime"]->AsLong()),
      StallDeskID(json["stallDeskId"]->OptInt(-1)) {}

namespace {

// The entered stall, or none.
StallPtr NowStall() {
  StallModel* model = StallModel::Ins();
  return model ? model->Vo().NowStall : nullptr;
}

// One member request with the entered stall's id; apply runs on success.
using Apply = std::function<void(const MemberPtr& self)>;

// Holds the member weakly, so a pending request does not keep it alive. On a record not owned by a
// shared pointer weak_from_this() is empty: the request still goes out and onDone is called, but
// apply is skipped.
void Send(const char* action, const std::weak_ptr<StallMemberInfo>& weak, int uid, const char* key,
          json::JTokenPtr value, Apply apply, std::function<void(bool)> onDone) {
  StallPtr now = NowStall();
  json::JObjectPtr param = json::JObject::New();
  // With no stall entered the request is still sent, carrying id 0.
  param->Add("id", now ? now->ID : 0);
  param->Add("uid", uid);
  param->Put(key, std::move(value));
  core::INetworkReq::Current().Req(
      action, param, true,
      [weak, apply = std::move(apply), onDone = std::move(onDone)](const framework::RPCResp& r) {
        if (r.Success()) {
          // apply runs before onDone, so the callback already sees the changed record and lists.
          if (MemberPtr self = weak.lock()) apply(self);
        }
        if (onDone) onDone(r.Success());
      },
      false, true);
}

void RemoveUid(std::vector<MemberPtr>& list, int uid) {
  std::erase_if(list, [uid](const MemberPtr& m) { return m && m->Uid == uid; });
}

}  // namespace

void StallMemberInfo::SetStallMemberDuty(stall::StallDuty duty, std::function<void(bool)> onDone) {
  Send(
      StallConst::SetStallMemberDuty, weak_from_this(), Uid, "duty",
      json::JInt::New(static_cast<int>(duty)),
      [duty](const MemberPtr& self) { self->StallDuty = duty; }, std::move(onDone));
}

void StallMemberInfo::SetStallMemberSpeakForbid(bool forbid, std::function<void(bool)> onDone) {
  Send(
      StallConst::SetStallMemberSpeakForbid, weak_from_this(), Uid, "forbid",
      json::JBool::New(forbid),
      [forbid](const MemberPtr& self) {
        self->BanSpeak = forbid;
        StallPtr now = NowStall();
        // The stall may have been left while waiting; then only the record's own flag changes.
        if (!now) return;
        if (forbid) {
          now->BanSpeakMembers.push_back(self);
        } else {
          RemoveUid(now->BanSpeakMembers, self->Uid);
        }
      },
      std::move(onDone));
}

void StallMemberInfo::SetStallMemberBlack(bool black, std::function<void(bool)> onDone) {
  Send(
      StallConst::SetStallMemberBlack, weak_from_this(), Uid, "black", json::JBool::New(black),
      [black](const MemberPtr& self) {
        self->Blacked = black;
        StallPtr now = NowStall();
        if (!now) return;
        if (black) {
          // Erasing drops the map's share of the record, but self still holds one, so the record
          // is alive for the push that follows. Lifting the blacklisting leaves Members as it is.
          now->Members.erase(self->Uid);
          now->BlackedMembers.push_back(self);
        } else {
          RemoveUid(now->BlackedMembers, self->Uid);
        }
      },
      std::move(onDone));
}

}  // namespace xq::stall
