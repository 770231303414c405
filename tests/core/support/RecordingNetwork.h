#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/links/BaseProxy.h"
#include "core/links/INetworkReq.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCResp.h"
#include "framework/rpc/RPCRouter.h"
#include "json/JToken.h"
#include "runtime/core/Task.h"
#include "runtime/core/TestDriver.h"

// Stands in for the network module while it lives: records every request and
// answers it at once with the scripted result (or error) of its action.
class RecordingNetwork : public xq::core::INetworkReq {
 public:
  struct Call {
    std::string action;
    xq::json::JObjectPtr param;
    bool block;
  };

  RecordingNetwork() { Install(this); }
  ~RecordingNetwork() override { Install(nullptr); }

  void Req(const std::string& action, xq::json::JObjectPtr param, bool block, OnDone onDone, bool,
           bool) override {
    calls.push_back({action, param, block});
    std::optional<std::string> error;
    if (auto e = errors.find(action); e != errors.end()) error = e->second;
    xq::json::JTokenPtr ret = xq::json::JNull::New();
    if (auto r = results.find(action); r != results.end()) ret = r->second;
    // A caller may ignore the reply (the location upload does).
    if (onDone)
      onDone(xq::framework::RPCResp(xq::framework::RPCReq::Make(1, action, param), error, ret,
                                    nullptr));
  }
  xq::framework::RPCRouter& Router() override { return router; }

  std::vector<std::string> Actions() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.action);
    return out;
  }

  std::vector<Call> calls;
  std::map<std::string, xq::json::JTokenPtr> results;
  std::map<std::string, std::string> errors;
  xq::framework::RPCRouter router;
};

// The actions a proxy sends in its login query and in its open query, as the
// client runs them after a login.
struct QueryActions {
  std::vector<std::string> login;
  std::vector<std::string> open;
  bool openFinished = false;
};

inline QueryActions RunQueries(xq::core::BaseProxy& proxy, RecordingNetwork& net,
                               xq::runtime::TestDriver& driver) {
  QueryActions out;
  net.calls.clear();
  xq::runtime::Spawn(proxy._LoginQuery());
  driver.Steps(2);
  out.login = net.Actions();
  net.calls.clear();
  xq::runtime::Spawn(proxy._OpenQuery());
  driver.Steps(2);
  out.open = net.Actions();
  out.openFinished = proxy.IsQueryFinish;
  return out;
}
