/*
 * Sends the online-gift query without parameters and drops the returned reply.
 */
#include "shop/events/OnlineGiftProxy.h"

#include "shop/events/OnlineGiftVo.h"

namespace xq::shop {

core::BaseVO* OnlineGiftProxy::GetVo() { return vo_; }

runtime::Task<void> OnlineGiftProxy::OpenQuery() { co_await Req(kQuery, nullptr); }

}  // namespace xq::shop
