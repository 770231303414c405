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
};

}  // namespace xq::core
