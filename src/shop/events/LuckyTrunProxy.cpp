/*
 * Sends the wheel's query without parameters and completes once Req has finished.
 */
#include "shop/events/LuckyTrunProxy.h"

#include "shop/events/LuckyTurnVo.h"

namespace xq::shop {

core::BaseVO* LuckyTrunProxy::GetVo() { return vo_; }

runtime::Task<void> LuckyTrunProxy::LoginQuery() { co_await Req(kQuery, nullptr); }

}  // namespace xq::shop
