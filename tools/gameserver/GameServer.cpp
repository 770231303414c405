/*
 * Runs a scriptable game server in one process: text frames come in through ServerIo callbacks,
 * are parsed and recorded in OnText, and calls go through HandleCall to a handler found by action
 * name. Replies, pushes and server calls all leave through SendFrame, which applies silence,
 * clears answered calls and records the frame. Players, accounts and pending requests belong to
 * the server thread, so methods for other threads build text first and post the rest. What the
 * test thread shares sits behind mutex_, which is released before handlers, clocks and state parts
 * are called. With a state path set, LoadState runs before listening starts and SaveState runs
 * before a call is answered.
 */
#include "gameserver/GameServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "framework/rpc/RpcLogText.h"
#include "gameserver/DeskWorld.h"
#include "gameserver/RobotDesk.h"
#include "gameserver/ServerState.h"
#include "gameserver/StallWorld.h"

namespace xq::gameserver {
using json::JObject;
using json::JObjectPtr;
using json::JToken;

namespace {

// In seconds, so 5 ms; HandleCall applies it only where the handler set no delay of its own.
constexpr double kTestModeReplyDelay = 0.005;

// NoteCall and the test-mode delay both exempt exactly this set. The language check in HandleCall
// is narrower: it leaves out "User.Online".
bool IsLoginAction(const std::string& action) {
  return action == "User.Online" || action == "User.Login" || action == "User.Reconnect";
}

// The version of the state file's layout.
constexpr int kStateVersion = 1;

// Steady, so changes to the system time do not disturb Elapsed. The value has no meaning by
// itself; only differences count.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Builds the text at once on the caller's thread, so param's nodes are not touched later by the
// server thread. A null param leaves "P" out.
std::string FrameText(const char* type, int64_t id, const std::string& action,
                      const JObjectPtr& param) {
  JObjectPtr f = JObject::New();
  f->Add("T", type);
  f->Add("ID", id);
  f->Add("A", action);
  if (param) f->Put("P", param);
  return f->ToString();
}

// The one reply frame: {"T":"Resp","ID":id} with "E", "P" and "EX" when present.
std::string ReplyText(int64_t id, const Reply& reply) {
  JObjectPtr f = JObject::New();
  f->Add("T", "Resp");
  f->Add("ID", id);
  if (reply.error) f->Add("E", *reply.error);
  if (reply.result) f->Put("P", reply.result);
  if (reply.extra) f->Put("EX", reply.extra);
  return f->ToString();
}

}  // namespace

// InstallBuiltIns runs while io_ is still null, so nothing it calls may post or send. The handlers
// are in place before the callbacks that need them exist.
GameServer::GameServer() : stalls_(std::make_unique<StallWorld>()), startTime_(SteadySeconds()) {
  InstallBuiltIns();
  ServerIo::Callbacks cb;
  cb.onOpen = [this](ConnId c) { OnOpen(c); };
  cb.onText = [this](ConnId c, std::string t) { OnText(c, std::move(t)); };
  cb.onClosed = [this](ConnId c) { OnClosed(c); };
  // Read from the atomic at each admission, so SetRefusing takes effect without a restart and
  // leaves open connections alone.
  cb.admit = [this] { return !refusing_.load(); };
  io_ = MakeBeastServerIo(std::move(cb));
}

// The callbacks and posted tasks hold a bare this, so the network is stopped before the members
// they use are destroyed.
GameServer::~GameServer() { Stop(); }

// The order decides who serves an action: emplace lets an entry of BuiltInActions win over the
// same name in LoginActions, while the desks overwrite what is there. RouteStallDesks comes last
// because it wraps the handlers it finds. builtIns_ then stays unchanged as the source for Reset,
// and On alters only the copy in handlers_.
void GameServer::InstallBuiltIns() {
  builtIns_ = BuiltInActions();
  for (auto& [action, handler] : LoginActions()) builtIns_.emplace(action, std::move(handler));
  // The desks take over the desk resume and leave, falling back to the login state's desk.
  desks_ = std::make_shared<DeskWorld>();
  KeepDesks(*this, desks_);
  for (auto& [action, handler] : desks_->Actions()) builtIns_[action] = std::move(handler);
  RouteStallDesks(builtIns_);
  handlers_ = builtIns_;
}

bool GameServer::Start(const Options& options, std::string* error) {
  options_ = options;
  ServerIo::Listen listen;
  listen.address = options.address;
  listen.port = options.port;
  listen.certPem = options.certPem;
  listen.keyPem = options.keyPem;
  listen.maxMessageBytes = options.maxMessageBytes;
  listen.maxQueuedBytes = options.maxQueuedBytes;
  listen.handshakeSeconds = options.handshakeSeconds;
  listen.frameSeconds = options.frameSeconds;
  listen.maxPendingBytes = options.maxPendingBytes;
  listen.maxHeaderBytes = options.maxHeaderBytes;
  // Must come before io_->Start: it fills the server-thread maps from the caller's thread, which
  // works only while no client call can run. An unusable file does not fail Start; the server
  // begins empty and StateProblem tells why.
  if (!options.statePath.empty()) LoadState();
  return io_->Start(listen, error);
}

void GameServer::Stop() {
  if (io_) io_->Stop();
}

uint16_t GameServer::Port() const { return io_->Port(); }

std::string GameServer::Url() const {
  bool tls = !options_.certPem.empty() && !options_.keyPem.empty();
  std::string host = options_.address.find(':') != std::string::npos ? "[" + options_.address + "]"
                                                                     : options_.address;
  return std::string(tls ? "wss://" : "ws://") + host + ":" + std::to_string(Port()) + "/";
}

double GameServer::Elapsed() const { return SteadySeconds() - startTime_; }

int64_t GameServer::NowUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Applies from the next call on; a handler already running is a copy taken by HandleCall and
// finishes undisturbed.
void GameServer::On(const std::string& action, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[action] = std::move(handler);
}

void GameServer::Reset(const std::string& action) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto b = builtIns_.find(action); b != builtIns_.end()) {
    handlers_[action] = b->second;
  } else {
    // With no entry left, HandleCall answers the action with its "not supported" error.
    handlers_.erase(action);
  }
}

void GameServer::Drop(ConnId conn) {
  // Connections() returns a copy, so mutex_ is free again while the connections are dropped and
  // OnClosed can take it.
  for (ConnId c : conn ? std::vector<ConnId>{conn} : Connections()) io_->Drop(c);
}

// Only sends the frame; the connection is not closed here.
void GameServer::Kill(ConnId conn, const std::string& reason) {
  JObjectPtr f = JObject::New();
  f->Add("T", "Kill");
  f->Add("R", reason);
  SendRaw(conn, f->ToString());
}

void GameServer::Push(ConnId conn, const std::string& action, const JObjectPtr& param) {
  // Pushes and server calls draw ids from the same counter, so a push never shares an id with an
  // entry in pendingRequests_.
  SendRaw(conn, FrameText("Push", nextServerId_++, action, param));
}

void GameServer::Request(ConnId conn, const std::string& action, const JObjectPtr& param,
                         std::function<void(const JObject&)> onReply) {
  int64_t id = nextServerId_++;
  std::string text = FrameText("Req", id, action, param);
  // Registering the callback and sending happen in one task on the server thread. The callback is
  // thus in place before a reply can arrive, and pendingRequests_ needs no lock.
  io_->Post([this, conn, id, text = std::move(text), onReply = std::move(onReply)]() mutable {
    if (onReply) pendingRequests_[id] = std::move(onReply);
    SendFrame(conn, std::move(text));
  });
}

// Bypasses HandleCall, so the error is translated here and neither a handler's delay nor the
// test-mode delay applies. The "Resp" frame also takes the id off the connection's awaiting list,
// where a withheld call stays until then.
void GameServer::Answer(ConnId conn, int64_t id, Reply reply) {
  if (reply.error) reply.error = Say(LangOfConn(conn), *reply.error);
  reply.withhold = false;
  reply.delaySeconds = 0;
  // The reply's nodes were made on the caller's thread: send them as text.
  SendRaw(conn, ReplyText(id, reply));
}

void GameServer::SendRaw(ConnId conn, std::string text) {
  io_->Post([this, conn, text = std::move(text)]() mutable { SendFrame(conn, std::move(text)); });
}

// Server thread from here on, except the readers at the end.

void GameServer::SendFrame(ConnId conn, std::string text) {
  // Leaves before NoteReply and Record: a reply swallowed by silence is not in Frames(), and its
  // call still counts as awaiting an answer.
  if (silent_) return;
  JObjectPtr parsed = JObject::OptParse(text, nullptr);
  // Done here rather than in SendReply so that replies sent through Answer or SendRaw clear their
  // call too.
  if (parsed && parsed->Item("T")->OptString() == "Resp")
    NoteReply(conn, parsed->Item("ID")->OptLong(0));
  Record(conn, false, text, parsed);
  io_->Send(conn, std::move(text));
}

// Logging and recording are independent options. A null frame means the text was no JSON object;
// it is still recorded, with empty type and action and id 0.
void GameServer::Record(ConnId conn, bool fromClient, const std::string& text,
                        const JObjectPtr& frame) {
  if (options_.log) {
    // Credentials in login frames never reach the console.
    std::string shown = frame ? framework::RpcLogText(frame) : framework::CutForLog(text);
    std::printf("%8.3f #%llu %s %s\n", Elapsed(), static_cast<unsigned long long>(conn),
                fromClient ? "<<" : ">>", shown.c_str());
    std::fflush(stdout);
  }
  if (!options_.record) return;
  FrameRecord r;
  r.time = Elapsed();
  r.conn = conn;
  r.fromClient = fromClient;
  r.text = text;
  if (frame) {
    r.type = frame->Item("T")->OptString();
    r.action = frame->Item("A")->OptString();
    r.id = frame->Item("ID")->OptLong(0);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  frames_.push_back(std::move(r));
}

void GameServer::OnOpen(ConnId conn) {
  std::lock_guard<std::mutex> lock(mutex_);
  conns_[conn] = {};
}

void GameServer::OnClosed(ConnId conn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    conns_.erase(conn);
  }
  // A seat whose line this was is offline for the other seat.
  desks_->LineClosed(conn);
}

void GameServer::OnText(ConnId conn, std::string text) {
  JObjectPtr frame;
  try {
    frame = JObject::OptParse(text, nullptr);
  } catch (const std::exception&) {
    frame = nullptr;
  }
  // Recorded before the null check so that malformed text shows up in Frames() although nothing
  // answers it.
  Record(conn, true, text, frame);
  if (!frame) return;
  std::string type = frame->Item("T")->OptString();
  if (type == "Ping") {
    JObjectPtr pong = JObject::New();
    pong->Add("T", "Pong");
    if (!frame->Item("P")->IsNone()) pong->Put("P", frame->Item("P"));
    SendFrame(conn, pong->ToString());
  } else if (type == "Req" || type == "Push") {
    HandleCall(conn, *frame, type == "Req");
  } else if (type == "Resp") {
    // The callback is moved out and its entry erased before it runs, so a second reply with the
    // same id finds nothing and is ignored. Replies to requests made without a callback end here
    // as well.
    auto it = pendingRequests_.find(frame->Item("ID")->OptLong(0));
    if (it != pendingRequests_.end()) {
      auto onReply = std::move(it->second);
      pendingRequests_.erase(it);
      onReply(*frame);
    }
  }
}

// Serves both "Req" and "Push" frames: a push runs its handler and saves state like a call, but
// its reply is discarded. Errors are translated in the language of the connection.
void GameServer::HandleCall(ConnId conn, const JObject& frame, bool awaitsReply) {
  Call call;
  call.conn = conn;
  call.awaitsReply = awaitsReply;
  call.id = frame.Item("ID")->OptLong(0);
  call.action = frame.Item("A")->OptString();
  call.param = frame.Item("P")->GetObject();
  // Handlers read param without a null check, so a frame without an object in "P" gets an empty
  // one.
  if (!call.param) call.param = JObject::New();

  if (awaitsReply) NoteCall(conn, call.action, call.id);
  Handler handler;
  int64_t playerId = 0;
  Lang lang = Lang::Zh;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied out under the lock and called without it, so the handler may itself use On, Push or
    // other methods that lock mutex_, which is not recursive.
    if (auto h = handlers_.find(call.action); h != handlers_.end()) handler = h->second;
    ConnState& c = conns_[conn];
    // A login names the language the connection's answers are given in.
    if (call.action == "User.Login" || call.action == "User.Reconnect")
      c.lang = LangOf(call.param->Item("lang")->OptString());
    playerId = c.playerId;
    lang = c.lang;
  }
  Reply reply;
  if (!handler) {
    reply = Reply::Error("RPC请求不支持");
  } else {
    // The player is looked up before the handler runs, so a first login sees null here; Login
    // changes the connection for later calls, not this session.
    Session session{*this, conn, PlayerById(playerId), lang};
    try {
      reply = handler(call, session);
    } catch (const std::exception& e) {
      reply = Reply::Error(Say(lang, "服务器出错") + ": " + e.what());
    }
  }
  // What the call changed is on disk before its answer goes out.
  SaveState();
  if (reply.error) reply.error = Say(lang, *reply.error);
  // A withheld call stays on the awaiting list, so in test mode the next call before Answer counts
  // as a violation.
  if (!awaitsReply || reply.withhold) return;
  // In test mode answers take a moment, so that a client sending its next
  // call before the reply has arrived shows up as a violation.
  if (testMode_ && reply.delaySeconds <= 0 && !IsLoginAction(call.action)) {
    reply.delaySeconds = kTestModeReplyDelay;
  }
  if (reply.delaySeconds > 0) {
    // The nodes stay on this thread; only the timer waits.
    io_->After(reply.delaySeconds,
               [this, conn, id = call.id, reply] { SendReply(conn, id, reply); });
  } else {
    SendReply(conn, call.id, reply);
  }
}

void GameServer::SendReply(ConnId conn, int64_t id, const Reply& reply) {
  SendFrame(conn, ReplyText(id, reply));
}

// Finds the account's player or creates one with the next id, the first being 100001. The
// reference points into players_, a std::map, so adding further players does not invalidate it.
Player& GameServer::PlayerFor(const std::string& account, Lang lang) {
  if (auto a = accounts_.find(account); a != accounts_.end()) return players_[a->second];
  Player p;
  p.id = nextPlayerId_++;
  p.name = DefaultName(p.id, lang);
  p.account = account;
  p.newAccount = options_.newAccounts;
  accounts_[account] = p.id;
  return players_[p.id] = p;
}

Player* GameServer::PlayerById(int64_t id) {
  auto it = players_.find(id);
  return it == players_.end() ? nullptr : &it->second;
}

void GameServer::AddCoins(int64_t playerId, int amount) {
  io_->Post([this, playerId, amount] {
    if (Player* p = PlayerById(playerId)) {
      // Stops at zero: 300 coins with an amount of -500 become 0, not -200. An unknown player id
      // changes nothing.
      p->coins = std::max(0, p->coins + amount);
      StateChanged();
    }
  });
}

// Ties the connection to the player for its later calls, then tells the desks with the lock
// released, as they may call back into the server.
void GameServer::Login(ConnId conn, Player& player) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    conns_[conn].playerId = player.id;
  }
  desks_->LineOpened(player.id, player.account, conn);
}

int GameServer::SetDesk(const DeskSetup& setup) { return desks_->SetDesk(*this, setup); }

// Readers for the test thread.

std::vector<FrameRecord> GameServer::Frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

std::vector<FrameRecord> GameServer::Received(const std::string& action) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<FrameRecord> out;
  for (const FrameRecord& f : frames_) {
    // Matches on "A" alone, so calls and pushes from the client both count.
    if (f.fromClient && f.action == action) out.push_back(f);
  }
  return out;
}

std::vector<ConnId> GameServer::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<ConnId> out;
  for (const auto& [id, c] : conns_) out.push_back(id);
  return out;
}

ConnId GameServer::LastConnection() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // conns_ is ordered by id, so this is the highest open id; it is the newest connection as long
  // as ids rise.
  return conns_.empty() ? 0 : conns_.rbegin()->first;
}

size_t GameServer::ConnectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return conns_.size();
}

void GameServer::ClearFrames() {
  std::lock_guard<std::mutex> lock(mutex_);
  frames_.clear();
}

}  // namespace xq::gameserver

namespace xq::gameserver {

// Tracks calls outside test mode too, so switching test mode on takes account of calls already
// open. If #7 is open when "Desk.Join" #8 arrives, the entry reads "Desk.Join #8 sent while #7
// awaits its reply"; only the oldest open call is named.
void GameServer::NoteCall(ConnId conn, const std::string& action, int64_t id) {
  if (IsLoginAction(action)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  ConnState& c = conns_[conn];
  if (testMode_ && !c.awaiting.empty()) {
    violations_.push_back(action + " #" + std::to_string(id) + " sent while #" +
                          std::to_string(c.awaiting.front()) + " awaits its reply");
  }
  c.awaiting.push_back(id);
}

void GameServer::NoteReply(ConnId conn, int64_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Uses find, not operator[], so a delayed reply to a closed connection does not bring its entry
  // back.
  auto c = conns_.find(conn);
  if (c == conns_.end()) return;
  std::erase(c->second.awaiting, id);
}

// Replaces the account's whole state; fields left at their defaults do not keep earlier values.
void GameServer::SetLoginState(const std::string& account, LoginState state) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loginStates_[account] = std::move(state);
  }
  StateChanged();
}

std::optional<LoginState> GameServer::LoginStateOf(const std::string& account) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = loginStates_.find(account);
  if (it == loginStates_.end()) return std::nullopt;
  return it->second;
}

Lang GameServer::LangOfConn(ConnId conn) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto c = conns_.find(conn);
  return c == conns_.end() ? Lang::Zh : c->second.lang;
}

void GameServer::SetClock(std::function<int64_t()> nowUnixSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  now_ = std::move(nowUnixSeconds);
}

int64_t GameServer::Now() const {
  // The clock is copied and called outside the lock, so a test's clock may use the server itself.
  std::function<int64_t()> now;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    now = now_;
  }
  return now ? now() : NowUnixSeconds();
}

// Registers the part and claims its waiting data under one lock, so the data is handed over once.
// load is copied into the map because it is still needed below, where it runs unlocked.
void GameServer::KeepState(const std::string& name, std::function<JTokenPtr()> save,
                           std::function<void(const json::JToken&)> load) {
  JTokenPtr pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stateParts_[name] = {std::move(save), load};
    if (auto it = pendingParts_.find(name); it != pendingParts_.end()) {
      pending = it->second;
      pendingParts_.erase(it);
    }
  }
  if (pending && load) load(*pending);
}

void GameServer::StateChanged() {
  if (options_.statePath.empty()) return;
  // Posted because SaveState reads players_, which belongs to the server thread. Several changes
  // in a row cost little: later tasks find the same text and write nothing.
  io_->Post([this] { SaveState(); });
}

std::string GameServer::StateProblem() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stateProblem_;
}

// Reads everything into local maps and moves them into the members only once the whole file has
// proved sound, so a file that fails halfway leaves no partial state.
void GameServer::LoadState() {
  const std::string& path = options_.statePath;
  StateFileRead read = ReadStateFile(path, Now());
  auto problem = [&](const std::string& why, const std::string& keptAs) {
    std::string text = "state file " + path + " not used (" + why + ")" +
                       (keptAs.empty() ? "" : ", kept as " + keptAs) + "; starting empty";
    std::fprintf(stderr, "gameserver: %s\n", text.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    stateProblem_ = text;
  };
  // No file is the normal first start, so no problem is reported.
  if (read.outcome == StateFileRead::Missing) return;
  if (read.outcome == StateFileRead::Damaged) return problem(read.reason, read.keptAs);
  const JObject& st = *read.state;
  std::map<int64_t, Player> players;
  std::map<std::string, int64_t> accounts;
  std::map<std::string, LoginState> loginStates;
  std::string why;
  int64_t nextId = st.Item("nextPlayerId")->OptLong(0);
  bool sound = st.Item("version")->OptInt(0) == kStateVersion && nextId > 0;
  if (!sound) why = "unknown version or player count";
  if (json::JArrayPtr list = st.Item("players")->GetArray(); sound && list) {
    for (const JTokenPtr& t : *list) {
      std::optional<Player> p = PlayerFromJson(*t, &why);
      // Each id must lie below nextPlayerId: with a next id of 100003, a stored player 100003
      // would be overwritten by the next new account. Repeated ids or accounts also reject the
      // whole file.
      if (!p || p->id >= nextId || players.count(p->id) || accounts.count(p->account)) {
        if (p) why = "player " + std::to_string(p->id) + " repeated or out of range";
        sound = false;
        break;
      }
      accounts[p->account] = p->id;
      players[p->id] = std::move(*p);
    }
  } else if (sound) {
    sound = false;
    why = "no players";
  }
  // Unlike the player list, login states may be missing; one that cannot be read still rejects the
  // file.
  if (JObjectPtr states = st.Item("loginStates")->GetObject(); sound && states) {
    for (const JTokenPtr& t : *states) {
      std::optional<LoginState> s = LoginStateFromJson(*t, &why);
      if (!s) {
        sound = false;
        break;
      }
      loginStates[t->Name()] = std::move(*s);
    }
  }
  // The file is put aside first, since the next SaveState writes to the same path.
  if (!sound) return problem(why, KeepAside(path, Now()));
  players_ = std::move(players);
  accounts_ = std::move(accounts);
  nextPlayerId_ = nextId;
  std::map<std::string, StatePart> parts;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loginStates_ = std::move(loginStates);
    parts = stateParts_;
    if (JObjectPtr saved = st.Item("parts")->GetObject()) {
      for (const JTokenPtr& t : *saved) {
        // Data whose owner has not registered waits here for KeepState, and SaveState writes it
        // back meanwhile, so it is not lost.
        if (!parts.count(t->Name())) pendingParts_[t->Name()] = t;
      }
    }
  }
  if (JObjectPtr saved = st.Item("parts")->GetObject()) {
    // Works on a copy of the parts without the lock, because load functions may call the server.
    for (auto& [name, part] : parts) {
      JTokenPtr t = saved->Item(name);
      if (part.load && !t->IsNone()) part.load(*t);
    }
  }
  // Empty never equals a serialized state, so the next SaveState writes the file even if nothing
  // changed.
  savedState_.clear();
}

// Builds the full state each time and compares it with the text last written. Runs on the server
// thread, after each handled call and for StateChanged.
void GameServer::SaveState() {
  if (options_.statePath.empty()) return;
  JObjectPtr st = JObject::New();
  st->Add("version", kStateVersion);
  st->Add("nextPlayerId", nextPlayerId_);
  json::JArrayPtr players = json::JArray::New();
  for (const auto& [id, p] : players_) players->Add(PlayerToJson(p));
  st->Put("players", players);
  std::map<std::string, StatePart> parts;
  JObjectPtr states = JObject::New();
  JObjectPtr saved = JObject::New();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [account, s] : loginStates_) states->Put(account, LoginStateToJson(s));
    parts = stateParts_;
    // A part not yet back (its desks not made again) keeps what the file held.
    for (const auto& [name, t] : pendingParts_) saved->Put(name, t->Copy());
  }
  st->Put("loginStates", states);
  for (auto& [name, part] : parts) {
    // A part without a save function, or whose save returns null, is left out of the file.
    if (JTokenPtr t = part.save ? part.save() : nullptr) saved->Put(name, t);
  }
  st->Put("parts", saved);
  std::string text = st->ToString();
  // Spares the disk for calls that changed nothing; the ordered maps keep the text the same for
  // the same content.
  if (text == savedState_) return;
  std::string error;
  if (!WriteFileAtomically(options_.statePath, text, &error)) {
    std::fprintf(stderr, "gameserver: cannot write the state file: %s\n", error.c_str());
    // savedState_ keeps the old text, so the next SaveState tries again even without a new change.
    // The call's answer still goes out.
    return;
  }
  savedState_ = std::move(text);
}

std::vector<std::string> GameServer::Violations() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return violations_;
}

}  // namespace xq::gameserver
