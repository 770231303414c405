#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/links/ClientLink.h"
#include "core/player/PlayerModule.h"
#include "core/support/WsNetwork.h"
#include "framework/rpc/WsClient.h"
#include "json/JToken.h"
#include "runtime/core/TestDriver.h"
#include "runtime/ws/WsTransport.h"
#include "support/LoopWait.h"

namespace xq::test {

// A new RPC connection to the game server at url with the network stand-in
// installed, and a login of the account whose reply the player module takes
// as the login flow hands it over. The login reply, or null when the line,
// the login or the merge did not come.
inline json::JObjectPtr ConnectAndLogIn(runtime::TestDriver& driver, const std::string& url,
                                        const std::string& account, core::PlayerModule& player,
                                        std::unique_ptr<framework::WsClient>& ws,
                                        std::unique_ptr<WsNetwork>& net) {
  net.reset();
  ws = std::make_unique<framework::WsClient>(runtime::MakeWebSocketTransport({}));
  ws->URL = url;
  ws->Connect();
  if (!StepUntil(driver, [&] { return ws->IsConnected(); })) return nullptr;
  net = std::make_unique<WsNetwork>(*ws, true);
  std::optional<framework::RPCResp> reply;
  ws->ReqNow("User.Login",
             json::JObject::Parse(R"({"pkgType":"desktop","udid":"dev-1","data":{"openid":")" +
                                  account + R"("},"lang":"zh","tv":false,"timezone":8})"),
             [&](const framework::RPCResp& r) { reply = r; });
  if (!StepUntil(driver, [&] { return reply.has_value(); }) || !reply->Success()) return nullptr;
  json::JObjectPtr result = reply->Ret->AsObject();
  std::optional<bool> merged;
  player.ApplyLoginReply(*result, [&](bool ok) { merged = ok; });
  if (!StepUntil(driver, [&] { return merged.has_value(); })) return nullptr;
  core::ClientLink::SetLoggedIn(true);
  return result;
}

}  // namespace xq::test
