#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/links/BaseVO.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCRouter.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Task.h"
#include "stall/StallInfo.h"

namespace xq::stall {

class StallModel;

// The chess stall's client-side state, fed by the replies of the stall
// requests and by the server's "Stall" pushes. A record may be held by
// several maps at once; changing it through one changes it for all.
class StallVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;

  // Applies one reply by its action (exact case); any other action is
  // ignored. A failed reply changes nothing, except a refused
  // "ChessStall.Enter", which drops that stall from the three maps and fires
  // EventOnMemberEnter. A payload that is not a readable record throws the
  // JSON layer's error, which fails the awaiting request.
  void DispatchReq(const std::string& action, const framework::RPCResp& resp) override;

  // Forgets the entered stall and empties the three stall maps; LastStallId
  // and the rest stay.
  void Clean();

  // Binds the 15 push handlers under "Stall", replacing earlier ones.
  void RegisterPushes(framework::RPCRouter& router);

  // The member of the entered stall with this uid (members first, then the
  // black list), or none.
  MemberPtr MemberInfoByID(int uid) const;
  // The desk of the entered stall with this id, or none.
  DeskPtr DeskByID(int deskID) const;

  std::map<int, StallPtr> Stalls;
  std::map<int, StallPtr> CollectedStalls;
  std::map<int, StallPtr> HotStalls;
  StallPtr NowStall;
  DeskPtr DeskInfo;  // the desk last sat down at
  StallPtr GmStall;
  int StallDeskId = 0;  // the desk about to be watched, set by the screens
  std::optional<int> LastStallId;
  int CreateNum = 0;
  int RefreshStallNum = 0;
  std::map<int, bool> blackDic;

  // The push handlers, by their method names.
  void OnMemberEnter(const framework::RPCReqPtr& req);
  void OnMemberLeave(const framework::RPCReqPtr& req);
  void OnMemberStateChange(const framework::RPCReqPtr& req);
  void OnBuyDesk(const framework::RPCReqPtr& req);
  void OnStallTitleChange(const framework::RPCReqPtr& req);
  void OnPlayerJoinDesk(const framework::RPCReqPtr& req);
  void OnPlayerLeaveDesk(const framework::RPCReqPtr& req);
  void OnStart(const framework::RPCReqPtr& req);
  void OnStallDeskChange(const framework::RPCReqPtr& req);
  void OnBlack(const framework::RPCReqPtr& req);
  void OnChangeDuty(const framework::RPCReqPtr& req);
  void OnSpeak(const framework::RPCReqPtr& req);
  void OnWatcherChange(const framework::RPCReqPtr& req);
  void OnChangeCoin(const framework::RPCReqPtr& req);
  void OnChangeSetting(const framework::RPCReqPtr& req);

  // The module that owns this state (its proxy and the player's id).
  void SetModel(StallModel* model) { model_ = model; }

 private:
  void GetMyStall(const framework::RPCResp& resp);
  void CreateStall(const framework::RPCResp& resp);
  void AddHotStalls(const framework::RPCResp& resp);
  void GetGmStall(const framework::RPCResp& resp);
  void EnterStall(const framework::RPCResp& resp);
  void GetStallsHot(const framework::RPCResp& resp);
  void GetMembers(const framework::RPCResp& resp);
  void BuyDesk(const framework::RPCResp& resp);
  void GetMembersState(const framework::RPCResp& resp);
  void JoinDesk(const framework::RPCResp& resp);
  void LeaveStallDesk();
  runtime::Task<void> BlackOut(int stallId);
  int MyID() const;
  // The entered stall when its id is id, else none.
  StallPtr Matching(int id) const;

  StallModel* model_ = nullptr;
  runtime::Lifetime life_;
};

}  // namespace xq::stall
