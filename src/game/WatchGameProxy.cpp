/*
 * Hands out the stored vo pointer as its base type.
 */
#include "game/WatchGameProxy.h"

#include "game/WatchGameVo.h"

namespace xq::game {

core::BaseVO* WatchGameProxy::GetVo() { return vo_; }

}  // namespace xq::game
