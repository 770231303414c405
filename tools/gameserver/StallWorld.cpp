// The chess stalls of the local game server: the records the client reads,
// the rights, prices and limits the server decides, and the pushes of every
// change to the players in a stall.

#include "gameserver/StallWorld.h"

#include <algorithm>
#include <utility>

#include "engine/CChessPosition.h"
#include "engine/CChessUtil.h"

namespace xq::gameserver {

using json::JArray;
using json::JArrayPtr;
using json::JObject;

namespace {

// Duties as stored in Member::duty and sent to the client. Rights of the master are tested by
// Stall::owner, not by kMaster; kManager is what lets another member silence or blacklist.
constexpr int kMember = 1, kManager = 9, kMaster = 10;
// The hot list leaves this stall out, and DeskJson marks its desks with isGmStall.
constexpr int kOfficial = -1;
// Every game begun through Desk.ChangeReady is parsed from this position.
constexpr const char* kStartFen = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w";

Reply NeedsLogin() { return Reply::Error("请先登录"); }

// Counts the UTF-8 bytes that are not continuation bytes (10xxxxxx), so the length limits hold for
// characters: "棋摊" is six bytes and counts as 2.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The balance left after a purchase, not the price paid; callers take the coins off first.
JObjectPtr CoinItem(const Player& p) {
  JObjectPtr item = JObject::New();
  item->Add("id", 10);
  item->Add("amount", p.coins);
  return item;
}

}  // namespace

StallWorld::StallWorld() : StallWorld(Rules{}) {}

StallWorld::StallWorld(Rules rules) : rules_(std::move(rules)) { Seed(); }

// StallActions and RouteStallDesks register handlers from this set, so an action added to Dispatch
// must be named here too or no call reaches it.
const std::set<std::string>& StallWorld::Actions() {
  static const std::set<std::string> actions = {"ChessStall.GetGmStall",
                                                "ChessStall.Create",
                                                "ChessStall.GetHotStall",
                                                "ChessStall.GetMyStall",
                                                "ChessStall.Enter",
                                                "ChessStall.Leave",
                                                "ChessStall.Delete",
                                                "ChessStall.Collect",
                                                "ChessStall.CancelCollect",
                                                "ChessStall.GetStallsHot",
                                                "ChessStall.ChangeTitleAndNotice",
                                                "ChessStall.ReflshStall",
                                                "StallDesk.Enter",
                                                "StallDesk.KickPlayer",
                                                "StallDesk.ChangeDesc",
                                                "StallDesk.ChangePasswd",
                                                "StallDesk.ChangeCoin",
                                                "StallDesk.ChangeSetting",
                                                "ChessStall.ClearAllDesc",
                                                "ChessStall.BuyDesk",
                                                "ChessStall.GetUserList",
                                                "ChessStall.GetUserState",
                                                "ChessStall.ChangeDuty",
                                                "ChessStall.SpeakForbid",
                                                "ChessStall.Black",
                                                "StallDesk.GetStallDeskInfo",
                                                "Desk.Leave",
                                                "Desk.ChangeReady",
                                                "Desk.EnterWatch",
                                                "Desk.LeaveWatch",
                                                "Game.AddMove"};
  return actions;
}

// --- seeding

void StallWorld::Seed() {
  // The lock is held for the whole seeding, so only the Locked helpers may be called here: a
  // std::mutex cannot be locked again by the thread that holds it.
  std::lock_guard<std::mutex> lock(mutex_);
  // The official stall: no master of its own, a desk in each state.
  Stall gm;
  // Filled in by hand, because AddStallLocked would number the stall from nextStall_ and give it a
  // bot as master.
  gm.id = kOfficial;
  // Owner 0 is no player's id, so the checks for the master refuse players here, deleting the
  // stall included.
  gm.owner = 0;
  gm.ownerName = "官方";
  gm.title = "官方棋摊";
  gm.notice = "欢迎来到官方棋摊";
  gm.hot = 1;
  // The desks are added through the reference into the map, after the move; gm is not to be used
  // any more.
  auto& official = stalls_[kOfficial] = std::move(gm);
  AddDeskLocked(official, {});
  // These bots get no entry in names_; NameOf falls back to the same "棋友" form for them.
  AddDeskLocked(official, {std::nullopt, "", 0, nextBot_++, 0, false});
  // A braced list is evaluated from left to right, so the two seats get consecutive bot ids.
  AddDeskLocked(official, {std::nullopt, "", 0, nextBot_++, nextBot_++, true});

  // The hot value falls from 9903 for the first stall to 5635 for the last, so the hot list shows
  // them in this order, and 45 stalls fill three pages of 15.
  for (int i = 1; i <= 45; i++) {
    StallSeed seed;
    seed.title = "棋摊" + std::to_string(i);
    seed.notice = "第" + std::to_string(i) + "号棋摊，欢迎切磋";
    seed.hot = 10000 - i * 97;
    // A 0 asks AddStallLocked for a new bot. Stall 7 gets 1 + 3 = 4 of them, and its bot master
    // makes five present.
    for (int k = 0; k < 1 + i % 4; k++) seed.members.push_back(0);
    // Two empty desks come first in each stall; the tests below add more. Stall 12 is divisible by
    // 3, 2 and 4 but not 5, so it ends with five desks.
    seed.desks.push_back({});                                                  // empty
    seed.desks.push_back({std::nullopt, "", 0, 0, 0, false});                  // empty
    if (i % 5 == 0) seed.desks.push_back({"1234", "密码桌", 0, 0, 0, false});  // with a password
    if (i % 3 == 0)
      seed.desks.push_back({std::nullopt, "押注桌", 200, 0, 0, false});         // with a stake
    // A seat of -1 asks for a new bot, while 0 leaves the seat empty.
    if (i % 2 == 0) seed.desks.push_back({std::nullopt, "", 0, -1, 0, false});  // one seated
    if (i % 4 == 0) seed.desks.push_back({std::nullopt, "", 0, -1, -1, true});  // playing
    AddStallLocked(seed);
  }
}

int StallWorld::AddStall(const StallSeed& seed) {
  std::lock_guard<std::mutex> lock(mutex_);
  return AddStallLocked(seed);
}

// The caller holds mutex_. An owner of 0 in the seed makes a bot master, who is named and present
// at once. A real owner becomes a member but is not present until ChessStall.Enter.
int StallWorld::AddStallLocked(const StallSeed& seed) {
  Stall st;
  st.id = nextStall_++;
  st.owner = seed.owner ? seed.owner : nextBot_++;
  st.ownerName = seed.ownerName.empty() ? "摊主" + std::to_string(st.owner) : seed.ownerName;
  // Only bots are named here; for a real player NameOf asks the server, so a changed name shows.
  if (!seed.owner) names_[st.owner] = st.ownerName;
  st.title = seed.title.empty() ? "棋摊" + std::to_string(st.id) : seed.title;
  st.notice = seed.notice;
  st.hot = seed.hot;
  st.createTime = GameServer::NowUnixSeconds();
  // The master needs a member record like the others, since StallJson reads the viewer's duty from
  // there.
  st.members[st.owner] = {st.owner, kMaster, false, false, st.createTime};
  if (!seed.owner) st.present.insert(st.owner);
  for (int64_t uid : seed.members) {
    int64_t id = uid ? uid : nextBot_++;
    if (!uid) {
      names_[id] = "棋友" + std::to_string(id);
      st.present.insert(id);
    }
    st.members[id] = {id, kMember, false, false, st.createTime};
  }
  // The stall is moved into the map before its desks are made, and the work goes on with the held
  // one, whose id the desks copy.
  Stall& held = stalls_[st.id] = std::move(st);
  for (const StallDeskSeed& d : seed.desks) AddDeskLocked(held, d);
  return held.id;
}

// Gives the new desk's id, or 0 when there is no such stall.
int StallWorld::AddDesk(int stallId, const StallDeskSeed& seed) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stall* st = StallOf(stallId);
  return st ? AddDeskLocked(*st, seed) : 0;
}

// The caller holds mutex_, and st must have its id already. Desk ids come from one counter for all
// stalls, which lets DeskOf search by the desk id alone.
int StallWorld::AddDeskLocked(Stall& st, const StallDeskSeed& seed) {
  Desk d;
  d.id = nextDesk_++;
  // The desk's number within its stall, counted from 1. Desks are not taken out of a stall singly,
  // so the size gives a free number.
  d.index = static_cast<int>(st.desks.size()) + 1;
  d.stallId = st.id;
  d.desc = seed.desc;
  d.passwd = seed.passwd;
  d.coin = seed.coin;
  // Thirty days from now; ChessStall.BuyDesk overwrites it with the term paid for.
  d.validTime = GameServer::NowUnixSeconds() + 30 * 86400;
  int64_t seats[2] = {seed.seat0, seed.seat1};
  for (int i = 0; i < 2; i++) {
    if (seats[i] == -1) {
      seats[i] = nextBot_++;
      names_[seats[i]] = "棋友" + std::to_string(seats[i]);
    }
    d.seats[i] = seats[i];
    // The first occupied seat is the host, so a desk with only its second seat taken has that
    // player as host.
    if (seats[i] && !d.host) d.host = seats[i];
  }
  // A desk plays only with both seats taken. No position is set up here, so Game.AddMove refuses
  // moves at a desk that was seeded as playing.
  d.playing = seed.playing && d.seats[0] && d.seats[1];
  int id = d.id;
  st.desks[id] = std::move(d);
  return id;
}

// --- lookups

std::optional<ConnId> StallWorld::ConnOf(int64_t uid) const {
  // The connection of the player's latest call through Handle, or none for a bot or a player who
  // has not called yet.
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = conns_.find(uid);
  if (it == conns_.end()) return std::nullopt;
  return it->second;
}

std::vector<int> StallWorld::StallIds() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> ids;
  for (const auto& [id, st] : stalls_) ids.push_back(id);
  return ids;
}

// An unknown stall gives an empty list, the same as one without desks.
std::vector<int> StallWorld::DeskIds(int stallId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> ids;
  if (auto it = stalls_.find(stallId); it != stalls_.end()) {
    for (const auto& [id, d] : it->second.desks) ids.push_back(id);
  }
  return ids;
}

// Bots in the stall count as online too; an unknown stall gives 0.
int StallWorld::OnlineOf(int stallId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = stalls_.find(stallId);
  return it == stalls_.end() ? 0 : static_cast<int>(it->second.present.size());
}

// Needs a real player id, because 0 would match any empty seat. The cast is there because SeatOf
// and WatchOf return pointers that can be written through; nothing is changed here.
bool StallWorld::AtStallDesk(int64_t uid) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto* self = const_cast<StallWorld*>(this);
  return self->SeatOf(uid) || self->WatchOf(uid);
}

// The caller holds mutex_, and the pointer is good until the stall is erased.
StallWorld::Stall* StallWorld::StallOf(int id) {
  auto it = stalls_.find(id);
  return it == stalls_.end() ? nullptr : &it->second;
}

// Searches every stall. When the desk is not found, *stall is left as it was, so callers test the
// desk before they use the stall.
StallWorld::Desk* StallWorld::DeskOf(int deskId, Stall** stall) {
  for (auto& [id, st] : stalls_) {
    if (auto it = st.desks.find(deskId); it != st.desks.end()) {
      if (stall) *stall = &st;
      return &it->second;
    }
  }
  return nullptr;
}

// Gives the first desk with uid in a seat. StallDesk.Enter refuses a second seat, so there is one
// at most. uid must not be 0, the mark of an empty seat.
StallWorld::Desk* StallWorld::SeatOf(int64_t uid, Stall** stall) {
  for (auto& [id, st] : stalls_) {
    for (auto& [did, d] : st.desks) {
      if (d.seats[0] == uid || d.seats[1] == uid) {
        if (stall) *stall = &st;
        return &d;
      }
    }
  }
  return nullptr;
}

// The counterpart of SeatOf for watchers, with the same use of stall.
StallWorld::Desk* StallWorld::WatchOf(int64_t uid, Stall** stall) {
  for (auto& [id, st] : stalls_) {
    for (auto& [did, d] : st.desks) {
      if (d.watchers.count(uid)) {
        if (stall) *stall = &st;
        return &d;
      }
    }
  }
  return nullptr;
}

// Bots are looked up first, then the server's players; an id known to neither still gets a name,
// so a record never goes out without one.
std::string StallWorld::NameOf(int64_t uid, Session& s) const {
  if (auto it = names_.find(uid); it != names_.end()) return it->second;
  if (Player* p = s.server.PlayerById(uid)) return p->name;
  return "棋友" + std::to_string(uid);
}

// The desk in this stall where uid sits or watches, or -1. A seat in another stall is not seen.
int StallWorld::DeskOfMember(const Stall& st, int64_t uid) const {
  for (const auto& [id, d] : st.desks) {
    if (d.seats[0] == uid || d.seats[1] == uid || d.watchers.count(uid)) return id;
  }
  return -1;
}

// Presence is tested first, so someone who is away is 4 whatever the desks say. For those present
// 3 is playing, 2 seated, 1 watching and 0 at no desk.
int StallWorld::MemberState(const Stall& st, int64_t uid) const {
  if (!st.present.count(uid)) return 4;  // Leave
  for (const auto& [id, d] : st.desks) {
    if (d.seats[0] == uid || d.seats[1] == uid) return d.playing ? 3 : 2;
    if (d.watchers.count(uid)) return 1;
  }
  return 0;
}

// --- records

JObjectPtr StallWorld::SeatJson(const Desk& d, int i, Session& s) const {
  // A bot has no Player record, so it is sent with avatar 1, ring 401 and no coins. Call this for
  // an occupied seat only.
  const Player* p = s.server.PlayerById(d.seats[i]);
  JObjectPtr seat = JObject::New();
  seat->Add("id", d.seats[i]);
  seat->Add("name", NameOf(d.seats[i], s));
  seat->Add("avatar", p ? p->avatar : 1);
  seat->Add("ring", p ? p->ring : 401);
  seat->Add("side", i);
  seat->Add("ready", d.ready[i]);
  seat->Add("online", true);
  seat->Add("coin", p ? p->coins : 0);
  return seat;
}

// A desk as one viewer sees it: a viewer in the second seat gets that seat as myPlayer and the
// first as oppPlayer. An empty seat leaves its key out.
JObjectPtr StallWorld::LiveJson(const Desk& d, Session& s, int64_t viewer) const {
  JObjectPtr live = JObject::New();
  live->Add("id", d.id);
  live->Add("state", d.playing ? 2 : 1);
  live->Add("mode", 7);
  live->Add("watcher", static_cast<int>(d.watchers.size()));
  // The first seat leads, unless the viewer sits at the second.
  const int mine = viewer && d.seats[1] == viewer ? 1 : 0;
  if (d.seats[mine]) live->Put("myPlayer", SeatJson(d, mine, s));
  if (d.seats[1 - mine]) live->Put("oppPlayer", SeatJson(d, 1 - mine, s));
  return live;
}

// Only queues the push; Handle sends it once the lock is released. An empty seat (0) is skipped,
// so callers can pass the opposite seat untested.
void StallWorld::ToSeat(int64_t uid, const std::string& action, const JObjectPtr& param) {
  if (uid) out_.push_back({uid, action, param});
}

// The stall's master sees the password itself, others six stars whatever its length, and a desk
// without one gives an empty string.
std::string StallWorld::PasswdFor(const Desk& d, int64_t viewer) const {
  if (!d.passwd || d.passwd->empty()) return std::string();
  auto st = stalls_.find(d.stallId);
  if (st != stalls_.end() && st->second.owner == viewer) return *d.passwd;
  return "******";
}

// The viewer matters only for the password. The key is left out if none was ever set, and is sent
// empty once it has been cleared.
JObjectPtr StallWorld::DeskJson(const Desk& d, int64_t viewer, Session& s) const {
  JObjectPtr o = JObject::New();
  o->Add("index", d.index);
  o->Add("id", d.id);
  o->Add("stallId", d.stallId);
  // A desk without a host is sent with owner -1, though it is kept as 0.
  o->Add("owner", d.host ? d.host : -1);
  o->Add("ownerName", d.host ? NameOf(d.host, s) : std::string());
  o->Add("desc", d.desc);
  if (d.passwd) o->Add("passwd", PasswdFor(d, viewer));
  o->Add("validTime", d.validTime);
  o->Add("isGmStall", d.stallId == kOfficial);
  o->Add("coin", d.coin);
  o->Add("totalTime", d.totalTime);
  o->Add("stepTime", d.stepTime);
  o->Add("countDown", d.countDown);
  o->Add("stepAdd", d.stepAdd);
  // The live part is there only when someone sits. It is built without the viewer, so the first
  // seat leads even for the player in the second.
  if (d.seats[0] || d.seats[1]) o->Put("desk", LiveJson(d, s));
  return o;
}

// Made for one viewer, whose collect mark, duty and sight of the passwords it holds; it must not
// be sent on to others.
JObjectPtr StallWorld::StallJson(const Stall& st, int64_t viewer, Session& s) const {
  JObjectPtr o = JObject::New();
  o->Add("id", st.id);
  o->Add("owner", st.owner);
  o->Add("title", st.title);
  o->Add("hot", st.hot);
  o->Add("ownerName", st.ownerName);
  o->Add("createTime", st.createTime);
  o->Add("notice", st.notice);
  o->Add("online", static_cast<int>(st.present.size()));
  o->Add("collect", st.collectors.count(viewer) > 0);
  auto m = st.members.find(viewer);
  // A viewer who has not joined is shown as a plain member, while dutyOf in Dispatch gives 0 for
  // the same person.
  o->Add("duty", m == st.members.end() ? kMember : m->second.duty);
  JArrayPtr desks = JArray::New();
  for (const auto& [id, d] : st.desks) desks->Append(DeskJson(d, viewer, s));
  o->Put("desks", desks);
  return o;
}

// State and desk are worked out at the time of the call, so change the stall first and build this
// record after.
JObjectPtr StallWorld::MemberJson(const Stall& st, const Member& m, Session& s) const {
  JObjectPtr o = JObject::New();
  o->Add("id", m.uid);
  o->Add("name", NameOf(m.uid, s));
  o->Add("avatar", 0);
  o->Add("duty", m.duty);
  o->Add("black", m.black);
  o->Add("speak", m.speak);
  o->Add("state", MemberState(st, m.uid));
  o->Add("lastTime", m.lastTime);
  o->Add("stallDeskId", DeskOfMember(st, m.uid));
  return o;
}

// --- pushes

void StallWorld::ToStall(const Stall& st, const std::string& method, const JObjectPtr& param,
                         int64_t except) {
  // The receivers share one param object, so it must hold nothing meant for one viewer and must
  // not be changed after this call.
  for (int64_t uid : st.present) {
    if (uid != except) out_.push_back({uid, method, param});
  }
}

void StallWorld::ToMembers(const Stall& st, const std::string& method, const JObjectPtr& param,
                           int64_t except) {
  // Members who are away are told as well as those present, and the set keeps someone who is both
  // from being told twice. Handle drops the ones without a connection.
  std::set<int64_t> to(st.present.begin(), st.present.end());
  for (const auto& [uid, m] : st.members) to.insert(uid);
  for (int64_t uid : to) {
    if (uid != except) out_.push_back({uid, method, param});
  }
}

// Builds a separate object for each receiver, because the master gets the real passwords and the
// others stars. The ids must be desks of st, since at() throws on a strange one.
void StallWorld::DescChange(const Stall& st, const std::vector<int>& deskIds, int64_t except) {
  for (int64_t to : st.present) {
    if (to == except) continue;
    JObjectPtr q = JObject::New();
    for (int id : deskIds) {
      const Desk& d = st.desks.at(id);
      JObjectPtr e = JObject::New();
      e->Add("desc", d.desc);
      e->Add("passwd", PasswdFor(d, to));
      q->Put(std::to_string(id), e);
    }
    out_.push_back({to, "OnStallDeskChange", q});
  }
}

// Reads the state as it is now, so it is called after the seat, watcher or playing flag has
// changed.
void StallWorld::StateChange(const Stall& st, int64_t uid) {
  JObjectPtr p = JObject::New();
  p->Add("id", st.id);
  p->Add("uid", uid);
  p->Add("state", MemberState(st, uid));
  ToStall(st, "OnMemberStateChange", p);
}

// Empties uid's seat, ends a running game and tells the stall. Both st and d must belong together,
// and the order counts: the seat is cleared before the pushes are built, so they show the new host
// and state.
void StallWorld::Vacate(Stall& st, Desk& d, int64_t uid, Session&) {
  for (int i = 0; i < 2; i++) {
    if (d.seats[i] != uid) continue;
    d.seats[i] = 0;
    d.ready[i] = false;
    // The player left behind is told directly; with no one there ToSeat does nothing.
    ToSeat(d.seats[1 - i], "Desk.OnPlayerLeave", JObject::New());
  }
  d.playing = false;
  // The position goes with the game; the next start parses a new one.
  d.pos.reset();
  // The host's place passes to whoever still sits. If host 5 leaves and 7 stays in the second
  // seat, 7 becomes host.
  if (d.host == uid) d.host = d.seats[0] ? d.seats[0] : d.seats[1];
  // The stake lasts as long as someone sits; an empty desk goes back to 0.
  if (!d.seats[0] && !d.seats[1]) {
    d.coin = 0;
    d.host = 0;
  }
  JObjectPtr p = JObject::New();
  p->Add("uid", uid);
  p->Add("deskId", d.id);
  p->Add("owner", d.host);
  ToStall(st, "OnPlayerLeaveDesk", p);
  StateChange(st, uid);
}

void StallWorld::StopWatching(Stall& st, Desk& d, int64_t uid) {
  // Erased first, so that the count and the state sent below no longer include this watcher.
  d.watchers.erase(uid);
  JObjectPtr p = JObject::New();
  p->Add("id", st.id);
  p->Add("stallDeskId", d.id);
  p->Add("count", static_cast<int>(d.watchers.size()));
  ToStall(st, "OnWatcherChange", p);
  StateChange(st, uid);
}

// Every stall action passes here. Dispatch changes the world under the lock and queues its pushes
// in out_; they are sent after the lock is released, so sending does not hold up other calls or
// meet a locked mutex_ if it comes back to this class.
Reply StallWorld::Handle(const Call& call, Session& s) {
  Reply reply;
  std::vector<Out> out;
  std::map<int64_t, ConnId> conns;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Noted before Dispatch on each call, so a player who connects again gets pushes on the new
    // connection from the first call on.
    if (s.player) conns_[s.player->id] = call.conn;
    reply = Dispatch(call, s);
    // The swap leaves out_ empty for the next call, and the copy of conns_ can be read without the
    // lock.
    out.swap(out_);
    conns = conns_;
  }
  for (const Out& o : out) {
    // The stall's own pushes are named by their method; the seats' pushes
    // of the "Desk" group in full.
    const bool named = o.action.find('.') != std::string::npos;
    // Bots and players who never called have no entry and are passed over. "OnStart" goes out as
    // "Stall.OnStart", while "Desk.OnStart" has a dot and stays as it is.
    if (auto c = conns.find(o.uid); c != conns.end())
      s.server.Push(c->second, named ? o.action : "Stall." + o.action, o.param);
  }
  return reply;
}

// Sends a preset chat line to both seats of uid's desk, the sender included. False means that uid
// sits at no stall desk, and nothing was sent.
bool StallWorld::ChatPreset(GameServer& server, int64_t uid, int presetId) {
  std::vector<ConnId> to;
  {
    // The lock covers only the collecting of connections; the pushes follow without it.
    std::lock_guard<std::mutex> lock(mutex_);
    Desk* d = SeatOf(uid);
    if (!d) return false;
    for (int64_t seat : d->seats) {
      if (auto c = conns_.find(seat); seat && c != conns_.end()) to.push_back(c->second);
    }
  }
  for (ConnId conn : to) {
    JObjectPtr push = JObject::New();
    push->Add("id", presetId);
    push->Add("uid", uid);
    server.Push(conn, "Desk.OnChatMsgPreset", push);
  }
  return true;
}

// --- the actions

Reply StallWorld::Dispatch(const Call& call, Session& s) {
  // Runs with mutex_ held by Handle, so nothing below may call a method that takes the lock, such
  // as AddStall or ConnOf. Each action makes its checks first and returns an error before it
  // changes anything.
  if (!s.player) return NeedsLogin();
  Player& me = *s.player;
  const int64_t uid = me.id;
  const json::JObject& p = *call.param;
  const std::string& a = call.action;
  auto stallParam = [&]() { return StallOf(p.Item("id")->OptInt(0)); };
  auto isMaster = [&](const Stall& st) { return st.owner == uid; };
  // Someone who is no member has duty 0, below every real duty.
  auto dutyOf = [&](const Stall& st, int64_t who) {
    auto m = st.members.find(who);
    return m == st.members.end() ? 0 : m->second.duty;
  };
  // The mark sits in the member record, which leaving does not remove, so it holds when the player
  // comes back.
  auto blacked = [&](const Stall& st) {
    auto m = st.members.find(uid);
    return m != st.members.end() && m->second.black;
  };

  if (a == "ChessStall.GetGmStall") {
    JObjectPtr r = JObject::New();
    r->Put("GmStall", StallJson(stalls_.at(kOfficial), uid, s));
    return Reply::Ok(r);
  }
  if (a == "ChessStall.GetMyStall") {
    JArrayPtr join = JArray::New();
    for (const auto& [id, st] : stalls_) {
      if (st.members.count(uid) && !st.members.at(uid).black) join->Append(StallJson(st, uid, s));
    }
    JObjectPtr r = JObject::New();
    r->Put("join", join);
    // A player who has created nothing gets a 0 entry by this lookup, which is the number to send.
    r->Add("create", created_[uid]);
    return Reply::Ok(r);
  }
  if (a == "ChessStall.GetHotStall" || a == "ChessStall.ReflshStall") {
    std::vector<const Stall*> hot;
    for (const auto& [id, st] : stalls_) {
      if (id != kOfficial) hot.push_back(&st);
    }
    // A stable sort keeps stalls of equal heat in the same order from call to call, so paging
    // neither repeats nor skips them while the list is unchanged.
    std::stable_sort(hot.begin(), hot.end(),
                     [](const Stall* x, const Stall* y) { return x->hot > y->hot; });
    // Pages count from 1, and lower numbers are taken as 1. With 45 stalls page 3 covers places 30
    // to 44 and page 4 is an empty list.
    int page = a == "ChessStall.GetHotStall" ? 1 : std::max(1, p.Item("num")->OptInt(1));
    JArrayPtr list = JArray::New();
    size_t from = static_cast<size_t>(page - 1) * 15;
    for (size_t i = from; i < hot.size() && i < from + 15; i++)
      list->Append(StallJson(*hot[i], uid, s));
    return Reply::Ok(list);
  }
  if (a == "ChessStall.Create") {
    std::string title = p.Item("title")->OptString();
    std::string notice = p.Item("notice")->OptString();
    if (title.empty() || CodePoints(title) > rules_.titleLimit) return Reply::Error("棋摊名称无效");
    if (CodePoints(notice) > rules_.noticeLimit) return Reply::Error("公告太长");
    // Counts the stalls this player has made; deleting one does not lower it.
    int count = created_[uid];
    if (count >= rules_.maxCreated) return Reply::Error("创建棋摊已达上限");
    const auto& costs = rules_.createCostCoin;
    // The price goes by how many were made before, and the last one repeats. With costs {0, 100}
    // the first stall is free, and the third, count 2, takes index min(2, 1) = 1 and costs 100.
    int price = costs.empty() ? 0 : costs[std::min<size_t>(count, costs.size() - 1)];
    if (me.coins < price) return Reply::Error("铜币不足");
    // Paid only after the last check, so a refused request costs nothing and does not count
    // towards the limit.
    me.coins -= price;
    created_[uid] = count + 1;
    StallSeed seed;
    seed.owner = uid;
    seed.ownerName = me.name;
    seed.title = title;
    seed.notice = notice;
    // A new stall starts with two empty desks without password or stake.
    seed.desks = {{}, {}};
    Stall& st = stalls_.at(AddStallLocked(seed));
    JObjectPtr r = JObject::New();
    r->Put("stall", StallJson(st, uid, s));
    r->Put("item", CoinItem(me));
    return Reply::Ok(r);
  }
  if (a == "ChessStall.Enter") {
    int id = p.Item("id")->OptInt(0);
    Stall* st = StallOf(id);
    // A running stall game the login state names keeps its stall and desk.
    std::optional<LoginState> login = s.server.LoginStateOf(me.account);
    if (login && login->stallId == id && login->stallDeskId) {
      if (!st) {
        // The stall is gone but the login state still names it. AddStallLocked makes one under a
        // fresh number with a bot as master, and it is then moved to the old id. It has no desks
        // yet, so no desk holds the wrong stallId.
        StallSeed seed;
        int made = AddStallLocked(seed);
        Stall moved = std::move(stalls_.at(made));
        stalls_.erase(made);
        moved.id = id;
        st = &(stalls_[id] = std::move(moved));
      }
      // Only the desk is made again, under its old id and with empty seats; the player sits down
      // through StallDesk.Enter.
      if (!DeskOf(login->stallDeskId)) {
        Desk d;
        d.id = login->stallDeskId;
        d.index = static_cast<int>(st->desks.size()) + 1;
        d.stallId = id;
        d.validTime = GameServer::NowUnixSeconds() + 30 * 86400;
        st->desks[d.id] = d;
      }
    }
    if (!st) return Reply::Error("棋摊不存在");
    if (blacked(*st)) return Reply::Error("你已被摊主拉黑");
    Member& m = st->members[uid];
    // The lookup above makes an empty record for a newcomer, recognised by uid 0. A returning
    // member keeps duty and marks.
    if (!m.uid) m = {uid, kMember, false, false, 0};
    m.lastTime = GameServer::NowUnixSeconds();
    // Must come before MemberJson, which would otherwise report the newcomer as away (4).
    st->present.insert(uid);
    JObjectPtr entry = MemberJson(*st, m, s);
    entry->Add("stallId", st->id);
    // The one who enters has the stall from the reply.
    ToMembers(*st, "OnMemberEnter", entry, uid);
    return Reply::Ok(StallJson(*st, uid, s));
  }
  if (a == "ChessStall.Leave") {
    Stall* st = stallParam();
    if (!st) return Reply::Error("棋摊不存在");
    // A seat or watch in a different stall is left alone.
    if (Desk* d = SeatOf(uid); d && d->stallId == st->id) Vacate(*st, *d, uid, s);
    if (Desk* d = WatchOf(uid); d && d->stallId == st->id) StopWatching(*st, *d, uid);
    // Done after the desk is cleared and before OnMemberLeave, so the one who leaves still gets
    // the desk pushes but not the notice of leaving.
    st->present.erase(uid);
    // The record stays with a new lastTime: the player is still a member, and ToMembers goes on
    // reaching them.
    if (auto m = st->members.find(uid); m != st->members.end()) {
      m->second.lastTime = GameServer::NowUnixSeconds();
    }
    JObjectPtr q = JObject::New();
    q->Add("stallId", st->id);
    q->Add("id", uid);
    ToStall(*st, "OnMemberLeave", q);
    return Reply::Ok(JObject::New());
  }
  if (a == "ChessStall.Delete") {
    Stall* st = stallParam();
    if (!st) return Reply::Error("棋摊不存在");
    if (!isMaster(*st)) return Reply::Error("只有摊主可以删除棋摊");
    // One occupied seat is enough to refuse, a bot's too, even when no game runs.
    for (const auto& [did, d] : st->desks) {
      if (d.seats[0] || d.seats[1]) return Reply::Error("棋摊内有对局，不能删除");
    }
    // st points into the erased entry from here on and must not be used.
    stalls_.erase(st->id);
    return Reply::Ok(JObject::New());
  }
  if (a == "ChessStall.Collect" || a == "ChessStall.CancelCollect") {
    Stall* st = stallParam();
    if (!st) return Reply::Error("棋摊不存在");
    if (a == "ChessStall.Collect") {
      // Collectors are a set, so collecting twice changes nothing, nor does cancelling what was
      // not collected.
      st->collectors.insert(uid);
    } else {
      st->collectors.erase(uid);
    }
    return Reply::Ok(JObject::New());
  }
  if (a == "ChessStall.GetStallsHot") {
    JObjectPtr r = JObject::New();
    // Ids that name no stall are left out of the reply, and a missing list gives an empty object.
    if (JArrayPtr ids = p.Item("ids")->GetArray()) {
      for (const json::JTokenPtr& t : *ids) {
        if (Stall* st = StallOf(t->OptInt(0))) {
          r->Add(std::to_string(st->id), static_cast<int>(st->present.size()));
        }
      }
    }
    return Reply::Ok(r);
  }
  if (a == "ChessStall.ChangeTitleAndNotice") {
    Stall* st = stallParam();
    if (!st) return Reply::Error("棋摊不存在");
    if (!isMaster(*st)) return Reply::Error("只有摊主可以修改");
    std::string title = p.Item("title")->OptString();
    std::string notice = p.Item("notice")->OptString();
    if (title.empty() || CodePoints(title) > rules_.titleLimit) return Reply::Error("棋摊名称无效");
    if (CodePoints(notice) > rules_.noticeLimit) return Reply::Error("公告太长");
    st->title = title;
    st->notice = notice;
    JObjectPtr q = JObject::New();
    q->Add("title", title);
    q->Add("notice", notice);
    ToStall(*st, "OnStallTitleChange", q);
    return Reply::Ok(JObject::New());
  }
  if (a == "ChessStall.ClearAllDesc") {
    Stall* st = stallParam();
    if (!st) return Reply::Error("棋摊不存在");
    if (!isMaster(*st)) return Reply::Error("只有摊主可以修改");
    std::vector<int> ids;
    for (auto& [did, d] : st->desks) {
      d.desc.clear();
      ids.push_back(did);
    }
    // One push carries all the desks. The 0 excepts nobody, so the master is told too.
    DescChange(*st, ids, 0);
    return Reply::Ok(JObject::New());
  }
  if (a == "ChessStall.BuyDesk") {
    Stall* st = stallParam();
    if (!st) return Reply::Error("棋摊不存在");
    if (!isMaster(*st)) return Reply::Error("只有摊主可以购买棋桌");
    int amount = p.Item("amount")->OptInt(0);
    // The term must be one the rules price; other day counts are refused, not rounded.
    auto price = rules_.buyDeskCoin.find(p.Item("day")->OptInt(0));
    if (amount < 1 || amount > rules_.maxBuyAmount || price == rules_.buyDeskCoin.end()) {
      return Reply::Error("购买数量或天数无效");
    }
    // The price is per desk: three desks at 100 coins cost 300.
    int cost = amount * price->second;
    if (me.coins < cost) return Reply::Error("铜币不足");
    me.coins -= cost;
    JArrayPtr desks = JArray::New();
    for (int i = 0; i < amount; i++) {
      int id = AddDeskLocked(*st, {});
      // Replaces the default thirty days. The product is taken in 64 bits, as more than 24855 days
      // in seconds would not fit an int.
      st->desks.at(id).validTime = GameServer::NowUnixSeconds() + int64_t{price->first} * 86400;
      // Built for viewer 0, because the same array goes to all members and into the reply.
      desks->Append(DeskJson(st->desks.at(id), 0, s));
    }
    JObjectPtr q = JObject::New();
    q->Add("id", st->id);
    q->Put("desks", desks);
    ToMembers(*st, "OnBuyDesk", q);
    JObjectPtr r = JObject::New();
    r->Put("item", CoinItem(me));
    r->Put("desks", desks);
    return Reply::Ok(r);
  }
  if (a == "ChessStall.GetUserList") {
    Stall* st = stallParam();
    if (!st) return Reply::Error("棋摊不存在");
    JArrayPtr black = JArray::New(), forbid = JArray::New(), normal = JArray::New();
    for (const auto& [mid, m] : st->members) {
      // A blacklisted member is listed only there, while a silenced one is both in forbid and in
      // normal.
      if (m.black) {
        black->Append(MemberJson(*st, m, s));
        continue;
      }
      if (m.speak) forbid->Append(MemberJson(*st, m, s));
      normal->Append(MemberJson(*st, m, s));
    }
    JObjectPtr r = JObject::New();
    r->Put("black", black);
    r->Put("forbid", forbid);
    r->Put("normal", normal);
    return Reply::Ok(r);
  }
  if (a == "ChessStall.GetUserState") {
    Stall* st = stallParam();
    if (!st) return Reply::Error("棋摊不存在");
    auto m = st->members.find(p.Item("uid")->OptLong(0));
    if (m == st->members.end()) return Reply::Error("成员不存在");
    JObjectPtr r = JObject::New();
    r->Add("state", MemberState(*st, m->first));
    int deskId = DeskOfMember(*st, m->first);
    r->Add("stallDeskId", deskId);
    // Sent only for someone at a desk. The id came from this same stall, so at() finds it.
    if (deskId != -1) r->Add("deskState", st->desks.at(deskId).playing ? 2 : 1);
    r->Add("lastTime", m->second.lastTime);
    return Reply::Ok(r);
  }
  if (a == "ChessStall.ChangeDuty" || a == "ChessStall.SpeakForbid" || a == "ChessStall.Black") {
    Stall* st = stallParam();
    if (!st) return Reply::Error("棋摊不存在");
    int64_t target = p.Item("uid")->OptLong(0);
    auto m = st->members.find(target);
    if (m == st->members.end()) return Reply::Error("成员不存在");
    if (target == st->owner) return Reply::Error("不能对摊主操作");
    // The master may do all three. A manager may silence or blacklist plain members but not
    // another manager, and cannot change duties.
    bool allowed = isMaster(*st) || (a != "ChessStall.ChangeDuty" && dutyOf(*st, uid) == kManager &&
                                     m->second.duty == kMember);
    if (!allowed) return Reply::Error("没有权限");
    if (a == "ChessStall.ChangeDuty") {
      int duty = p.Item("duty")->OptInt(0);
      if (duty != kMember && duty != kManager) return Reply::Error("职务无效");
      m->second.duty = duty;
      JObjectPtr q = JObject::New();
      q->Add("id", st->id);
      q->Add("duty", duty);
      q->Add("uid", target);
      ToStall(*st, "OnChangeDuty", q);
    } else if (a == "ChessStall.SpeakForbid") {
      bool forbid = p.Item("forbid")->OptBool(false);
      m->second.speak = forbid;
      JObjectPtr q = JObject::New();
      q->Add("id", st->id);
      q->Add("banSpeak", forbid);
      // Only the player concerned is told, even when away from the stall.
      out_.push_back({target, "OnSpeak", q});
    } else {
      bool black = p.Item("black")->OptBool(false);
      // The mark is read when the player next enters the stall, sits down or starts to watch.
      m->second.black = black;
      JObjectPtr q = JObject::New();
      q->Add("id", st->id);
      q->Add("black", black);
      out_.push_back({target, "OnBlack", q});
    }
    return Reply::Ok(JObject::New());
  }
  if (a == "StallDesk.GetStallDeskInfo") {
    int deskId = p.Item("deskid")->OptInt(0);
    Desk* d = DeskOf(deskId);
    // A desk where nobody sits is answered like one that does not exist.
    if (!d || (!d->seats[0] && !d->seats[1])) return Reply::Error("棋桌不存在");
    return Reply::Ok(DeskJson(*d, uid, s));
  }
  if (a == "StallDesk.Enter") {
    Stall* st = nullptr;
    Desk* d = DeskOf(p.Item("id")->OptInt(0), &st);
    if (!d) return Reply::Error("棋桌不存在");
    if (blacked(*st)) return Reply::Error("你已被摊主拉黑");
    // The stall's pushes go to those present, so a player who had not entered would sit there
    // without hearing of the desk.
    if (!st->present.count(uid)) return Reply::Error("请先进入棋摊");
    // A player already in a seat skips the checks and pushes and just gets the desk's record, so
    // asking again is harmless to the game.
    bool seated = d->seats[0] == uid || d->seats[1] == uid;
    if (!seated) {
      if (d->passwd && !d->passwd->empty() && p.Item("passwd")->OptString() != *d->passwd) {
        return Reply::Error("棋桌密码错误");
      }
      if (Desk* other = SeatOf(uid))
        return Reply::Error(other->id == d->id ? "已在棋桌" : "已在其他棋桌");
      if (d->seats[0] && d->seats[1]) return Reply::Error("棋桌已满");
      bool someone = d->seats[0] || d->seats[1];
      // The stake is checked only when someone already sits. At 200, a second player with 150
      // coins is refused, while the first to sit is not asked.
      if (someone && me.coins < d->coin) return Reply::Error("铜币不足");
      if (Desk* w = WatchOf(uid)) StopWatching(*st, *w, uid);
      // The first seat is filled first, the second only when the first is taken.
      int seat = d->seats[0] ? 1 : 0;
      d->seats[seat] = uid;
      d->ready[seat] = false;
      if (!d->host) d->host = uid;
      // Taken after the seat is filled, so the record holds the new player.
      JObjectPtr q = LiveJson(*d, s);
      q->Add("stallDeskId", d->id);
      q->Add("uid", uid);
      q->Add("owner", d->host);
      // The one who sits has the desk from the reply.
      ToStall(*st, "OnPlayerJoinDesk", q, uid);
      StateChange(*st, uid);
      JObjectPtr join = JObject::New();
      join->Put("player", SeatJson(*d, seat, s));
      ToSeat(d->seats[1 - seat], "Desk.OnPlayerJoin", join);
    }
    // Made with the viewer, so the player finds themselves under myPlayer in either seat.
    JObjectPtr r = LiveJson(*d, s, uid);
    r->Add("owner", d->host);
    return Reply::Ok(r);
  }
  if (a == "Desk.Leave") {
    Stall* st = nullptr;
    Desk* d = SeatOf(uid, &st);
    if (!d) return Reply::Error("不在棋桌");
    Vacate(*st, *d, uid, s);
    if (std::optional<LoginState> login = s.server.LoginStateOf(me.account)) {
      // The login state must forget the desk as well; otherwise the next ChessStall.Enter would
      // take the game as still running and make the desk again.
      login->deskJson.clear();
      login->stallId = 0;
      login->stallDeskId = 0;
      s.server.SetLoginState(me.account, *login);
    }
    return Reply::Ok(JObject::New());
  }
  if (a == "Desk.ChangeReady") {
    Stall* st = nullptr;
    Desk* d = SeatOf(uid, &st);
    if (!d) return Reply::Error("不在棋桌");
    if (d->playing) return Reply::Error("对局进行中");
    int seat = d->seats[0] == uid ? 0 : 1;
    d->ready[seat] = p.Item("ready")->OptBool(false);
    JObjectPtr ready = JObject::New();
    ready->Add("ready", d->ready[seat]);
    ToSeat(d->seats[1 - seat], "Desk.OnPlayerChangeReady", ready);
    // The second player to be ready starts the game within this same call.
    if (d->seats[0] && d->seats[1] && d->ready[0] && d->ready[1]) {
      for (int64_t who : d->seats) {
        // Coins may have been spent since the players sat down, so both are checked again. Bots
        // have no Player record and pass.
        if (Player* pl = s.server.PlayerById(who); pl && pl->coins < d->coin) {
          // Both marks are cleared, so each has to confirm again before another try.
          d->ready[0] = d->ready[1] = false;
          return Reply::Error("铜币不足");
        }
      }
      d->playing = true;
      d->pos = std::make_shared<engine::CChessPosition>();
      d->pos->ParseFen(kStartFen);
      JObjectPtr q = JObject::New();
      q->Add("id", st->id);
      q->Add("deskId", d->id);
      ToStall(*st, "OnStart", q);
      // Each seat starts its board: its side and coins, and the record.
      const int record = nextRecord_++;
      for (int i = 0; i < 2; i++) {
        Player* pl = s.server.PlayerById(d->seats[i]);
        JObjectPtr start = JObject::New();
        start->Add("coin", pl ? pl->coins : 0);
        start->Add("side", i);
        start->Add("recordID", record);
        ToSeat(d->seats[i], "Desk.OnStart", start);
      }
      // Sent after playing is set, so both states go out as 3.
      StateChange(*st, d->seats[0]);
      StateChange(*st, d->seats[1]);
    }
    return Reply::Ok(JObject::New());
  }
  if (a == "Desk.EnterWatch") {
    Stall* st = nullptr;
    Desk* d = DeskOf(p.Item("deskid")->OptInt(0), &st);
    // One seated player is enough for watching; the game need not have begun.
    if (!d || (!d->seats[0] && !d->seats[1])) return Reply::Error("棋桌没有对局");
    if (blacked(*st)) return Reply::Error("你已被摊主拉黑");
    if (!st->present.count(uid)) return Reply::Error("请先进入棋摊");
    if (d->passwd && !d->passwd->empty() && p.Item("passwd")->OptString() != *d->passwd) {
      return Reply::Error("棋桌密码错误");
    }
    if (SeatOf(uid)) return Reply::Error("已在棋桌");
    if (Desk* w = WatchOf(uid); w && w != d) StopWatching(*st, *w, uid);
    // Watchers are a set, so entering again does not raise the count.
    d->watchers.insert(uid);
    JObjectPtr q = JObject::New();
    q->Add("id", st->id);
    q->Add("stallDeskId", d->id);
    q->Add("count", static_cast<int>(d->watchers.size()));
    ToStall(*st, "OnWatcherChange", q);
    StateChange(*st, uid);
    return Reply::Ok(LiveJson(*d, s));
  }
  if (a == "Desk.LeaveWatch") {
    Stall* st = nullptr;
    Desk* d = WatchOf(uid, &st);
    if (!d) return Reply::Error("不在观战");
    StopWatching(*st, *d, uid);
    return Reply::Ok(JObject::New());
  }
  if (a == "Game.AddMove") {
    // A stall game is between two players: the move goes to the other seat.
    Stall* st = nullptr;
    Desk* d = SeatOf(uid, &st);
    // The position is tested besides the flag, since a seeded desk can be playing without one.
    if (!d || !d->playing || !d->pos) return Reply::Error("对局未开始");
    int seat = d->seats[0] == uid ? 0 : 1;
    // Seats double as sides: the first seat moves when sdPlayer() is 0, the second when it is 1.
    if (d->pos->sdPlayer() != seat) return Reply::Error("不是你的回合");
    json::JTokenPtr node = p.Item("mv");
    // Anything but a number reads as 0 and is refused below.
    int mv = node->IsNumber() ? node->OptInt(0) : 0;
    // A move packs two squares in 16 bits: 0x5634 holds 0x34 in the low byte and 0x56 in the high
    // one. Both must lie on the board before the position is asked, and makeMove comes last
    // because it changes the position.
    if (mv <= 0 || mv > 0xFFFF || !engine::CChessUtil::IN_BOARD(mv & 255) ||
        !engine::CChessUtil::IN_BOARD(mv >> 8) || !d->pos->legalMove(mv) || !d->pos->makeMove(mv)) {
      return Reply::Error("走法无效");
    }
    // Sent at once instead of through out_, with conns_ read under the lock Handle holds. Without
    // a connection on the other side the move still stands in the position.
    if (auto c = conns_.find(d->seats[1 - seat]); c != conns_.end()) {
      JObjectPtr q = JObject::New();
      q->Add("mv", mv);
      q->Add("timeUsed", 0);
      s.server.Push(c->second, "Game.OnAddMove", q);
    }
    return Reply::Ok(JObject::New());
  }

  // The host's desk settings, never during a game.
  Stall* st = nullptr;
  // The remaining actions all name a desk by id, so a missing desk is reported before the action
  // itself is looked at.
  Desk* d = DeskOf(p.Item("id")->OptInt(0), &st);
  if (!d) return Reply::Error("棋桌不存在");
  if (a == "StallDesk.ChangeDesc" || a == "StallDesk.ChangePasswd") {
    // Description and password belong to the stall's master, who need not sit at the desk; the
    // checks for the host come after this block.
    if (!isMaster(*st)) return Reply::Error("只有摊主可以修改");
    if (a == "StallDesk.ChangeDesc") {
      std::string desc = p.Item("desc")->OptString();
      if (CodePoints(desc) > rules_.titleLimit) return Reply::Error("描述太长");
      d->desc = desc;
    } else {
      std::string pw = p.Item("passwd")->OptString();
      // This limit counts bytes, unlike those for titles and descriptions. An empty password is
      // accepted and opens the desk, as StallDesk.Enter then asks for none.
      if (pw.size() > 16) return Reply::Error("密码太长");
      d->passwd = pw;
    }
    DescChange(*st, {d->id}, 0);
    return Reply::Ok(JObject::New());
  }
  // From here on the desk's host decides, and the stall's master has no say unless seated as host.
  if (d->host != uid) return Reply::Error("只有桌主可以操作");
  if (d->playing) return Reply::Error("对局进行中");
  if (a == "StallDesk.ChangeCoin") {
    // A missing stake becomes -1 and is refused, while 0 is allowed and means playing without one.
    int coin = p.Item("coin")->OptInt(-1);
    if (coin < 0) return Reply::Error("押注无效");
    // Everyone seated must be able to cover the new stake; empty seats and bots are passed over.
    for (int64_t who : d->seats) {
      Player* pl = who ? s.server.PlayerById(who) : nullptr;
      if (pl && pl->coins < coin) return Reply::Error("铜币不足");
    }
    d->coin = coin;
    JObjectPtr q = JObject::New();
    q->Add("id", st->id);
    q->Add("deskId", d->id);
    q->Add("coin", coin);
    ToStall(*st, "OnChangeCoin", q);
    return Reply::Ok(JObject::New());
  }
  if (a == "StallDesk.ChangeSetting") {
    // All three times must be sent: a missing one becomes -1 and the whole change is refused, so
    // the desk never takes half a setting.
    int64_t total = p.Item("totalTime")->OptLong(-1), step = p.Item("stepTime")->OptLong(-1),
            count = p.Item("countDown")->OptLong(-1);
    if (total < 0 || step < 0 || count < 0 || total > 7200 || step > 600 || count > 600) {
      return Reply::Error("时间设置无效");
    }
    d->totalTime = total;
    d->stepTime = step;
    d->countDown = count;
    JObjectPtr q = JObject::New();
    q->Add("id", st->id);
    q->Add("deskId", d->id);
    q->Add("totalTime", total);
    q->Add("stepTime", step);
    q->Add("countDown", count);
    q->Add("stepAdd", d->stepAdd);
    ToStall(*st, "OnChangeSetting", q);
    return Reply::Ok(JObject::New());
  }
  if (a == "StallDesk.KickPlayer") {
    int64_t target = p.Item("uid")->OptLong(0);
    if (target == uid || (d->seats[0] != target && d->seats[1] != target)) {
      return Reply::Error("玩家不在棋桌");
    }
    // Queued before Vacate, so the player hears of the kick before the stall hears that the seat
    // is free. The player stays in the stall.
    ToSeat(target, "Desk.OnKickout", JObject::New());
    Vacate(*st, *d, target, s);
    return Reply::Ok(JObject::New());
  }
  return Reply::Error("RPC请求不支持");
}

}  // namespace xq::gameserver
