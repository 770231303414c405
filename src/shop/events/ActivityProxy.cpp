/*
 * Sends the activity query with the ids and versions the config holds at that moment; the login
 * query awaits it and drops the response.
 */
#include "shop/events/ActivityProxy.h"

#include "shop/events/ActivityConfig.h"
#include "shop/events/ActivityVo.h"

namespace xq::shop {

core::BaseVO* ActivityProxy::GetVo() { return vo_; }

runtime::Task<void> ActivityProxy::LoginQuery() { co_await OnQuery(); }

runtime::Task<framework::RPCResp> ActivityProxy::OnQuery() {
  auto param = json::JObject::New();
  param->Add("list", config_->QueryList());
  co_return co_await Req(kQuery, param, true);
}

}  // namespace xq::shop
