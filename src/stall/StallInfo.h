#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/StallDeskInfo.h"
#include "json/JToken.h"
#include "stall/StallConst.h"
#include "stall/StallMemberInfo.h"

namespace xq::stall {

using MemberPtr = std::shared_ptr<StallMemberInfo>;
using DeskPtr = std::shared_ptr<board::StallDeskInfo>;

// One chess stall: its number, master, title and notice, counts, the
// player's duty, its desks by id and its member lists.
class StallInfo {
 public:
  // Builds the record with InitWithJson; throws its errors.
  explicit StallInfo(const json::JToken& json);

  // Reads a stall object: "id", "owner", "title", "ownerName", "createTime"
  // and "notice" are required, "hot", "online" (0), "collect" (false) and
  // "duty" (Member) optional; every desk of "desks" is read, and those whose
  // id is new are added (held desks stay as they are). The member lists are
  // forgotten. The whole object is read before anything is applied, so a
  // stall that fails (json::JInvalidTypeException) leaves the record as it was.
  void InitWithJson(const json::JToken& json);

  // The number with at least six digits ("000007", "-000001").
  std::string StallID() const;
  // The player's own member record, searched in the entered stall.
  MemberPtr MyMemberInfo() const;
  // "ChessStall.Delete" {"id"} (blocking, no retry), then onDone(success);
  // changes no state itself.
  void Delete(std::function<void(bool)> onDone) const;

  int ID = 0;
  int Owner = 0;
  std::string Title;
  int Hot = 0;
  std::string OwnerName;
  int64_t CreateTime = 0;
  std::string Notice;
  int OnlineCount = 0;
  bool Collected = false;
  bool IsGmStall = false;
  std::map<int, MemberPtr> Members;
  std::vector<MemberPtr> BanSpeakMembers;
  std::vector<MemberPtr> BlackedMembers;
  std::map<int, DeskPtr> Desks;
  StallDuty MyDuty = StallDuty::Member;
};

using StallPtr = std::shared_ptr<StallInfo>;

}  // namespace xq::stall
