#include "shop/events/FirstPayProxy.h"

#include "shop/events/FirstPayVo.h"

namespace xq::shop {

core::BaseVO* FirstPayProxy::GetVo() { return vo_; }

}  // namespace xq::shop
