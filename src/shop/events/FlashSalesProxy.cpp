/*
 * Sends the flash-sale requests, both without parameters: OpenQuery drops the reply, while OnShow
 * returns it.
 */
#include "shop/events/FlashSalesProxy.h"

#include "shop/events/FlashSalesVo.h"

namespace xq::shop {

core::BaseVO* FlashSalesProxy::GetVo() { return vo_; }

runtime::Task<void> FlashSalesProxy::OpenQuery() { co_await Req(kQuery, nullptr); }

runtime::Task<framework::RPCResp> FlashSalesProxy::OnShow() {
  co_return co_await Req(kShow, nullptr);
}

}  // namespace xq::shop
