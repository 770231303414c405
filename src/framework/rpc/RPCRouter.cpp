#include "framework/rpc/RPCRouter.h"

#include <exception>

#include "runtime/core/Log.h"

namespace xq::framework {

namespace {

bool SameOwner(const runtime::OwnerToken& a, const runtime::OwnerToken& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

bool SplitAction(std::string_view action, std::string_view& module, std::string_view& method) {
  size_t dot = action.find('.');
  if (dot == std::string_view::npos || action.find('.', dot + 1) != std::string_view::npos) {
    return false;
  }
  module = action.substr(0, dot);
  method = action.substr(dot + 1);
  return true;
}

void RPCRouter::Register(std::string_view module, std::string_view method, OnRPCReq handler,
                         runtime::OwnerToken owner) {
  auto m = modules_.find(module);
  if (m == modules_.end()) m = modules_.emplace(std::string(module), Methods{}).first;
  m->second.insert_or_assign(std::string(method), Entry{std::move(handler), std::move(owner)});
}

bool RPCRouter::Register(std::string_view action, OnRPCReq handler, runtime::OwnerToken owner) {
  std::string_view module, method;
  if (!SplitAction(action, module, method)) {
    runtime::Log::Error(std::string(kBadAction) + ": " + std::string(action));
    return false;
  }
  Register(module, method, std::move(handler), std::move(owner));
  return true;
}

void RPCRouter::Register(std::string_view module, runtime::OwnerToken owner,
                         std::initializer_list<std::pair<std::string_view, OnRPCReq>> handlers) {
  for (const auto& [method, handler] : handlers) Register(module, method, handler, owner);
}

void RPCRouter::Remove(std::string_view module) {
  if (auto m = modules_.find(module); m != modules_.end()) modules_.erase(m);
}

void RPCRouter::Remove(std::string_view module, std::string_view method) {
  auto m = modules_.find(module);
  if (m == modules_.end()) return;
  if (auto e = m->second.find(method); e != m->second.end()) m->second.erase(e);
}

void RPCRouter::Remove(std::string_view module, const runtime::OwnerToken& owner) {
  auto m = modules_.find(module);
  if (m == modules_.end()) return;
  std::erase_if(m->second, [&](const auto& kv) { return SameOwner(kv.second.owner, owner); });
}

void RPCRouter::Remove(const runtime::OwnerToken& owner) {
  for (auto& [name, methods] : modules_) {
    std::erase_if(methods, [&](const auto& kv) { return SameOwner(kv.second.owner, owner); });
  }
}

void RPCRouter::RemoveAll() { modules_.clear(); }

OnRPCReq RPCRouter::Get(std::string_view action) const {
  std::string_view module, method;
  if (!SplitAction(action, module, method)) return nullptr;
  auto m = modules_.find(module);
  if (m == modules_.end()) return nullptr;
  auto e = m->second.find(method);
  if (e == m->second.end() || !runtime::OwnerAlive(e->second.owner)) return nullptr;
  return e->second.handler;
}

size_t RPCRouter::HandlerCount() const {
  size_t n = 0;
  for (const auto& [name, methods] : modules_) {
    for (const auto& [method, e] : methods) n += runtime::OwnerAlive(e.owner) ? 1 : 0;
  }
  return n;
}

void RPCRouter::Dispatch(const RPCReqPtr& req) const {
  OnRPCReq handler = Get(req->Action);
  if (!handler) {
    req->RetError(kUnsupported);
    return;
  }
  try {
    handler(req);
  } catch (const std::exception& e) {
    runtime::Log::Error(std::string("RPC处理发生异常 ") + req->Action + ": " + e.what());
  } catch (...) {
    runtime::Log::Error("RPC处理发生异常 " + req->Action);
  }
}

}  // namespace xq::framework
