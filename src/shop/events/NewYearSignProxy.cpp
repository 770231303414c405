/*
 * Sends the sign-in query without parameters and completes once Req has finished.
 */
#include "shop/events/NewYearSignProxy.h"

#include "shop/events/NewYearSignVo.h"

namespace xq::shop {

core::BaseVO* NewYearSignProxy::GetVo() { return vo_; }

runtime::Task<void> NewYearSignProxy::LoginQuery() { co_await Req(kQuery, nullptr); }

}  // namespace xq::shop
