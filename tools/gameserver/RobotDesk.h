#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameserver/GameServer.h"

namespace xq::runtime {
class Clock;
}

namespace xq::gameserver {

// How the robot answers the player's take-back and draw offers.
enum class OfferRule { Accept, Refuse };

// The settings of the robot desks of one server.
struct RobotOptions {
  // The robot's search: depth and time limit per move.
  int depth = 2;
  int thinkMillis = 3000;
  OfferRule undo = OfferRule::Accept;
  OfferRule draw = OfferRule::Refuse;
  // The player's side in a new game: 0 red, 1 black, -1 red and black in turn.
  int playerSide = -1;
  // Seed of the robot's choice among equal moves (0: from the clock).
  uint64_t seed = 0;
  // The desk clocks' time source; null: the system clock.
  std::shared_ptr<const runtime::Clock> clock;
  // The coin fields by index: the entry cost each seat pays when a game
  // starts and the reward the winner gets; the ranked entry cost. The
  // client's config tables hold the same values ("ModeEnterCost",
  // "ModeEnterReward", "RankModeCost"; a test keeps them equal).
  std::vector<int> fieldCost = {100, 500, 2000, 10000};
  std::vector<int> fieldReward = {180, 900, 3600, 18000};
  int rankCost = 200;
  // Seconds a seated player may stay unready once the other is ready; then
  // the player is put out of the desk (the config's "ReadyCountDownFrom").
  int readyCountDownFrom = 20;
  // Seconds a lone player waits at a new desk for an opponent before the
  // robot takes the seat, ready at once; 0: a join that finds nobody waiting
  // plays the robot at once.
  int robotWaitSeconds = 0;
};

// The actions of desks where a logged-in player plays our engine, served by a
// DeskWorld of their own (DeskWorld.h): "Desk.Join" seats the player and
// starts a game at once (the start push "Desk.OnStart"), "Desk.ChangeReady"
// starts the next one, "Desk.Resume" and "Desk.Leave" read and leave the
// desk, and "Game.AddMove", "Game.RequestUndo", "Game.RequestDraw",
// "Game.GiveUp", "Game.ConfirmUndo" and "Game.ConfirmDraw" play it. The
// server is the referee: every move is checked, both clocks run (a side whose
// time is up loses), and the rules' verdicts end the game with "Game.OnFinish".
//
// The robot searches on a thread of its own and sends its move as the push
// "Game.OnAddMove". Every "timeUsed" the desk sends (the move reply, the
// move push, the desk's seats) is the side's total seconds used before its
// running step; the running step itself travels as the seat's "stepUsed" in
// milliseconds.
//
// The actions share one world; it stops its threads when the last action
// goes. With a server, the desks (positions and clocks) are part of the
// server's state: kept in its state file and made again from it at start.
// A server's own desks (GameServer::Desks) serve the same actions; set their
// robot with DeskWorld::Configure.
std::map<std::string, Handler> RobotDeskActions(RobotOptions options = {},
                                                GameServer* server = nullptr);

}  // namespace xq::gameserver
