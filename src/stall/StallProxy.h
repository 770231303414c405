#pragma once

#include <cstdint>
#include <string>

#include "core/links/BaseProxy.h"

namespace xq::stall {

class StallVo;

// The chess-stall feature's requests. It registers no push handlers and has
// no login or open query.
class StallProxy : public core::BaseProxy {
 public:
  static constexpr const char* kEnterStall = "ChessStall.Enter";
  static constexpr const char* kJoinDesk = "StallDesk.Enter";

  explicit StallProxy(StallVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;

  // {"id": id}; the value object takes the stall of a successful reply.
  // Completes with the reply, failures included.
  runtime::Task<framework::RPCResp> EnterStall(int32_t id);
  // {"id": id, "passwd": passwd}; completes with the reply, failures included.
  runtime::Task<framework::RPCResp> JoinDesk(int32_t id, std::string passwd);

 private:
  StallVo* vo_;
};

}  // namespace xq::stall
