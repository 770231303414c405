/*
 * Hands out the proxy's vo_ as the general core::BaseVO pointer.
 */
#include "lobby/RankProxy.h"

#include "lobby/RankVo.h"

namespace xq::lobby {

core::BaseVO* RankProxy::GetVo() { return vo_; }

}  // namespace xq::lobby
