/*
 * Fills a stall record from a server object, formats its number, finds the player's own member
 * record through StallModel, and sends the delete request.
 */
#include "stall/StallInfo.h"

#include <cstdio>
#include <utility>

#include "core/links/INetworkReq.h"
#include "stall/StallModel.h"

namespace xq::stall {

StallInfo::StallInfo(const json::JToken& json) { InitWithJson(json); }

void StallInfo::InitWithJson(const json::JToken& json) {
  // Everything is read into locals first: a bad key throws before the held
  // record has changed.
  int id = json["id"]->AsInt();
  int owner = json["owner"]->AsInt();
  std::string title = json["title"]->AsString();
  int hot = json["hot"]->OptInt(0);
  std::string ownerName = json["ownerName"]->AsString();
  int64_t createTime = json["createTime"]->AsLong();
  std::string notice = json["notice"]->AsString();
  int online = json["online"]->OptInt(0);
  bool collected = json["collect"]->OptBool(false);
  StallDuty duty = json["duty"]->OptEnum(StallDuty::Member);
  std::vector<DeskPtr> desks;
  if (json::JTokenPtr list = json["desks"]; !list->IsNone()) {
    for (const json::JTokenPtr& d : *list->AsArray()) {
      desks.push_back(std::make_shared<board::StallDeskInfo>(*d));
    }
  }

  ID = id;
  Owner = owner;
  Title = std::move(title);
  Hot = hot;
  OwnerName = std::move(ownerName);
  CreateTime = createTime;
  Notice = std::move(notice);
  OnlineCount = online;
  Collected = collected;
  MyDuty = duty;
  IsGmStall = false;
  // emplace keeps an entry whose id is already there. With desk 3 held and 3 and 4 read, the held
  // 3 stays the same object for whoever shares it, and only 4 is added.
  for (DeskPtr& d : desks) Desks.emplace(d->ID, std::move(d));
  Members.clear();
  BanSpeakMembers.clear();
  BlackedMembers.clear();
}

std::string StallInfo::StallID() const {
  // Widened to 64 bits so that negating the smallest int cannot overflow.
  int64_t n = ID;
  char buf[32];
  if (n < 0) {
    // The sign is written apart from the padding because "%06lld" counts it in the width: -1 would
    // give "-00001" instead of "-000001".
    std::snprintf(buf, sizeof buf, "-%06lld", static_cast<long long>(-n));
  } else {
    std::snprintf(buf, sizeof buf, "%06lld", static_cast<long long>(n));
  }
  return buf;
}

MemberPtr StallInfo::MyMemberInfo() const {
  StallModel* model = StallModel::Ins();
  return model ? model->MemberInfoByID(model->MyPlayerID()) : nullptr;
}

void StallInfo::Delete(std::function<void(bool)> onDone) const {
  json::JObjectPtr param = json::JObject::New();
  param->Add("id", ID);
  core::INetworkReq::Current().Req(
      StallConst::StallDelete, param, true,
      [onDone = std::move(onDone)](const framework::RPCResp& r) {
        if (onDone) onDone(r.Success());
      },
      false, true);
}

}  // namespace xq::stall
