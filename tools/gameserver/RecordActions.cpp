// The records of finished desk games ("Record.ViewRecord", "Record.Collect",
// "Record.CancelCollect", "Record.Share") and the reward coins a test left for a player's next call
// ("User.GetRewardCoinNew").

#include <algorithm>
#include <optional>
#include <string>

#include "gameserver/GameServer.h"
#include "gameserver/RecordBook.h"

namespace xq::gameserver {

using json::JObject;

namespace {

Reply NeedsLogin() { return Reply::Error("请先登录"); }

// The call's record id, when it is a positive whole number.
std::optional<int> RecordIdOf(const Call& call) {
  const json::JTokenPtr id = call.param->Item("id");
  // A number sent as text, such as "12", is refused rather than converted.
  if (!id->IsNumber()) return std::nullopt;
  const int64_t v = id->OptLong(0);
  // The range is checked before the cast to int, which could otherwise turn a huge id into that of
  // another record.
  if (v <= 0 || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

constexpr const char* kStartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";
constexpr int64_t kRobotId = 1;

// A seated player's card as a record shows it; the robot has a card of its own.
JObjectPtr PlayerCard(Session& s, int64_t id) {
  JObjectPtr o = JObject::New();
  o->Add("id", id);
  // Id 1 is never looked up, so it gets the robot's card even if a player has that id. An id with
  // no player falls back to the same card.
  if (const Player* p = id == kRobotId ? nullptr : s.server.PlayerById(id)) {
    o->Add("name", ShownName(*p, s.lang));
    o->Add("avatar", p->avatar);
    o->Add("ring", p->ring);
    o->Add("nScore", p->nScore);
    o->Add("rScore", p->rScore);
  } else {
    o->Add("name", Say(s.lang, "机器人"));
    o->Add("avatar", 2);
    o->Add("ring", 401);
  }
  return o;
}

}  // namespace

std::shared_ptr<RecordBook> MakeRecordBook() { return std::make_shared<RecordBook>(); }
std::shared_ptr<FriendBook> MakeFriendBook() { return std::make_shared<FriendBook>(); }

// Keeping an id again replaces its record but not its place in order_, so it is dropped as early
// as before. A record without a positive id is ignored, in line with RecordIdOf, which accepts no
// other ids.
void RecordBook::Keep(FinishedGame game) {
  if (game.recordId <= 0) return;
  std::lock_guard lock(mutex_);
  const int id = game.recordId;
  // A second entry for one id would let the loop below erase a record that order_ still lists, and
  // Of would then throw at at().
  if (!records_.count(id)) order_.push_back(id);
  records_[id] = std::move(game);
  while (order_.size() > kMaxRecords) {
    const int oldest = order_.front();
    order_.erase(order_.begin());
    records_.erase(oldest);
    shared_.erase(oldest);
    // Dropping the id from every collection also frees a place under kMaxCollected, and a later
    // record with the same id does not start out collected.
    for (auto& [player, ids] : collected_) ids.erase(oldest);
  }
}

bool RecordBook::Has(int recordId) const {
  std::lock_guard lock(mutex_);
  return records_.count(recordId) > 0;
}

// Returns a copy, which stays valid if the record is dropped after the lock is released.
std::optional<FinishedGame> RecordBook::Find(int recordId) const {
  std::lock_guard lock(mutex_);
  auto it = records_.find(recordId);
  if (it == records_.end()) return std::nullopt;
  return it->second;
}

// False means either that the record is not kept or that the collection is full. The record is
// checked first, so an unknown id creates no empty set for the player.
bool RecordBook::Collect(int64_t playerId, int recordId) {
  std::lock_guard lock(mutex_);
  if (!records_.count(recordId)) return false;
  std::set<int>& mine = collected_[playerId];
  // A full collection still accepts an id it already holds, so repeating the call succeeds.
  if (mine.size() >= kMaxCollected && !mine.count(recordId)) return false;
  mine.insert(recordId);
  return true;
}

// Succeeds for a kept record even if the player never collected it; only an unknown record gives
// false.
bool RecordBook::CancelCollect(int64_t playerId, int recordId) {
  std::lock_guard lock(mutex_);
  if (!records_.count(recordId)) return false;
  auto it = collected_.find(playerId);
  if (it != collected_.end()) it->second.erase(recordId);
  return true;
}

// Uses find because operator[] would add an empty set for each player asked about, and is not
// available in a const method.
bool RecordBook::IsCollected(int64_t playerId, int recordId) const {
  std::lock_guard lock(mutex_);
  auto it = collected_.find(playerId);
  return it != collected_.end() && it->second.count(recordId) > 0;
}

// Sharing is one mark per record, not per player, and repeating it changes nothing.
bool RecordBook::Share(int recordId) {
  std::lock_guard lock(mutex_);
  if (!records_.count(recordId)) return false;
  shared_.insert(recordId);
  return true;
}

bool RecordBook::IsShared(int recordId) const {
  std::lock_guard lock(mutex_);
  return shared_.count(recordId) > 0;
}

void KeepRecord(GameServer& server, FinishedGame game) { server.Records().Keep(std::move(game)); }

std::map<std::string, Handler> RecordActions() {
  std::map<std::string, Handler> a;

  // A record to replay: its start position, moves and whether the caller
  // collected it; with "full" also how it ended and both players.
  a["Record.ViewRecord"] = [](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<int> id = RecordIdOf(call);
    std::optional<FinishedGame> game = id ? s.server.Records().Find(*id) : std::nullopt;
    if (!game) return Reply::Error("参数无效");
    JObjectPtr r = JObject::New();
    r->Add("fen", kStartFen);
    json::JArrayPtr moves = json::JArray::New();
    for (int mv : game->moves) moves->Add(mv);
    r->Put("moveList", moves);
    // This takes the book's lock a second time. If the record was dropped since Find, the copy is
    // still sent and "collect" is false.
    r->Add("collect", s.server.Records().IsCollected(s.player->id, *id));
    if (call.param->Item("full")->OptBool(false)) {
      r->Add("result", game->result);
      r->Add("winner", game->winner);
      json::JArrayPtr players = json::JArray::New();
      // Both seats get a card, the caller's included, unlike the history list, which puts null for
      // the viewed player.
      for (int64_t pid : game->players) players->Append(PlayerCard(s, pid));
      r->Put("players", players);
    }
    return Reply::Ok(r);
  };
  a["Record.Collect"] = [](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<int> id = RecordIdOf(call);
    // The caller gets the same error for a bad id, an unknown record and a full collection.
    if (!id || !s.server.Records().Collect(s.player->id, *id)) return Reply::Error("参数无效");
    return Reply::Ok(JObject::New());
  };
  a["Record.CancelCollect"] = [](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<int> id = RecordIdOf(call);
    if (!id || !s.server.Records().CancelCollect(s.player->id, *id))
      return Reply::Error("参数无效");
    return Reply::Ok(JObject::New());
  };
  a["Record.Share"] = [](const Call& call, Session& s) {
    if (!s.player) return NeedsLogin();
    std::optional<int> id = RecordIdOf(call);
    if (!id || !s.server.Records().Share(*id)) return Reply::Error("参数无效");
    return Reply::Ok(JObject::New());
  };

  // The reward coins left for the player (LoginState::rewardCoin) are added
  // once; the reply is the player's coin total either way.
  a["User.GetRewardCoinNew"] = [](const Call&, Session& s) {
    if (!s.player) return NeedsLogin();
    Player& p = *s.player;
    if (std::optional<LoginState> st = s.server.LoginStateOf(p.account); st && st->rewardCoin) {
      // A stored -5 adds 0, and 3,000,000 adds 1,000,000.
      const int64_t add = std::clamp<int64_t>(*st->rewardCoin, 0, 1'000'000);
      // The sum is made in 64 bits and then bounded: 2,147,000,000 coins plus 1,000,000 becomes
      // 2,147,483,647. This path does not apply kMaxItemAmount.
      p.coins = static_cast<int>(std::min<int64_t>(p.coins + add, INT32_MAX));
      st->rewardCoin.reset();
      // st is a local copy, so the cleared reward must be written back; otherwise the next call
      // would add it again.
      s.server.SetLoginState(p.account, *st);
    }
    return Reply::Ok(JObject::Create(p.coins));
  };
  return a;
}

}  // namespace xq::gameserver
