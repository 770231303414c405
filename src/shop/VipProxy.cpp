/*
 * Returns vo_ as a core::BaseVO pointer, with the concrete class's header included.
 */
#include "shop/VipProxy.h"

#include "shop/VipVo.h"

namespace xq::shop {

core::BaseVO* VipProxy::GetVo() { return vo_; }

}  // namespace xq::shop
