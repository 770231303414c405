#pragma once

#include <memory>
#include <string>

#include "core/links/BaseVO.h"
#include "stall/StallInfo.h"

namespace xq::stall {

// The chess-stall feature's state: the stall the player has entered.
class StallVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;

  // A successful "ChessStall.Enter" makes the stall of its result the current
  // one; a failed reply, or a result that is not a readable stall (logged),
  // changes nothing.
  void DispatchReq(const std::string& action, const framework::RPCResp& resp) override;

  // Forgets the current stall.
  void Clean();

  // The stall the player has entered, or none.
  std::shared_ptr<StallInfo> NowStall;
};

}  // namespace xq::stall
