// The desks of the local game server: two seats each, held by connected
// clients, the robot or seats a test drives. The server keeps the position
// and both clocks, judges every ply by the rules, and a worker thread searches
// the robot's moves and watches the clocks of every desk.

#include "gameserver/DeskWorld.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/CChessPosition.h"
#include "engine/CChessSearch.h"
#include "engine/CChessTimer.h"
#include "engine/CChessUtil.h"
#include "engine/GameVerdict.h"
#include "engine/RandomSource.h"
#include "engine/TimeOption.h"
#include "gameserver/FieldRules.h"
#include "gameserver/RecordBook.h"
#include "runtime/core/Clock.h"

namespace xq::gameserver {

using engine::GameResult;
using engine::GameState;
using engine::OnlineGameMode;
using json::JArray;
using json::JArrayPtr;
using json::JObject;

namespace {

// StartGame, SetDesk and DeskFromJson all replay from this position, so a stored move list has
// meaning only against it. Side 0 moves first: StartGame starts clock 0 to match, and a different
// side to move here would leave the wrong clock running.
constexpr const char* kStartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
// SeatJson sends this id for a robot seat whatever the seat itself holds.
constexpr int64_t kRobotId = 1;
constexpr int kRobotAvatar = 2;
// The score change outside season matches: the winner gets 10, the loser -10, and a game without a
// winner changes nothing.
constexpr int kScoreStep = 10;
// A season match's score change.
constexpr int kSeasonWin = 30;
// Already negative, unlike kScoreStep, which Finish negates for the loser.
constexpr int kSeasonLoss = -12;
// Preset ids run from 0 to 13; Chat refuses anything else.
constexpr int kPresetCount = 14;

Reply NeedsLogin() { return Reply::Error("请先登录"); }

// A whole number member within [lo, hi].
std::optional<int64_t> IntIn(const json::JTokenPtr& t, int64_t lo, int64_t hi) {
  // A missing member, a non-number, a fraction and a value out of range all give nullopt, so
  // callers have one test to make. The round trip through an integer finds the fraction: 2.5
  // becomes 2, which differs from 2.5.
  if (!t || !t->IsNumber()) return std::nullopt;
  std::optional<double> d = t->GetDouble();
  if (!d || *d != static_cast<double>(static_cast<int64_t>(*d))) return std::nullopt;
  int64_t v = static_cast<int64_t>(*d);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// A move packs two board squares, one in each byte: 0x1234 names the squares 0x34 and 0x12. Both
// must lie on the board before the position is asked about the move.
bool OnBoard(int64_t mv) {
  return engine::CChessUtil::IN_BOARD(static_cast<int>(mv & 255)) &&
         engine::CChessUtil::IN_BOARD(static_cast<int>(mv >> 8));
}

// Plays the move when it is legal for the side to move.
bool PlayLegal(engine::CChessPosition& pos, int64_t mv) {
  // The order matters: the range test comes before the casts, the board test before legalMove, and
  // legalMove before makeMove. On success the move stays made, so a caller that wanted just the
  // check has to undo it.
  return mv >= 1 && mv <= 0xFFFF && OnBoard(mv) && pos.legalMove(static_cast<int>(mv)) &&
         pos.makeMove(static_cast<int>(mv));
}

// These words are also written to the state file, and RoleOf reads them back. A changed word makes
// a desk saved earlier fail to load.
const char* RoleName(SeatRole r) {
  switch (r) {
    case SeatRole::Client:
      return "client";
    case SeatRole::Robot:
      return "robot";
    case SeatRole::Scripted:
      return "scripted";
    case SeatRole::Empty:
      break;
  }
  return "empty";
}

// Compares against RoleName itself, so the two directions cannot drift apart. A new role must be
// added to this list as well, or its saved seats are refused.
std::optional<SeatRole> RoleOf(const std::string& s) {
  for (SeatRole r : {SeatRole::Empty, SeatRole::Client, SeatRole::Robot, SeatRole::Scripted})
    if (s == RoleName(r)) return r;
  return std::nullopt;
}

// One side of a desk. The role decides which of the other fields count. For a client the name,
// avatar, ring, coins and score are a copy of the player's card, which Touch refreshes on the
// player's calls; emptying a seat means assigning a fresh Seat.
struct Seat {
  SeatRole role = SeatRole::Empty;
  int64_t id = 0;       // the player, the made-up player, or the robot; 0: not bound yet
  std::string account;  // Client: the account the seat is for
  std::string name;
  Lang lang = Lang::Zh;
  int avatar = 1;
  int ring = 401;
  // The seat's own running total. StartGame and Finish change it together with the server's
  // account, so that the pushes show the new amount without asking the server again.
  int coin = 0;
  int score = 1200;
  int seasonScore = 0;  // at a season-match desk
  bool ready = false;
  bool online = true;   // Scripted
  ConnId conn = 0;      // Client: the line the player last called from, 0 while it is closed
  bool joined = false;  // Client: the player has taken the seat (a join or a resume)

  bool Taken() const { return role != SeatRole::Empty; }
  // A client is online as long as it has a line, the robot at any time, and a scripted seat as its
  // flag says.
  bool IsOnline() const {
    if (role == SeatRole::Client) return conn != 0;
    return role == SeatRole::Robot || online;
  }
};

// A table with its game. Seats, clocks and payments are all indexed by side, so swapping the seats
// must happen before payments and clocks are set up for a game. Everything in it is guarded by the
// mutex of Impl.
struct Desk {
  int id = 0;
  // Not owned. While it is null, pushes, coin bookings, records and login states are skipped.
  GameServer* server = nullptr;
  OnlineGameMode mode = OnlineGameMode::Normal10;
  GameState state = GameState::Prepare;
  GameResult result = GameResult::None;
  // SIDE_NONE while a game runs and after one that ended without a winner; otherwise the winning
  // side, 0 or 1.
  int winner = engine::SIDE_NONE;
  // 0 until the desk's first game; StartGame gives every game a new number.
  int recordId = 0;
  // A desk a join made against the robot: its player's side changes per game
  // as the robot's options say, and leaving it ends nothing.
  bool robotDesk = false;
  // The coin field the desk was joined for (its cost and reward).
  int field = 0;
  // Monotonic ms since one seat is ready and the other not (none: no such wait).
  std::optional<int64_t> readyFromMs;
  // Monotonic ms at which the robot takes the empty seat of a lone player.
  std::optional<int64_t> robotDueMs;
  // What each seat paid to enter the running or last game.
  std::array<int, 2> paid{0, 0};
  // The players watching, by id, with the card the seats are told.
  std::map<int64_t, JObjectPtr> watchers;
  std::array<Seat, 2> seats;  // by side
  engine::CChessPosition pos;
  std::optional<engine::TimeOption> rule;
  // Null until a game has been set up, so code that may see a waiting desk tests the pointer
  // first. StartGame makes new ones for the next game.
  std::array<std::unique_ptr<engine::CChessTimer>, 2> clocks;
  // The side whose take-back or draw offer awaits the other client's answer.
  int undoOffer = engine::SIDE_NONE;
  // As with undoOffer, the next ply, the end of the game or an answer clears it.
  int drawOffer = engine::SIDE_NONE;
  // Set from the desks' common serial by every change of the position or the
  // game, so that a robot move searched for an older state, or for a desk
  // since replaced, is dropped.
  int64_t generation = 0;

  // The state is tested first because a desk between games also has a side to move, and the robot
  // must not be asked to play there.
  bool RobotToMove() const {
    return state == GameState::Playing && seats[pos.sdPlayer()].role == SeatRole::Robot;
  }
  bool HasClient() const {
    return seats[0].role == SeatRole::Client || seats[1].role == SeatRole::Client;
  }
  // Entry 0 of the position's list is skipped, as it is no played ply: with a list size of 3 this
  // gives entries 1 and 2. The result is in playing order and can be replayed from kStartFen.
  std::vector<int> Moves() const {
    std::vector<int> out;
    for (int i = 1; i < pos.listSize(); i++) out.push_back(pos.mvList(i));
    return out;
  }
};

}  // namespace

// Holds all desks behind one mutex. The public methods and the action handlers take the lock; the
// private helpers expect it to be held and must not take it, since the mutex is not recursive. The
// worker gives it up while it searches, and for that reason searches its own copy of the position.
class DeskWorld::Impl {
 public:
  explicit Impl(RobotOptions options)
      : search_(std::make_unique<engine::CChessSearch>(searchPos_, 16)) {
    // Called without the lock since no other thread exists yet. It has to come before the thread
    // starts, because the first pass of Run already reads the clock from the options.
    ConfigureLocked(std::move(options));
    worker_ = std::thread([this] { Run(); });
  }
  // The worker needs the mutex to come back from a search, so the lock is released before the
  // join; holding it here would block both threads for good.
  ~Impl() {
    {
      // Set under the lock so that the worker cannot test the flag, miss the change and then go to
      // sleep on it.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    // Comes after stop_ is set. A search already under way is cut short, and a worker that has not
    // begun one sees the flag before it would call ClearStop.
    search_->RequestStop();
    wake_.notify_all();
    worker_.join();
  }

  void Configure(RobotOptions options) {
    std::lock_guard lock(mutex_);
    ConfigureLocked(std::move(options));
  }
  // Hooks may be left empty; the code tests each one before calling it. Without the tickets hook a
  // join for a season match is refused.
  void UseSeason(SeasonSeats seats) {
    std::lock_guard lock(mutex_);
    season_ = std::move(seats);
  }

  std::map<std::string, Handler> Actions(const std::shared_ptr<DeskWorld>& self);

  int SetDesk(GameServer& server, const DeskSetup& setup);
  bool Sit(int deskId, int side, const SeatSetup& seat);
  bool Ready(int deskId, int side, bool ready);
  bool SetOnline(int deskId, int side, bool online);
  std::optional<std::string> Move(int deskId, int mv);
  bool Chat(int deskId, int side, int presetId);
  bool Leave(int deskId, int side);
  bool Kick(int deskId, int side);
  bool PushReset(int deskId);
  // Gives null for an unknown desk and for a viewer other than 0 or 1, since DeskJson uses the
  // viewer as an index.
  JObjectPtr DeskJsonOf(int deskId, int viewerSide) {
    std::lock_guard lock(mutex_);
    Desk* d = Find(deskId);
    return d && (viewerSide == 0 || viewerSide == 1) ? DeskJson(*d, viewerSide) : nullptr;
  }
  // Looks by id alone, so a seat set up by account is not found until the player has been bound to
  // it. 0 means no desk; desk ids start above it.
  int DeskOfPlayer(int64_t playerId) {
    std::lock_guard lock(mutex_);
    for (auto& [id, d] : desks_)
      for (const Seat& s : d->seats)
        if (s.role == SeatRole::Client && s.id == playerId) return id;
    return 0;
  }
  void LineOpened(int64_t playerId, const std::string& account, ConnId conn);
  void LineClosed(ConnId conn);
  // The empty account keeps this lookup from binding a seat. False tells the caller that the
  // player sits at no desk here, so that it can deliver the line some other way.
  bool ChatPreset(int64_t playerId, int presetId) {
    std::lock_guard lock(mutex_);
    int side = -1;
    Desk* d = DeskOfClient(playerId, "", &side);
    if (!d) return false;
    SendChat(*d, side, presetId);
    return true;
  }
  // Modes 1 to 4 are reported even when nobody plays them, and desks of other modes are left out.
  // Scripted seats count as players, the robot and empty seats do not.
  std::map<int, int> PlayerCounts() {
    std::lock_guard lock(mutex_);
    std::map<int, int> counts = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    for (auto& [id, d] : desks_) {
      auto it = counts.find(static_cast<int>(d->mode));
      if (it == counts.end()) continue;
      for (const Seat& s : d->seats)
        if (s.role == SeatRole::Client || s.role == SeatRole::Scripted) it->second++;
    }
    return counts;
  }
  // Lists running games alone; without a mode it takes all modes. The position is given as the
  // starting one plus the moves, so the receiver has to replay them to see the board.
  JArrayPtr LiveList(std::optional<int> mode, Lang lang) {
    std::lock_guard lock(mutex_);
    JArrayPtr list = JArray::New();
    for (auto& [id, desk] : desks_) {
      const Desk& d = *desk;
      if (d.state != GameState::Playing || (mode && static_cast<int>(d.mode) != *mode)) continue;
      JObjectPtr o = JObject::New();
      o->Add("id", d.id);
      o->Add("mode", static_cast<int>(d.mode));
      o->Add("watcher", 0);
      o->Add("steps", d.pos.moveCount());
      int64_t played = 0;
      // The played time is the sum of both sides' totals, for example 40 and 25 give 65.
      for (const auto& clock : d.clocks)
        if (clock) played += clock->TotalTimeUsed();
      o->Add("playTime", played);
      o->Add("fen", kStartFen);
      JArrayPtr moves = JArray::New();
      for (int mv : d.Moves()) moves->Add(mv);
      o->Put("moveList", moves);
      JArrayPtr players = JArray::New();
      for (int side = 0; side < 2; side++) players->Append(SeatJson(d, side, lang));
      o->Put("players", players);
      list->Append(o);
    }
    return list;
  }
  json::JTokenPtr Save();
  void Load(const json::JToken& t, GameServer& server);

 private:
  void ConfigureLocked(RobotOptions options) {
    options_ = std::move(options);
    // NowMs, Save and the timers use the clock without a test, so a missing one is replaced here
    // by the system's.
    if (!options_.clock) options_.clock = std::make_shared<runtime::SystemClock>();
    // The search takes the seed before its next move: it may be searching now.
    reseed_ = options_.seed != 0;
  }
  // The pointer is good while the lock is held and until a Vacate, which can erase the desk.
  Desk* Find(int deskId) {
    auto it = desks_.find(deskId);
    return it == desks_.end() ? nullptr : it->second.get();
  }
  // The desk with a client seat of the player (by id, or an unbound seat by
  // account), binding such a seat to the player.
  Desk* DeskOfClient(int64_t playerId, const std::string& account, int* side) {
    // Gives the first match in order of desk id and writes the side just then; the caller's value
    // stays untouched when nothing is found.
    for (auto& [id, d] : desks_) {
      for (int i = 0; i < 2; i++) {
        Seat& s = d->seats[i];
        if (s.role != SeatRole::Client) continue;
        // A seat set up with an account and no id has id 0 and matches by account. The test for an
        // empty account keeps a caller without one from matching a seat that has none either.
        if (s.id == playerId || (s.id == 0 && !account.empty() && s.account == account)) {
          // From here on the seat is found by id, whichever account string a later call passes.
          s.id = playerId;
          *side = i;
          return d.get();
        }
      }
    }
    return nullptr;
  }
  // The caller's desk, its seat brought up to date with the player's card and
  // line; a line that was closed is back for the other seat.
  Desk* DeskOf(const Session& s, int* side) {
    // The way in for most handlers: it finds the seat and also refreshes it, so a handler that
    // calls this may push Desk.OnPlayerConnect to the opponent as a side effect.
    if (!s.player) return nullptr;
    Desk* d = DeskOfClient(s.player->id, s.player->account, side);
    if (!d) return nullptr;
    Touch(*d, *side, *s.player, s.lang, s.conn);
    return d;
  }
  // Copies the player's current card into the seat. The seat must already be a client's; the role,
  // the ready mark and the joined mark are left as they are.
  void Touch(Desk& d, int side, const Player& p, Lang lang, ConnId conn) {
    Seat& seat = d.seats[side];
    seat.account = p.account;
    seat.name = ShownName(p, lang);
    seat.lang = lang;
    seat.avatar = p.avatar;
    seat.ring = p.ring;
    seat.coin = p.coins;
    seat.score = p.nScore;
    if (d.mode == OnlineGameMode::SeasonMatch && season_.score) {
      seat.seasonScore = season_.score(p.id);
      // The robot plays at the player's own season score.
      Seat& other = d.seats[1 - side];
      if (other.role == SeatRole::Robot) other.seasonScore = seat.seasonScore;
    }
    // Read before the new line is stored, or a return could not be told from a line that never
    // closed. The joined mark is why SeatPlayer and Desk.Join set it after Touch: the opponent of
    // a newly seated player then hears Desk.OnPlayerJoin and no Desk.OnPlayerConnect.
    const bool back = seat.conn == 0;
    seat.conn = conn;
    if (back && seat.joined) ToSeat(d, 1 - side, "Desk.OnPlayerConnect", JObject::New());
  }
  // Quietly drops the message for the robot, a scripted or empty seat and a client whose line is
  // closed. Callers therefore push without checking who sits there.
  void ToSeat(Desk& d, int side, const std::string& action, const JObjectPtr& param) {
    const Seat& s = d.seats[side];
    if (s.role == SeatRole::Client && s.conn && d.server) d.server->Push(s.conn, action, param);
  }
  void ToBoth(Desk& d, const std::string& action, const JObjectPtr& param) {
    for (int side = 0; side < 2; side++) ToSeat(d, side, action, param);
  }
  // The speaker gets the line as well, which is how their own client learns of it.
  void SendChat(Desk& d, int side, int presetId) {
    JObjectPtr push = JObject::New();
    push->Add("id", presetId);
    push->Add("uid", d.seats[side].id);
    ToBoth(d, "Desk.OnChatMsgPreset", push);
  }
  JObjectPtr SeatJson(const Desk& d, int side, Lang lang) const;
  JObjectPtr DeskJson(const Desk& d, int viewer) const;
  // The running game goes into the login state of each client seat, so that
  // the login after a reconnect names the desk and the client resumes it.
  void Remember(const Desk& d);
  void Forget(GameServer* server, const std::string& account);
  void MakeClocks(Desk& d);
  void StartGame(Desk& d);
  // Makes the checked ply and tells the other seat; gives the mover's total
  // before the step the ply ends.
  int64_t Play(Desk& d, int mv);
  void Finish(Desk& d, GameResult result, int winner);
  void TakeBack(Desk& d, int side);
  // Takes the seat's player off the desk; the desk goes once no client sits
  // at it. A running game is lost by the leaver, except at a robot desk.
  void Vacate(int deskId, int side, bool tellOther);
  // Frees every seat the player holds except at the desk kept.
  void LeaveOthers(int64_t playerId, const std::string& account, int keep);
  // Monotonic seconds turned into milliseconds: 12.5 gives 12500. The ready and robot waits use
  // this time, so setting the wall clock does not shorten or stretch them.
  int64_t NowMs() const { return static_cast<int64_t>(options_.clock->Monotonic() * 1000); }
  // The coins a seat pays to start a game at the desk.
  int EntryCost(const Desk& d) const {
    switch (d.mode) {
      case OnlineGameMode::Rank:
        return options_.rankCost;
      case OnlineGameMode::Normal5:
      case OnlineGameMode::Normal10:
      case OnlineGameMode::Normal20:
        // A field index past the end of the table costs nothing rather than reading beyond it.
        return d.field >= 0 && d.field < static_cast<int>(options_.fieldCost.size())
                   ? options_.fieldCost[d.field]
                   : 0;
      default:
        return 0;
    }
  }
  int FieldReward(const Desk& d) const {
    if (d.mode != OnlineGameMode::Normal5 && d.mode != OnlineGameMode::Normal10 &&
        d.mode != OnlineGameMode::Normal20)
      return 0;
    // The same bound as for the cost, but against the reward table, which may have a different
    // length.
    return d.field >= 0 && d.field < static_cast<int>(options_.fieldReward.size())
               ? options_.fieldReward[d.field]
               : 0;
  }
  // The wait of a seat still unready while the other is ready starts, or ends
  // when both or neither are ready or a seat is empty.
  void ArmReadyKick(Desk& d) {
    // Calling this again during a wait keeps the first instant, so a player cannot be given more
    // time by some other change at the desk. Any change to a seat's role or readiness has to be
    // followed by this call.
    const bool waiting = d.state != GameState::Playing && d.seats[0].Taken() &&
                         d.seats[1].Taken() && d.seats[0].ready != d.seats[1].ready;
    if (!waiting)
      d.readyFromMs.reset();
    else if (!d.readyFromMs)
      d.readyFromMs = NowMs();
  }
  // Puts out every seat that stayed unready too long, and seats the robot
  // where a lone player has waited long enough.
  void CheckWaits();
  // Seats the player at a waiting desk of the mode and field (not the one
  // left), else at a new desk: a waiting one when the robot comes later,
  // else a robot desk whose game starts at once. The player's desk object.
  JObjectPtr SeatPlayer(Session& s, OnlineGameMode mode, int field, int leftDesk);
  void PushWatchers(Desk& d, bool enter, int64_t watcherId);
  // Stops the search just when it is for this desk, so that another desk's robot is not made to
  // move early. A search that had already ended is caught by the generation instead.
  void StopSearchFor(int deskId) {
    if (searching_ == deskId) search_->RequestStop();
  }
  // Called after every change that can make both seats ready. Arming the wait comes last: if the
  // game has just started the state is Playing, and the call clears the wait.
  void MaybeStart(Desk& d) {
    if (d.state != GameState::Playing && d.seats[0].Taken() && d.seats[1].Taken() &&
        d.seats[0].ready && d.seats[1].ready)
      StartGame(d);
    ArmReadyKick(d);
  }
  // The map owns the desk through a pointer, so the reference stays good while other desks come
  // and go. The desk starts out empty, in the Prepare state; the caller sets mode, field and
  // seats.
  Desk& NewDesk(GameServer* server) {
    auto desk = std::make_unique<Desk>();
    desk->id = nextDeskId_++;
    desk->server = server;
    desk->pos.ParseFen(kStartFen);
    Desk& d = *desk;
    desks_[d.id] = std::move(desk);
    return d;
  }
  std::unique_ptr<Desk> DeskFromJson(const json::JToken& t, int64_t awayMs, GameServer& server,
                                     std::string* why);
  void Run();
  void CheckClocks();

  RobotOptions options_;
  SeasonSeats season_;
  // Guards the desks, the options, the hooks and the counters below.
  std::mutex mutex_;
  // Wakes the worker when the robot may be to move, and at shutdown.
  std::condition_variable wake_;
  bool stop_ = false;
  std::map<int, std::unique_ptr<Desk>> desks_;  // by desk id
  int nextDeskId_ = 9001;
  int nextRecordId_ = 1;
  // The next made-up player id, for scripted seats that were given none.
  int64_t nextScripted_ = 800001;
  // Counts started games. Its parity picks the player's side at a robot desk when the options
  // leave it open, and it is saved so that the alternation goes on after a restart.
  int games_ = 0;
  // 0 while no search runs. Written by the worker under the lock, and read by StopSearchFor.
  int searching_ = 0;  // the desk the robot searches for
  bool reseed_ = false;
  // Shared by all desks, so that a number is not used twice even when a desk is replaced by
  // another with the same id.
  int64_t serial_ = 0;
  // The worker's own position and search.
  engine::CChessPosition searchPos_;
  // Works on searchPos_, which is declared before it and so outlives it.
  std::unique_ptr<engine::CChessSearch> search_;
  std::thread worker_;
};

// ------------------------------------------------------------ records

JObjectPtr DeskWorld::Impl::SeatJson(const Desk& d, int side, Lang lang) const {
  const Seat& s = d.seats[side];
  const bool robot = s.role == SeatRole::Robot;
  JObjectPtr o = JObject::New();
  // The robot's id, name, avatar and coins are filled in here and not read from its seat, because
  // SeatPlayer sets little more than the role and the ready mark on it.
  o->Add("id", robot ? kRobotId : s.id);
  o->Add("name", robot ? Say(lang, "机器人") : s.name);
  o->Add("avatar", robot ? kRobotAvatar : s.avatar);
  o->Add("ring", s.ring);
  o->Add("side", side);
  o->Add("ready", s.ready);
  o->Add("online", s.IsOnline());
  o->Add("robot", robot);
  o->Add("score", s.score);
  if (d.mode == OnlineGameMode::SeasonMatch) o->Add("sScore", s.seasonScore);
  o->Add("coin", robot ? 0 : s.coin);
  // A desk that has not played yet has no clocks, and both times are then 0.
  const engine::CChessTimer* clock = d.clocks[side].get();
  o->Add("timeUsed", clock ? clock->TotalTimeUsed() : int64_t{0});
  o->Add("stepUsed", clock ? clock->StepTimeUsedMs() : int64_t{0});
  return o;
}

JObjectPtr DeskWorld::Impl::DeskJson(const Desk& d, int viewer) const {
  // Both cards are written in the viewer's language, so the two seats of one desk can get
  // different names for the robot.
  const Lang lang = d.seats[viewer].lang;
  JObjectPtr o = JObject::New();
  o->Add("id", d.id);
  o->Add("state", static_cast<int>(d.state));
  o->Add("mode", static_cast<int>(d.mode));
  o->Add("watcher", static_cast<int>(d.watchers.size()));
  // An empty seat leaves its key out altogether; a reader has to treat a missing oppPlayer as
  // nobody there.
  if (d.seats[viewer].Taken()) o->Put("myPlayer", SeatJson(d, viewer, lang));
  if (d.seats[1 - viewer].Taken()) o->Put("oppPlayer", SeatJson(d, 1 - viewer, lang));
  JArrayPtr moves = JArray::New();
  for (int mv : d.Moves()) moves->Add(mv);
  o->Put("moveList", moves);
  o->Add("result", static_cast<int>(d.result));
  o->Add("winner", d.winner);
  o->Add("recordID", d.recordId);
  return o;
}

void DeskWorld::Impl::Remember(const Desk& d) {
  // Has to run after the change it is to record, since it stores a full picture of the desk.
  // Outside a running game it stores an empty string, so the next login does not bring the player
  // back to a finished game.
  if (!d.server) return;
  for (int side = 0; side < 2; side++) {
    const Seat& s = d.seats[side];
    if (s.role != SeatRole::Client || s.account.empty()) continue;
    // The old state is read first and one member replaced, so that whatever else the login state
    // holds is kept.
    LoginState st = d.server->LoginStateOf(s.account).value_or(LoginState{});
    st.deskJson = d.state == GameState::Playing ? DeskJson(d, side)->ToString() : std::string();
    d.server->SetLoginState(s.account, st);
  }
}

// Needed beside Remember because a vacated seat no longer names its account, and Remember would
// pass it by. Nothing is written when no desk was stored.
void DeskWorld::Impl::Forget(GameServer* server, const std::string& account) {
  if (!server || account.empty()) return;
  std::optional<LoginState> st = server->LoginStateOf(account);
  if (!st || st->deskJson.empty()) return;
  st->deskJson.clear();
  server->SetLoginState(account, *st);
}

// ------------------------------------------------------------ the game

void DeskWorld::Impl::MakeClocks(Desk& d) {
  // SetDesk refuses modes without a preset, so a desk made there has a rule at this point.
  d.rule = engine::TimeOption::Preset(d.mode);
  for (auto& clock : d.clocks) {
    // Each timer's function holds its own copy of the rule and so does not depend on the desk's
    // address or lifetime.
    std::optional<engine::TimeOption> rule = d.rule;
    clock = std::make_unique<engine::CChessTimer>(options_.clock, [rule] { return rule; });
  }
}

// Begins a new game with both seats filled and ready. The steps are ordered: sides are settled
// first, then the entry is paid per side, then the board and clocks are reset, and at last the
// clients are told and the worker woken.
void DeskWorld::Impl::StartGame(Desk& d) {
  if (d.robotDesk) {
    // The player's side of this game, as the robot's options say.
    const int side = options_.playerSide >= 0 ? options_.playerSide : games_ % 2;
    // The whole seats change places, taking name, coins and ready mark along. With the option
    // open, game count 4 puts the player on side 0 and count 5 on side 1.
    if (d.seats[side].role == SeatRole::Robot) std::swap(d.seats[0], d.seats[1]);
  }
  // Raised after the side was chosen, so that SeatPlayer and this method work out the same side
  // for a desk's first game and no swap follows.
  games_++;
  // The ticket is spent here and not on joining, so a player who leaves before the game begins
  // keeps it.
  if (d.mode == OnlineGameMode::SeasonMatch && season_.spendTicket) {
    for (const Seat& s : d.seats)
      if (s.role == SeatRole::Client && !season_.spendTicket(s.id))
        std::fprintf(stderr,
                     "gameserver: desk %d: player %lld started a season match without a ticket\n",
                     d.id, static_cast<long long>(s.id));
  }
  // Each player pays the entry; the robot plays for nothing.
  const int cost = EntryCost(d);
  for (int side = 0; side < 2; side++) {
    Seat& s = d.seats[side];
    d.paid[side] = 0;
    if (s.role == SeatRole::Robot || s.role == SeatRole::Empty || cost <= 0) continue;
    // Nobody goes below zero: with a cost of 100 and 30 coins the seat pays 30. The amount really
    // paid is kept, because a draw gives back exactly that.
    d.paid[side] = std::min(cost, s.coin);
    s.coin -= d.paid[side];
    // Scripted players have no account on the server; their payment shows in the seat alone.
    if (s.role == SeatRole::Client && d.server) d.server->AddCoins(s.id, -d.paid[side]);
  }
  // CheckWaits acts on a due ready wait without looking at the state, so a wait left over here
  // could put a player out of a running game.
  d.readyFromMs.reset();
  d.robotDueMs.reset();
  d.pos.ParseFen(kStartFen);
  d.state = GameState::Playing;
  d.result = GameResult::None;
  d.winner = engine::SIDE_NONE;
  d.undoOffer = d.drawOffer = engine::SIDE_NONE;
  d.recordId = nextRecordId_++;
  MakeClocks(d);
  d.clocks[0]->TurnStart();
  // Makes any search begun for the desk's former position worthless.
  d.generation = ++serial_;
  // Sent after the entry was paid and the sides were settled, so that coin and side are the values
  // the game is played with.
  for (int side = 0; side < 2; side++) {
    JObjectPtr start = JObject::New();
    start->Add("coin", d.seats[side].coin);
    start->Add("side", side);
    start->Add("recordID", d.recordId);
    ToSeat(d, side, "Desk.OnStart", start);
  }
  Remember(d);
  wake_.notify_all();
}

// Expects a running game and a move already found legal but not made on the board. It ends the
// mover's step, makes the move, tells the opponent and then judges the position; the opponent thus
// gets Game.OnAddMove before any Game.OnFinish.
int64_t DeskWorld::Impl::Play(Desk& d, int mv) {
  const int side = d.pos.sdPlayer();
  engine::CChessTimer& clock = *d.clocks[side];
  // Read before the step is closed, since both the push and the caller's reply give the total
  // without this step.
  const int64_t before = clock.TotalTimeUsed();
  clock.TurnEnd(true);
  d.pos.makeMove(mv);
  d.generation = ++serial_;
  // Playing on lets any open offer lapse, whoever made it.
  d.undoOffer = d.drawOffer = engine::SIDE_NONE;
  JObjectPtr push = JObject::New();
  push->Add("mv", mv);
  push->Add("timeUsed", before);
  ToSeat(d, 1 - side, "Game.OnAddMove", push);
  engine::GameVerdict v = engine::CheckResult(d.pos, engine::GameMode::LocalAi);
  switch (v.result) {
    case GameResult::None:
      d.clocks[1 - side]->TurnStart();
      wake_.notify_all();
      break;
    case GameResult::Mate:
      // The side read at the top is still the mover, though the position has the other side to
      // move by now; the mover gave mate and wins.
      Finish(d, GameResult::Mate, side);
      break;
    case GameResult::GiveUp:  // a one-sided perpetual check loses
      // With a culprit the other side wins: culprit 1 makes 0 the winner. When none is named, the
      // mover is taken to be at fault and the opponent wins.
      Finish(d, GameResult::GiveUp, v.culprit == engine::SIDE_NONE ? 1 - side : 1 - v.culprit);
      break;
    default:
      // The remaining verdicts end the game without a winner.
      Finish(d, v.result, engine::SIDE_NONE);
      break;
  }
  Remember(d);
  return before;
}

// Ends the running game: stops the clocks, settles score and coins, keeps the record and tells
// both clients. Callers check that the game is running; a second call for the same game would pay
// out twice. The desk itself stays, so callers may go on using it.
void DeskWorld::Impl::Finish(Desk& d, GameResult result, int winner) {
  for (auto& clock : d.clocks)
    if (clock && clock->IsRunning()) clock->TurnEnd(false);
  d.state = GameState::End;
  d.result = result;
  d.winner = winner;
  d.undoOffer = d.drawOffer = engine::SIDE_NONE;
  // Together with the stop below this discards a robot move still being searched. The stop saves
  // time; the new number is what keeps a late answer off the board.
  d.generation = ++serial_;
  StopSearchFor(d.id);
  // The next game needs both seats ready again; the robot always is.
  for (Seat& s : d.seats) s.ready = s.role == SeatRole::Robot;
  JObjectPtr p = JObject::New();
  p->Add("result", static_cast<int>(result));
  p->Add("winner", winner);
  JArrayPtr scores = JArray::New();
  JArrayPtr coins = JArray::New();
  const bool season = d.mode == OnlineGameMode::SeasonMatch;
  for (int side = 0; side < 2; side++) {
    const int won = season ? kSeasonWin : kScoreStep;
    const int lost = season ? kSeasonLoss : -kScoreStep;
    // If side 0 wins, the list is 10 and -10, or 30 and -12 in a season match. Without a winner it
    // is 0 and 0.
    const int change = winner == engine::SIDE_NONE ? 0 : (side == winner ? won : lost);
    scores->Add(change);
    if (season) {
      Seat& s = d.seats[side];
      s.seasonScore += change;
      // The seat's copy changes for both sides, while the player's stored season score exists for
      // clients alone.
      if (s.role == SeatRole::Client && season_.addScore) season_.addScore(s.id, change);
    }
    // The winner takes the field's reward, a draw gives each entry back; the
    // row is the total after the game, the entry paid and the game's gain.
    Seat& s = d.seats[side];
    // With an entry of 100 and a reward of 180, the winner's last column is 80 and the loser's
    // -100. A draw gives 100 back and shows 0.
    int back = 0;
    if (s.role != SeatRole::Robot && s.role != SeatRole::Empty) {
      if (winner == engine::SIDE_NONE)
        back = d.paid[side];
      else if (side == winner)
        back = FieldReward(d);
      s.coin += back;
      if (s.role == SeatRole::Client && d.server && back) d.server->AddCoins(s.id, back);
    }
    JArrayPtr row = JArray::New();
    row->Add(s.role == SeatRole::Robot ? 0 : s.coin);
    row->Add(d.paid[side]);
    row->Add(s.role == SeatRole::Robot ? 0 : back - d.paid[side]);
    coins->Append(row);
  }
  p->Put("scoreChange", scores);
  p->Put("coinChange", coins);
  // The record takes the ids from the seats, which is one reason why a leaver's seat must still be
  // filled when this runs.
  if (d.server)
    KeepRecord(*d.server, {d.recordId,
                           {d.seats[0].id, d.seats[1].id},
                           static_cast<int>(d.mode),
                           static_cast<int>(result),
                           winner,
                           d.Moves()});
  ToBoth(d, "Game.OnFinish", p);
  Remember(d);
}

// Undoes moves up to and including the last one of the given side. The callers have made sure that
// enough plies were played.
void DeskWorld::Impl::TakeBack(Desk& d, int side) {
  // If that side is to move, the opponent has already answered, so two plies go; otherwise its own
  // move is the last one and one ply goes.
  const int plies = d.pos.sdPlayer() == side ? 2 : 1;
  for (int i = 0; i < plies; i++) d.pos.UndoMakeMove();
  // After one ply the turn returns to the side that took back, and the running clock has to change
  // with it. After two plies the same side is still to move and its clock just runs on.
  if (plies == 1) {
    d.clocks[1 - side]->TurnEnd(true);
    d.clocks[side]->TurnStart();
  }
  d.generation = ++serial_;
  d.undoOffer = engine::SIDE_NONE;
  StopSearchFor(d.id);
  JObjectPtr p = JObject::New();
  p->Add("side", side);
  ToBoth(d, "Game.OnUndo", p);
  Remember(d);
  wake_.notify_all();
}

// After this call the desk may be gone: callers must not use a Desk pointer they held, nor call it
// from within a loop over desks_.
void DeskWorld::Impl::Vacate(int deskId, int side, bool tellOther) {
  Desk* d = Find(deskId);
  if (!d || !d->seats[side].Taken()) return;
  // The other seat hears of the leave before the game it loses ends, so
  // that it keeps the leaver's plate, marked as left.
  if (tellOther) ToSeat(*d, 1 - side, "Desk.OnPlayerLeave", JObject::New());
  // Runs while the leaver still sits there, because score, coins and record are taken from the
  // seat. If nobody sits opposite, the game ends without a winner.
  if (d->state == GameState::Playing && !d->robotDesk)
    Finish(*d, GameResult::Leave, d->seats[1 - side].Taken() ? 1 - side : engine::SIDE_NONE);
  // The copy keeps the account at hand for Forget after the seat has been cleared.
  Seat gone = d->seats[side];
  d->seats[side] = Seat{};
  if (gone.role == SeatRole::Client) Forget(d->server, gone.account);
  ArmReadyKick(*d);
  // A player left alone waits for the robot again.
  if (!d->robotDesk && options_.robotWaitSeconds > 0 && d->seats[1 - side].role == SeatRole::Client)
    d->robotDueMs = NowMs() + options_.robotWaitSeconds * 1000LL;
  // A scripted player left alone does not keep a desk, and a robot desk goes as soon as its player
  // does. Nothing may touch d after the erase.
  if (!d->HasClient() || d->robotDesk) {
    StopSearchFor(deskId);
    desks_.erase(deskId);
  }
}

void DeskWorld::Impl::LeaveOthers(int64_t playerId, const std::string& account, int keep) {
  // The seats are gathered first and vacated afterwards, since Vacate can erase from the map this
  // loop walks through.
  std::vector<std::pair<int, int>> seats;
  for (auto& [id, d] : desks_) {
    // No desk has id 0, so a keep of 0 frees the player's seats everywhere.
    if (id == keep) continue;
    for (int i = 0; i < 2; i++) {
      const Seat& s = d->seats[i];
      if (s.role == SeatRole::Client &&
          ((playerId && s.id == playerId) || (!account.empty() && s.account == account)))
        seats.emplace_back(id, i);
    }
  }
  for (auto [id, side] : seats) Vacate(id, side, true);
}

// ------------------------------------------------------------ the robot's thread

void DeskWorld::Impl::CheckClocks() {
  // Finish leaves the desk in the map, so ending games inside this loop is allowed.
  for (auto& [id, desk] : desks_) {
    Desk& d = *desk;
    if (d.state != GameState::Playing) continue;
    const int side = d.pos.sdPlayer();
    const engine::CChessTimer& clock = *d.clocks[side];
    // The step limit is in seconds and the time used in milliseconds: a limit of 60 is reached at
    // 60000. The side to move is the one that loses.
    if (clock.IsRunning() && clock.StepTimeUsedMs() >= clock.StepLimit() * 1000)
      Finish(d, GameResult::Timeout, 1 - side);
  }
}

void DeskWorld::Impl::Run() {
  // Held for the whole loop, except inside the wait and during the search.
  std::unique_lock lock(mutex_);
  while (!stop_) {
    CheckClocks();
    CheckWaits();
    Desk* next = nullptr;
    // When several robots are to move, the desk with the highest id is taken first; the others get
    // their turn on later passes.
    for (auto& [id, desk] : desks_)
      if (desk->RobotToMove()) next = desk.get();
    if (!next) {
      // The limit of 50 ms is what makes the clock and wait checks run regularly while no one
      // calls notify.
      wake_.wait_for(lock, std::chrono::milliseconds(50));
      continue;
    }
    // Search a copy without the lock; the desk may change or go meanwhile.
    const int deskId = next->id;
    // Remembered with the id, because the id alone does not show that the game moved on during the
    // search.
    const int64_t generation = next->generation;
    const int depth = std::max(1, options_.depth);
    const int millis = options_.thinkMillis;
    // Copied under the lock; after the unlock the desk's own position may change at any moment.
    searchPos_ = next->pos;
    // The seed is taken on here, where no search runs, and once per Configure, so that the random
    // source goes on from move to move instead of starting over.
    if (reseed_) search_->SetRandom(std::make_unique<engine::SeededRandom>(options_.seed));
    reseed_ = false;
    // Removes the stop left by an earlier search, which would end this one at once. It must
    // precede the unlock, or it could wipe out a stop meant for the new search.
    search_->ClearStop();
    searching_ = deskId;
    lock.unlock();
    const int mv = search_->searchMain(depth, millis);
    lock.lock();
    searching_ = 0;
    Desk* d = Find(deskId);
    // Any change to the desk gave it a new generation, so the move is dropped and the next pass
    // looks at the desks afresh.
    if (stop_ || !d || d->generation != generation) continue;
    if (!mv || !d->pos.legalMove(mv) || !d->pos.makeMove(mv)) {
      // The robot has no move: it is mated or stalemated, which the rules
      // caught already; anything else is a fault of ours.
      Finish(*d, GameResult::Mate, 1 - d->pos.sdPlayer());
      continue;
    }
    // The move was made just to test it. Play makes it again itself, as it has to read the mover
    // and close the step first.
    d->pos.UndoMakeMove();
    Play(*d, mv);
  }
}

// ------------------------------------------------------------ seating and waits

JObjectPtr DeskWorld::Impl::SeatPlayer(Session& s, OnlineGameMode mode, int field, int leftDesk) {
  // Expects a logged-in player whose other seats have been freed, and the lock held. It fills an
  // empty seat beside someone already waiting before it opens a new desk.
  const Player& p = *s.player;
  // A player waiting for an opponent at a desk of the mode and field.
  for (auto& [id, desk] : desks_) {
    Desk& d = *desk;
    if (d.id == leftDesk || d.robotDesk || d.state == GameState::Playing || d.mode != mode ||
        d.field != field)
      continue;
    for (int i = 0; i < 2; i++) {
      // One seat has to be free and the other taken; desks with both free or both taken are passed
      // over.
      if (d.seats[i].Taken() || !d.seats[1 - i].Taken()) continue;
      d.seats[i].role = SeatRole::Client;
      d.seats[i].id = p.id;
      Touch(d, i, p, s.lang, s.conn);
      d.seats[i].joined = true;
      // The player who waited has an opponent now, so the robot must no longer come.
      d.robotDueMs.reset();
      JObjectPtr join = JObject::New();
      // The newcomer's card is written in the language of the seat that receives it.
      join->Put("player", SeatJson(d, i, d.seats[1 - i].lang));
      ToSeat(d, 1 - i, "Desk.OnPlayerJoin", join);
      ArmReadyKick(d);
      return DeskJson(d, i);
    }
  }
  // The same choice as in StartGame, made before the game count goes up, so the player keeps this
  // side when the game starts.
  const int mine = options_.playerSide >= 0 ? options_.playerSide : games_ % 2;
  Desk& d = NewDesk(&s.server);
  d.mode = mode;
  d.field = field;
  d.seats[mine].role = SeatRole::Client;
  d.seats[mine].id = p.id;
  Touch(d, mine, p, s.lang, s.conn);
  d.seats[mine].joined = true;
  if (options_.robotWaitSeconds > 0) {
    // The player waits alone; the robot comes if nobody else does.
    d.robotDueMs = NowMs() + options_.robotWaitSeconds * 1000LL;
    return DeskJson(d, mine);
  }
  // Otherwise the robot: the game starts at once.
  d.robotDesk = true;
  d.seats[1 - mine] = Seat{};
  d.seats[1 - mine].role = SeatRole::Robot;
  d.seats[1 - mine].ready = true;
  // The robot plays at the player's own season score.
  d.seats[1 - mine].seasonScore = d.seats[mine].seasonScore;
  d.seats[mine].ready = true;
  // Built before the start, so the reply shows the desk still preparing; the client learns of the
  // beginning from the Desk.OnStart push.
  JObjectPtr reply = DeskJson(d, mine);
  StartGame(d);
  return reply;
}

void DeskWorld::Impl::CheckWaits() {
  const int64_t now = NowMs();
  // Gathered here and handled after the loop, because Vacate can erase desks.
  std::vector<std::pair<int, int>> kicks;
  for (auto& [id, desk] : desks_) {
    Desk& d = *desk;
    // The countdown is in seconds: 30 means 30000 ms after one seat became ready alone.
    if (d.readyFromMs && now - *d.readyFromMs >= options_.readyCountDownFrom * 1000LL) {
      // The wait runs just while one seat is ready and the other is not, so if side 0 is ready the
      // late one is side 1.
      const int late = d.seats[0].ready ? 1 : 0;
      // The robot is never put out for being late.
      if (d.seats[late].role == SeatRole::Client || d.seats[late].role == SeatRole::Scripted)
        kicks.emplace_back(id, late);
      d.readyFromMs.reset();
    }
    // When the seat was filled in the meantime, the loop below finds nothing empty and the due
    // time is simply dropped.
    if (d.robotDueMs && now >= *d.robotDueMs && d.state != GameState::Playing) {
      d.robotDueMs.reset();
      for (int side = 0; side < 2; side++) {
        if (d.seats[side].Taken() || !d.seats[1 - side].Taken()) continue;
        Seat& robot = d.seats[side];
        robot = Seat{};
        robot.role = SeatRole::Robot;
        robot.id = kRobotId;
        robot.ready = true;
        JObjectPtr join = JObject::New();
        join->Put("player", SeatJson(d, side, d.seats[1 - side].lang));
        ToSeat(d, 1 - side, "Desk.OnPlayerJoin", join);
        // If the lone player had already declared ready, the game begins right here; otherwise the
        // wait for their readiness starts.
        MaybeStart(d);
        break;
      }
    }
  }
  for (auto [id, side] : kicks) {
    if (Desk* d = Find(id)) {
      // Told before the seat is cleared, since ToSeat finds the player's line through the seat.
      ToSeat(*d, side, "Desk.OnKickout", JObject::New());
      Vacate(id, side, true);
    }
  }
}

// The seats hear how many watch; a coming watcher's card goes with it, a
// leaving one's id.
void DeskWorld::Impl::PushWatchers(Desk& d, bool enter, int64_t watcherId) {
  JObjectPtr p = JObject::New();
  // The callers change the watcher map first, so the count already includes a newcomer and no
  // longer includes a leaver.
  p->Add("count", static_cast<int>(d.watchers.size()));
  JArrayPtr list = JArray::New();
  if (enter && d.watchers.count(watcherId))
    list->Append(d.watchers[watcherId]);
  else if (!enter)
    list->Add(watcherId);
  p->Put("watcher", list);
  ToBoth(d, enter ? "Desk.OnWatcherEnter" : "Desk.OnWatcherLeave", p);
}

// ------------------------------------------------------------ the actions

std::map<std::string, Handler> DeskWorld::Impl::Actions(const std::shared_ptr<DeskWorld>& world) {
  std::map<std::string, Handler> a;
  // The login handlers are kept under the same names and called from the versions below, which
  // deal with the desks held here first.
  const Handler resume = LoginActions().at("Desk.Resume");
  const Handler leave = LoginActions().at("Desk.Leave");
  // The handlers keep the world, and with it this, alive.
  Impl* self = this;

  // All refusals come before LeaveOthers, so a player whose join is refused keeps the seat they
  // had. The seat prepared by SetDesk takes precedence over finding an opponent, and its desk
  // keeps its own mode and field.
  a["Desk.Join"] = [world, self](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<int64_t> mode = IntIn(call.param->Item("mode"), 1, 6);
    std::optional<int64_t> index = IntIn(call.param->Item("index"), 0, 1000);
    if (!mode || !index) return Reply::Error("参数无效");
    std::lock_guard lock(self->mutex_);
    const Player& p = *s.player;
    if (*mode == static_cast<int>(OnlineGameMode::SeasonMatch)) {
      if (!self->season_.tickets) return Reply::Error("排位赛未开放");
      // This just checks that a ticket is there; StartGame spends it.
      if (self->season_.tickets(p.id) <= 0) return Reply::Error("门票不足");
    }
    // --- coin fields (FieldRules.h): the field's cost and coin band, or the
    // ranked entry cost, before any seat is taken; desks match by field.
    if (std::optional<std::string> why =
            FieldRules::Shipped().Refusal(static_cast<int>(*mode), *index, p.coins))
      return Reply::Error(*why);
    // --- end of coin fields
    int side = -1;
    // A seat set up for the player and not taken yet.
    if (Desk* d = self->DeskOfClient(p.id, p.account, &side); d && !d->seats[side].joined) {
      // The prepared desk is excepted, which also keeps the pointer d valid across the call.
      self->LeaveOthers(p.id, p.account, d->id);
      self->Touch(*d, side, p, s.lang, s.conn);
      d->seats[side].joined = true;
      JObjectPtr join = JObject::New();
      join->Put("player", self->SeatJson(*d, side, d->seats[1 - side].lang));
      self->ToSeat(*d, 1 - side, "Desk.OnPlayerJoin", join);
      self->ArmReadyKick(*d);
      // A prepared desk may already be in the middle of a game, and the login state then has to
      // name it.
      self->Remember(*d);
      return Reply::Ok(self->DeskJson(*d, side));
    }
    // A player who already sits somewhere leaves that desk, and loses a game running there unless
    // it is a robot desk.
    self->LeaveOthers(p.id, p.account, 0);
    return Reply::Ok(
        self->SeatPlayer(s, static_cast<OnlineGameMode>(*mode), static_cast<int>(*index), 0));
  };
  // Another desk of the same kind and the field asked for; a running game
  // cannot be left this way.
  a["Desk.ChangeDesk"] = [world, self](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<int64_t> index = IntIn(call.param->Item("index"), 0, 1000);
    if (!index) return Reply::Error("参数无效");
    std::lock_guard lock(self->mutex_);
    int side = -1;
    Desk* d = self->DeskOf(s, &side);
    if (!d) return Reply::Error("不在桌上");
    if (d->state == GameState::Playing) return Reply::Error("对局中不能换桌");
    // Mode and id are copied out because Vacate may erase the desk.
    const OnlineGameMode mode = d->mode;
    const int left = d->id;
    self->Vacate(left, side, true);
    // The old desk can live on with the opponent waiting at it; passing its id keeps the player
    // from being seated there again.
    return Reply::Ok(self->SeatPlayer(s, mode, static_cast<int>(*index), left));
  };
  // The field the player's next desk is for, checked before the change.
  a["Desk.ChangeDeskCoin"] = [world, self](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<int64_t> index = IntIn(call.param->Item("index"), 0, 1000);
    std::lock_guard lock(self->mutex_);
    // The options are read after the lock is taken, as Configure can replace them. This action
    // moves nobody and stores nothing: it answers whether the index is valid and no game is in the
    // way.
    if (!index || *index >= static_cast<int64_t>(self->options_.fieldCost.size()))
      return Reply::Error("参数无效");
    int side = -1;
    Desk* d = self->DeskOf(s, &side);
    if (d && d->state == GameState::Playing) return Reply::Error("对局中不能换桌");
    return Reply::Ok(JObject::New());
  };
  a["Desk.EnterWatch"] = [world, self](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    // A missing desk id reads as 0, which no desk has, and so ends in the same error as an unknown
    // one.
    Desk* d = self->Find(call.param->Item("deskid")->OptInt(0));
    if (!d) return Reply::Error("桌子不存在");
    JObjectPtr card = JObject::New();
    card->Add("id", s.player->id);
    card->Add("name", ShownName(*s.player, s.lang));
    card->Add("avatar", s.player->avatar);
    card->Add("ring", s.player->ring);
    card->Add("nScore", s.player->nScore);
    // Keyed by player id, so entering twice replaces the card and does not raise the count.
    d->watchers[s.player->id] = card;
    self->PushWatchers(*d, true, s.player->id);
    // Watchers see the desk from side 0, in the language of that seat.
    return Reply::Ok(self->DeskJson(*d, 0));
  };
  a["Desk.LeaveWatch"] = [world, self](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    for (auto& [id, d] : self->desks_) {
      if (d->watchers.erase(s.player->id)) {
        // Pushed after the erase, so that the count the seats hear is the new one.
        self->PushWatchers(*d, false, s.player->id);
        break;
      }
    }
    return Reply::Ok(JObject::New());
  };
  a["Desk.ChangeReady"] = [world, self](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    int side = -1;
    Desk* d = self->DeskOf(s, &side);
    // A player without a desk or in a running game gets a plain success and nothing changes.
    if (!d || d->state == GameState::Playing) return Reply::Ok(JObject::New());
    const bool ready = call.param->Item("ready")->OptBool(false);
    d->seats[side].ready = ready;
    JObjectPtr p = JObject::New();
    p->Add("ready", ready);
    self->ToSeat(*d, 1 - side, "Desk.OnPlayerChangeReady", p);
    // Comes after the push, so the opponent hears of the readiness before the game starts.
    self->MaybeStart(*d);
    return Reply::Ok(JObject::New());
  };
  a["Desk.Resume"] = [world, self, resume](const Call& call, Session& s) {
    {
      // The inner block releases the lock before the login handler is called, so that handler runs
      // without the desks' mutex.
      std::lock_guard lock(self->mutex_);
      int side = -1;
      if (Desk* d = self->DeskOf(s, &side)) {
        // A prepared seat counts as taken from here on, so a later Desk.Join no longer claims it
        // and the opponent hears when the line closes.
        d->seats[side].joined = true;
        return Reply::Ok(self->DeskJson(*d, side));
      }
    }
    return resume(call, s);
  };
  a["Desk.Leave"] = [world, self, leave](const Call& call, Session& s) {
    if (s.player) {
      std::lock_guard lock(self->mutex_);
      int side = -1;
      if (Desk* d = self->DeskOf(s, &side)) self->Vacate(d->id, side, true);
    }
    // Called whether or not a seat was vacated, so the login module's part of leaving is done in
    // both cases.
    return leave(call, s);
  };

  // The player's ply: checked, judged, and the other seat's turn begins.
  a["Game.AddMove"] = [world, self](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    int side = -1;
    Desk* d = self->DeskOf(s, &side);
    if (!d || d->state != GameState::Playing) return Reply::Error("对局未开始");
    if (d->pos.sdPlayer() != side) return Reply::Error("不是你的回合");
    std::optional<int64_t> mv = IntIn(call.param->Item("mv"), 1, 0xFFFF);
    if (!mv || !PlayLegal(d->pos, *mv)) return Reply::Error("走法无效");
    // The test left the move on the board; it is taken back because Play needs the position as it
    // was before the ply.
    d->pos.UndoMakeMove();
    // The reply goes out before the pushes the handler sends.
    JObjectPtr r = JObject::New();
    // Play gives the mover's total before this step, the same figure the opponent receives with
    // the move.
    r->Add("timeUsed", self->Play(*d, static_cast<int>(*mv)));
    return Reply::Ok(r);
  };
  // A take-back of the player's last move (and the answer to it when the
  // player is to move): the robot and a scripted seat answer by the robot's
  // rule, a client is asked.
  a["Game.RequestUndo"] = [world, self](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    int side = -1;
    Desk* d = self->DeskOf(s, &side);
    if (!d || d->state != GameState::Playing) return Reply::Error("对局未开始");
    const int plies = d->pos.sdPlayer() == side ? 2 : 1;
    // With one ply played, side 0 can take it back, as one is needed. Side 1, which is to move
    // then, would need two and is refused.
    if (d->pos.moveCount() < plies) return Reply::Error("没有可以悔的棋");
    if (d->seats[1 - side].role == SeatRole::Client) {
      // Kept until the other client answers or a ply is played; the game goes on meanwhile.
      d->undoOffer = side;
      self->ToSeat(*d, 1 - side, "Game.OnRequestUndo", JObject::New());
    } else if (self->options_.undo == OfferRule::Refuse) {
      self->ToSeat(*d, side, "Game.OnRejectUndo", JObject::New());
    } else {
      // Every answer rule other than Refuse grants the request at once.
      self->TakeBack(*d, side);
    }
    return Reply::Ok(JObject::New());
  };
  a["Game.RequestDraw"] = [world, self](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    int side = -1;
    Desk* d = self->DeskOf(s, &side);
    if (!d || d->state != GameState::Playing) return Reply::Error("对局未开始");
    if (d->seats[1 - side].role == SeatRole::Client) {
      d->drawOffer = side;
      self->ToSeat(*d, 1 - side, "Game.OnRequestDraw", JObject::New());
    } else if (self->options_.draw == OfferRule::Refuse) {
      self->ToSeat(*d, side, "Game.OnRejectDraw", JObject::New());
    } else {
      // Against the robot or a scripted seat the draw is settled here without an offer being
      // stored.
      self->Finish(*d, GameResult::Draw, engine::SIDE_NONE);
    }
    return Reply::Ok(JObject::New());
  };
  // The answer to the other client's offer; an answer to none changes nothing.
  for (const char* answer : {"Game.ConfirmUndo", "Game.ConfirmDraw"}) {
    // Both answers share one handler body, and this flag, fixed when the handler is made, picks
    // the offer it works on.
    const bool undo = std::string(answer) == "Game.ConfirmUndo";
    a[answer] = [world, self, undo](const Call& call, Session& s) {
      if (!s.player) return NeedsLogin();
      std::lock_guard lock(self->mutex_);
      int side = -1;
      Desk* d = self->DeskOf(s, &side);
      if (!d || d->state != GameState::Playing) return Reply::Ok(JObject::New());
      int& offer = undo ? d->undoOffer : d->drawOffer;
      // The offer must come from the opponent; players cannot agree to their own.
      if (offer != 1 - side) return Reply::Ok(JObject::New());
      // Copied before the offer is cleared, as offer refers to the desk's own field.
      const int by = offer;
      offer = engine::SIDE_NONE;
      if (!call.param->Item("agree")->OptBool(false)) {
        self->ToSeat(*d, by, undo ? "Game.OnRejectUndo" : "Game.OnRejectDraw", JObject::New());
      } else if (undo) {
        const int plies = d->pos.sdPlayer() == by ? 2 : 1;
        // The count is checked once more, because TakeBack undoes plies without testing that they
        // exist.
        if (d->pos.moveCount() >= plies) self->TakeBack(*d, by);
      } else {
        self->Finish(*d, GameResult::Draw, engine::SIDE_NONE);
      }
      return Reply::Ok(JObject::New());
    };
  }
  a["Game.GiveUp"] = [world, self](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    int side = -1;
    Desk* d = self->DeskOf(s, &side);
    if (!d || d->state != GameState::Playing) return Reply::Error("对局未开始");
    // The player who gives up loses, whoever is to move.
    self->Finish(*d, GameResult::GiveUp, 1 - side);
    return Reply::Ok(JObject::New());
  };
  return a;
}

// ------------------------------------------------------------ tests and the server

int DeskWorld::Impl::SetDesk(GameServer& server, const DeskSetup& setup) {
  // The whole setup is checked before the lock is taken and before any desk changes, so a refusal,
  // reported as 0, leaves everything as it was.
  const bool played = setup.state != GameState::Prepare;
  // The desks' clocks follow the mode's preset; stall desks are the stalls'.
  if (!engine::TimeOption::Preset(setup.mode)) return 0;
  if (setup.state == GameState::End && setup.winner != engine::SIDE_NONE && setup.winner != 0 &&
      setup.winner != 1)
    return 0;
  // A result or a winner belongs to a finished game; elsewhere they are refused.
  if (setup.state != GameState::End &&
      (setup.winner != engine::SIDE_NONE || setup.result != GameResult::None))
    return 0;
  // A desk that is still preparing can have neither moves nor a running step.
  if (!played && (!setup.moves.empty() || setup.stepUsedMs)) return 0;
  engine::CChessPosition pos;
  pos.ParseFen(kStartFen);
  // Replayed on a local position, which becomes the desk's own later. One illegal move refuses the
  // whole setup.
  for (int mv : setup.moves)
    if (!PlayLegal(pos, mv)) return 0;
  // Without an id or an account there would be no way to recognise the player who is to take the
  // seat.
  for (const SeatSetup& s : setup.seats)
    if (s.role == SeatRole::Client && !s.playerId && s.account.empty()) return 0;
  if (setup.state == GameState::Playing &&
      (setup.seats[0].role == SeatRole::Empty || setup.seats[1].role == SeatRole::Empty))
    return 0;

  std::lock_guard lock(mutex_);
  // A player may have one seat at a time, so the earlier ones are given up before the new desk
  // exists.
  for (const SeatSetup& s : setup.seats)
    if (s.role == SeatRole::Client) LeaveOthers(s.playerId, s.account, 0);
  Desk& d = NewDesk(&server);
  d.mode = setup.mode;
  d.field = setup.field;
  d.state = setup.state;
  d.result = setup.result;
  d.winner = setup.winner;
  d.recordId = setup.recordId ? setup.recordId : nextRecordId_++;
  // Keeps later numbers above a given one: after record 50 the next is at least 51.
  nextRecordId_ = std::max(nextRecordId_, d.recordId + 1);
  d.pos = pos;
  for (int side = 0; side < 2; side++) {
    const SeatSetup& in = setup.seats[side];
    Seat& s = d.seats[side];
    s.role = in.role;
    if (!s.Taken()) continue;
    // The robot has its fixed id and a client the given one, which may be 0 until the account is
    // seen. A scripted seat takes its own id or the next made-up one.
    s.id = in.role == SeatRole::Robot    ? kRobotId
           : in.role == SeatRole::Client ? in.playerId
           : in.scriptedId               ? in.scriptedId
                                         : nextScripted_++;
    s.account = in.account;
    s.name = !in.name.empty() ? in.name : "棋友" + std::to_string(s.id);
    s.avatar = in.avatar;
    s.ring = in.ring;
    s.coin = in.coin;
    s.score = in.score;
    s.seasonScore = in.seasonScore;
    s.ready = in.role == SeatRole::Robot || in.ready;
    s.online = in.online;
  }
  if (played) {
    MakeClocks(d);
    for (int side = 0; side < 2; side++) d.clocks[side]->Set(setup.seats[side].timeUsed);
    if (d.state == GameState::Playing) {
      engine::CChessTimer& running = *d.clocks[d.pos.sdPlayer()];
      running.TurnStart();
      // The step's start is moved back, so a used time of 5000 lets the clock run as if the step
      // had begun five seconds ago. TurnStart has to come first, as it sets the start this is
      // reckoned from.
      if (setup.stepUsedMs > 0)
        running.Set(setup.seats[d.pos.sdPlayer()].timeUsed, running.StepStart() - setup.stepUsedMs);
    }
  }
  d.generation = ++serial_;
  // Lets a client seat known by account find the running game at its next login.
  Remember(d);
  wake_.notify_all();
  return d.id;
}

bool DeskWorld::Impl::Sit(int deskId, int side, const SeatSetup& in) {
  std::lock_guard lock(mutex_);
  Desk* d = Find(deskId);
  // Just scripted players can be put in this way, and into an empty seat alone.
  if (!d || side < 0 || side > 1 || d->seats[side].Taken() || in.role != SeatRole::Scripted)
    return false;
  Seat& s = d->seats[side];
  s.role = SeatRole::Scripted;
  s.id = in.scriptedId ? in.scriptedId : nextScripted_++;
  s.name = !in.name.empty() ? in.name : "棋友" + std::to_string(s.id);
  s.avatar = in.avatar;
  s.ring = in.ring;
  s.coin = in.coin;
  s.score = in.score;
  s.seasonScore = in.seasonScore;
  s.ready = in.ready;
  s.online = in.online;
  JObjectPtr join = JObject::New();
  join->Put("player", SeatJson(*d, side, d->seats[1 - side].lang));
  ToSeat(*d, 1 - side, "Desk.OnPlayerJoin", join);
  // Starts the game at once if both seats are ready, else begins the wait for the one that is not.
  MaybeStart(*d);
  return true;
}

bool DeskWorld::Impl::Ready(int deskId, int side, bool ready) {
  std::lock_guard lock(mutex_);
  Desk* d = Find(deskId);
  // Refused during a game, because readiness concerns the next one and Finish sets it anew.
  if (!d || side < 0 || side > 1 || d->seats[side].role != SeatRole::Scripted ||
      d->state == GameState::Playing)
    return false;
  d->seats[side].ready = ready;
  JObjectPtr p = JObject::New();
  p->Add("ready", ready);
  ToSeat(*d, 1 - side, "Desk.OnPlayerChangeReady", p);
  MaybeStart(*d);
  return true;
}

bool DeskWorld::Impl::SetOnline(int deskId, int side, bool online) {
  std::lock_guard lock(mutex_);
  Desk* d = Find(deskId);
  if (!d || side < 0 || side > 1 || d->seats[side].role != SeatRole::Scripted) return false;
  // Setting the state it already has succeeds without a push, so the opponent does not hear the
  // same news twice.
  if (d->seats[side].online == online) return true;
  d->seats[side].online = online;
  ToSeat(*d, 1 - side, online ? "Desk.OnPlayerConnect" : "Desk.OnPlayerDisconnect", JObject::New());
  return true;
}

// Gives nullopt on success and otherwise the reason as text. It plays for whichever side is to
// move, provided a scripted player sits there.
std::optional<std::string> DeskWorld::Impl::Move(int deskId, int mv) {
  std::lock_guard lock(mutex_);
  Desk* d = Find(deskId);
  if (!d) return std::string("no such desk");
  if (d->state != GameState::Playing) return std::string("the desk is not playing");
  if (d->seats[d->pos.sdPlayer()].role != SeatRole::Scripted)
    return std::string("the side to move is not scripted");
  if (!PlayLegal(d->pos, mv)) return std::string("the move is not legal");
  d->pos.UndoMakeMove();
  Play(*d, mv);
  return std::nullopt;
}

bool DeskWorld::Impl::Chat(int deskId, int side, int presetId) {
  std::lock_guard lock(mutex_);
  Desk* d = Find(deskId);
  // The id is checked here because SendChat passes on whatever it is given.
  if (!d || side < 0 || side > 1 || !d->seats[side].Taken() || presetId < 0 ||
      presetId >= kPresetCount)
    return false;
  SendChat(*d, side, presetId);
  return true;
}

bool DeskWorld::Impl::Leave(int deskId, int side) {
  std::lock_guard lock(mutex_);
  Desk* d = Find(deskId);
  if (!d || side < 0 || side > 1 || d->seats[side].role != SeatRole::Scripted) return false;
  Vacate(deskId, side, true);
  return true;
}

bool DeskWorld::Impl::Kick(int deskId, int side) {
  std::lock_guard lock(mutex_);
  Desk* d = Find(deskId);
  if (!d || side < 0 || side > 1 || !d->seats[side].Taken()) return false;
  // The push has to come before Vacate, which clears the seat and with it the line.
  ToSeat(*d, side, "Desk.OnKickout", JObject::New());
  Vacate(deskId, side, true);
  return true;
}

bool DeskWorld::Impl::PushReset(int deskId) {
  std::lock_guard lock(mutex_);
  Desk* d = Find(deskId);
  if (!d) return false;
  // Built once per receiver, since the names follow each seat's language. Empty seats are left
  // out, so the list may be shorter than two.
  for (int side = 0; side < 2; side++) {
    JArrayPtr players = JArray::New();
    for (int i = 0; i < 2; i++)
      if (d->seats[i].Taken()) players->Append(SeatJson(*d, i, d->seats[side].lang));
    JObjectPtr p = JObject::New();
    p->Put("players", players);
    ToSeat(*d, side, "Desk.Reset", p);
  }
  return true;
}

void DeskWorld::Impl::LineOpened(int64_t playerId, const std::string& account, ConnId conn) {
  std::lock_guard lock(mutex_);
  // Goes through every seat instead of stopping at the first one. The player's card is not
  // refreshed here; that waits for the next call that goes through Touch.
  for (auto& [id, d] : desks_) {
    for (int i = 0; i < 2; i++) {
      Seat& s = d->seats[i];
      if (s.role != SeatRole::Client) continue;
      if (s.id != playerId && !(s.id == 0 && !account.empty() && s.account == account)) continue;
      s.id = playerId;
      const bool back = s.conn == 0;
      s.conn = conn;
      if (back && s.joined) ToSeat(*d, 1 - i, "Desk.OnPlayerConnect", JObject::New());
    }
  }
}

void DeskWorld::Impl::LineClosed(ConnId conn) {
  std::lock_guard lock(mutex_);
  for (auto& [id, d] : desks_) {
    for (int i = 0; i < 2; i++) {
      Seat& s = d->seats[i];
      // Compared by line and not by player: when a new line was opened before the old one closed,
      // the seat already holds the new one, and the late close changes nothing.
      if (s.role != SeatRole::Client || s.conn != conn) continue;
      // The seat and a running game stay, and the clock goes on; the player can come back until
      // the time is up.
      s.conn = 0;
      if (s.joined) ToSeat(*d, 1 - i, "Desk.OnPlayerDisconnect", JObject::New());
    }
  }
}

// ------------------------------------------------------------ the state file

json::JTokenPtr DeskWorld::Impl::Save() {
  std::lock_guard lock(mutex_);
  JObjectPtr o = JObject::New();
  // The counters are saved with the desks so that ids and record numbers are not given out again
  // after a restart.
  o->Add("nextDeskId", nextDeskId_);
  o->Add("nextRecordId", nextRecordId_);
  o->Add("games", games_);
  // The running steps are kept as what they lasted at this wall time, so
  // that the clocks go on from the same instant after a restart.
  o->Add("savedAtMs", options_.clock->UnixMillis());
  JArrayPtr list = JArray::New();
  for (const auto& [id, desk] : desks_) {
    const Desk& d = *desk;
    JObjectPtr j = JObject::New();
    j->Add("id", d.id);
    j->Add("mode", static_cast<int>(d.mode));
    j->Add("state", static_cast<int>(d.state));
    j->Add("result", static_cast<int>(d.result));
    j->Add("winner", d.winner);
    j->Add("recordId", d.recordId);
    j->Add("robotDesk", d.robotDesk);
    JArrayPtr seats = JArray::New();
    for (const Seat& s : d.seats) {
      JObjectPtr e = JObject::New();
      e->Add("role", RoleName(s.role));
      e->Add("id", s.id);
      e->Add("account", s.account);
      e->Add("name", s.name);
      e->Add("lang", s.lang == Lang::En ? "en" : "zh");
      e->Add("avatar", s.avatar);
      e->Add("ring", s.ring);
      e->Add("coin", s.coin);
      e->Add("score", s.score);
      e->Add("ready", s.ready);
      e->Add("online", s.online);
      e->Add("joined", s.joined);
      seats->Append(e);
    }
    j->Put("seats", seats);
    JArrayPtr moves = JArray::New();
    // The position is stored as its moves and rebuilt by replaying them, which also checks them on
    // loading.
    for (int mv : d.Moves()) moves->Add(mv);
    j->Put("moves", moves);
    JArrayPtr clocks = JArray::New();
    for (const auto& clock : d.clocks) {
      JObjectPtr c = JObject::New();
      c->Add("total", clock ? clock->TotalTimeUsed() : int64_t{0});
      c->Add("running", clock && clock->IsRunning());
      // A length and not an instant, because the start of a step is a monotonic time that means
      // nothing in another run.
      c->Add("stepUsedMs", clock && clock->IsRunning() ? clock->StepTimeUsedMs() : int64_t{0});
      clocks->Append(c);
    }
    j->Put("clocks", clocks);
    list->Append(j);
  }
  o->Put("desks", list);
  return o;
}

std::unique_ptr<Desk> DeskWorld::Impl::DeskFromJson(const json::JToken& j, int64_t awayMs,
                                                    GameServer& server, std::string* why) {
  // Sets the reason and gives null. The desk is built apart from the map, so a refused one leaves
  // no trace there.
  auto bad = [&](const char* what) -> std::unique_ptr<Desk> {
    *why = what;
    return nullptr;
  };
  auto d = std::make_unique<Desk>();
  // The ranges for mode, state, result and winner guard the casts below, since any integer could
  // stand in the file.
  std::optional<int64_t> id = IntIn(j.Item("id"), 1, INT32_MAX);
  std::optional<int64_t> mode = IntIn(j.Item("mode"), 1, 6);
  std::optional<int64_t> state = IntIn(j.Item("state"), 1, 3);
  std::optional<int64_t> result = IntIn(j.Item("result"), 0, 5);
  std::optional<int64_t> winner = IntIn(j.Item("winner"), -1, 1);
  std::optional<int64_t> record = IntIn(j.Item("recordId"), 0, INT32_MAX);
  if (!id || !mode || !state || !result || !winner || !record) return bad("desk fields");
  d->id = static_cast<int>(*id);
  d->server = &server;
  d->mode = static_cast<OnlineGameMode>(*mode);
  d->state = static_cast<GameState>(*state);
  d->result = static_cast<GameResult>(*result);
  d->winner = static_cast<int>(*winner);
  d->recordId = static_cast<int>(*record);
  // The presence of the seats list tells the two layouts apart. The line is not part of either
  // one, so every client is offline until it connects again.
  if (JArrayPtr seats = j.Item("seats")->GetArray()) {
    if (seats->Count() != 2) return bad("desk seats");
    d->robotDesk = j.Item("robotDesk")->OptBool(false);
    for (int side = 0; side < 2; side++) {
      json::JTokenPtr e = seats->Item(side);
      std::optional<SeatRole> role = RoleOf(e->Item("role")->OptString());
      std::optional<int64_t> pid = IntIn(e->Item("id"), 0, INT64_MAX / 2);
      if (!role || !pid) return bad("desk seat");
      Seat& s = d->seats[side];
      s.role = *role;
      s.id = *pid;
      s.account = e->Item("account")->OptString();
      s.name = e->Item("name")->OptString();
      s.lang = LangOf(e->Item("lang")->OptString());
      s.avatar = e->Item("avatar")->OptInt(1);
      s.ring = e->Item("ring")->OptInt(401);
      s.coin = e->Item("coin")->OptInt(0);
      s.score = e->Item("score")->OptInt(1200);
      s.ready = e->Item("ready")->OptBool(false);
      s.online = e->Item("online")->OptBool(true);
      s.joined = e->Item("joined")->OptBool(false);
    }
  } else {
    // The layout before desks had seats: the player and the robot.
    std::optional<int64_t> player = IntIn(j.Item("playerId"), 1, INT64_MAX / 2);
    std::optional<int64_t> side = IntIn(j.Item("playerSide"), 0, 1);
    std::optional<int64_t> coins = IntIn(j.Item("playerCoins"), 0, INT32_MAX);
    if (!player || !side || !coins) return bad("desk fields");
    d->robotDesk = true;
    Seat& me = d->seats[*side];
    me.role = SeatRole::Client;
    me.id = *player;
    me.name = j.Item("playerName")->OptString();
    me.lang = LangOf(j.Item("lang")->OptString());
    me.account = j.Item("account")->OptString();
    me.coin = static_cast<int>(*coins);
    me.ready = true;
    me.joined = true;
    Seat& robot = d->seats[1 - *side];
    robot.role = SeatRole::Robot;
    robot.ready = true;
  }
  d->pos.ParseFen(kStartFen);
  JArrayPtr moves = j.Item("moves")->GetArray();
  if (!moves) return bad("desk moves");
  for (const json::JTokenPtr& m : *moves) {
    std::optional<int64_t> mv = IntIn(m, 1, 0xFFFF);
    // A single illegal move refuses the desk rather than resuming a game from a wrong position.
    if (!mv || !PlayLegal(d->pos, *mv)) return bad("desk move not legal");
  }
  // Only a running game needs clocks; the next StartGame makes them for the others.
  if (d->state == GameState::Playing) {
    MakeClocks(*d);
    JArrayPtr clocks = j.Item("clocks")->GetArray();
    if (!clocks || clocks->Count() != 2) return bad("desk clocks");
    for (int side = 0; side < 2; side++) {
      json::JTokenPtr c = clocks->Item(side);
      std::optional<int64_t> total = IntIn(c->Item("total"), 0, 1000000);
      std::optional<int64_t> used = IntIn(c->Item("stepUsedMs"), 0, INT64_MAX / 4);
      if (!total || !used) return bad("desk clock");
      engine::CChessTimer& clock = *d->clocks[side];
      clock.Set(*total);
      if (c->Item("running")->OptBool(false)) {
        clock.TurnStart();
        // The time between the last save and now ran on, the server's
        // down time included, as it does for the player.
        const int64_t lasted = *used + awayMs;
        // With 4000 ms used at the save and 6000 ms away, the step counts as 10000 ms old. A
        // player whose limit passes that way loses on time at the worker's next check.
        if (lasted > 0) clock.Set(*total, clock.StepStart() - lasted);
      }
    }
  }
  return d;
}

void DeskWorld::Impl::Load(const json::JToken& t, GameServer& server) {
  {
    std::lock_guard lock(mutex_);
    JArrayPtr list = t.Item("desks")->GetArray();
    // Without a desks list nothing is taken over, the counters included.
    if (!list) return;
    // The counters can go up but never down, so ids already given out in this run stay unique.
    nextDeskId_ = std::max(nextDeskId_, t.Item("nextDeskId")->OptInt(nextDeskId_));
    nextRecordId_ = std::max(nextRecordId_, t.Item("nextRecordId")->OptInt(nextRecordId_));
    games_ = std::max(games_, t.Item("games")->OptInt(games_));
    // How long the desks were away: from the last save to now on the wall clock.
    const int64_t now = options_.clock->UnixMillis();
    // A missing save time counts as now, and a wall clock set back would give a negative span;
    // both end as 0.
    const int64_t awayMs = std::max<int64_t>(0, now - t.Item("savedAtMs")->OptLong(now));
    std::vector<Desk*> loaded;
    for (const json::JTokenPtr& j : *list) {
      std::string why;
      std::unique_ptr<Desk> d = DeskFromJson(*j, awayMs, server, &why);
      if (!d) {
        std::fprintf(stderr, "gameserver: a desk of the state file is not sound (%s)\n",
                     why.c_str());
        // One bad desk is reported and skipped, and the rest still load.
        continue;
      }
      d->generation = ++serial_;
      // Guards against a counter in the file that is lower than the desks beside it: desk 9007
      // makes the next id at least 9008.
      nextDeskId_ = std::max(nextDeskId_, d->id + 1);
      loaded.push_back(d.get());
      desks_[d->id] = std::move(d);
    }
    // Puts the running games back into the login states, so that returning players are led to
    // their desks.
    for (Desk* d : loaded) Remember(*d);
  }
  // A robot may be to move at a loaded desk, so the worker is woken at once.
  wake_.notify_all();
}

// ------------------------------------------------------------ the facade

DeskWorld::DeskWorld(RobotOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
// Defined here, where Impl is complete, because the owning pointer needs the full type to delete
// it.
DeskWorld::~DeskWorld() = default;
void DeskWorld::Configure(RobotOptions options) { impl_->Configure(std::move(options)); }
void DeskWorld::UseSeason(SeasonSeats seats) { impl_->UseSeason(std::move(seats)); }
// The handlers share ownership of the world, so it must already be held by a shared_ptr; otherwise
// shared_from_this throws.
std::map<std::string, Handler> DeskWorld::Actions() { return impl_->Actions(shared_from_this()); }
int DeskWorld::SetDesk(GameServer& server, const DeskSetup& setup) {
  return impl_->SetDesk(server, setup);
}
bool DeskWorld::Sit(int deskId, int side, const SeatSetup& seat) {
  return impl_->Sit(deskId, side, seat);
}
bool DeskWorld::Ready(int deskId, int side, bool ready) {
  return impl_->Ready(deskId, side, ready);
}
bool DeskWorld::SetOnline(int deskId, int side, bool online) {
  return impl_->SetOnline(deskId, side, online);
}
std::optional<std::string> DeskWorld::Move(int deskId, int mv) { return impl_->Move(deskId, mv); }
bool DeskWorld::Chat(int deskId, int side, int presetId) {
  return impl_->Chat(deskId, side, presetId);
}
bool DeskWorld::Leave(int deskId, int side) { return impl_->Leave(deskId, side); }
bool DeskWorld::Kick(int deskId, int side) { return impl_->Kick(deskId, side); }
bool DeskWorld::PushReset(int deskId) { return impl_->PushReset(deskId); }
JObjectPtr DeskWorld::DeskJson(int deskId, int viewerSide) const {
  return impl_->DeskJsonOf(deskId, viewerSide);
}
int DeskWorld::DeskOfPlayer(int64_t playerId) const { return impl_->DeskOfPlayer(playerId); }
std::map<int, int> DeskWorld::PlayerCounts() const { return impl_->PlayerCounts(); }
JArrayPtr DeskWorld::LiveList(std::optional<int> mode, Lang lang) const {
  return impl_->LiveList(mode, lang);
}
void DeskWorld::LineOpened(int64_t playerId, const std::string& account, ConnId conn) {
  impl_->LineOpened(playerId, account, conn);
}
void DeskWorld::LineClosed(ConnId conn) { impl_->LineClosed(conn); }
bool DeskWorld::ChatPreset(int64_t playerId, int presetId) {
  return impl_->ChatPreset(playerId, presetId);
}
JTokenPtr DeskWorld::Save() { return impl_->Save(); }
void DeskWorld::Load(const json::JToken& t, GameServer& server) { impl_->Load(t, server); }

}  // namespace xq::gameserver
