#pragma once

#include <string>

#include "core/links/AutoResetEvent.h"
#include "framework/rpc/RPCResp.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Task.h"

namespace xq::core {

class BaseVO;

// A feature's server requests. Each request goes through the network module;
// its reply is handed to the value object first and then to the awaiting
// caller, so the caller sees the feature's state already updated.
class BaseProxy {
 public:
  BaseProxy() = default;
  BaseProxy(const BaseProxy&) = delete;
  BaseProxy& operator=(const BaseProxy&) = delete;
  virtual ~BaseProxy() = default;

  // The value object that receives every reply of this proxy, or null.
  virtual BaseVO* GetVo() = 0;
  // Registers the feature's push handlers (INetworkReq::Current().Router()).
  virtual void RPCRouterRegister() {}
  // Requests that must finish before a login counts as done.
  virtual runtime::Task<void> LoginQuery();
  // Requests that may finish later.
  virtual runtime::Task<void> OpenQuery();

  // One request: action is "Group.Method", param may be null, block shows the
  // wait overlay. Completes with the reply, failures included, after the
  // value object has handled it; fails only when the value object's handling
  // throws (with that error).
  runtime::Task<framework::RPCResp> Req(std::string action, framework::JObjectPtr param,
                                        bool block = false);

  runtime::Task<void> _LoginQuery();
  // Clears IsQueryFinish, runs OpenQuery and, when it completes normally, sets
  // IsQueryFinish and signals OpenQuery_ARE.
  runtime::Task<void> _OpenQuery();

  // Work that belongs to this proxy (its open query) dies with it.
  runtime::OwnerToken Token() const { return life_.Token(); }

  bool IsQueryFinish = false;
  AutoResetEvent OpenQuery_ARE{false};

 private:
  runtime::Lifetime life_;
};

}  // namespace xq::core
