/*
 * Returns vo_ as a core::BaseVO pointer, with the concrete class's header included.
 */
#include "shop/FirstPayProxy.h"

#include "shop/FirstPayVo.h"

namespace xq::shop {

core::BaseVO* FirstPayProxy::GetVo() { return vo_; }

}  // namespace xq::shop
