/*
 * Turns the network module's callback request into an awaitable one and gives each reply to the
 * value object before the caller resumes. The query wrappers run the feature's own overrides, and
 * the open one also publishes its completion through a flag and an event.
 */
#include "core/links/BaseProxy.h"

#include <exception>
#include <utility>

#include "core/links/BaseVO.h"
#include "core/links/INetworkReq.h"

namespace xq::core {

namespace {

// What the network callback hands to the awaiting coroutine: the reply, plus the error if the
// value object threw while handling it.
struct Outcome {
  framework::RPCResp resp;
  std::exception_ptr error;
};

}  // namespace

runtime::Task<void> BaseProxy::LoginQuery() { co_return; }

runtime::Task<void> BaseProxy::OpenQuery() { co_return; }

runtime::Task<framework::RPCResp> BaseProxy::Req(std::string action, framework::JObjectPtr param,
                                                 bool block) {
  runtime::Completion<Outcome> result;
  runtime::OwnerToken alive = life_.Token();
  // The value object is updated when the reply arrives, even when the caller
  // has gone meanwhile; a proxy that has died updates nothing.
  INetworkReq::Current().Req(
      action, std::move(param), block,
      [this, alive, result](const framework::RPCResp& resp) {
        Outcome out{resp, nullptr};
        // Has to come before GetVo, because the captured this dangles once the proxy is gone. The
        // awaiting caller still gets the reply.
        if (!alive.expired()) {
          try {
            if (BaseVO* vo = GetVo()) vo->DispatchReq(resp);
          } catch (...) {
            // Kept for Req to rethrow in the caller, so that the error does not escape into the
            // network module and the result below is still resolved.
            out.error = std::current_exception();
          }
        }
        result.Resolve(std::move(out));
      },
      false, true);
  Outcome out = co_await result;
  if (out.error) std::rethrow_exception(out.error);
  co_return std::move(out.resp);
}

runtime::Task<void> BaseProxy::_LoginQuery() { co_await LoginQuery(); }

runtime::Task<void> BaseProxy::_OpenQuery() {
  IsQueryFinish = false;
  co_await OpenQuery();
  IsQueryFinish = true;
  // Signalled after the flag is set, so a waiter that resumes sees the query as finished.
  OpenQuery_ARE.Set();
}

}  // namespace xq::core
