#include "game/endgame/EndGameVo.h"

#include "core/client/EventManager.h"
#include "game/endgame/EndGameProxy.h"

namespace xq::game {

void EndGameVo::DispatchReq(const std::string& action, const framework::RPCResp& resp) {
  if (action != EndGameProxy::kQuery) return;
  if (resp.Success()) QueryInfo = resp.Ret;
  core::EventManager::EndGame_GetEndInfoEvent.Trigger();
}

}  // namespace xq::game
