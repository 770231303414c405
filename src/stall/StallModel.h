#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/StallDeskInfo.h"
#include "core/links/ClientEvent.h"
#include "core/links/IStallModel.h"
#include "json/JToken.h"
#include "runtime/core/Lifetime.h"
#include "stall/StallConfig.h"
#include "stall/StallProxy.h"
#include "stall/StallVo.h"

namespace xq::stall {

// The chess stall's module (the client's "Stall"): owns the stall state, its
// requests and its empty config. On every connect it registers the state's
// push handlers under "Stall" and enters again the stall the player last
// entered and has not left. It also offers the lookups and list orders the
// replies, pushes and screens share, and remembers the host's last choices.
class StallModel : public core::IStallModel {
 public:
  // evtConnect is the network module's event fired after every successful
  // login; without one nothing happens on connect (logged at Ready).
  explicit StallModel(const core::ClientEvent* evtConnect = nullptr);
  ~StallModel() override;

  // The client's stall module, or the newest one made while no client has
  // one (tests), or null.
  static StallModel* Ins();

  void Ready() override;
  // Clears the stall state (LastStallId stays) and stops listening.
  void Destroy() override;

  // The signed-in player's id (the player module's; a test may set its own).
  int MyPlayerID() const;
  std::function<int()> PlayerIdSource;

  // Lookups in the entered stall; none when no stall is entered.
  MemberPtr MemberInfoByID(int uid) const { return vo_->MemberInfoByID(uid); }
  DeskPtr DeskByID(int32_t deskID) const { return vo_->DeskByID(deskID); }
  static std::string GetDeskName(const board::StallDeskInfo& info);
  // Desks with a free seat (no live desk, or a seat empty).
  static int StallInfoDeskNum(const StallInfo& info);
  bool GetMyBlackStateByStallId() const override;
  // The stalls of one list (1 mine, 2 hot, 3 liked) in display order: on the
  // hot list the official stall first, then higher hot value, shorter
  // notice, and the greater notice; any other index gives none.
  std::vector<StallPtr> StallHotSort(int index) const;
  static std::vector<StallPtr> StallHotSort(const StallVo& vo, int index);
  // The ids of one list as a JSON array (empty for any other index).
  json::JArrayPtr GetParam(int queryIndex) const { return GetParam(*vo_, queryIndex); }
  static json::JArrayPtr GetParam(const StallVo& vo, int queryIndex);

  // Shared state changes of the replies and pushes.
  static void SetTitleAndNotice(StallInfo& info, std::string title, std::string notice);
  static void ClearDesc(board::StallDeskInfo& info) { info.Desc.clear(); }
  static void OnMemberEnter(StallInfo& info, MemberPtr member);
  static void OnMemberLeave(StallInfo& info, int uid);
  // New live desk state from json; an open game board of this very desk is
  // pointed at it (a board at another desk keeps its own).
  static void OnPlayerJoin(board::StallDeskInfo& info, const json::JToken& json);
  static void OnPlayerLeave(board::StallDeskInfo& info, int uid);

  // The host's last choices in the stake and timing dialogs.
  int coin = 0;
  int totalNum = 0;
  int stepNum = 0;
  int countDownNum = 0;

  // What the client core asks.
  std::optional<int32_t> NowStallID() const override;
  bool HasDesk(int32_t deskID) const override { return DeskByID(deskID) != nullptr; }
  runtime::Task<framework::RPCResp> EnterStall(int32_t id) override;
  runtime::Task<framework::RPCResp> JoinDesk(int32_t id,
                                             std::optional<std::string> passwd) override;
  runtime::Task<framework::RPCResp> LeaveStallDesk() override;
  runtime::Task<framework::RPCResp> ChangeReady(bool ready) override;
  runtime::Task<framework::RPCResp> KickStallDesk(int32_t id, int uid) override;
  runtime::Task<framework::RPCResp> EditStallDeskRule(int32_t id, int totalTime, int stepTime,
                                                      int countDown) override;
  // Leaves the entered stall (a failed reply without one).
  runtime::Task<framework::RPCResp> Leave() override;

  StallVo& Vo() { return *vo_; }
  const StallVo& Vo() const { return *vo_; }
  StallProxy& Proxy() { return *proxy_; }
  StallConfig& Config() { return *config_; }

  // The connect hook (public for the module's tests).
  void OnConnect();

 private:
  runtime::Task<void> ReEnter(int32_t stallID);
  void StopListening();

  StallVo* vo_;
  StallProxy* proxy_;
  StallConfig* config_;
  const core::ClientEvent* evtConnect_;
  core::ListenerHandle connectHandle_ = 0;
  runtime::Lifetime life_;
};

}  // namespace xq::stall
