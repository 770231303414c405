#pragma once

#include <string>
#include <utility>

#include "core/links/INetworkReq.h"
#include "framework/rpc/RPCResp.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/rpc/WsClient.h"
#include "json/JToken.h"

// Stands in for the network module while it lives, for tests that talk to a
// game server over a real socket: requests go straight to the RPC client,
// without the module's tips and wait overlay. Pushes reach the RPC client's
// router, or, with ownRouter, a router of its own that no push reaches.
class WsNetwork final : public xq::core::INetworkReq {
 public:
  explicit WsNetwork(xq::framework::WsClient& ws, bool ownRouter = false)
      : ws_(ws), ownRouter_(ownRouter) {
    Install(this);
  }
  ~WsNetwork() override { Install(nullptr); }
  WsNetwork(const WsNetwork&) = delete;
  WsNetwork& operator=(const WsNetwork&) = delete;

  void Req(const std::string& action, xq::json::JObjectPtr param, bool, OnDone onDone, bool,
           bool) override {
    ++pending;
    ws_.Req(action, std::move(param), [this, onDone](const xq::framework::RPCResp& r) {
      --pending;
      if (onDone) onDone(r);
    });
  }
  xq::framework::RPCRouter& Router() override { return ownRouter_ ? router_ : ws_.Router; }

  // Requests sent whose replies have not come yet.
  int pending = 0;

 private:
  xq::framework::WsClient& ws_;
  bool ownRouter_;
  xq::framework::RPCRouter router_;
};
