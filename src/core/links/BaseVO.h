#pragma once

#include <string>

#include "framework/rpc/RPCResp.h"

namespace xq::core {

// A feature's state as last reported by the server. Every reply of the
// feature's proxy, failed ones included, passes through DispatchReq before
// the caller sees it.
class BaseVO {
 public:
  BaseVO() = default;
  BaseVO(const BaseVO&) = delete;
  BaseVO& operator=(const BaseVO&) = delete;
  virtual ~BaseVO() = default;

  // Runs the action handler, then OnDataChangeEvent. A derived class that
  // overrides the two-argument form brings this one back with
  // `using BaseVO::DispatchReq;`.
  void DispatchReq(const framework::RPCResp& resp);

  // Handles one reply by its action name ("SignIn.GetReward"); checks
  // resp.Success() itself.
  virtual void DispatchReq(const std::string& action, const framework::RPCResp& resp) = 0;
  // Fires the feature's data-changed event; empty here.
  virtual void OnDataChangeEvent() {}
};

}  // namespace xq::core
