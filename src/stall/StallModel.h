#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "board/StallDeskInfo.h"
#include "core/links/ClientEvent.h"
#include "core/links/IStallModel.h"
#include "runtime/core/Lifetime.h"
#include "stall/StallConfig.h"
#include "stall/StallProxy.h"
#include "stall/StallVo.h"

namespace xq::stall {

// The chess-stall feature's module (the client's "Stall"). After every login
// it enters the current stall again, so that the player stays in it across
// reconnects.
class StallModel : public core::IStallModel {
 public:
  // evtConnect is the network module's event fired after every successful
  // login; without one the stall is not re-entered (logged at Ready).
  explicit StallModel(const core::ClientEvent* evtConnect = nullptr);
  ~StallModel() override;

  // Registers the proxy's push handlers, then listens to the connect event.
  void Ready() override;
  // Clears the stall state and stops listening to the connect event.
  void Destroy() override;

  // The desk record of the current stall with this id, or none (also when in
  // no stall). A stall game keeps the record (GameInfo::StallGame).
  std::shared_ptr<board::StallDeskInfo> DeskByID(int32_t deskID) const;

  std::optional<int32_t> NowStallID() const override;
  bool HasDesk(int32_t deskID) const override { return DeskByID(deskID) != nullptr; }
  runtime::Task<framework::RPCResp> EnterStall(int32_t id) override;
  runtime::Task<framework::RPCResp> JoinDesk(int32_t id, std::string passwd) override;

  StallVo& Vo() { return *vo_; }
  const StallVo& Vo() const { return *vo_; }
  StallProxy& Proxy() { return *proxy_; }
  StallConfig& Config() { return *config_; }

 private:
  void OnConnect();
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
