// The network module against the local game server over a real loopback
// socket. Each scenario is a list of steps and what must follow: the calls the
// client put on the wire (with the connection they went on), and what the
// module did to the modules and screens around it (hook calls and events).
// Waiting for network I/O steps frames of no length until the client is
// settled; everything timed runs on the test clock.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/client/Client.h"
#include "core/client/StandInModule.h"
#include "core/client/TimerModule.h"
#include "core/links/BaseModel.h"
#include "core/links/BaseProxy.h"
#include "core/links/BaseVO.h"
#include "core/links/ClientLink.h"
#include "core/links/IStallModel.h"
#include "core/links/ModuleFactories.h"
#include "core/login/LoginReply.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/storage/SecurityKeys.h"
#include "gameserver/GameServer.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"

namespace xq::core {
namespace {

using framework::LocalizedUtil;
using framework::RPCResp;
using gameserver::GameServer;
using json::JObject;
using json::JObjectPtr;
using Trace = std::vector<std::string>;

// A feature model whose login query is one awaited call.
class QueryVo final : public BaseVO {
 public:
  using BaseVO::DispatchReq;
  // The trace is borrowed from the fixture, which outlives the client's modules because TearDown
  // destroys the client.
  explicit QueryVo(std::vector<std::string>* trace) : trace_(trace) {}
  // Writes the action down whether the reply succeeded or failed. When a drop fails a query under
  // way, "reply EndGame.Query" is therefore still found in the trace, as in the scenario of a
  // login cut short during its queries.
  void DispatchReq(const std::string& action, const RPCResp&) override {
    trace_->push_back("reply " + action);
  }

 private:
  std::vector<std::string>* trace_;
};
class QueryProxy final : public BaseProxy {
 public:
  QueryProxy(std::string action, BaseVO* vo) : action_(std::move(action)), vo_(vo) {}
  BaseVO* GetVo() override { return vo_; }
  // The reply reaches the model through DispatchReq, so the awaited result is dropped here. The
  // wait itself matters: the login awaits this query, which is why both replies stand ahead of
  // EvtConnect in the expected traces.
  runtime::Task<void> LoginQuery() override { (void)co_await Req(action_, JObject::New()); }
  runtime::Task<void> OpenQuery() override { co_return; }

 private:
  std::string action_;
  BaseVO* vo_;
};
class QueryModel final : public BaseModel {
 public:
  QueryModel(const std::string& action, std::vector<std::string>* trace) {
    auto vo = std::make_unique<QueryVo>(trace);
    // The raw pointer must be taken before vo is moved into RegisterVPC. Moving the unique_ptr
    // leaves the object where it is, so the proxy's pointer stays good for as long as the model
    // keeps the object.
    auto proxy = std::make_unique<QueryProxy>(action, vo.get());
    RegisterVPC(std::move(vo), std::move(proxy), nullptr);
  }
};

// The chess-stall model as the resume uses it: entering a stall reads its
// desks from the server's reply.
class FakeStall final : public IStallModel {
 public:
  // Empty until a stall has been entered. The resume uses this and HasDesk to decide what is still
  // to be done: on a first login ChessStall.Enter goes out, while after a reconnect the stall and
  // its desks are known and StallDesk.Enter is sent directly.
  std::optional<int32_t> NowStallID() const override { return now_; }
  bool HasDesk(int32_t id) const override {
    for (int32_t d : desks_) {
      if (d == id) return true;
    }
    return false;
  }
  runtime::Task<RPCResp> EnterStall(int32_t id) override {
    JObjectPtr p = JObject::New();
    p->Add("id", id);
    RPCResp r = co_await Call("ChessStall.Enter", p);
    // State changes only on a success that carries an object. A failed reply leaves the earlier
    // stall and desks in place and is simply handed back to the caller.
    if (JObjectPtr stall = r.Success() && r.Ret ? r.Ret->GetObject() : nullptr) {
      now_ = stall->Item("id")->AsInt();
      // Emptied before it is filled again, so that desks of a stall entered earlier are not taken
      // for desks of this one.
      desks_.clear();
      for (const json::JTokenPtr& d : *stall->Item("desks")->AsArray()) {
        desks_.push_back(d->Item("id")->AsInt());
      }
    }
    co_return r;
  }
  // Sends an absent password as an empty text and leaves the stall's own state alone; the reply
  // goes to the caller as it is.
  runtime::Task<RPCResp> JoinDesk(int32_t id, std::optional<std::string> passwd) override {
    JObjectPtr p = JObject::New();
    p->Add("id", id);
    p->Add("passwd", passwd.value_or(""));
    co_return co_await Call("StallDesk.Enter", p);
  }

 private:
  // Turns the callback style of Req into something a coroutine can await. The callback holds its
  // own copy of the completion and resolves it when the reply or the failure comes. The parameters
  // are taken by value because they have to live in the coroutine's frame across the wait.
  static runtime::Task<RPCResp> Call(std::string action, JObjectPtr p) {
    runtime::Completion<RPCResp> done;
    INetworkReq::Current().Req(action, p, true, [done](const RPCResp& r) { done.Resolve(r); });
    co_return co_await done;
  }
  std::optional<int32_t> now_;
  std::vector<int32_t> desks_;
};

// The script language of the scenarios: each value has its case in NetworkScenario::Run, which
// also does the waiting that belongs to it. The first step starts the client whatever it is; if it
// is not one of the starting steps, the server refuses connections, which is how a scenario gets a
// client that is logged out.
enum class Step {
  Start,              // the client starts; waits for the first login to settle
  StartUntilLogin,    // the client starts; waits only until the login call is on the wire
  Drop,               // the server cuts the connection
  Reconnect,          // one second passes: the client opens again
  Silence,            // the server stops answering for 15 s, then speaks again
  Kill,               // the server sends its kill notice
  ConfirmKill,        // the player confirms the kill dialog
  CancelKill,         // the player cancels it
  Logout,             // the login module logs out
  ReqCall,            // a screen sends "Shop.Query"
  LoginGame,          // the player asks to log in
  ConnectAsync,       // the ad flow waits for a login (1 s, then the login)
  ReqUntilTimeout,    // a screen sends "Shop.Query"; 20 s pass with the server's pongs
  HostLogout,         // the host reports that the platform account logged out
  ConnectAsyncTwice,  // two waits for a login, the second started right after the first
  Midnight,           // the clock passes 00:00 UTC+8
  // The client starts; the first login call gets a bad answer (loginFault):
  // frames of half a second, with the server's pongs, until a second login
  // call comes.
  StartWithBadLogin,
  // The client starts, or reconnects after a second; waits until its resume
  // waits in the queue behind a call the server never answers.
  StartUntilResumeQueued,
  ReconnectUntilResumeQueued,
  // The client starts; waits until a module query the server never answers
  // is on the wire.
  StartUntilQueryWithheld,
};

// The board the player has open as the GameBoard hook reports it. It decides whether a resume
// opens the game, refreshes it or leaves the desk, and which screen is gone back to when the login
// reply brings no desk.
enum class Board { None, OnlinePvp, StallGame };

// One row of the table: what the server and the hooks are set up to do, the steps, and the results
// expected. Many rows fill it by position, so a field added or moved in the middle would shift
// their values into the wrong places; new fields belong at the end. The rows with named fields
// have to follow the order of declaration too.
struct Scenario {
  const char* name;
  std::vector<Step> steps;
  Trace wire;  // client calls, "#n Action" with n the connection's number
  Trace ui;    // hooks and events, in order
  // Login calls with the member names of their parameters, in order.
  std::vector<std::pair<std::string, std::string>> logins = {};
  // Goes into the client's configuration before it starts. When false, the open line signs in as a
  // guest with "User.Online", and the account login waits until it is asked for.
  bool autoLogin = true;
  // When false, the login hook answers with null. The module then sends no login, shows a tip and
  // raises EvtLoginFail.
  bool hasLoginData = true;
  const char* deskJson = "";
  int stallId = 0;
  // Used together with stallId and a desk whose mode is 2. In the rows 5 is the stall and 501 the
  // desk in it, while the game itself has the id 9, so a mix-up of the three shows in the trace.
  int stallDeskId = 0;
  std::optional<int64_t> rewardCoin = std::nullopt;
  Board board = Board::None;
  bool tv = false;
  const char* loginError = nullptr;   // the server refuses "User.Login" with this
  const char* dropMember = nullptr;   // the login reply lacks this member
  double guestDelay = 0;              // "User.Online" answers after this (real seconds)
  const char* resumeError = nullptr;  // "Desk.Resume" fails with this
  bool watchBoardOpen = false;
  // "Shop.Query" fails with this server error; "withhold": never answered.
  const char* shopQuery = nullptr;
  // The login data comes from the host's init answer (no login module).
  bool hostLogin = false;
  // How often the login module is asked for login data (-1: not checked).
  int asks = -1;
  // The first "User.Login" is answered badly: "withhold" (never), "wrongId"
  // (a reply for another call), "textId" (an id that is text), "hugeNumber"
  // (a number in [2^63, 2^64) in the reply), "numericToken" (a number for
  // the token).
  const char* loginFault = nullptr;
  // The server refuses "User.Reconnect" with this.
  const char* reconnectError = nullptr;
  // This many times the resume finds a call ahead of it that the server never
  // answers (the open board sends it).
  int blockedResumes = 0;
  // The first "EndGame.Query" is never answered.
  bool withholdFirstQuery = false;
};

// The account the server's login state is stored under. It must match the openid in the login data
// of both the host's init answer and the Login hook, or the desk, stall and reward set by a
// scenario would not be found at the login.
const char* kAccount = "acc-1";
// Member names in the order they are written to the wire, compared as one text with the result of
// Keys. A reconnect sends id and token where the login sends udid and data, and the guest call has
// neither lang nor version.
const std::string kLoginKeys = "pkgType,udid,data,lang,tv,timezone,isNew,version";
const std::string kReconnectKeys = "pkgType,id,token,lang,tv,timezone,isNew,version";
const std::string kOnlineKeys = "pkgType,udid,tv,timezone,isNew";

// The calls that follow every login with a token, on connection n.
Trace After(int n, bool rewardCoin = false) {
  // Builds the prefix once: After(2) gives "#2 User.MergeLocalItem", "#2 User.Merge" and the two
  // queries. With a reward the clearing call is added at the end, so it is expected after the item
  // merge and the queries have gone out.
  std::string c = "#" + std::to_string(n) + " ";
  Trace t = {c + "User.MergeLocalItem", c + "User.Merge", c + "Activity.Query",
             c + "EndGame.Query"};
  if (rewardCoin) t.push_back(c + "User.ClearRewardCoin");
  return t;
}
// What a login reply with a token does up to EvtConnect; flags are the
// player's first-login and desk flags.
Trace Login(const char* flags = "first none") {
  // The first four entries come from applying the reply, then the flags, the two query replies and
  // EvtConnect as the sign that the login is complete. What a resume does to the screens is added
  // by the rows after this list.
  return {"player",
          "bag",
          "me",
          "save",
          std::string("flags ") + flags,
          "reply Activity.Query",
          "reply EndGame.Query",
          "EvtConnect"};
}
// The start of Login() on its own, for rows in which something comes between the applied reply and
// the rest, such as leaving an open watch board, or in which the login does not run through to
// EvtConnect.
const Trace kApplied = {"player", "bag", "me", "save"};
// Joins the parts in order into one flat list. For example, a part with one call followed by
// After(1) gives five entries.
Trace Cat(std::initializer_list<Trace> parts) {
  Trace out;
  for (const Trace& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::string Text(const char* key) { return LocalizedUtil::t(key); }

const std::vector<Scenario>& Scenarios() {
  // Built once, on the first call, which GoogleTest makes when it registers the suite and thus
  // before any SetUp has run. Nothing in the rows may depend on the fixture; server replies are
  // described here as plain data and turned into handlers by Configure.
  static const std::vector<Scenario> all = {
      {"FirstLoginWithAccountData",
       {Step::Start},
       Cat({{"#1 User.Login"}, After(1)}),
       Login(),
       {{"User.Login", kLoginKeys}}},
      {"GuestWhenAutoLoginIsOffThenTheAccountLoginOnTheSameConnection",
       {Step::Start, Step::ReqCall, Step::LoginGame},
       Cat({{"#1 User.Online", "#1 User.Login"}, After(1)}),
       Cat({{"Shop.Query failed: " + Text("MOD_NETWORK_START_3")}, Login()}),
       {{"User.Online", kOnlineKeys}, {"User.Login", kLoginKeys}},
       false},
      {"NoLoginDataFromTheLoginModule",
       {Step::Start, Step::LoginGame},
       {"#1 User.Online"},
       {"tip " + Text("MOD_NETWORK_LOGIN_4"), "EvtLoginFail"},
       {},
       false,
       false},
      {"DropThenReconnectWithTheTokenAndTheQueuedCallsOnceMore",
       {Step::Start, Step::Drop, Step::Reconnect},
       Cat({{"#1 User.Login"}, After(1), {"#2 User.Reconnect"}, After(2)}),
       Cat({Login(), {"EvtDisconnect"}, Login("again none")}),
       {{"User.Login", kLoginKeys}, {"User.Reconnect", kReconnectKeys}}},
      {"FifteenSecondsOfSilenceCloseAndTheReconnectLogsInAgain",
       {Step::Start, Step::Silence},
       Cat({{"#1 User.Login"}, After(1), {"#2 User.Reconnect"}, After(2)}),
       Cat({Login(), {"EvtDisconnect"}, Login("again none")})},
      {"RewardCoinIsClearedAfterTheItemMerge",
       {Step::Start},
       Cat({{"#1 User.Login"}, After(1, true)}),
       Login(),
       {},
       true,
       true,
       "",
       0,
       0,
       int64_t{300}},
      {"ReqWhileLoggedOutSendsNothing",
       {Step::ReqCall},
       {},
       {"Shop.Query failed: " + Text("MOD_NETWORK_START_4"), "EvtDisconnect"}},
      {"KillConfirmLogsInAgainWithoutTheToken",
       {Step::Start, Step::Kill, Step::ConfirmKill},
       Cat({{"#1 User.Login"}, After(1), {"#2 User.Login"}, After(2)}),
       Cat({Login(), {"confirm 已在别处登录 <b>x</b>", "EvtDisconnect"}, Login("again none")})},
      {"KillCancelGoesToTheStartBoard",
       {Step::Start, Step::Kill, Step::CancelKill},
       Cat({{"#1 User.Login"}, After(1)}),
       Cat({Login(), {"confirm 已在别处登录 <b>x</b>", "EvtDisconnect", "BackToStart"}})},
      {"LogoutClosesWithoutReconnectAndGoesToTheStartBoard",
       {Step::Start, Step::Logout, Step::Reconnect, Step::ReqCall},
       Cat({{"#1 User.Login"}, After(1)}),
       Cat({Login(),
            {"EvtDisconnect", "BackToStart",
             "Shop.Query failed: " + Text("MOD_NETWORK_START_4")}})},
      {"ServerErrorOfACallIsShownAsATip",
       {Step::Start, Step::ReqCall},
       Cat({{"#1 User.Login"}, After(1), {"#1 Shop.Query"}}),
       Cat({Login(), {"tip 商品不存在 <i>", "Shop.Query failed: 商品不存在 <i>"}}),
       {},
       true,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::None,
       false,
       nullptr,
       nullptr,
       0,
       nullptr,
       false,
       "商品不存在 <i>"},
      {"CallWithoutAnswerTimesOut",
       {Step::Start, Step::ReqUntilTimeout},
       Cat({{"#1 User.Login"}, After(1), {"#1 Shop.Query"}}),
       Cat({Login(),
            {"tip " + Text("request_timeout"),
             std::string("Shop.Query failed: ") + framework::WsClient::ERR_TIMEOUT}}),
       {},
       true,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::None,
       false,
       nullptr,
       nullptr,
       0,
       nullptr,
       false,
       "withhold"},
      {"CallOnTheWireFailsWhenTheConnectionDrops",
       {Step::Start, Step::ReqCall, Step::Drop, Step::Reconnect},
       Cat({{"#1 User.Login"}, After(1), {"#1 Shop.Query", "#2 User.Reconnect"}, After(2)}),
       Cat({Login(),
            {"tip " + Text("MOD_NETWORK_START_4"),
             std::string("Shop.Query failed: ") + framework::WsClient::ERR_OFFLINE,
             "EvtDisconnect"},
            Login("again none")}),
       {},
       true,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::None,
       false,
       nullptr,
       nullptr,
       0,
       nullptr,
       false,
       "withhold"},
      {"HostLoginDataLogsInAndTheHostLogoutLogsOut",
       {Step::Start, Step::HostLogout, Step::Reconnect},
       Cat({{"#1 User.Login"}, After(1)}),
       Cat({Login(), {"EvtDisconnect", "BackToStart"}}),
       {{"User.Login", kLoginKeys}},
       true,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::None,
       false,
       nullptr,
       nullptr,
       0,
       nullptr,
       false,
       nullptr,
       true},
      // Mended: a login asked while the guest call is in flight starts with
      // its reply instead of being dropped.
      {"LoginGameDuringTheGuestCallStartsWithItsReply",
       {Step::StartUntilLogin, Step::LoginGame},
       Cat({{"#1 User.Online", "#1 User.Login"}, After(1)}),
       Login(),
       {},
       false,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::None,
       false,
       nullptr,
       nullptr,
       0.3},
      // Mended: a guest reply is no login of the run (no queries, no EvtConnect).
      {"GuestReplyIsNotALogin",
       {Step::Start, Step::ConnectAsync},
       {"#1 User.Online"},
       {"tip " + Text("MOD_NETWORK_LOGIN_4"), "EvtLoginFail", "ConnectAsync false"},
       {},
       false,
       false},
      // Mended: a refused login raises EvtLoginFail and ends the wait.
      {"RefusedLoginFailsTheWaitAndRaisesLoginFail",
       {Step::Start, Step::ConnectAsync},
       {"#1 User.Online", "#1 User.Login"},
       {"alert " + Text("MOD_NETWORK_LOGIN_4") + ": 账号已封禁", "EvtLoginFail",
        "ConnectAsync false"},
       {},
       false,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::None,
       false,
       "账号已封禁"},
      // Mended: a reply that lacks a required member is refused whole.
      {"LoginReplyWithoutAScoreIsRefusedWithNothingApplied",
       {Step::Start},
       {"#1 User.Login"},
       {"alert " + Text("MOD_NETWORK_LOGIN_4") + ": 登录回复缺少整数 nScore", "EvtLoginFail"},
       {},
       true,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::None,
       false,
       nullptr,
       "nScore"},
      // Mended: the day's re-query is armed again each time it runs.
      {"MidnightRunsTheQueriesAgainEveryDay",
       {Step::Start, Step::Midnight, Step::Midnight},
       Cat({{"#1 User.Login"},
            After(1),
            {"#1 Activity.Query", "#1 EndGame.Query", "#1 Activity.Query", "#1 EndGame.Query"}}),
       Cat({Login(),
            {"reply Activity.Query", "reply EndGame.Query", "reply Activity.Query",
             "reply EndGame.Query"}})},
      {"ConnectAsyncLogsInAfterItsWait",
       {Step::Start, Step::ConnectAsync},
       Cat({{"#1 User.Online", "#1 User.Login"}, After(1)}),
       Cat({Login(), {"ConnectAsync true"}}),
       {},
       false},
      {"ALaterConnectAsyncCancelsTheEarlierWait",
       {Step::Start, Step::ConnectAsyncTwice},
       Cat({{"#1 User.Online", "#1 User.Login"}, After(1)}),
       Cat({{"ConnectAsync failed: ConnectAsync cancelled"}, Login(), {"ConnectAsync true"}}),
       {},
       false},
      {"LoginGameWithAKeptTokenOnlyReconnects",
       {Step::Start, Step::Drop, Step::LoginGame},
       Cat({{"#1 User.Login"}, After(1), {"#2 User.Reconnect"}, After(2)}),
       Cat({Login(), {"EvtDisconnect"}, Login("again none")}),
       {},
       true,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::None,
       false,
       nullptr,
       nullptr,
       0,
       nullptr,
       false,
       nullptr,
       false,
       1},
      {"LoginGameWhileLoggedInDoesNothing",
       {Step::Start, Step::LoginGame},
       Cat({{"#1 User.Login"}, After(1)}),
       Login(),
       {},
       true,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::None,
       false,
       nullptr,
       nullptr,
       0,
       nullptr,
       false,
       nullptr,
       false,
       1},
      // --- the resume
      {"FirstLoginWithARunningOnlineGameOpensItAfterAFade",
       {Step::Start},
       Cat({{"#1 User.Login"}, After(1), {"#1 Desk.Resume"}}),
       Cat({Login("first desk"), {"invited 7", "fade 1", "BackToMain", "ShowOnlineGame 7"}}),
       {},
       true,
       true,
       R"({"id":7,"mode":1,"state":2})"},
      {"ReconnectWithTheBoardOpenRefreshesIt",
       {Step::Start, Step::Drop, Step::Reconnect},
       Cat({{"#1 User.Login"},
            After(1),
            {"#1 Desk.Resume", "#2 User.Reconnect"},
            After(2),
            {"#2 Desk.Resume"}}),
       Cat({Login("first desk"),
            {"invited 7", "fade 1", "BackToMain", "ShowOnlineGame 7", "EvtDisconnect"},
            Login("again desk"),
            {"fade 0.6", "RefreshOnline 7"}}),
       {},
       true,
       true,
       R"({"id":7,"mode":1,"state":2})",
       0,
       0,
       std::nullopt,
       Board::OnlinePvp},
      {"ReconnectAfterLeavingTheBoardLeavesTheDesk",
       {Step::Start, Step::Drop, Step::Reconnect},
       Cat({{"#1 User.Login"},
            After(1),
            {"#1 Desk.Resume", "#2 User.Reconnect"},
            After(2),
            {"#2 Desk.Leave"}}),
       Cat({Login("first desk"),
            {"invited 7", "fade 1", "BackToMain", "ShowOnlineGame 7", "EvtDisconnect"},
            Login("again desk"),
            {"tip " + Text("MOD_NETWORK_LOGIN_3")}}),
       {},
       true,
       true,
       R"({"id":7,"mode":1,"state":2})"},
      {"FirstLoginWithAStallGameEntersTheStallAndOpensTheGame",
       {Step::Start},
       Cat({{"#1 User.Login"},
            After(1),
            {"#1 ChessStall.Enter", "#1 StallDesk.Enter", "#1 Desk.Resume"}}),
       Cat({Login("first desk"),
            {"StallMainBoard", "StoreStallDesk 501", "fade 1", "ShowStallGame 501"}}),
       {},
       true,
       true,
       R"({"id":9,"mode":2,"state":2})",
       5,
       501},
      {"ReconnectWithAStallGameOpenJoinsTheDeskAndRefreshesTheBoard",
       {Step::Start, Step::Drop, Step::Reconnect},
       Cat({{"#1 User.Login"},
            After(1),
            {"#1 ChessStall.Enter", "#1 StallDesk.Enter", "#1 Desk.Resume", "#2 User.Reconnect"},
            After(2),
            {"#2 StallDesk.Enter", "#2 Desk.Resume"}}),
       Cat({Login("first desk"),
            {"StallMainBoard", "StoreStallDesk 501", "fade 1", "ShowStallGame 501",
             "EvtDisconnect"},
            Login("again desk"),
            {"StoreStallDesk 501", "fade 0.6", "RefreshOnline 9"}}),
       {},
       true,
       true,
       R"({"id":9,"mode":2,"state":2})",
       5,
       501,
       std::nullopt,
       Board::StallGame},
      {"StallResumeFailureGoesBackToTheMainBoard",
       {Step::Start},
       Cat({{"#1 User.Login"},
            After(1),
            {"#1 ChessStall.Enter", "#1 StallDesk.Enter", "#1 Desk.Resume"}}),
       Cat({Login("first desk"), {"StallMainBoard", "tip 对局已结束", "BackToMain"}}),
       {},
       true,
       true,
       R"({"id":9,"mode":2,"state":2})",
       5,
       501,
       std::nullopt,
       Board::None,
       false,
       nullptr,
       nullptr,
       0,
       "对局已结束"},
      {"NoDeskWithAnOnlineBoardOpenUnwindsToTheSelectBoard",
       {Step::Start},
       Cat({{"#1 User.Login"}, After(1)}),
       Cat({Login(), {"BackToOnlineSelectOrMain"}}),
       {},
       true,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::OnlinePvp},
      {"NoDeskWithAStallBoardOpenInTelevisionModeChecksTheGuideLast",
       {Step::Start},
       Cat({{"#1 User.Login"}, After(1), {"#1 User.GetUserInfo"}}),
       Cat({Login(), {"BackToStallMainOrMain", "guide", "user info 棋友100001"}}),
       {},
       true,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::StallGame,
       true},
      {"AnOpenWatchBoardIsLeftAtTheLogin",
       {Step::Start},
       Cat({{"#1 User.Login"}, After(1)}),
       Cat({kApplied,
            {"BackToOnlineSelectOrMain", "flags first none", "reply Activity.Query",
             "reply EndGame.Query", "EvtConnect"}}),
       {},
       true,
       true,
       "",
       0,
       0,
       std::nullopt,
       Board::None,
       false,
       nullptr,
       nullptr,
       0,
       nullptr,
       true},
      // --- logins that never get a usable answer on a live line
      {.name = "LoginWithoutAnswerDropsTheLineAndTheReconnectLogsIn",
       .steps = {Step::StartWithBadLogin},
       .wire = Cat({{"#1 User.Login", "#2 User.Login"}, After(2)}),
       .ui = Cat({{"EvtDisconnect"}, Login()}),
       .loginFault = "withhold"},
      {.name = "LoginReplyForAnotherIdDropsTheLine",
       .steps = {Step::StartWithBadLogin},
       .wire = Cat({{"#1 User.Login", "#2 User.Login"}, After(2)}),
       .ui = Cat({{"EvtDisconnect"}, Login()}),
       .loginFault = "wrongId"},
      {.name = "LoginReplyWithATextIdDropsTheLine",
       .steps = {Step::StartWithBadLogin},
       .wire = Cat({{"#1 User.Login", "#2 User.Login"}, After(2)}),
       .ui = Cat({{"EvtDisconnect"}, Login()}),
       .loginFault = "textId"},
      {.name = "LoginReplyWithAHugeNumberDropsTheLine",
       .steps = {Step::StartWithBadLogin},
       .wire = Cat({{"#1 User.Login", "#2 User.Login"}, After(2)}),
       .ui = Cat({{"EvtDisconnect"}, Login()}),
       .loginFault = "hugeNumber"},
      {.name = "LoginReplyWithANumericTokenDropsTheLine",
       .steps = {Step::StartWithBadLogin},
       .wire = Cat({{"#1 User.Login", "#2 User.Login"}, After(2)}),
       .ui = Cat({{"EvtDisconnect"}, Login()}),
       .loginFault = "numericToken"},
      // --- a server that lost its logins
      {.name = "RefusedReconnectStartsOverFromTheAccountLogin",
       .steps = {Step::Start, Step::Drop, Step::Reconnect},
       .wire = Cat({{"#1 User.Login"}, After(1), {"#2 User.Reconnect", "#2 User.Login"}, After(2)}),
       .ui = Cat({Login(),
                  {"EvtDisconnect", "alert " + Text("MOD_NETWORK_LOGIN_4") + ": 登录已失效",
                   "EvtLoginFail"},
                  Login("again none")}),
       .logins = {{"User.Login", kLoginKeys},
                  {"User.Reconnect", kReconnectKeys},
                  {"User.Login", kLoginKeys}},
       .asks = 2,
       .reconnectError = "登录已失效"},
      // The app's own configuration has automatic login off: the account
      // login is still asked for, or the open line would only sign a guest in.
      {.name = "RefusedReconnectAsksForTheAccountLoginAlsoWithAutomaticLoginOff",
       .steps = {Step::Start, Step::LoginGame, Step::Drop, Step::Reconnect},
       .wire = Cat({{"#1 User.Online", "#1 User.Login"},
                    After(1),
                    {"#2 User.Reconnect", "#2 User.Login"},
                    After(2)}),
       .ui = Cat({Login(),
                  {"EvtDisconnect", "alert " + Text("MOD_NETWORK_LOGIN_4") + ": 登录已失效",
                   "EvtLoginFail"},
                  Login("again none")}),
       .autoLogin = false,
       .asks = 2,
       .reconnectError = "登录已失效"},
      {.name = "RefusedReconnectWithTheBoardOfAGoneDeskUnwindsAfterTheNewLogin",
       .steps = {Step::Start, Step::Drop, Step::Reconnect},
       .wire = Cat({{"#1 User.Login"}, After(1), {"#2 User.Reconnect", "#2 User.Login"}, After(2)}),
       .ui = Cat({Login(),
                  {"BackToOnlineSelectOrMain", "EvtDisconnect",
                   "alert " + Text("MOD_NETWORK_LOGIN_4") + ": 登录已失效", "EvtLoginFail"},
                  Login("again none"),
                  {"BackToOnlineSelectOrMain"}}),
       .board = Board::OnlinePvp,
       .reconnectError = "登录已失效"},
      // --- one resume per reconnect
      {.name = "AResumeQueuedWhenTheLineDropsGoesWithIt",
       .steps = {Step::StartUntilResumeQueued, Step::Drop, Step::Reconnect},
       .wire = Cat({{"#1 User.Login"},
                    After(1),
                    {"#1 Shop.Query", "#2 User.Reconnect"},
                    After(2),
                    {"#2 Desk.Resume"}}),
       .ui = Cat({Login("first desk"),
                  {"tip " + Text("MOD_NETWORK_START_4"), "EvtDisconnect"},
                  Login("again desk"),
                  {"fade 0.6", "RefreshOnline 7"}}),
       .deskJson = R"({"id":7,"mode":1,"state":2})",
       .board = Board::OnlinePvp,
       .blockedResumes = 1},
      {.name = "AFlappingLineSendsOneResumeInAll",
       .steps = {Step::StartUntilResumeQueued, Step::Drop, Step::ReconnectUntilResumeQueued,
                 Step::Drop, Step::ReconnectUntilResumeQueued, Step::Drop, Step::Reconnect},
       .wire = Cat({{"#1 User.Login"},
                    After(1),
                    {"#1 Shop.Query", "#2 User.Reconnect"},
                    After(2),
                    {"#2 Shop.Query", "#3 User.Reconnect"},
                    After(3),
                    {"#3 Shop.Query", "#4 User.Reconnect"},
                    After(4),
                    {"#4 Desk.Resume"}}),
       .ui = Cat({Login("first desk"),
                  {"tip " + Text("MOD_NETWORK_START_4"), "EvtDisconnect"},
                  Login("again desk"),
                  {"tip " + Text("MOD_NETWORK_START_4"), "EvtDisconnect"},
                  Login("again desk"),
                  {"tip " + Text("MOD_NETWORK_START_4"), "EvtDisconnect"},
                  Login("again desk"),
                  {"fade 0.6", "RefreshOnline 7"}}),
       .deskJson = R"({"id":7,"mode":1,"state":2})",
       .board = Board::OnlinePvp,
       .blockedResumes = 3},
      {.name = "ALoginCutShortDuringItsQueriesLeavesTheResumeToTheNext",
       .steps = {Step::StartUntilQueryWithheld, Step::Drop, Step::Reconnect},
       .wire =
           Cat({{"#1 User.Login"}, After(1), {"#2 User.Reconnect"}, After(2), {"#2 Desk.Resume"}}),
       .ui = Cat({kApplied,
                  {"flags first desk", "reply Activity.Query", "tip " + Text("MOD_NETWORK_START_4"),
                   "reply EndGame.Query", "EvtDisconnect"},
                  Login("again desk"),
                  {"fade 0.6", "RefreshOnline 7"}}),
       .deskJson = R"({"id":7,"mode":1,"state":2})",
       .board = Board::OnlinePvp,
       .withholdFirstQuery = true},
  };
  return all;
}

// GoogleTest finds this function by argument lookup and uses it to print the parameter. Without it
// a failing test would show the bytes of the struct in place of the scenario's name.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Runs one scenario against a real GameServer in the same process. Configure teaches the server
// its replies, MakeClient builds the client with hooks that write to ui, and Run performs the
// steps. Frames are stepped by hand, so test time passes only where a step asks for it, while
// socket traffic needs real time.
class NetworkScenario : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    framework::ResetSecurityKeys();
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    NativeModule::ResetHost();
    // The host must be in place before the client starts, since the native module resolves it
    // during its Init and then keeps it.
    previousHost_ = runtime::InstallHost(host);
    // Answers init right away with login data. That data counts in the scenario with hostLogin,
    // where the Login hook is left unset; in the others the hook supplies the data.
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce,
                   R"({"Config":{},"LoginData":{"type":1,"openid":"acc-1","token":"t"}})");
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    GameServer::Options o;
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The client
    // learns the address from server.Url(), which is why the server has to be started before the
    // client is built.
    o.port = 0;
    ASSERT_TRUE(server.Start(o));
    server.SetTestMode(true);
  }
  void TearDown() override {
    // The client goes first, while the server and the host it talks to still exist. Only then are
    // the earlier host put back and the server stopped.
    Client::Destroy();
    runtime::InstallHost(previousHost_);
    NativeModule::ResetHost();
    server.Stop();
    runtime::ResManager::Drop();
    // Checked for every scenario: whatever the steps did, the server must not have noted a
    // violation by the client.
    EXPECT_EQ(server.Violations(), Trace{});
  }

  // Turns the scenario's fields into server handlers, before a client exists that could call them.
  // Several fields install a handler for the same action (three for "User.Login", two for
  // "Shop.Query"); no row sets two that share one, so the order of the blocks has no effect.
  void Configure(const Scenario& s) {
    if (s.shopQuery) {
      std::string mode = s.shopQuery;
      // Remembered for the ReqCall step: an unanswered call stays in flight, so waiting for the
      // client to settle would not end while the line is up.
      withhold = mode == "withhold";
      server.On("Shop.Query", [mode](const gameserver::Call&, gameserver::Session&) {
        return mode == "withhold" ? gameserver::Reply::Withhold() : gameserver::Reply::Error(mode);
      });
    }
    gameserver::LoginState state;
    state.deskJson = s.deskJson;
    state.stallId = s.stallId;
    state.stallDeskId = s.stallDeskId;
    state.rewardCoin = s.rewardCoin;
    server.SetLoginState(kAccount, state);
    if (s.loginError) {
      std::string error = s.loginError;
      server.On("User.Login", [error](const gameserver::Call&, gameserver::Session&) {
        return gameserver::Reply::Error(error);
      });
    }
    if (s.dropMember) {
      // The built-in login, with one member taken out of its reply.
      auto builtIn = gameserver::BuiltInActions().at("User.Login");
      std::string member = s.dropMember;
      server.On("User.Login",
                [builtIn, member](const gameserver::Call& c, gameserver::Session& ss) {
                  gameserver::Reply r = builtIn(c, ss);
                  if (auto o = r.result ? r.result->GetObject() : nullptr) o->Remove(member);
                  return r;
                });
    }
    if (s.guestDelay > 0) {
      auto builtIn = gameserver::BuiltInActions().at("User.Online");
      double delay = s.guestDelay;
      server.On("User.Online",
                [builtIn, delay](const gameserver::Call& c, gameserver::Session& ss) {
                  return builtIn(c, ss).After(delay);
                });
    }
    if (s.loginFault) {
      auto builtIn = gameserver::BuiltInActions().at("User.Login");
      std::string fault = s.loginFault;
      // Shared by all copies of the handler, so the fault happens once even if the server copies
      // the function. The exchange returns the old value: true on the first login, which goes on
      // to the fault, and false afterwards, which returns the normal reply.
      auto first = std::make_shared<bool>(true);
      server.On("User.Login", [builtIn, fault, first](const gameserver::Call& c,
                                                      gameserver::Session& ss) {
        gameserver::Reply r = builtIn(c, ss);
        if (!std::exchange(*first, false)) return r;
        std::string result = r.result ? r.result->ToString() : "null";
        std::string id = std::to_string(c.id);
        if (fault == "numericToken") {
          if (auto o = r.result ? r.result->GetObject() : nullptr)
            o->Put("token", json::JInt::New(12345));
          return r;
        }
        // Sends a well-formed reply with an id nobody asked for: a call with id 3 is answered with
        // 1003. The handler then withholds its own reply, as for the other raw frames, or the
        // client would get a good answer after the bad one.
        if (fault == "wrongId") {
          ss.server.SendRaw(c.conn, R"({"T":"Resp","ID":)" + std::to_string(c.id + 1000) +
                                        R"(,"P":)" + result + "}");
        } else if (fault == "textId") {
          // Puts the id in quotes, so call 3 is answered with the text "3". A match on the text
          // would accept it; the expected traces show that the client does not.
          ss.server.SendRaw(c.conn, R"({"T":"Resp","ID":")" + id + R"(","P":)" + result + "}");
        } else if (fault == "hugeNumber") {
          // Inserts a member right behind the opening brace of the result. The number is 2^63, one
          // more than the largest signed 64-bit integer, 9223372036854775807, so the frame cannot
          // be read although its id is right.
          result.insert(1, R"("x":9223372036854775808,)");
          ss.server.SendRaw(c.conn, R"({"T":"Resp","ID":)" + id + R"(,"P":)" + result + "}");
        }
        return gameserver::Reply::Withhold();
      });
    }
    if (s.reconnectError) {
      std::string error = s.reconnectError;
      server.On("User.Reconnect", [error](const gameserver::Call&, gameserver::Session&) {
        return gameserver::Reply::Error(error);
      });
    }
    if (s.withholdFirstQuery) {
      auto first = std::make_shared<bool>(true);
      server.On("EndGame.Query", [first](const gameserver::Call&, gameserver::Session&) {
        // Only the first query hangs. Later ones get an empty object, so the login after the
        // reconnect can run to its end.
        return std::exchange(*first, false) ? gameserver::Reply::Withhold()
                                            : gameserver::Reply::Ok(JObject::New());
      });
    }
    if (s.blockedResumes > 0) {
      server.On("Shop.Query", [](const gameserver::Call&, gameserver::Session&) {
        return gameserver::Reply::Withhold();
      });
    }
    if (s.resumeError) {
      std::string error = s.resumeError;
      server.On("Desk.Resume", [error](const gameserver::Call&, gameserver::Session&) {
        return gameserver::Reply::Error(error);
      });
    }
  }

  // Builds the full set of modules by their position in kModuleOrder: the real network, native and
  // timer modules, FakeStall, two QueryModels, and StandInModule for the rest. The positions are
  // plain numbers, so a change to kModuleOrder has to be followed here. The scenario is captured
  // by reference, which holds because it is the test's parameter and lives as long as the test.
  void MakeClient(const Scenario& s) {
    ModuleFactories f;
    for (size_t i = 0; i < kModuleOrder.size(); i++) {
      std::string name(kModuleOrder[i]);
      f.push_back({name, [this, i, &s]() -> std::unique_ptr<BaseModule> {
                     if (i == 4) {
                       auto n = std::make_unique<NetworkModule>();
                       // Must be set before the module's Init opens its connection. net is a
                       // borrowed pointer; the module itself belongs to the client.
                       n->UrlOverride = server.Url();
                       net = n.get();
                       Hook(s);
                       return n;
                     }
                     if (i == 1) return std::make_unique<NativeModule>();
                     if (i == 8) return std::make_unique<TimerModule>();
                     if (i == 11) return std::make_unique<FakeStall>();
                     if (i == 13) return std::make_unique<QueryModel>("Activity.Query", &ui);
                     if (i == 14) return std::make_unique<QueryModel>("EndGame.Query", &ui);
                     return std::make_unique<StandInModule>();
                   }});
    }
    client = Client::Create(std::move(f));
    ASSERT_TRUE(client);
    // Written between Create and Init, since the first Run starts the client and the login reads
    // these settings.
    client->Config->CanAutoLogin = s.autoLogin;
    client->Config->TVMode = s.tv;
  }

  // Connects the network module to the fixture: most hooks only add a line to ui, so the order of
  // the lines is the order in which the module called them. The few that do more either answer the
  // module, send a call as the real module would, or keep something for a later step.
  void Hook(const Scenario& s) {
    NetworkLinks& h = net->Links;
    bool data = s.hasLoginData;
    // With hostLogin the hook stays unset, and the module has to take the login data from the
    // host's init answer. Otherwise each request is counted in asks and answered on the spot,
    // either with the account or with null.
    if (!s.hostLogin) {
      h.Login = [this, data](bool, std::function<void(JObjectPtr)> done) {
        asks++;
        done(data ? JObject::Parse(R"({"type":1,"openid":"acc-1","token":"t"})") : nullptr);
      };
    }
    h.SetPlayer = [this](const LoginReply&) { ui.push_back("player"); };
    h.BagInitInfo = [this](const JObjectPtr&) { ui.push_back("bag"); };
    h.SaveMyInfo = [this] { ui.push_back("save"); };
    // What the item module and the old-version import send after a login.
    h.MergeLocalItemInfo = [this](std::function<void(bool)> done) {
      // Nothing stored on this device: an empty list of counts.
      JObjectPtr param = JObject::New();
      param->Put("param", xq::json::JArray::New());
      // Reports back through done only when the server has answered, with its success. The module
      // waits for this before it clears a reward, so calling done earlier would change what the
      // reward scenario tests.
      net->Req("User.MergeLocalItem", param, true, [done](const RPCResp& r) { done(r.Success()); });
    };
    h.MergeAccount = [this] { net->Req("User.Merge", JObject::New(), true, nullptr); };
    h.SetLoginFlags = [this](bool first, bool desk) {
      ui.push_back(std::string("flags ") + (first ? "first " : "again ") +
                   (desk ? "desk" : "none"));
    };
    h.Tip = [this](const std::string& t) { ui.push_back("tip " + t); };
    h.Alert = [this](const std::string& t) { ui.push_back("alert " + t); };
    h.Confirm = [this](const std::string& t, NetworkLinks::Action ok, NetworkLinks::Action no) {
      ui.push_back("confirm " + t);
      // The dialog is not answered here. Both actions are kept until a ConfirmKill or CancelKill
      // step runs one of them, which leaves time for the connection to close in between, as it
      // does with a real player.
      confirm = ok;
      cancel = no;
    };
    // Counts shows up and hides down. The test expects 0 at the end, so a call path that fails
    // without hiding its overlay is found in whatever scenario it occurs.
    h.ShowWait = [this](bool) { waits++; };
    h.HideWait = [this] { waits--; };
    // Runs the middle action at once instead of halfway through a real fade. What that action
    // shows therefore comes directly after the fade's line in ui. The %g format writes 1.0 as "1"
    // and 0.6 as "0.6", as the rows expect.
    h.Fade = [this](double seconds, NetworkLinks::Action mid) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "fade %g", seconds);
      ui.push_back(buf);
      if (mid) mid();
    };
    h.BackToMain = [this] { ui.push_back("BackToMain"); };
    h.BackToStart = [this] { ui.push_back("BackToStart"); };
    h.BackToOnlineSelectOrMain = [this] { ui.push_back("BackToOnlineSelectOrMain"); };
    h.BackToStallMainOrMain = [this] { ui.push_back("BackToStallMainOrMain"); };
    bool watch = s.watchBoardOpen;
    h.WatchBoardOpen = [watch] { return watch; };
    Board board = s.board;
    // Shared so that copies of the hook count down together. With blockedResumes at 3, the first
    // three times the module asks for the board a call goes out that is never answered, and the
    // resume queues behind it; the fourth time the way is free and Desk.Resume reaches the wire.
    auto blocks = std::make_shared<int>(s.blockedResumes);
    h.GameBoard = [this, board, blocks] {
      // The open board asks the server something that is never answered,
      // just before the resume goes out.
      if (*blocks > 0) {
        --*blocks;
        net->Req("Shop.Query", JObject::New(), false, nullptr);
      }
      switch (board) {
        case Board::OnlinePvp:
          return NetworkLinks::BoardMode::OnlinePvp;
        case Board::StallGame:
          return NetworkLinks::BoardMode::StallGame;
        default:
          return NetworkLinks::BoardMode::None;
      }
    };
    h.ShowStallMainBoard = [this] { ui.push_back("StallMainBoard"); };
    h.StoreStallDesk = [this](int32_t id, const JObjectPtr&) {
      ui.push_back("StoreStallDesk " + std::to_string(id));
    };
    h.ShowStallGame = [this](int32_t id, const JObjectPtr&) {
      ui.push_back("ShowStallGame " + std::to_string(id));
    };
    h.ShowOnlineGame = [this](const JObjectPtr& d) {
      ui.push_back("ShowOnlineGame " + std::to_string(d->Item("id")->OptLong(0)));
    };
    h.RefreshOnline = [this](const JObjectPtr& d) {
      ui.push_back("RefreshOnline " + std::to_string(d->Item("id")->OptLong(0)));
    };
    h.MarkInvitedRoom = [this](int64_t id) { ui.push_back("invited " + std::to_string(id)); };
    // What the television guide button asks before it decides.
    h.GuideCheck = [this] {
      ui.push_back("guide");
      JObjectPtr p = JObject::New();
      // The id comes from SetMe, which the login calls when it applies the reply. A guide check
      // made before that would ask about user 0.
      p->Add("id", lastId);
      net->Req("User.GetUserInfo", p, true, [this](const RPCResp& r) {
        ui.push_back("user info " + (r.Success() ? r.Ret->Item("name")->OptString() : *r.Error));
      });
    };
    h.SetMe = [this](const LoginReply& r) {
      ui.push_back("me");
      lastId = r.id;
    };
    // The events are static and outlive the client, so the handlers are registered with the
    // client's token. The name is found by comparing addresses, as the loop has only pointers to
    // the events.
    for (const ClientEvent* e : {&NetworkModule::EvtConnect, &NetworkModule::EvtDisconnect,
                                 &NetworkModule::EvtLoginFail}) {
      std::string name = e == &NetworkModule::EvtConnect      ? "EvtConnect"
                         : e == &NetworkModule::EvtDisconnect ? "EvtDisconnect"
                                                              : "EvtLoginFail";
      e->Register([this, name](const ClientEvent&, const EventArgs&) { ui.push_back(name); },
                  client->Token());
    }
  }

  // Steps frames of no length until the client has nothing under way for a
  // while; false after the wall-clock deadline.
  bool Settle(double wallSeconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    int quiet = 0;
    while (quiet < 40) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      d.Step(0);
      std::this_thread::yield();
      framework::WsClient* ws = net->Ws();
      bool busy =
          ws && ((ws->ConnectionId() != 0 && !ws->IsConnected()) || ws->InFlightCount() > 0 ||
                 ws->QueuedCount() > 0 || ws->PendingEvents() > 0);
      busy = busy || net->IsInLogin();
      quiet = busy ? 0 : quiet + 1;
    }
    return true;
  }
  // For waits that end while work is still under way, such as a call the server withholds, where
  // Settle would run into its deadline. The condition is tested before the first step, and the
  // deadline is real time because the test clock stands still.
  bool StepUntil(const std::function<bool()>& done, double wallSeconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      d.Step(0);
      std::this_thread::yield();
    }
    return true;
  }

  void Run(Step step) {
    if (!started) {
      // A first step other than a start: the modules start with the server
      // refusing connections.
      if (step != Step::Start && step != Step::StartUntilLogin && step != Step::StartWithBadLogin &&
          step != Step::StartUntilResumeQueued && step != Step::StartUntilQueryWithheld)
        server.SetRefusing(true);
      started = true;
      // Starts the modules on the first step rather than in MakeClient, so the configuration and
      // the server's refusal are in place beforehand. Later steps skip this.
      client->Init({});
    }
    ASSERT_TRUE(net);
    framework::WsClient* ws = net->Ws();
    switch (step) {
      case Step::Start:
        ASSERT_TRUE(Settle());
        break;
      case Step::StartUntilLogin:
        // Waits for the guest call only, so this step suits scenarios with automatic login off.
        // The server delays that reply, which leaves the call in flight for the next step.
        ASSERT_TRUE(StepUntil([&] { return !server.Received("User.Online").empty(); }));
        break;
      case Step::Drop:
        server.Drop();
        // First waits until the client has noticed the cut, then lets the failed calls and their
        // events run out. No test time passes, so the new connection, due after one second, does
        // not open until a Reconnect step.
        ASSERT_TRUE(StepUntil([&] { return ws->ConnectionId() == 0; }));
        ASSERT_TRUE(Settle());
        break;
      case Step::Reconnect:
        d.Step(1.0);
        ASSERT_TRUE(Settle());
        break;
      case Step::Silence:
        // The loop below covers at most 32 frames of half a second, 16 seconds in all, which is
        // just past the 15 seconds of silence the client accepts. It stops early once the client
        // is no longer connected.
        server.SetSilent(true);
        for (int i = 0; i < 32 && ws->ConnectionId() == ws->ConnectionId() && ws->IsConnected();
             i++) {
          d.Step(0.5);
        }
        server.SetSilent(false);
        // Waits until the server has let go of the old connection as well, so what follows is
        // judged with one line at most.
        ASSERT_TRUE(StepUntil([&] { return server.ConnectionCount() <= 1; }));
        ASSERT_TRUE(Settle());
        break;
      case Step::Kill:
        server.Kill(server.LastConnection(), "已在别处登录 <b>x</b>");
        // The client closes the line by itself after the notice, while the dialog is still open.
        // The text holds markup and must reach the Confirm hook unchanged.
        ASSERT_TRUE(StepUntil([&] { return ws->ConnectionId() == 0; }));
        ASSERT_TRUE(Settle());
        break;
      case Step::ConfirmKill:
        ASSERT_TRUE(confirm);
        confirm();
        ASSERT_TRUE(Settle());
        break;
      case Step::CancelKill:
        ASSERT_TRUE(cancel);
        cancel();
        // Gives a reconnect the second it would need. The expected wire list has no second
        // connection, which proves that cancelling really stops it.
        d.Step(1.0);
        ASSERT_TRUE(Settle());
        break;
      case Step::Logout:
        net->OnLogout();
        ASSERT_TRUE(Settle());
        break;
      case Step::ReqCall:
        net->Req("Shop.Query", JObject::New(), true, [this](const RPCResp& r) {
          ui.push_back("Shop.Query " + (r.Success() ? std::string("ok") : "failed: " + *r.Error));
        });
        // A withheld call would keep Settle busy until its deadline, so here it is enough that the
        // call has reached the server; the following Drop then finds it in flight.
        if (withhold) {
          ASSERT_TRUE(StepUntil([&] { return !server.Received("Shop.Query").empty(); }));
        } else {
          ASSERT_TRUE(Settle());
        }
        break;
      case Step::LoginGame:
        net->LoginGame(false);
        ASSERT_TRUE(Settle());
        break;
      case Step::ReqUntilTimeout: {
        size_t before = ui.size();
        net->Req("Shop.Query", JObject::New(), true, [this](const RPCResp& r) {
          ui.push_back("Shop.Query " + (r.Success() ? std::string("ok") : "failed: " + *r.Error));
        });
        // Up to 60 half seconds, but the loop ends as soon as the failure is written to ui. The
        // call times out after 20 seconds, longer than the 15 seconds of silence that close a
        // line, so the server's pongs must get through; the 5 real milliseconds per frame leave
        // room for them. Without that pause the connection would be closed and the call would fail
        // as offline.
        for (int i = 0; i < 60 && ui.size() == before; i++) {
          d.Step(0.5);
          // Lets the server's pong arrive before the next half second.
          auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
          while (std::chrono::steady_clock::now() < until) d.Step(0);
        }
        ASSERT_TRUE(Settle());
        break;
      }
      case Step::HostLogout:
        host->Event("User.Logout", "");
        ASSERT_TRUE(Settle());
        break;
      case Step::ConnectAsync:
      case Step::ConnectAsyncTwice: {
        // The module and the trace are passed as parameters and not captured. A coroutine made
        // from a lambda does not keep the lambda's captures alive, and run is gone at the end of
        // this case; parameters are copied into the coroutine's frame.
        auto run = [](NetworkModule* n, Trace* ui) -> runtime::Task<void> {
          try {
            bool ok = co_await n->ConnectAsync();
            ui->push_back(std::string("ConnectAsync ") + (ok ? "true" : "false"));
          } catch (const std::exception& e) {
            ui->push_back(std::string("ConnectAsync failed: ") + e.what());
          }
        };
        runtime::Spawn(run(net, &ui), client->Token());
        // The second wait starts while the first is still in its one-second delay. The first must
        // then end with an exception, which run writes down as "ConnectAsync failed", and only the
        // second goes on to the login.
        if (step == Step::ConnectAsyncTwice) runtime::Spawn(run(net, &ui), client->Token());
        d.Step(1.0);
        ASSERT_TRUE(Settle());
        break;
      }
      case Step::StartWithBadLogin: {
        // At most 40 seconds of test time in half-second frames, until the server has received a
        // second login. The client has to give up on the first one by itself, since its answer is
        // unusable; the short real pauses keep pongs coming so that silence is not what ends the
        // line.
        for (int i = 0; i < 80 && server.Received("User.Login").size() < 2; i++) {
          d.Step(0.5);
          // Lets the server's pong arrive before the next half second.
          auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
          while (std::chrono::steady_clock::now() < until) d.Step(0);
        }
        ASSERT_TRUE(Settle());
        break;
      }
      case Step::StartUntilResumeQueued:
      case Step::ReconnectUntilResumeQueued: {
        // Counted before time moves on, because the list also holds the calls of earlier
        // connections. On the second connection it starts at 1, and the wait is over only when a
        // second "Shop.Query" has arrived and the resume stands in the queue behind it.
        size_t blocked = server.Received("Shop.Query").size();
        if (step == Step::ReconnectUntilResumeQueued) d.Step(1.0);
        ASSERT_TRUE(StepUntil([&] {
          framework::WsClient* w = net->Ws();  // made by the module's Init
          return w && server.Received("Shop.Query").size() > blocked && w->QueuedCount() > 0;
        }));
        break;
      }
      case Step::StartUntilQueryWithheld:
        // The login is now in the middle of its queries: its reply has been applied, but
        // EvtConnect has not been raised. This is the moment at which the next step cuts the line.
        ASSERT_TRUE(StepUntil([&] { return !server.Received("EndGame.Query").empty(); }));
        break;
      case Step::Midnight: {
        // Finds the next midnight of UTC+8 in seconds. With now at 0, local is 28800, the next
        // local day starts at 86400, and taking off the 28800 again gives 57600, which is 16:00
        // UTC. At exactly midnight the division already counts the new day, so the result is a
        // full day later and a second Midnight step moves on properly.
        int64_t now = d.clock().UnixMillis() / 1000;
        int64_t local = now + 8 * 3600;
        int64_t next = (local / 86400 + 1) * 86400 - 8 * 3600;
        // The wall clock jumps; the connection's own clock does not.
        d.clock().SetUnixMillis(next * 1000 - 500);
        // The clock was set to half a second before midnight, so this frame crosses it and the
        // next gives the timer another second to fire.
        d.Step(1.0);
        d.Step(1.0);
        ASSERT_TRUE(Settle());
        break;
      }
    }
  }

  // "#n Action" of every call the client sent, n counting connections.
  Trace Wire() const {
    Trace out;
    std::map<gameserver::ConnId, int> number;
    for (const gameserver::FrameRecord& f : server.Frames()) {
      if (!f.fromClient || f.type != "Req") continue;
      auto [it, added] = number.emplace(f.conn, static_cast<int>(number.size()) + 1);
      out.push_back("#" + std::to_string(it->second) + " " + f.action);
    }
    return out;
  }

  runtime::TestDriver d{0.25};
  GameServer server;
  // Both pointers are borrowed. Client::Destroy in TearDown frees the client and the modules with
  // it, so neither may be used after that.
  Client* client = nullptr;
  NetworkModule* net = nullptr;
  Trace ui;
  int waits = 0;
  int asks = 0;
  int64_t lastId = 0;
  bool started = false;
  runtime::ScopedMemoryPrefs prefs;
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  std::shared_ptr<runtime::NativeHost> previousHost_;
  bool withhold = false;
  NetworkLinks::Action confirm, cancel;
};

// Joins the member names with commas in the object's own order, so {"a":1,"b":2} gives "a,b". The
// login checks thereby cover the order on the wire as well as the names.
std::string Keys(const JObjectPtr& o) {
  std::string out;
  for (const json::JTokenPtr& node : *o) out += (out.empty() ? "" : ",") + node->Name();
  return out;
}

// Plays the steps and then compares three things: the calls on the wire, the trace of hooks and
// events, and the contents of the login calls. The contents are read from the server's record of
// frames, not from the client, so they show what was really sent.
TEST_P(NetworkScenario, CallsAndEffects) {
  const Scenario& s = GetParam();
  Configure(s);
  MakeClient(s);
  runtime::LogCapture log;
  for (Step step : s.steps) {
    Run(step);
    // An ASSERT inside Run leaves only Run. Without this check the remaining steps would go on
    // from a state that was not reached and bury the first failure under others.
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(Wire(), s.wire);
  EXPECT_EQ(ui, s.ui);
  EXPECT_EQ(waits, 0) << "every wait overlay shown is hidden again";
  if (s.asks >= 0) {
    EXPECT_EQ(asks, s.asks);
  }

  // The login calls' members in order, and their values.
  std::vector<std::pair<std::string, std::string>> logins;
  std::string lastToken;
  int64_t lastId = 0;
  for (const gameserver::FrameRecord& f : server.Frames()) {
    // A frame the client could not read either (a number beyond 64 bits).
    JObjectPtr frame = JObject::OptParse(f.text);
    if (!frame) continue;
    // Frames are walked in order, so these two variables hold the newest token and id the server
    // had handed out when a reconnect is met further on. The test for text passes over a reply
    // whose token is a number, which the client must not keep either.
    if (!f.fromClient) {
      JObjectPtr p = frame->Item("P")->GetObject();
      if (p && p->Item("token")->IsString()) {
        lastToken = p->Item("token")->AsString();
        lastId = p->Item("id")->AsLong();
      }
      continue;
    }
    if (f.action.rfind("User.", 0) != 0) continue;
    if (f.action != "User.Login" && f.action != "User.Reconnect" && f.action != "User.Online") {
      continue;
    }
    JObjectPtr p = frame->Item("P")->AsObject();
    logins.emplace_back(f.action, Keys(p));
    EXPECT_TRUE(p->Item("isNew")->AsBool());
    EXPECT_EQ(p->Item("tv")->AsBool(), s.tv);
    EXPECT_EQ(p->Item("timezone")->AsInt(), 8);
    if (f.action != "User.Online") {
      EXPECT_EQ(p->Item("version")->AsInt(), 3);
    }
    // The reconnect must carry exactly what the last accepted login reply gave out; sending an
    // older token or the id of a different login would fail here.
    if (f.action == "User.Reconnect") {
      EXPECT_EQ(p->Item("token")->AsString(), lastToken);
      EXPECT_EQ(p->Item("id")->AsLong(), lastId);
    }
    if (f.action == "User.Login") {
      EXPECT_EQ(p->Item("data")->Item("openid")->AsString(), kAccount);
    }
  }
  // An empty list means that the row does not check the sequence of login calls. The values of the
  // members have been checked in the loop above all the same.
  if (!s.logins.empty()) {
    EXPECT_EQ(logins, s.logins);
  }
}

INSTANTIATE_TEST_SUITE_P(Loopback, NetworkScenario, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& i) {
                           // The scenario's name becomes part of the test's name. GoogleTest
                           // accepts only letters, digits and underscores there and wants each
                           // name once, so names in the table must keep to that.
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace xq::core
