/*
 * Returns the proxy's state as its base type, which needs the full WatchGameVo class included
 * here.
 */
#include "game/watch/WatchGameProxy.h"

#include "game/watch/WatchGameVo.h"

namespace xq::game {

core::BaseVO* WatchGameProxy::GetVo() { return vo_; }

}  // namespace xq::game
