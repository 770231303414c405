// The robot desks: a desk world of their own whose joins seat the player
// against the engine, kept in the server's state file when a server is given.

#include "gameserver/RobotDesk.h"

#include <utility>

#include "gameserver/DeskWorld.h"

namespace xq::gameserver {

void KeepDesks(GameServer& server, const std::shared_ptr<DeskWorld>& desks) {
  std::weak_ptr<DeskWorld> weak = desks;
  // The part keeps the name it had when only robot desks were kept, so that
  // earlier state files load.
  server.KeepState(
      "robotDesks",
      [weak]() -> json::JTokenPtr {
        auto d = weak.lock();
        return d ? d->Save() : nullptr;
      },
      [weak, &server](const json::JToken& t) {
        if (auto d = weak.lock()) d->Load(t, server);
      });
}

std::map<std::string, Handler> RobotDeskActions(RobotOptions options, GameServer* server) {
  auto desks = std::make_shared<DeskWorld>(std::move(options));
  if (server) KeepDesks(*server, desks);
  return desks->Actions();
}

}  // namespace xq::gameserver
