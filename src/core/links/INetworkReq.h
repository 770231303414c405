#pragma once

#include <functional>
#include <string>

#include "framework/rpc/RPCResp.h"

namespace xq::framework {
class RPCRouter;
}

namespace xq::core {

// What the proxies need of the network module: the one request entry and the
// push router. The network module installs itself while it lives; until then
// (and after it goes) a stand-in answers every request at once with the
// not-connected failure and keeps push handlers in a router of its own.
class INetworkReq {
 public:
  using OnDone = std::function<void(const framework::RPCResp&)>;

  virtual ~INetworkReq() = default;

  // Sends the call and delivers exactly one reply to onDone on the main
  // thread. `block` shows the shared wait overlay while the call runs.
  virtual void Req(const std::string& action, framework::JObjectPtr param, bool block,
                   OnDone onDone, bool allowRetry = false, bool autoCloseWaitTip = true) = 0;
  // The router of the server's calls and pushes.
  virtual framework::RPCRouter& Router() = 0;

  // The installed network, or the stand-in.
  static INetworkReq& Current();
  // Installs a network (null uninstalls). The caller keeps it alive while it
  // is installed and uninstalls it before it dies.
  static void Install(INetworkReq* network);
  static bool Installed();
};

}  // namespace xq::core
