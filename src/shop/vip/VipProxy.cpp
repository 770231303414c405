#include "shop/vip/VipProxy.h"

#include "shop/vip/VipVo.h"

namespace xq::shop {

core::BaseVO* VipProxy::GetVo() { return vo_; }

}  // namespace xq::shop
