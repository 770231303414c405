#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gameserver/ServerIo.h"
#include "json/JToken.h"

namespace xq::gameserver {
using json::JObjectPtr;
using json::JTokenPtr;

// One call the client sent, as a handler sees it.
struct Call {
  ConnId conn = 0;
  int64_t id = 0;
  std::string action;
  JObjectPtr param;  // never null; empty when the frame had none
  bool awaitsReply = false;
};

// A handler's answer to a call.
struct Reply {
  std::optional<std::string> error;
  JTokenPtr result;  // null: no "P"
  JObjectPtr extra;
  double delaySeconds = 0;  // answer after this many real seconds
  bool withhold = false;    // never answer by itself (see GameServer::Answer)

  static Reply Ok(JTokenPtr result = nullptr) {
    Reply r;
    r.result = std::move(result);
    return r;
  }
  static Reply Error(std::string error) {
    Reply r;
    r.error = std::move(error);
    return r;
  }
  static Reply Withhold() {
    Reply r;
    r.withhold = true;
    return r;
  }
  Reply& After(double seconds) {
    delaySeconds = seconds;
    return *this;
  }
};

// An item a player owns besides the coins and the bamboo.
struct OwnedItem {
  int amount = 0;
  int64_t validTime = -1;  // server unix seconds; -1 does not expire
  int state = 0;           // skins: 2 in use, 1 owned
};

// How often a rule-bound reward was granted: on one server day, and when last.
struct GrantCount {
  int64_t day = -1;  // server day (UTC+8) the counts are for
  int count = 0;
  int64_t total = 0;  // the amounts granted that day
  int64_t last = 0;   // server unix seconds of the latest grant
};

// A player the server knows, created by the first login of an account or device.
struct Player {
  int64_t id = 0;
  std::string name;
  // The hash of the token of the latest login; the token itself is not kept.
  std::string tokenHash;
  std::string account;  // open id of the account login, or "udid:" + device id
  std::string lang;     // the language of the latest login ("zh", "en", ...)
  int nScore = 1200;
  int rScore = 1200;
  int avatar = 1;  // a built-in picture, 1 to 15
  int ring = 401;  // the avatar ring skin worn
  int coins = 5000;
  int bamboo = 20;
  // Item id -> what is owned: a few undo, hint and rename cards to start with.
  std::map<int, OwnedItem> items = {{20, {3}}, {21, {3}}, {22, {1}}};
  // One-time rewards already granted ("User.ReviewReward").
  std::set<std::string> claimed;
  std::string endGame = "{}";  // the endgame progress as last uploaded (JSON text)
  std::optional<std::string> location;
  // Created by its first login and not renamed since: the login replies say
  // "newAccount" until the first rename.
  bool newAccount = false;
  // Order id -> server unix seconds of the last free (video) claim.
  std::map<int, int64_t> adClaims;
  // Reward rule -> what it granted (see PlayerActions.cpp).
  std::map<std::string, GrantCount> grants;
  // Server unix seconds at which the player's VIP ends (0: never was one).
  int64_t vipUntil = 0;
  // How often the first-purchase pack was granted.
  int firstPayTimes = 0;
};

// The languages the server answers in: the login's "lang", Chinese unless "en".
enum class Lang { Zh, En };
Lang LangOf(const std::string& loginLang);
// The text in the language: Chinese texts the server sends have an English
// form; a text without one stays as it is.
std::string Say(Lang lang, const std::string& zh);
// The nickname a new player gets, and the one shown for a player who never chose one.
std::string DefaultName(int64_t id, Lang lang);
std::string ShownName(const Player& p, Lang lang);

// What a test sets up for an account's next logins (see GameServer::SetLoginState).
struct LoginState {
  std::string deskJson;  // the running game's desk object; empty: none
  int stallId = 0;       // with stallDeskId: the desk is at a chess stall
  int stallDeskId = 0;
  std::optional<int64_t> rewardCoin;
  // Seconds of VIP the login replies report; none: not a VIP.
  std::optional<int64_t> vipSeconds;
  // The end of the account's chat ban (Unix seconds); none: no ban.
  std::optional<int64_t> forbidSpeak;
};

// One frame on the wire, as the server recorded it.
struct FrameRecord {
  double time = 0;  // seconds since the server started (real time)
  ConnId conn = 0;
  bool fromClient = false;
  std::string type;    // "T"; empty when the text was not a JSON object
  std::string action;  // "A" of calls
  int64_t id = 0;      // "ID", 0 when absent
  std::string text;
};

class GameServer;
class StallWorld;
class RecordBook;
class FriendBook;
// The record and friend stores a new server starts with (RecordActions.cpp).
std::shared_ptr<RecordBook> MakeRecordBook();
std::shared_ptr<FriendBook> MakeFriendBook();
class DeskWorld;
struct DeskSetup;

// What a handler may use besides its call: the server's players and the
// connection's login. Only valid during the handler, on the server's thread.
struct Session {
  GameServer& server;
  ConnId conn;
  // The player logged in on this connection, or null.
  Player* player;
  // The language of the connection's login.
  Lang lang = Lang::Zh;
};

using Handler = std::function<Reply(const Call&, Session&)>;

// A local game server speaking the client's frame protocol on loopback: for
// running the app during development and as the client's peer in tests. It is
// not the production server; its players live in memory only.
//
// All protocol work runs on the server's network thread: handlers run there
// and must build the nodes of their replies themselves. Every public method
// may be called from any thread; parameters are turned into text at the call.
class GameServer {
 public:
  struct Options {
    std::string address = "127.0.0.1";
    uint16_t port = 10000;  // 0: any free port
    // wss:// when both are given (PEM text).
    std::string certPem;
    std::string keyPem;
    bool record = true;  // keep every frame for Frames()
    bool log = false;    // print every frame to standard output
    // A longer frame from a client closes its connection with 1009.
    size_t maxMessageBytes = 16 * 1024 * 1024;
    // Bytes waiting to be sent to one client; a client that stops reading
    // past this is disconnected, so it cannot grow the server without limit.
    size_t maxQueuedBytes = 8 * 1024 * 1024;
    // Time a new connection has for its TLS and WebSocket handshakes.
    double handshakeSeconds = 10;
    // Time one frame may take to arrive once its first part came; a slower
    // frame closes its connection.
    double frameSeconds = 30;
    // What the partial frames of all connections may hold together; the
    // connection whose frame would pass it is closed with 1009.
    size_t maxPendingBytes = 64 * 1024 * 1024;
    // Largest HTTP header of a handshake; a longer one is answered 431.
    size_t maxHeaderBytes = 16 * 1024;
    // The state file: players, tokens, bags and running desks are read from it
    // at start and written to it after each change; empty: memory only.
    std::string statePath;
    // Players made by a first login are new accounts until their first
    // rename (the login replies say "newAccount"); off: every player counts
    // as named, so a client goes straight to its main board.
    bool newAccounts = true;
  };

  GameServer();
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  bool Start(const Options& options, std::string* error = nullptr);
  void Stop();
  uint16_t Port() const;
  // ws://address:port/ (or wss://).
  std::string Url() const;

  // --- scripting
  // Serves an action with the handler, replacing a built-in one or an
  // earlier override.
  void On(const std::string& action, Handler handler);
  // Back to the built-in handler of the action (or none).
  void Reset(const std::string& action);
  // Silent: nothing is sent any more (no replies, no pongs); frames are still
  // received and recorded. Off again sends what comes after.
  void SetSilent(bool on) { silent_ = on; }
  // Refusing: new connections are closed before their handshake.
  void SetRefusing(bool on) { refusing_ = on; }
  // Cuts connections without a close handshake (0: every connection).
  void Drop(ConnId conn = 0);
  // Sends {"T":"Kill","R":reason}.
  void Kill(ConnId conn, const std::string& reason);
  // Sends a push {"T":"Push","ID":n,"A":action,"P":param}.
  void Push(ConnId conn, const std::string& action, const JObjectPtr& param = nullptr);
  // Sends a server call {"T":"Req",...}; the client's reply frame reaches
  // onReply on the server's thread.
  void Request(ConnId conn, const std::string& action, const JObjectPtr& param,
               std::function<void(const json::JObject& reply)> onReply = nullptr);
  // Answers a withheld call.
  void Answer(ConnId conn, int64_t id, Reply reply);
  // Sends any text as one frame (malformed or oversized frames for tests).
  void SendRaw(ConnId conn, std::string text);

  // The desk, stall and reward coins that the account's login replies carry
  // (an account is the login data's "openid", or "udid:" + device id).
  void SetLoginState(const std::string& account, LoginState state);
  std::optional<LoginState> LoginStateOf(const std::string& account) const;
  // Test mode: a call (logins excepted) that arrives while an earlier one of
  // its connection still awaits its reply is recorded as a violation; other
  // replies then come a few milliseconds late so that such overlaps show.
  void SetTestMode(bool on) { testMode_ = on; }
  std::vector<std::string> Violations() const;

  // --- what happened
  std::vector<FrameRecord> Frames() const;
  // Calls received with the action, in order.
  std::vector<FrameRecord> Received(const std::string& action) const;
  std::vector<ConnId> Connections() const;
  // The newest open connection, 0 when none.
  ConnId LastConnection() const;
  size_t ConnectionCount() const;
  void ClearFrames();

  // --- state
  // The server's unix seconds, from the clock set for tests (default: the system clock).
  void SetClock(std::function<int64_t()> nowUnixSeconds);
  int64_t Now() const;
  // A part of the server's state kept by others (the robot desks): save gives
  // its JSON, load takes what the state file held (at start, or at once when
  // the file was read before the part came). A later part of the same name
  // replaces the earlier one.
  void KeepState(const std::string& name, std::function<JTokenPtr()> save,
                 std::function<void(const json::JToken&)> load);
  // Something kept in the state changed outside a call: it is written soon.
  void StateChanged();
  // Why the state file was not used at start, with where it was kept; empty
  // when it was read or there was none.
  std::string StateProblem() const;

  // Used by the built-in actions (server thread only).
  Player& PlayerFor(const std::string& account, Lang lang = Lang::Zh);
  Player* PlayerById(int64_t id);
  // Adds coins to a player (a negative amount takes them, down to 0); from
  // any thread: it is applied on the server's thread before anything sent
  // after this call.
  void AddCoins(int64_t playerId, int amount);
  void Login(ConnId conn, Player& player);
  static int64_t NowUnixSeconds();
  // The chess stalls (StallWorld.h); tests seed stalls through it.
  StallWorld& Stalls() { return *stalls_; }
  // The finished desk games kept as records, and the friends (RecordBook.h).
  RecordBook& Records() { return *records_; }
  FriendBook& Friends() { return *friends_; }

  // --- desks (DeskWorld.h)
  // The server's desks, which serve the built-in "Desk." and "Game."
  // actions: tests set desks up, drive their scripted seats and set the
  // robot (DeskWorld::Configure) through it.
  DeskWorld& Desks() { return *desks_; }
  // Puts a desk in the given state with the given seats and returns its id
  // (0 for a setup that is not sound). The client seats' players get it from
  // their next "Desk.Join" or "Desk.Resume", each as its own "myPlayer"; a
  // playing desk is in their login replies. For example, a waiting desk whose
  // opponent is ready, then that opponent's move once the game runs
  // (gameserver/DeskWorld.h):
  //
  //   gameserver::DeskSetup desk;
  //   desk.mode = engine::OnlineGameMode::Normal10;
  //   desk.seats[0] = gameserver::SeatSetup::ClientSeat("my-openid");
  //   desk.seats[1] = gameserver::SeatSetup::ScriptedSeat("Opponent", /*ready=*/true);
  //   int id = server.SetDesk(desk);
  //   ...  // the client joins and readies: "Desk.OnStart" reaches it
  //   server.Desks().Move(id, mv);  // "Game.OnAddMove" for the scripted black
  //
  // A playing desk: state Playing, the plies in `moves`, each seat's
  // `timeUsed` and the running step's `stepUsedMs`; an ended one: state End,
  // `result` and `winner`.
  int SetDesk(const DeskSetup& setup);

 private:
  struct ConnState {
    int64_t playerId = 0;
    Lang lang = Lang::Zh;
    std::vector<int64_t> awaiting;  // calls (logins excepted) not answered yet
  };
  struct StatePart {
    std::function<JTokenPtr()> save;
    std::function<void(const json::JToken&)> load;
  };
  void LoadState();
  void SaveState();
  Lang LangOfConn(ConnId conn) const;
  void NoteCall(ConnId conn, const std::string& action, int64_t id);
  void NoteReply(ConnId conn, int64_t id);

  void InstallBuiltIns();
  void OnOpen(ConnId conn);
  void OnText(ConnId conn, std::string text);
  void OnClosed(ConnId conn);
  void HandleCall(ConnId conn, const json::JObject& frame, bool awaitsReply);
  void SendReply(ConnId conn, int64_t id, const Reply& reply);
  void SendFrame(ConnId conn, std::string text);
  void Record(ConnId conn, bool fromClient, const std::string& text, const JObjectPtr& frame);
  double Elapsed() const;

  std::unique_ptr<ServerIo> io_;
  std::unique_ptr<StallWorld> stalls_;
  std::shared_ptr<RecordBook> records_ = MakeRecordBook();
  std::shared_ptr<FriendBook> friends_ = MakeFriendBook();
  std::shared_ptr<DeskWorld> desks_;
  Options options_;
  std::atomic<bool> silent_{false};
  std::atomic<bool> refusing_{false};
  std::atomic<bool> testMode_{false};
  std::atomic<int64_t> nextServerId_{1};
  double startTime_ = 0;

  mutable std::mutex mutex_;  // guards what the test thread reads or changes
  std::map<std::string, Handler> handlers_;
  std::map<std::string, Handler> builtIns_;
  std::vector<FrameRecord> frames_;
  std::map<ConnId, ConnState> conns_;
  std::map<std::string, LoginState> loginStates_;
  std::vector<std::string> violations_;

  // Server thread only.
  std::map<int64_t, Player> players_;
  std::map<std::string, int64_t> accounts_;
  std::map<int64_t, std::function<void(const json::JObject&)>> pendingRequests_;
  int64_t nextPlayerId_ = 100001;
  std::string savedState_;  // the text last written
  std::function<int64_t()> now_;

  std::map<std::string, StatePart> stateParts_;    // guarded by mutex_
  std::map<std::string, JTokenPtr> pendingParts_;  // loaded, no part yet; mutex_
  std::string stateProblem_;                       // mutex_
};

// The login actions "User.Online", "User.Login" and "User.Reconnect", and
// the player, reward and item actions of PlayerActions.
std::map<std::string, Handler> BuiltInActions();
// The player's rewards, pay results, uploads, local-item merge and item uses
// (PlayerActions.cpp).
std::map<std::string, Handler> PlayerActions();
// When a free offer paid by watching a video may be claimed again: builds
// with store purchases once a day (UTC+8), builds without them after an
// interval.
enum class FreeAdRule { Daily, Interval };
// The shop's "Business.Buy" under the rule (ShopActions.cpp).
// `now` gives the server's unix seconds (default: the system clock).
Handler ShopBuy(FreeAdRule rule, int64_t intervalSeconds = 600,
                std::function<int64_t()> now = nullptr);
// A build's free-video rule: the rule, and the interval of the interval rule.
struct FreeAdOptions {
  FreeAdRule rule = FreeAdRule::Interval;
  int64_t intervalSeconds = 600;
  // The server's unix seconds (default: the system clock).
  std::function<int64_t()> now;
};
// The shop's actions under the build's free-video rule.
std::map<std::string, Handler> ShopActions(const FreeAdOptions& freeAd = {});
// The VIP grant earned by videos and the first-purchase pack claimed by
// video (VipActions.cpp).
std::map<std::string, Handler> VipActions();
// The VIP seconds the player has left at `now`, never below 0.
int64_t VipSecondsLeft(const Player& player, int64_t now);
// Adds VIP seconds from `now` (or from the end of the running VIP).
void AddVipSeconds(Player& player, int64_t seconds, int64_t now);
// The endgame chapter unlock and the daily puzzle query (EndGameActions.cpp).
std::map<std::string, Handler> EndGameActions();
// The login reply's "bag": every item the player owns, keyed by item id.
JObjectPtr BagJson(const Player& player);
// A handler that refuses every call with the reason (for scripting refusals).
Handler Refuse(std::string reason);
// What follows a login: the queued calls after it, the resume, the stall entry
// and the feature queries (LoginActions.cpp).
std::map<std::string, Handler> LoginActions();
// The friend calls and the desk join (FriendActions.cpp).
std::map<std::string, Handler> FriendActions();
// The main board's queries: the new-message counts (MainBoardActions.cpp).
std::map<std::string, Handler> MainBoardActions();
// "User.ChangeAvatar" and the desks' "Desk.SendChatPreset".
std::map<std::string, Handler> AvatarActions();
// The methods of the friend pushes (group "Friend").
const std::set<std::string>& FriendPushes();
// Sends the friend push "Friend." + method with the parameters (null: a
// sample of that push); false for a method that is no friend push.
bool PushFriend(GameServer& server, ConnId conn, const std::string& method,
                JObjectPtr param = nullptr);
// "Desk.AddScoreByAd" and "FlashSales.Show" (ResultActions.cpp).
std::map<std::string, Handler> ResultActions();
// The score take-backs the player used on the server day of `now`.
int AddScoreTimesToday(const Player& player, int64_t now);
// Adds "win", "lose" and "draw" of the player's finished desk games.
void AddGameCounts(GameServer& server, int64_t playerId, json::JObject& profile);
// The record, friend-check and reward-coin actions (RecordActions.cpp).
std::map<std::string, Handler> RecordActions();
// The lobby's player counts and live desk list (FieldActions.cpp).
std::map<std::string, Handler> FieldActions();
// The chess-stall actions (StallActions.cpp).
std::map<std::string, Handler> StallActions();
// Sends the "Desk." actions of a player at a stall desk to the stalls, the
// others on to the handlers they replace.
void RouteStallDesks(std::map<std::string, Handler>& actions);
// Adds the player state a login reply carries beyond the player record.
void AddLoginState(GameServer& server, const Player& player, json::JObject& reply);
// The season clock's options (SeasonActions.cpp): the current season's
// number, its days left, made-up players on the boards, and the config
// tables' file (empty: the client's assets).
struct SeasonOptions {
  int season = 1;
  int daysLeft = 30;
  bool seedPlayers = false;
  std::string dataFile;
};
class SeasonWorld;
// A handle on one server's season state, for tests and the program.
class SeasonClock {
 public:
  // The current season ends: the next starts with a full count of days.
  void EndSeason();
  int Season() const;
  int DaysLeft() const;
  void SetScore(int64_t playerId, int score);
  int Score(int64_t playerId) const;
  void SetTickets(int64_t playerId, int tickets);
  int Tickets(int64_t playerId) const;
  int RankTicketCost() const;

 private:
  friend std::map<std::string, Handler> SeasonActions(const SeasonOptions&,
                                                      std::shared_ptr<SeasonClock>*);
  friend std::shared_ptr<SeasonClock> InstallSeason(GameServer&, const SeasonOptions&);
  explicit SeasonClock(std::shared_ptr<SeasonWorld> world) : world_(std::move(world)) {}
  std::shared_ptr<SeasonWorld> world_;
};
// The season actions sharing one state; its handle goes to clock when given.
std::map<std::string, Handler> SeasonActions(const SeasonOptions& options = {},
                                             std::shared_ptr<SeasonClock>* clock = nullptr);
// Serves the season actions under the options on the server, the logins
// carrying its season numbers; returns the handle of that state.
std::shared_ptr<SeasonClock> InstallSeason(GameServer& server, const SeasonOptions& options);
// "Activity.Query" over the server's own activities and the development gift
// code "Redeem.Use" (ActivityActions.cpp); null: a catalogue of their own.
class ActivityCatalog;
class HttpServices;
std::map<std::string, Handler> ActivityActions(std::shared_ptr<ActivityCatalog> catalog = nullptr);
// Serves them over one catalogue, its banner pictures from http when given.
std::shared_ptr<ActivityCatalog> InstallActivities(GameServer& server, HttpServices* http);

// One gift code of "Redeem.Use": the items it adds to the bag (item id,
// amount) and the VIP seconds it adds; each player may use it once.
struct RedeemCode {
  std::string code;
  std::vector<std::pair<int, int64_t>> items;
  int64_t vipSeconds = 0;
};
// The development codes: "XQCOIN500" (500 coins), "XQVIP7" (seven days of
// VIP) and "XQCARDS" (a rename card and two undo cards).
std::vector<RedeemCode> DevelopmentRedeemCodes();
// Codes from JSON text: [{"code": text, "items": [[id, amount], ...],
// "vipSeconds": n}, ...]. False with the reason when the text is no such list.
bool ParseRedeemCodes(const std::string& text, std::vector<RedeemCode>* codes, std::string* error);
struct ProfileOptions {
  std::vector<RedeemCode> codes = DevelopmentRedeemCodes();
};
// What players reported and sent as feedback (ProfileActions.cpp).
class ProfileBook;
// "User.Black", "User.Feedback", "Follow.FetchRecord" and the gift codes of
// "Redeem.Use" (other codes go on to the activities' development codes),
// kept in book (null: a book of their own).
std::map<std::string, Handler> ProfileActions(const ProfileOptions& options = {},
                                              std::shared_ptr<ProfileBook> book = nullptr);
// Serves them on the server, and the account service's terms and privacy
// pages on http when given; returns the book.
std::shared_ptr<ProfileBook> InstallProfile(GameServer& server, const ProfileOptions& options,
                                            HttpServices* http);

}  // namespace xq::gameserver
