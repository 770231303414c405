/*
 * Sends the time-box query without parameters and completes once Req has finished.
 */
#include "shop/events/TimeBoxProxy.h"

#include "shop/events/TimeBoxVo.h"

namespace xq::shop {

core::BaseVO* TimeBoxProxy::GetVo() { return vo_; }

runtime::Task<void> TimeBoxProxy::LoginQuery() { co_await Req(kQuery, nullptr); }

}  // namespace xq::shop
