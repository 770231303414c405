#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "framework/rpc/RPCReq.h"
#include "runtime/core/Lifetime.h"

namespace xq::framework {

// Maps the server's call actions "Module.Method" to handlers. Handlers are
// registered with an owner token: a handler whose owner has died is never
// called, and an owner removes only its own handlers. Main thread only.
class RPCRouter {
 public:
  // Error text of the reply to a call that no handler serves.
  static constexpr const char* kUnsupported = "RPC请求不支持";
  static constexpr const char* kBadAction = "RPC action should be Module.Method";

  // Binds one handler; an existing handler of the same name is replaced,
  // whoever registered it.
  void Register(std::string_view module, std::string_view method, OnRPCReq handler,
                runtime::OwnerToken owner = {});
  // The same with the action as "Module.Method"; any other form is refused
  // with a logged error and false.
  bool Register(std::string_view action, OnRPCReq handler, runtime::OwnerToken owner = {});
  // An object's handlers: every (method, handler) pair under one module and owner.
  void Register(std::string_view module, runtime::OwnerToken owner,
                std::initializer_list<std::pair<std::string_view, OnRPCReq>> handlers);

  // Drops every handler of the module, whoever registered it.
  void Remove(std::string_view module);
  void Remove(std::string_view module, std::string_view method);
  // Drops the handlers the owner registered under the module.
  void Remove(std::string_view module, const runtime::OwnerToken& owner);
  // Drops every handler the owner registered.
  void Remove(const runtime::OwnerToken& owner);
  void RemoveAll();

  // The live handler of the action, or null (also for an action with other
  // than exactly one dot).
  OnRPCReq Get(std::string_view action) const;
  size_t HandlerCount() const;

  // Runs the call's handler. A call nobody serves is answered with
  // kUnsupported (a push is dropped); a handler that throws is logged and
  // sends nothing.
  void Dispatch(const RPCReqPtr& req) const;

 private:
  struct Entry {
    OnRPCReq handler;
    runtime::OwnerToken owner;
  };
  using Methods = std::map<std::string, Entry, std::less<>>;
  std::map<std::string, Methods, std::less<>> modules_;
};

// Splits "Module.Method" at its one dot; false for any other number of dots.
bool SplitAction(std::string_view action, std::string_view& module, std::string_view& method);

}  // namespace xq::framework
