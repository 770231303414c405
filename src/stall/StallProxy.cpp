#include "stall/StallProxy.h"

#include <utility>

#include "stall/StallVo.h"

namespace xq::stall {

core::BaseVO* StallProxy::GetVo() { return vo_; }

runtime::Task<framework::RPCResp> StallProxy::EnterStall(int32_t id) {
  auto param = json::JObject::New();
  param->Add("id", id);
  co_return co_await Req(kEnterStall, std::move(param), true);
}

runtime::Task<framework::RPCResp> StallProxy::JoinDesk(int32_t id, std::string passwd) {
  auto param = json::JObject::New();
  param->Add("id", id);
  param->Add("passwd", std::move(passwd));
  co_return co_await Req(kJoinDesk, std::move(param), true);
}

}  // namespace xq::stall
