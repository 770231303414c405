/*
 * Sends the first-purchase request with the row id as its one parameter and returns the reply to
 * the caller.
 */
#include "shop/events/FirstPayProxy.h"

#include "shop/events/FirstPayVo.h"

namespace xq::shop {

core::BaseVO* FirstPayProxy::GetVo() { return vo_; }

runtime::Task<framework::RPCResp> FirstPayProxy::BuyFirstPayReq(int id) {
  auto param = json::JObject::New();
  param->Add("id", id);
  co_return co_await Req(BuyFirstPay, param, true);
}

}  // namespace xq::shop
