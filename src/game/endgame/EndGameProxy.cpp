#include "game/endgame/EndGameProxy.h"

#include "game/endgame/EndGameVo.h"
#include "json/JToken.h"

namespace xq::game {

core::BaseVO* EndGameProxy::GetVo() { return vo_; }

runtime::Task<void> EndGameProxy::OpenQuery() { co_await Req(kQuery, nullptr); }

runtime::Task<framework::RPCResp> EndGameProxy::UnlockChapter(int chapter) {
  json::JObjectPtr param = json::JObject::New();
  param->Add("index", chapter);
  return Req(kUnlockChapter, param, true);
}

}  // namespace xq::game
