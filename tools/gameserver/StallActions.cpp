// The stall actions of the game server, served by its stall world; the
// "Desk." actions of a player at a stall desk go there too, the others to
// the robot desks.

#include "gameserver/StallWorld.h"

namespace xq::gameserver {

namespace {

bool IsDeskAction(const std::string& action) { return action.rfind("Desk.", 0) == 0; }

}  // namespace

std::map<std::string, Handler> StallActions() {
  std::map<std::string, Handler> a;
  for (const std::string& action : StallWorld::Actions()) {
    if (IsDeskAction(action) || action.rfind("Game.", 0) == 0) continue;
    a[action] = [](const Call& call, Session& s) { return s.server.Stalls().Handle(call, s); };
  }
  return a;
}

void RouteStallDesks(std::map<std::string, Handler>& actions) {
  for (const std::string& action : StallWorld::Actions()) {
    if (!IsDeskAction(action) && action.rfind("Game.", 0) != 0) continue;
    Handler other = actions.count(action) ? actions[action] : Handler();
    actions[action] = [action, other](const Call& call, Session& s) {
      StallWorld& world = s.server.Stalls();
      bool stall = s.player && world.AtStallDesk(s.player->id);
      // Watching starts at a stall desk when the desk named is one.
      if (action == "Desk.EnterWatch" && s.player) {
        int deskId = call.param->Item("deskid")->OptInt(0);
        for (int stallId : world.StallIds()) {
          for (int id : world.DeskIds(stallId)) stall = stall || id == deskId;
        }
      }
      if (stall) return world.Handle(call, s);
      if (other) return other(call, s);
      return Reply::Error("RPC请求不支持");
    };
  }
}

}  // namespace xq::gameserver
