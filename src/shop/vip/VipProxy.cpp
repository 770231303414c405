/*
 * Sends the VIP grant request with the row id and hands back the awaited reply.
 */
#include "shop/vip/VipProxy.h"

#include "shop/vip/VipVo.h"

namespace xq::shop {

core::BaseVO* VipProxy::GetVo() { return vo_; }

runtime::Task<framework::RPCResp> VipProxy::OnGetReward(int id) {
  auto param = json::JObject::New();
  param->Add("id", id);
  co_return co_await Req(GetReward, param, true);
}

}  // namespace xq::shop
