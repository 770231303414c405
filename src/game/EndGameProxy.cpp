/*
 * Sends kQuery with a null argument and exposes its vo.
 */
#include "game/EndGameProxy.h"

#include "game/EndGameVo.h"

namespace xq::game {

core::BaseVO* EndGameProxy::GetVo() { return vo_; }

runtime::Task<void> EndGameProxy::OpenQuery() { co_await Req(kQuery, nullptr); }

}  // namespace xq::game
