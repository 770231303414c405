// Desks where a player plays the engine: the server keeps the position and
// both clocks, judges every ply by the rules, and a worker thread searches
// the robot's moves and watches the clocks of every desk.

#include "gameserver/RobotDesk.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/CChessPosition.h"
#include "engine/CChessSearch.h"
#include "engine/CChessTimer.h"
#include "engine/CChessUtil.h"
#include "engine/GameVerdict.h"
#include "engine/RandomSource.h"
#include "engine/TimeOption.h"
#include "gameserver/RecordBook.h"
#include "runtime/core/Clock.h"

namespace xq::gameserver {

using engine::GameResult;
using engine::GameState;
using engine::OnlineGameMode;
using json::JArray;
using json::JObject;

namespace {

constexpr const char* kStartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
constexpr int64_t kRobotId = 1;
constexpr int kScoreStep = 10;

Reply NeedsLogin() { return Reply::Error("请先登录"); }

struct Desk {
  int id = 0;
  int64_t playerId = 0;
  std::string playerName;
  Lang lang = Lang::Zh;  // of the player's latest call
  std::string account;
  int playerCoins = 0;
  ConnId conn = 0;
  GameServer* server = nullptr;
  OnlineGameMode mode = OnlineGameMode::Normal10;
  int playerSide = 0;
  GameState state = GameState::Prepare;
  GameResult result = GameResult::None;
  int winner = engine::SIDE_NONE;
  int recordId = 0;
  engine::CChessPosition pos;
  std::optional<engine::TimeOption> rule;
  std::array<std::unique_ptr<engine::CChessTimer>, 2> clocks;
  // Set from the desks' common serial by every change of the position or the
  // game, so that a robot move searched for an older state, or for a desk
  // since replaced, is dropped.
  int64_t generation = 0;

  int RobotSide() const { return 1 - playerSide; }
  bool RobotToMove() const { return state == GameState::Playing && pos.sdPlayer() == RobotSide(); }
  std::vector<int> Moves() const {
    std::vector<int> out;
    for (int i = 1; i < pos.listSize(); i++) out.push_back(pos.mvList(i));
    return out;
  }
};

// A whole number member within [lo, hi].
std::optional<int64_t> IntIn(const json::JTokenPtr& t, int64_t lo, int64_t hi) {
  if (!t || !t->IsNumber()) return std::nullopt;
  std::optional<double> d = t->GetDouble();
  if (!d || *d != static_cast<double>(static_cast<int64_t>(*d))) return std::nullopt;
  int64_t v = static_cast<int64_t>(*d);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

class RobotDesks {
 public:
  explicit RobotDesks(RobotOptions options)
      : options_(std::move(options)),
        search_(std::make_unique<engine::CChessSearch>(searchPos_, 16)) {
    if (!options_.clock) options_.clock = std::make_shared<runtime::SystemClock>();
    if (options_.seed) search_->SetRandom(std::make_unique<engine::SeededRandom>(options_.seed));
    worker_ = std::thread([this] { Run(); });
  }
  ~RobotDesks() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    search_->RequestStop();
    wake_.notify_all();
    worker_.join();
  }
  RobotDesks(const RobotDesks&) = delete;
  RobotDesks& operator=(const RobotDesks&) = delete;

  std::map<std::string, Handler> Actions(const std::shared_ptr<RobotDesks>& self);
  // The desks as the server's state file keeps them, and back.
  json::JTokenPtr Save();
  void Load(const json::JToken& t, GameServer& server);

 private:
  Desk* DeskOf(const Session& s) {
    if (!s.player) return nullptr;
    auto it = desks_.find(s.player->id);
    if (it == desks_.end()) return nullptr;
    it->second->conn = s.conn;
    it->second->lang = s.lang;
    it->second->playerName = ShownName(*s.player, s.lang);
    return it->second.get();
  }
  std::unique_ptr<Desk> DeskFromJson(const json::JToken& t, int64_t awayMs, GameServer& server,
                                     std::string* why);
  void StartGame(Desk& d);
  // Makes the checked ply; announce gets the mover's total before the step
  // the ply ends, before a verdict of the ply is sent.
  void Play(Desk& d, int mv, const std::function<void(int64_t)>& announce);
  // Stops the robot's search when it is for the player's desk.
  void StopSearchFor(int64_t player) {
    if (searching_ == player) search_->RequestStop();
  }
  void Finish(Desk& d, GameResult result, int winner);
  JObjectPtr DeskJson(const Desk& d) const;
  // The running game goes into the player's login state, so that the login
  // after a reconnect names the desk and the client resumes it.
  void Remember(const Desk& d);
  JObjectPtr SeatJson(const Desk& d, int side) const;
  void Run();
  void CheckClocks();

  RobotOptions options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::map<int64_t, std::unique_ptr<Desk>> desks_;  // by player id
  int nextDeskId_ = 9001;
  int nextRecordId_ = 1;
  int games_ = 0;
  int64_t searching_ = 0;  // the player whose desk the robot searches for
  int64_t serial_ = 0;
  // The worker's own position and search.
  engine::CChessPosition searchPos_;
  std::unique_ptr<engine::CChessSearch> search_;
  std::thread worker_;
};

void RobotDesks::StartGame(Desk& d) {
  d.playerSide = options_.playerSide >= 0 ? options_.playerSide : games_ % 2;
  games_++;
  d.pos.ParseFen(kStartFen);
  d.state = GameState::Playing;
  d.result = GameResult::None;
  d.winner = engine::SIDE_NONE;
  d.recordId = nextRecordId_++;
  d.rule = engine::TimeOption::Preset(d.mode);
  for (auto& clock : d.clocks) {
    std::optional<engine::TimeOption> rule = d.rule;
    clock = std::make_unique<engine::CChessTimer>(options_.clock, [rule] { return rule; });
  }
  d.clocks[0]->TurnStart();
  d.generation = ++serial_;
  JObjectPtr start = JObject::New();
  start->Add("coin", d.playerCoins);
  start->Add("side", d.playerSide);
  start->Add("recordID", d.recordId);
  d.server->Push(d.conn, "Desk.OnStart", start);
  Remember(d);
  wake_.notify_all();
}

void RobotDesks::Play(Desk& d, int mv, const std::function<void(int64_t)>& announce) {
  const int side = d.pos.sdPlayer();
  engine::CChessTimer& clock = *d.clocks[side];
  const int64_t before = clock.TotalTimeUsed();
  clock.TurnEnd(true);
  d.pos.makeMove(mv);
  d.generation = ++serial_;
  announce(before);
  engine::GameVerdict v = engine::CheckResult(d.pos, engine::GameMode::LocalAi);
  switch (v.result) {
    case GameResult::None:
      d.clocks[1 - side]->TurnStart();
      wake_.notify_all();
      break;
    case GameResult::Mate:
      Finish(d, GameResult::Mate, side);
      break;
    case GameResult::GiveUp:  // a one-sided perpetual check loses
      Finish(d, GameResult::GiveUp, v.culprit == engine::SIDE_NONE ? 1 - side : 1 - v.culprit);
      break;
    default:
      Finish(d, v.result, engine::SIDE_NONE);
      break;
  }
  Remember(d);
}

void RobotDesks::Finish(Desk& d, GameResult result, int winner) {
  for (auto& clock : d.clocks)
    if (clock->IsRunning()) clock->TurnEnd(false);
  d.state = GameState::End;
  d.result = result;
  d.winner = winner;
  d.generation = ++serial_;
  StopSearchFor(d.playerId);
  JObjectPtr p = JObject::New();
  p->Add("result", static_cast<int>(result));
  p->Add("winner", winner);
  json::JArrayPtr scores = JArray::New();
  json::JArrayPtr coins = JArray::New();
  for (int side = 0; side < 2; side++) {
    scores->Add(winner == engine::SIDE_NONE ? 0 : (side == winner ? kScoreStep : -kScoreStep));
    // Robot games are free: the coins stay as they are.
    json::JArrayPtr row = JArray::New();
    row->Add(side == d.playerSide ? d.playerCoins : 0);
    row->Add(0);
    row->Add(0);
    coins->Append(row);
  }
  p->Put("scoreChange", scores);
  p->Put("coinChange", coins);
  KeepRecord(*d.server, {d.recordId,
                         {d.playerId, kRobotId},
                         static_cast<int>(d.mode),
                         static_cast<int>(result),
                         winner,
                         d.Moves()});
  d.server->Push(d.conn, "Game.OnFinish", p);
  Remember(d);
}

JObjectPtr RobotDesks::SeatJson(const Desk& d, int side) const {
  const bool robot = side == d.RobotSide();
  JObjectPtr o = JObject::New();
  o->Add("id", robot ? kRobotId : d.playerId);
  o->Add("name", robot ? Say(d.lang, "机器人") : d.playerName);
  o->Add("side", side);
  o->Add("ready", true);
  o->Add("online", true);
  o->Add("robot", robot);
  o->Add("coin", robot ? 0 : d.playerCoins);
  const engine::CChessTimer* clock = d.clocks[side].get();
  o->Add("timeUsed", clock ? clock->TotalTimeUsed() : int64_t{0});
  o->Add("stepUsed", clock ? clock->StepTimeUsedMs() : int64_t{0});
  return o;
}

JObjectPtr RobotDesks::DeskJson(const Desk& d) const {
  JObjectPtr o = JObject::New();
  o->Add("id", d.id);
  o->Add("state", static_cast<int>(d.state));
  o->Add("mode", static_cast<int>(d.mode));
  o->Add("watcher", 0);
  o->Put("myPlayer", SeatJson(d, d.playerSide));
  o->Put("oppPlayer", SeatJson(d, d.RobotSide()));
  json::JArrayPtr moves = JArray::New();
  for (int mv : d.Moves()) moves->Add(mv);
  o->Put("moveList", moves);
  o->Add("result", static_cast<int>(d.result));
  o->Add("winner", d.winner);
  o->Add("recordID", d.recordId);
  return o;
}

void RobotDesks::Remember(const Desk& d) {
  LoginState st = d.server->LoginStateOf(d.account).value_or(LoginState{});
  st.deskJson = d.state == GameState::Playing ? DeskJson(d)->ToString() : std::string();
  d.server->SetLoginState(d.account, st);
}

void RobotDesks::CheckClocks() {
  for (auto& [id, desk] : desks_) {
    Desk& d = *desk;
    if (d.state != GameState::Playing) continue;
    const int side = d.pos.sdPlayer();
    const engine::CChessTimer& clock = *d.clocks[side];
    if (clock.IsRunning() && clock.StepTimeUsedMs() >= clock.StepLimit() * 1000)
      Finish(d, GameResult::Timeout, 1 - side);
  }
}

void RobotDesks::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    CheckClocks();
    Desk* next = nullptr;
    for (auto& [id, desk] : desks_)
      if (desk->RobotToMove()) next = desk.get();
    if (!next) {
      wake_.wait_for(lock, std::chrono::milliseconds(50));
      continue;
    }
    // Search a copy without the lock; the desk may change or go meanwhile.
    const int64_t player = next->playerId;
    const int64_t generation = next->generation;
    searchPos_ = next->pos;
    search_->ClearStop();
    searching_ = player;
    lock.unlock();
    const int mv = search_->searchMain(std::max(1, options_.depth), options_.thinkMillis);
    lock.lock();
    searching_ = 0;
    auto it = desks_.find(player);
    if (stop_ || it == desks_.end() || it->second->generation != generation) continue;
    Desk& d = *it->second;
    if (!mv || !d.pos.legalMove(mv) || !d.pos.makeMove(mv)) {
      // The robot has no move: it is mated or stalemated, which the rules
      // caught already; anything else is a fault of ours.
      Finish(d, GameResult::Mate, d.playerSide);
      continue;
    }
    d.pos.UndoMakeMove();
    Play(d, mv, [&d, mv](int64_t before) {
      JObjectPtr push = JObject::New();
      push->Add("mv", mv);
      push->Add("timeUsed", before);
      d.server->Push(d.conn, "Game.OnAddMove", push);
    });
  }
}

std::map<std::string, Handler> RobotDesks::Actions(const std::shared_ptr<RobotDesks>& self) {
  std::map<std::string, Handler> a;
  const Handler resume = LoginActions().at("Desk.Resume");
  const Handler leave = LoginActions().at("Desk.Leave");

  a["Desk.Join"] = [self](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<int64_t> mode = IntIn(call.param->Item("mode"), 1, 6);
    std::optional<int64_t> index = IntIn(call.param->Item("index"), 0, 1000);
    if (!mode || !index) return Reply::Error("参数无效");
    std::lock_guard lock(self->mutex_);
    auto desk = std::make_unique<Desk>();
    desk->id = self->nextDeskId_++;
    desk->playerId = s.player->id;
    desk->playerName = ShownName(*s.player, s.lang);
    desk->lang = s.lang;
    desk->account = s.player->account;
    desk->playerCoins = s.player->coins;
    desk->conn = s.conn;
    desk->server = &s.server;
    desk->mode = static_cast<OnlineGameMode>(*mode);
    self->StopSearchFor(s.player->id);  // a robot thinking for the old desk
    Desk& d = *desk;
    self->desks_[s.player->id] = std::move(desk);
    d.playerSide = self->options_.playerSide >= 0 ? self->options_.playerSide : self->games_ % 2;
    JObjectPtr reply = self->DeskJson(d);
    self->StartGame(d);
    return Reply::Ok(reply);
  };
  a["Desk.ChangeReady"] = [self](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    Desk* d = self->DeskOf(s);
    if (d && d->state != GameState::Playing && call.param->Item("ready")->OptBool(false))
      self->StartGame(*d);
    return Reply::Ok(JObject::New());
  };
  a["Desk.Resume"] = [self, resume](const Call& call, Session& s) {
    {
      std::lock_guard lock(self->mutex_);
      if (Desk* d = self->DeskOf(s)) return Reply::Ok(self->DeskJson(*d));
    }
    return resume(call, s);
  };
  a["Desk.Leave"] = [self, leave](const Call& call, Session& s) {
    if (s.player) {
      std::lock_guard lock(self->mutex_);
      if (self->desks_.erase(s.player->id)) self->StopSearchFor(s.player->id);
    }
    return leave(call, s);
  };

  // The player's ply: checked, judged, and the robot's turn begins.
  a["Game.AddMove"] = [self](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    Desk* d = self->DeskOf(s);
    if (!d || d->state != GameState::Playing) return Reply::Error("对局未开始");
    if (d->pos.sdPlayer() != d->playerSide) return Reply::Error("不是你的回合");
    std::optional<int64_t> mv = IntIn(call.param->Item("mv"), 1, 0xFFFF);
    if (!mv || !engine::CChessUtil::IN_BOARD(*mv & 255) ||
        !engine::CChessUtil::IN_BOARD(static_cast<int>(*mv >> 8)) ||
        !d->pos.legalMove(static_cast<int>(*mv)) || !d->pos.makeMove(static_cast<int>(*mv)))
      return Reply::Error("走法无效");
    d->pos.UndoMakeMove();
    // The reply goes out before the pushes the handler sends.
    JObjectPtr r = JObject::New();
    self->Play(*d, static_cast<int>(*mv), [&r](int64_t before) { r->Add("timeUsed", before); });
    return Reply::Ok(r);
  };
  // A take-back of the player's last move (and the robot's answer to it
  // when the player is to move), as the desk's rule says.
  a["Game.RequestUndo"] = [self](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    Desk* d = self->DeskOf(s);
    if (!d || d->state != GameState::Playing) return Reply::Error("对局未开始");
    const int side = d->playerSide;
    const int plies = d->pos.sdPlayer() == side ? 2 : 1;
    if (d->pos.moveCount() < plies) return Reply::Error("没有可以悔的棋");
    if (self->options_.undo == OfferRule::Refuse) {
      d->server->Push(d->conn, "Game.OnRejectUndo", JObject::New());
      return Reply::Ok(JObject::New());
    }
    for (int i = 0; i < plies; i++) d->pos.UndoMakeMove();
    if (plies == 1) {
      d->clocks[1 - side]->TurnEnd(true);
      d->clocks[side]->TurnStart();
    }
    d->generation = ++self->serial_;
    self->StopSearchFor(d->playerId);
    JObjectPtr p = JObject::New();
    p->Add("side", side);
    d->server->Push(d->conn, "Game.OnUndo", p);
    self->Remember(*d);
    self->wake_.notify_all();
    return Reply::Ok(JObject::New());
  };
  a["Game.RequestDraw"] = [self](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    Desk* d = self->DeskOf(s);
    if (!d || d->state != GameState::Playing) return Reply::Error("对局未开始");
    if (self->options_.draw == OfferRule::Refuse)
      d->server->Push(d->conn, "Game.OnRejectDraw", JObject::New());
    else
      self->Finish(*d, GameResult::Draw, engine::SIDE_NONE);
    return Reply::Ok(JObject::New());
  };
  a["Game.GiveUp"] = [self](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    std::lock_guard lock(self->mutex_);
    Desk* d = self->DeskOf(s);
    if (!d || d->state != GameState::Playing) return Reply::Error("对局未开始");
    self->Finish(*d, GameResult::GiveUp, d->RobotSide());
    return Reply::Ok(JObject::New());
  };
  // The robot makes no offers; an answer to none changes nothing.
  for (const char* answer : {"Game.ConfirmUndo", "Game.ConfirmDraw"}) {
    a[answer] = [](const Call&, Session& s) {
      if (!s.player) return NeedsLogin();
      return Reply::Ok(JObject::New());
    };
  }
  return a;
}

json::JTokenPtr RobotDesks::Save() {
  std::lock_guard lock(mutex_);
  JObjectPtr o = JObject::New();
  o->Add("nextDeskId", nextDeskId_);
  o->Add("nextRecordId", nextRecordId_);
  o->Add("games", games_);
  // The running steps are kept as what they lasted at this wall time, so
  // that the clocks go on from the same instant after a restart.
  o->Add("savedAtMs", options_.clock->UnixMillis());
  json::JArrayPtr list = JArray::New();
  for (const auto& [player, desk] : desks_) {
    const Desk& d = *desk;
    JObjectPtr j = JObject::New();
    j->Add("id", d.id);
    j->Add("playerId", d.playerId);
    j->Add("playerName", d.playerName);
    j->Add("lang", d.lang == Lang::En ? "en" : "zh");
    j->Add("account", d.account);
    j->Add("playerCoins", d.playerCoins);
    j->Add("mode", static_cast<int>(d.mode));
    j->Add("playerSide", d.playerSide);
    j->Add("state", static_cast<int>(d.state));
    j->Add("result", static_cast<int>(d.result));
    j->Add("winner", d.winner);
    j->Add("recordId", d.recordId);
    json::JArrayPtr moves = JArray::New();
    for (int mv : d.Moves()) moves->Add(mv);
    j->Put("moves", moves);
    json::JArrayPtr clocks = JArray::New();
    for (const auto& clock : d.clocks) {
      JObjectPtr c = JObject::New();
      c->Add("total", clock ? clock->TotalTimeUsed() : int64_t{0});
      c->Add("running", clock && clock->IsRunning());
      c->Add("stepUsedMs", clock && clock->IsRunning() ? clock->StepTimeUsedMs() : int64_t{0});
      clocks->Append(c);
    }
    j->Put("clocks", clocks);
    list->Append(j);
  }
  o->Put("desks", list);
  return o;
}

std::unique_ptr<Desk> RobotDesks::DeskFromJson(const json::JToken& j, int64_t awayMs,
                                               GameServer& server, std::string* why) {
  auto bad = [&](const char* what) -> std::unique_ptr<Desk> {
    *why = what;
    return nullptr;
  };
  auto d = std::make_unique<Desk>();
  std::optional<int64_t> id = IntIn(j.Item("id"), 1, INT32_MAX);
  std::optional<int64_t> player = IntIn(j.Item("playerId"), 1, INT64_MAX / 2);
  std::optional<int64_t> mode = IntIn(j.Item("mode"), 1, 6);
  std::optional<int64_t> side = IntIn(j.Item("playerSide"), 0, 1);
  std::optional<int64_t> state = IntIn(j.Item("state"), 1, 3);
  std::optional<int64_t> result = IntIn(j.Item("result"), 0, 5);
  std::optional<int64_t> winner = IntIn(j.Item("winner"), -1, 1);
  std::optional<int64_t> record = IntIn(j.Item("recordId"), 0, INT32_MAX);
  std::optional<int64_t> coins = IntIn(j.Item("playerCoins"), 0, INT32_MAX);
  if (!id || !player || !mode || !side || !state || !result || !winner || !record || !coins)
    return bad("desk fields");
  d->id = static_cast<int>(*id);
  d->playerId = *player;
  d->playerName = j.Item("playerName")->OptString();
  d->lang = LangOf(j.Item("lang")->OptString());
  d->account = j.Item("account")->OptString();
  d->playerCoins = static_cast<int>(*coins);
  d->conn = 0;  // no connection until the player's next call
  d->server = &server;
  d->mode = static_cast<OnlineGameMode>(*mode);
  d->playerSide = static_cast<int>(*side);
  d->state = static_cast<GameState>(*state);
  d->result = static_cast<GameResult>(*result);
  d->winner = static_cast<int>(*winner);
  d->recordId = static_cast<int>(*record);
  d->pos.ParseFen(kStartFen);
  json::JArrayPtr moves = j.Item("moves")->GetArray();
  if (!moves) return bad("desk moves");
  for (const json::JTokenPtr& m : *moves) {
    std::optional<int64_t> mv = IntIn(m, 1, 0xFFFF);
    if (!mv || !engine::CChessUtil::IN_BOARD(*mv & 255) ||
        !engine::CChessUtil::IN_BOARD(static_cast<int>(*mv >> 8)) ||
        !d->pos.legalMove(static_cast<int>(*mv)) || !d->pos.makeMove(static_cast<int>(*mv)))
      return bad("desk move not legal");
  }
  if (d->state == GameState::Playing) {
    d->rule = engine::TimeOption::Preset(d->mode);
    json::JArrayPtr clocks = j.Item("clocks")->GetArray();
    if (!clocks || clocks->Count() != 2) return bad("desk clocks");
    for (int side = 0; side < 2; side++) {
      json::JTokenPtr c = clocks->Item(side);
      std::optional<int64_t> total = IntIn(c->Item("total"), 0, 1000000);
      std::optional<int64_t> used = IntIn(c->Item("stepUsedMs"), 0, INT64_MAX / 4);
      if (!total || !used) return bad("desk clock");
      std::optional<engine::TimeOption> rule = d->rule;
      auto& clock = d->clocks[side];
      clock = std::make_unique<engine::CChessTimer>(options_.clock, [rule] { return rule; });
      clock->Set(*total);
      if (c->Item("running")->OptBool(false)) {
        clock->TurnStart();
        // The time between the last save and now ran on, the server's
        // down time included, as it does for the player.
        const int64_t lasted = *used + awayMs;
        if (lasted > 0) clock->Set(*total, clock->StepStart() - lasted);
      }
    }
  }
  return d;
}

void RobotDesks::Load(const json::JToken& t, GameServer& server) {
  std::vector<Desk*> loaded;
  {
    std::lock_guard lock(mutex_);
    json::JArrayPtr list = t.Item("desks")->GetArray();
    if (!list) return;
    nextDeskId_ = std::max(nextDeskId_, t.Item("nextDeskId")->OptInt(nextDeskId_));
    nextRecordId_ = std::max(nextRecordId_, t.Item("nextRecordId")->OptInt(nextRecordId_));
    games_ = std::max(games_, t.Item("games")->OptInt(games_));
    // How long the desks were away: from the last save to now on the wall clock.
    const int64_t now = options_.clock->UnixMillis();
    const int64_t awayMs = std::max<int64_t>(0, now - t.Item("savedAtMs")->OptLong(now));
    for (const json::JTokenPtr& j : *list) {
      std::string why;
      std::unique_ptr<Desk> d = DeskFromJson(*j, awayMs, server, &why);
      if (!d) {
        std::fprintf(stderr, "gameserver: a robot desk of the state file is not sound (%s)\n",
                     why.c_str());
        continue;
      }
      d->generation = ++serial_;
      const int64_t player = d->playerId;
      loaded.push_back(d.get());
      desks_[player] = std::move(d);
    }
    for (Desk* d : loaded) Remember(*d);
  }
  wake_.notify_all();
}

std::map<std::string, Handler> RobotDeskActions(RobotOptions options, GameServer* server) {
  auto desks = std::make_shared<RobotDesks>(std::move(options));
  if (server) {
    std::weak_ptr<RobotDesks> weak = desks;
    server->KeepState(
        "robotDesks",
        [weak]() -> json::JTokenPtr {
          auto d = weak.lock();
          return d ? d->Save() : nullptr;
        },
        [weak, server](const json::JToken& t) {
          if (auto d = weak.lock()) d->Load(t, *server);
        });
  }
  return desks->Actions(desks);
}

}  // namespace xq::gameserver
