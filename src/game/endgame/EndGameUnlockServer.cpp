/*
 * Adapts the book's callback-style unlock to the proxy's coroutine: the spawned task awaits the
 * request, then hands the outcome to reply.
 */
#include "game/endgame/EndGameUnlockServer.h"

#include <utility>

#include "game/endgame/EndGameProxy.h"
#include "json/JToken.h"

namespace xq::game {

namespace {

runtime::Task<void> Unlock(EndGameProxy* proxy, int chapter,
                           board::EndGameServer::UnlockReply reply) {
  framework::RPCResp resp = co_await proxy->UnlockChapter(chapter);
  const bool ok = resp.Success();
  // The pointer refers to data held by resp, so the receiver should use it during the call only.
  // It is null on failure and on a success without a result.
  reply(ok, ok && resp.Ret ? resp.Ret.get() : nullptr);
}

}  // namespace

void EndGameUnlockServer::UnlockChapter(int chapter, UnlockReply reply) {
  runtime::Spawn(Unlock(proxy_, chapter, std::move(reply)), proxy_->Token());
}

}  // namespace xq::game
