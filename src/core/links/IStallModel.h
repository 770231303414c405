#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/links/BaseModel.h"
#include "framework/rpc/RPCResp.h"
#include "runtime/core/Task.h"

namespace xq::core {

// What the client core calls on the chess-stall feature's module (the
// client's module 12, "Stall"). The desk records themselves (with their desk
// state and clock rule) belong to the layers above; the core asks by id.
class IStallModel : public BaseModel {
 public:
  // The id of the current stall (Vo.NowStall.ID), none while in no stall.
  virtual std::optional<int32_t> NowStallID() const = 0;
  // Whether the current stall has a desk with this id (DeskByID is not none).
  virtual bool HasDesk(int32_t deskID) const = 0;
  // "ChessStall.Enter" {"id"}: completes with the reply, failures included.
  virtual runtime::Task<framework::RPCResp> EnterStall(int32_t id) = 0;
  // "StallDesk.Enter" {"id", "passwd"}, the password null when there is
  // none: completes with the reply, failures included.
  virtual runtime::Task<framework::RPCResp> JoinDesk(int32_t id,
                                                     std::optional<std::string> passwd) = 0;

  // What the game board asks of the stall desk it plays at. Each completes
  // with the reply, failures included, after the stall state has applied it;
  // a stall feature that does not serve one fails it at once.
  // "Desk.Leave": the seat is freed and the screens return to the stall.
  virtual runtime::Task<framework::RPCResp> LeaveStallDesk() { return Unserved(); }
  // "Desk.ChangeReady" {"ready"}: the own readiness at the stall desk.
  virtual runtime::Task<framework::RPCResp> ChangeReady(bool) { return Unserved(); }
  // "StallDesk.KickPlayer" {id, uid}: the desk's opponent seat is cleared.
  virtual runtime::Task<framework::RPCResp> KickStallDesk(int32_t, int) { return Unserved(); }
  // "StallDesk.ChangeSetting" {id, totalTime, stepTime, countDown} (seconds).
  virtual runtime::Task<framework::RPCResp> EditStallDeskRule(int32_t, int, int, int) {
    return Unserved();
  }
  // "ChessStall.Leave" {"id"} of the entered stall.
  virtual runtime::Task<framework::RPCResp> Leave() { return Unserved(); }
  // Whether the signed-in player is blacklisted in the entered stall.
  virtual bool GetMyBlackStateByStallId() const { return false; }

 private:
  static runtime::Task<framework::RPCResp> Unserved() {
    co_return framework::RPCResp(nullptr, std::string("stall request not served"), nullptr,
                                 nullptr);
  }
};

}  // namespace xq::core
