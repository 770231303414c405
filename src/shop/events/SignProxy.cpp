/*
 * Sends the sign-in state query and completes once Req has finished.
 */
#include "shop/events/SignProxy.h"

#include "shop/events/SignVo.h"

namespace xq::shop {

core::BaseVO* SignProxy::GetVo() { return vo_; }

runtime::Task<void> SignProxy::LoginQuery() { co_await Req(kQuery, nullptr); }

}  // namespace xq::shop
