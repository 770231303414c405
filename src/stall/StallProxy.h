#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/links/BaseProxy.h"
#include "stall/StallConst.h"

namespace xq::stall {

class StallVo;
class StallInfo;

// The chess stall's server requests, one per action. Each completes with
// the reply, failures included, after the stall state has applied it. Every
// request blocks with the wait overlay except the online-count refresh;
// none is retried. The proxy registers no push handlers (the module does on
// each connect) and has no login or open query.
class StallProxy : public core::BaseProxy {
 public:
  using Resp = runtime::Task<framework::RPCResp>;
  // Kept for callers of the least form.
  static constexpr const char* kEnterStall = StallConst::StallEnter;
  static constexpr const char* kJoinDesk = StallConst::JoinDesk;

  explicit StallProxy(StallVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;

  Resp GetMyStall();
  // {"title", "notice": the localised ready notice}.
  Resp CreateStall(std::string title);
  Resp GetHotStall();
  Resp EnterStall(int32_t id);
  // "ChessStall.CancelCollect" for a liked stall, else "ChessStall.Collect".
  Resp CancelCollect(int32_t id);
  // {"ids": the stall ids of the hall tab's list}; does not block.
  Resp GetStallsHot(int queryIndex);
  Resp ChangeStallTitleAndNotice(const StallInfo& info, std::string newTitle, std::string notice);
  Resp ClearAllDeskDesc(const StallInfo& info);
  Resp GetMembers(int32_t id);
  Resp Leave(int32_t id);
  Resp Delete(int32_t id);
  Resp BuyDesk(int32_t id, int amount, int day);
  Resp GetMembersState(int32_t id, int uid);
  Resp SetStallMemberDuty(int32_t id, int uid, int duty);
  // These two name the entered stall.
  Resp SetStallMemberSpeakForbid(int uid, bool forbid);
  Resp SetStallMemberBlack(int uid, bool back);
  // "passwd" is null without a password.
  Resp JoinDesk(int32_t id, std::optional<std::string> passwd);
  Resp LeaveStallDesk();
  Resp GetTestStall(int num);
  Resp ChangeReady(bool ready);
  Resp GetGmStall();
  Resp ChangeDesc(int32_t id, std::string desc);
  Resp ChangePasswd(int32_t id, std::string passwd);
  Resp SelectDeskCoin(int32_t id, int coin);
  Resp EditStallDeskRule(int32_t id, int totalTime, int stepTime, int countDown);
  // {"deskid": the live desk's id, "passwd"} (null without a password).
  Resp EnterStallDeskWatch(int32_t deskId, std::optional<std::string> passwd);
  Resp LeaveStallDeskWatch();
  Resp KickStallDesk(int32_t id, int uid);

 private:
  Resp Send(const char* action, framework::JObjectPtr param, bool block = true);

  StallVo* vo_;
};

}  // namespace xq::stall
