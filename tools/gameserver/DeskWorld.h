#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameEnums.h"
#include "gameserver/GameServer.h"
#include "gameserver/RobotDesk.h"

namespace xq::gameserver {

// Who sits on a seat of a desk.
enum class SeatRole {
  Empty,     // nobody: the opponent is absent
  Client,    // a player of the server, reached over their connection
  Robot,     // the server's engine
  Scripted,  // a made-up player the test drives through DeskWorld
};

// One seat as a test sets it up.
struct SeatSetup {
  SeatRole role = SeatRole::Empty;
  // Client: the player the seat is for, by id, else by account (the login
  // data's "openid", or "udid:" + device id). The seat goes to that player's
  // "Desk.Join" and "Desk.Resume".
  int64_t playerId = 0;
  std::string account;
  // Scripted: the card shown; a Client seat takes its player's card at the
  // player's first call.
  int64_t scriptedId = 0;  // 0: one the desks make up
  std::string name;
  int avatar = 1;
  int ring = 401;
  int coin = 0;
  int score = 1200;
  // Scripted, at a season-match desk: the season score ("sScore").
  int seasonScore = 0;
  bool ready = false;
  // Scripted only: a client's seat is online while its line is open, the
  // robot always.
  bool online = true;
  // Playing or ended: the seconds the side's clock used before its running step.
  int64_t timeUsed = 0;

  static SeatSetup ClientSeat(std::string account, bool ready = false) {
    SeatSetup s;
    s.role = SeatRole::Client;
    s.account = std::move(account);
    s.ready = ready;
    return s;
  }
  static SeatSetup ScriptedSeat(std::string name, bool ready = false, bool online = true) {
    SeatSetup s;
    s.role = SeatRole::Scripted;
    s.name = std::move(name);
    s.ready = ready;
    s.online = online;
    return s;
  }
  static SeatSetup RobotSeat() {
    SeatSetup s;
    s.role = SeatRole::Robot;
    s.ready = true;
    return s;
  }
};

// A desk in any state, as a test sets it up (GameServer::SetDesk).
struct DeskSetup {
  // Any mode with a clock preset (a stall game's desks are the stalls').
  engine::OnlineGameMode mode = engine::OnlineGameMode::Normal10;
  engine::GameState state = engine::GameState::Prepare;
  std::array<SeatSetup, 2> seats;  // by side: 0 red, 1 black
  // Playing or ended: the plies played from the start position.
  std::vector<int> moves;
  // Playing: what the running step (the side to move) has lasted.
  int64_t stepUsedMs = 0;
  // Ended: how, and the winning side (-1 none).
  engine::GameResult result = engine::GameResult::None;
  int winner = -1;
  int recordId = 0;  // 0: the next record id
  // The coin field of a casual mode's desk (the join's "index").
  int field = 0;
};

// The season state behind the season-match desks (mode 6), lent by the
// season actions (InstallSeason). While it is not set, season-match joins are
// refused.
struct SeasonSeats {
  std::function<int(int64_t playerId)> score;
  std::function<int(int64_t playerId)> tickets;
  // Takes one ticket; false when the player holds none.
  std::function<bool(int64_t playerId)> spendTicket;
  std::function<void(int64_t playerId, int change)> addScore;
};

// The desks of one server. A desk has two seats, each empty, a connected
// client, the robot, or a seat the test drives. The desk referees every move
// and runs both clocks; whatever happens at it reaches its client seats as the
// "Desk" and "Game" pushes, each seat's desk object naming the receiver's own
// seat "myPlayer".
//
// "Desk.Join" seats the player at a desk set up for them, else at an empty
// seat of a waiting desk of the mode whose other seat is taken by a client or
// a scripted player, else at a new robot desk whose game starts at once.
// "Desk.ChangeReady" starts a game once both seats are ready (the robot always
// is); "Desk.Leave" gives up a running game and frees the seat; "Desk.Resume"
// answers the player's desk. The robot searches on a thread of its own.
//
// A season-match desk (mode 6) seats only a player who holds a ticket and
// spends one of each client seat when its game starts; its seats carry the
// season score as "sScore", and the end push's "scoreChange" (a win +30, a
// loss -12, a draw 0) is added to the client seats' season scores.
//
// Every public method may be called from any thread.
class DeskWorld : public std::enable_shared_from_this<DeskWorld> {
 public:
  explicit DeskWorld(RobotOptions options = {});
  ~DeskWorld();
  DeskWorld(const DeskWorld&) = delete;
  DeskWorld& operator=(const DeskWorld&) = delete;

  // The robot's settings and the desks' clock, for the desks made from now on
  // (a running search finishes under the old ones).
  void Configure(RobotOptions options);
  // The season state the season-match desks read and change.
  void UseSeason(SeasonSeats seats);

  // The desk actions, sharing this world.
  std::map<std::string, Handler> Actions();

  // --- for tests: set desks up and play the scripted seats
  // Makes the desk and returns its id (0 for a setup that is not sound: a
  // move that is not legal, a client seat naming nobody, a winner without an
  // ended game, a playing desk with an empty seat, the stall game's mode). A client seat's player
  // leaves any desk they sat at before. A playing desk's game is in the login replies of its client
  // seats.
  int SetDesk(GameServer& server, const DeskSetup& setup);
  // A scripted seat joins the desk's empty side ("Desk.OnPlayerJoin").
  bool Sit(int deskId, int side, const SeatSetup& seat);
  // A scripted seat's readiness ("Desk.OnPlayerChangeReady"); a game starts
  // when both seats are ready.
  bool Ready(int deskId, int side, bool ready);
  // A scripted seat's line ("Desk.OnPlayerDisconnect" / "OnPlayerConnect").
  bool SetOnline(int deskId, int side, bool online);
  // A scripted seat's ply ("Game.OnAddMove"); the reason when refused.
  std::optional<std::string> Move(int deskId, int mv);
  // A seat's preset chat line ("Desk.OnChatMsgPreset" to both seats).
  bool Chat(int deskId, int side, int presetId);
  // A scripted seat leaves ("Desk.OnPlayerLeave"; a running game is lost).
  bool Leave(int deskId, int side);
  // The seat is put out of the desk ("Desk.OnKickout" to it).
  bool Kick(int deskId, int side);
  // "Desk.Reset" with both seats to every client seat.
  bool PushReset(int deskId);
  // The desk as the seat of that side sees it (null for no such desk).
  JObjectPtr DeskJson(int deskId, int viewerSide) const;
  // The desk the player sits at, 0 when none.
  int DeskOfPlayer(int64_t playerId) const;

  // --- coin fields and the lobby's lists (FieldActions.cpp)
  // Players seated per counted mode (Rank 1, Normal5 2, Normal10 3,
  // Normal20 4), the robot left out; every counted mode is present.
  std::map<int, int> PlayerCounts() const;
  // The desks being played, of the mode or of every mode, as the lobby's
  // live list shows them: id, mode, watcher, steps, playTime, fen, moveList
  // and both players.
  json::JArrayPtr LiveList(std::optional<int> mode, Lang lang) const;

  // --- for the server
  // The player's line is open (a login): the seat waiting for the account
  // takes the player and connection, and the other seat hears it is back.
  void LineOpened(int64_t playerId, const std::string& account, ConnId conn);
  // The connection closed: its seats are offline for the other seats.
  void LineClosed(ConnId conn);
  // A preset line of the player to both seats of their desk; false when the
  // player sits at no desk.
  bool ChatPreset(int64_t playerId, int presetId);
  // The desks as the state file keeps them, and back.
  JTokenPtr Save();
  void Load(const json::JToken& t, GameServer& server);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Keeps the desks in the server's state file (see GameServer::KeepState).
void KeepDesks(GameServer& server, const std::shared_ptr<DeskWorld>& desks);

}  // namespace xq::gameserver
