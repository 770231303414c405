#include "game/endgame/EndGameVo.h"

#include <cmath>

#include "core/client/EventManager.h"
#include "game/endgame/EndGameProxy.h"

namespace xq::game {

void EndGameVo::DispatchReq(const std::string& action, const framework::RPCResp& resp) {
  if (action != EndGameProxy::kQuery) return;
  if (resp.Success()) {
    QueryInfo = resp.Ret;
    if (resp.Ret && resp.Ret->IsObject()) {
      const json::JToken& r = *resp.Ret;
      Day = r["day"]->OptInt(Day);
      JoinCount = r["joinCount"]->OptInt(JoinCount);
      PassCount = r["passCount"]->OptInt(PassCount);
    }
  }
  core::EventManager::EndGame_GetEndInfoEvent.Trigger();
}

int EndGameVo::PassRate(int32_t passCount, int32_t joinCount) {
  const double divisor = joinCount == 0 ? 1.0 : static_cast<double>(joinCount);
  // nearbyint rounds halves to even under the default rounding mode.
  return static_cast<int>(std::nearbyint(static_cast<double>(passCount) * 100.0 / divisor));
}

}  // namespace xq::game
