#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/player/PlayerInfo.h"
#include "json/JToken.h"
#include "stall/StallConst.h"

namespace xq::stall {

// One member of a stall, built from a member object of the server.
class StallMemberInfo : public std::enable_shared_from_this<StallMemberInfo> {
 public:
  // "id", "duty" and "lastTime" are required (json::JInvalidTypeException
  // otherwise); "black", "speak" (false), "state" (Other) and "stallDeskId"
  // (-1) are optional; the public card is read from the same object.
  explicit StallMemberInfo(const json::JToken& json);

  void ChangeDuty(StallDuty duty) { StallDuty = duty; }
  void SetSpeak(bool banSpeak) { BanSpeak = banSpeak; }

  // Requests for this member in the entered stall, sent straight to the
  // network (blocking, no retry); on success the change is applied to this
  // record and the entered stall's lists, then onDone(success). The record
  // must be held by a shared pointer; a record gone before the reply takes
  // nothing.
  void SetStallMemberDuty(StallDuty duty, std::function<void(bool)> onDone);
  void SetStallMemberSpeakForbid(bool forbid, std::function<void(bool)> onDone);
  void SetStallMemberBlack(bool black, std::function<void(bool)> onDone);

  int Uid = 0;
  stall::StallDuty StallDuty = StallDuty::Member;
  bool Blacked = false;
  bool BanSpeak = false;
  stall::StallPlayerState StallPlayerState = StallPlayerState::Other;
  core::PlayerInfo PlayerInfo;
  int64_t OfflineTime = 0;
  int StallDeskID = -1;
};

}  // namespace xq::stall
