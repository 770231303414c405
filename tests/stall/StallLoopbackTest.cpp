// The stall module of a headless client (A) and a second connection (B, the
// RPC client as another account) against the local game server over real
// loopback sockets. Waiting for I/O steps frames of no length.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/items/BagModule.h"
#include "core/links/ClientLink.h"
#include "core/network/NetworkModule.h"
#include "core/player/PlayerModule.h"
#include "core/support/TestClient.h"
#include "core/support/WsNetwork.h"
#include "engine/CChessPosition.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/SecurityKeys.h"
#include "gameserver/GameServer.h"
#include "gameserver/StallWorld.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/ws/WsTransport.h"
#include "stall/StallLinks.h"
#include "stall/StallModel.h"
#include "stall/StallModules.h"
#include "stall/StallTestSupport.h"
#include "support/LoopWait.h"

namespace xq::stall::test {
namespace {

using core::Client;
using core::NetworkModule;
using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;
using gameserver::StallDeskSeed;
using gameserver::StallSeed;

// Each test gets its own game server and two logged-in connections. A's state is checked through
// the stall model, which replies and pushes on connection a must fill. B has no model, so its
// replies are read as raw JSON.
class StallLoopback : public ::testing::Test {
 protected:
  // The order matters: the client is created without its network module, then the server starts,
  // both accounts log in, and only then does the connect event fire. By that time the stall module
  // has a logged-in connection to send on.
  void SetUp() override {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    core::NeighbourFactories n;
    AddStallModules(n, &NetworkModule::EvtConnect);
    client = Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    ASSERT_TRUE(client);
    core::test::InitClient(*client, driver);
    model = StallModel::Ins();
    ASSERT_TRUE(model);

    GameServer::Options o;
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The
    // connections ask the server for its real address through Url().
    o.port = 0;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
    a = Connect();
    b = Connect();
    net = std::make_unique<WsNetwork>(*a);
    aId = Login(*a, "acc-a");
    bId = Login(*b, "acc-b");
    // The login goes over the bare connection and its reply is read only by Login, so the player's
    // ID is set here by hand. Checks that compare a seat with aId rely on both being the same
    // account.
    client->Player->ID = static_cast<int>(aId);
    // Alerts are collected instead of shown. The black-list test waits on this list to know that A
    // has been taken out.
    StallLinks::Ins().Alert = [this](const std::string& t) { alerts.push_back(t); };
    StallLinks::Ins().BackTo = [](framework::UIGroup*) {};
    // No stall has been entered yet, so this first connect event has nothing to re-enter. Later
    // triggers do.
    NetworkModule::EvtConnect.Trigger();
  }
  // Teardown runs from users to what they use: the links first, because their Alert captures this
  // fixture, then net, which is built on *a, then the connections, the server and at last the
  // client.
  void TearDown() override {
    StallLinks::Reset();
    net.reset();
    a.reset();
    b.reset();
    server.Stop();
    Client::Destroy();
    runtime::ResManager::Drop();
    framework::ResetSecurityKeys();
  }

  // Returns once the connection is up. If it never comes up, the expectation records a failure and
  // the caller still gets the unconnected object, never null.
  std::unique_ptr<WsClient> Connect() {
    auto ws = std::make_unique<WsClient>(runtime::MakeWebSocketTransport({}));
    ws->URL = server.Url();
    ws->Connect();
    EXPECT_TRUE(StepUntil([&] { return ws->IsConnected(); }));
    return ws;
  }
  // Returns the account's player id, or 0 when no reply came or the reply has no result. The
  // account is spliced into the JSON text unescaped, so it must hold no quotes or backslashes.
  int64_t Login(WsClient& ws, const std::string& account) {
    std::optional<RPCResp> reply;
    ws.ReqNow("User.Login",
              JObject::Parse(R"({"pkgType":"desktop","udid":"d-)" + account +
                             R"(","data":{"openid":")" + account + R"("},"lang":"zh"})"),
              [&](const RPCResp& r) { reply = r; });
    EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
    return reply && reply->Ret ? reply->Ret->Item("id")->OptLong(0) : 0;
  }
  bool StepUntil(const std::function<bool()>& done) { return xq::test::StepUntil(driver, done); }
  // One call of A's stall module, awaited.
  RPCResp A(runtime::Task<RPCResp> call) {
    std::optional<RPCResp> out;
    // The lambda captures nothing and takes the task and the output as parameters. Parameters live
    // in the coroutine's frame across its suspensions, while captures would be gone with the
    // temporary lambda at the end of this statement.
    runtime::Spawn([](runtime::Task<RPCResp> c, std::optional<RPCResp>& o) -> runtime::Task<void> {
      o = co_await std::move(c);
    }(std::move(call), out));
    EXPECT_TRUE(StepUntil([&] { return out.has_value(); }));
    return out.value_or(RPCResp());
  }
  // One call of B, awaited.
  RPCResp B(const std::string& action, const std::string& param) {
    // The reply only lands while frames are stepped, so the request is sent first and the driver
    // is then run until the callback has filled the optional.
    std::optional<RPCResp> reply;
    b->Req(action, JObject::Parse(param), [&](const RPCResp& r) { reply = r; });
    EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
    return reply.value_or(RPCResp());
  }
  StallVo& vo() { return model->Vo(); }
  StallProxy& proxy() { return model->Proxy(); }
  // Coins are bag item 10. The result is -1 when the bag has no such item, so a missing record
  // cannot pass for a balance of zero.
  int Coins() { return client->Bag->Item(10) ? client->Bag->Item(10)->Amount() : -1; }
  // A stall mastered by B with a password desk and an open desk.
  int SeedStall() {
    // The stall is put straight into the server's world, so B pays nothing and no
    // ChessStall.Create call is made. Tests reach its desks by position: DeskIds(stall)[0] asks
    // for "1234", DeskIds(stall)[1] is open to everyone.
    StallSeed seed;
    seed.owner = bId;
    seed.ownerName = "B";
    seed.title = "B的棋摊";
    seed.desks = {{"1234", "", 0, 0, 0, false}, {}};
    return server.Stalls().AddStall(seed);
  }

  runtime::TestDriver driver{0.25};
  runtime::ScopedMemoryPrefs prefs;
  // Not owned here: the client lives from Client::Create in SetUp to Client::Destroy in TearDown,
  // so neither it nor the model may be used after that.
  Client* client = nullptr;
  StallModel* model = nullptr;
  GameServer server;
  std::unique_ptr<WsClient> a, b;
  // Declared after a because it is built on *a. Members are destroyed in reverse order, so it goes
  // before the connection even where TearDown has not run.
  std::unique_ptr<WsNetwork> net;
  int64_t aId = 0, bId = 0;
  std::vector<std::string> alerts;
};

TEST_F(StallLoopback, AnotherPlayersEntryAndSeatReachTheStallRecord) {
  int stall = SeedStall();
  ASSERT_TRUE(A(proxy().EnterStall(stall)).Success());
  ASSERT_TRUE(vo().NowStall);
  // The count is taken before B enters and compared as a difference, so the test does not depend
  // on how A itself is counted.
  int online = vo().NowStall->OnlineCount;
  ASSERT_TRUE(B("ChessStall.Enter", R"({"id": )" + std::to_string(stall) + "}").Success());
  // B's reply and A's push travel on different sockets. B's success therefore says nothing yet
  // about A's record, which has to be waited for.
  EXPECT_TRUE(StepUntil([&] { return vo().NowStall->OnlineCount == online + 1; }));
  EXPECT_TRUE(vo().NowStall->Members.count(static_cast<int>(bId)));

  int desk = server.Stalls().DeskIds(stall)[1];
  ASSERT_TRUE(
      B("StallDesk.Enter", R"({"id": )" + std::to_string(desk) + R"(, "passwd": null})").Success());
  // The desk record is fetched once and kept. The pushes must change this same object, first
  // filling DeskInfo when B sits and then emptying it when B leaves; a replaced record would leave
  // d stale and the waits would run out.
  DeskPtr d = model->DeskByID(desk);
  ASSERT_TRUE(d);
  EXPECT_TRUE(StepUntil([&] { return d->DeskInfo && d->DeskInfo->myPlayer; }));
  EXPECT_EQ(d->DeskInfo->myPlayer->ID, bId);
  // B was the first to sit at an empty desk, so it becomes the desk's owner as well as its player.
  EXPECT_EQ(d->OwnerID, bId);

  // The seat is B's until B leaves; A's record follows.
  ASSERT_TRUE(B("Desk.Leave", "{}").Success());
  EXPECT_TRUE(StepUntil([&] { return !d->DeskInfo; }));
}

TEST_F(StallLoopback, DeskPasswordsAdmitOnlyTheRightOne) {
  int stall = SeedStall();
  ASSERT_TRUE(A(proxy().EnterStall(stall)).Success());
  int desk = server.Stalls().DeskIds(stall)[0];
  // Only the master learns the password; others that there is one.
  EXPECT_EQ(model->DeskByID(desk)->Passwd, std::optional<std::string>("******"));
  // B owns the stall, so the raw reply to its own entry must carry the plain password where A's
  // record holds only the mark.
  RPCResp master = B("ChessStall.Enter", R"({"id": )" + std::to_string(stall) + "}");
  ASSERT_TRUE(master.Success());
  EXPECT_EQ(master.Ret->Item("desks")->Item(0)->Item("passwd")->OptString(), "1234");
  // A wrong password and none at all must both be refused. The empty vo().DeskInfo shows that a
  // refused join leaves A seated nowhere.
  for (std::optional<std::string> wrong :
       {std::optional<std::string>("x"), std::optional<std::string>()}) {
    RPCResp r = A(proxy().JoinDesk(desk, wrong));
    EXPECT_FALSE(r.Success());
    EXPECT_FALSE(vo().DeskInfo);
  }
  RPCResp ok = A(proxy().JoinDesk(desk, "1234"));
  ASSERT_TRUE(ok.Success()) << ok.Error.value_or("");
  // This compares pointers: the desk A sits at is the stall's own record and not a copy, so later
  // pushes to the stall's desk also reach the seat.
  EXPECT_EQ(vo().DeskInfo, model->DeskByID(desk));
  EXPECT_EQ(vo().DeskInfo->DeskInfo->myPlayer->ID, aId);

  // Watching a password desk asks the same password.
  std::string watch = R"({"deskid": )" + std::to_string(desk);
  // The watch text stops before its closing brace; each request adds its own password and closes
  // the object.
  EXPECT_FALSE(B("Desk.EnterWatch", watch + R"(, "passwd": "no"})").Success());
  EXPECT_TRUE(B("Desk.EnterWatch", watch + R"(, "passwd": "1234"})").Success());

  // A new password reaches A's record as a mark, never as the password.
  int open = server.Stalls().DeskIds(stall)[1];
  ASSERT_TRUE(
      B("StallDesk.ChangePasswd", R"({"id": )" + std::to_string(open) + R"(, "passwd": "77"})")
          .Success());
  // This desk began without a password, so has_value() can only turn true through the push that
  // follows B's change.
  EXPECT_TRUE(StepUntil([&] { return model->DeskByID(open)->Passwd.has_value(); }));
  EXPECT_EQ(model->DeskByID(open)->Passwd, std::optional<std::string>("******"));
}

// Being black-listed while seated has to undo everything in turn: the open board, the seat, the
// stall, and the memory of the stall that a reconnect would use.
TEST_F(StallLoopback, TheMasterBlackListsAAndAIsTakenOut) {
  int stall = SeedStall();
  ASSERT_TRUE(A(proxy().EnterStall(stall)).Success());
  int desk = server.Stalls().DeskIds(stall)[1];
  ASSERT_TRUE(A(proxy().JoinDesk(desk, std::nullopt)).Success());
  // A's game board is open at the stall desk, no game running.
  FakeBoard board;
  // The fake board is built from the model's own desk record and its live state, so the module
  // recognises it as the board of the desk A sits at.
  board.game = board::GameInfo::StallGame(model->DeskByID(desk));
  board.desk = model->DeskByID(desk)->DeskInfo;
  // The link hands out a pointer to a local, so it is cleared further down before A makes its next
  // calls.
  StallLinks::Ins().GameBoard = [&]() -> IStallGameBoard* { return &board; };

  RPCResp black = B("ChessStall.Black", R"({"id": )" + std::to_string(stall) + R"(, "uid": )" +
                                            std::to_string(aId) + R"(, "black": true})");
  ASSERT_TRUE(black.Success()) << black.Error.value_or("");
  // The alert is the only thing waited for. The checks after it run at once, so A must have left
  // both desk and stall by the time it is raised.
  EXPECT_TRUE(StepUntil([&] { return !alerts.empty(); }));
  EXPECT_FALSE(vo().NowStall);
  // With LastStallId empty as well, a later connect event will not try to enter the stall that has
  // just shut A out.
  EXPECT_FALSE(vo().LastStallId);
  EXPECT_TRUE(vo().blackDic.at(stall));
  // A leaves the desk once and the stall once. B never entered or left, so a second record of
  // either action would mean that A's module sent it twice.
  EXPECT_EQ(server.Received("Desk.Leave").size(), 1u);
  EXPECT_EQ(server.Received("ChessStall.Leave").size(), 1u);
  // B acted as master without entering, so nobody is online once A is gone.
  EXPECT_EQ(server.Stalls().OnlineOf(stall), 0);

  // Refused entry, seats and watching from now on.
  StallLinks::Ins().GameBoard = nullptr;
  // The refusal comes from the server, and the failed entry must not put the stall back among A's
  // records.
  EXPECT_FALSE(A(proxy().EnterStall(stall)).Success());
  EXPECT_FALSE(vo().Stalls.count(stall));
}

// The first stall is free and each further one costs 100 more than the last: 0 + 100 + ... + 900 =
// 4500, which leaves 500 of the 5000 coins. The title that is too long is sent by B, which owns no
// stall here, so the limit of ten cannot be what refuses it.
TEST_F(StallLoopback, CreatingChargesCoinsUpToTenStalls) {
  int before = 5000;
  int price = 0;
  for (int i = 0; i < 10; i++) {
    SCOPED_TRACE(i);
    RPCResp r = A(proxy().CreateStall("我的棋摊" + std::to_string(i)));
    ASSERT_TRUE(r.Success()) << r.Error.value_or("");
    price += i * 100;
    EXPECT_EQ(Coins(), before - price);
  }
  EXPECT_EQ(vo().CreateNum, 10);
  EXPECT_EQ(vo().Stalls.size(), 10u);
  // The refused eleventh must change nothing: the count stays at 10 and no coins are taken.
  RPCResp eleventh = A(proxy().CreateStall("再来一个"));
  EXPECT_FALSE(eleventh.Success());
  EXPECT_EQ(vo().CreateNum, 10);
  EXPECT_EQ(Coins(), before - price);

  // A long title is the server's to refuse as well.
  EXPECT_FALSE(
      B("ChessStall.Create", R"({"title": "一二三四五六七八九十一二三四五", "notice": ""})")
          .Success());

  // Fetching the list again must match the stalls already held by A, not add them a second time,
  // so both numbers stay at 10.
  ASSERT_TRUE(A(proxy().GetMyStall()).Success());
  EXPECT_EQ(vo().CreateNum, 10);
  EXPECT_EQ(vo().Stalls.size(), 10u);
}

TEST_F(StallLoopback, TheMasterBuysDesksAndMembersSeeThem) {
  int stall = SeedStall();
  ASSERT_TRUE(A(proxy().EnterStall(stall)).Success());
  // The seeded stall has two desks, so the push after buying two more must bring A's list to four.
  size_t desks = vo().NowStall->Desks.size();
  RPCResp bought =
      B("ChessStall.BuyDesk", R"({"id": )" + std::to_string(stall) + R"(, "amount": 2, "day": 7})");
  ASSERT_TRUE(bought.Success()) << bought.Error.value_or("");
  // Two desks for seven days cost 500 each, so B's reply reports 5000 - 1000 = 4000 coins left.
  EXPECT_EQ(bought.Ret->Item("item")->Item("amount")->OptInt(0), 5000 - 2 * 500);
  EXPECT_TRUE(StepUntil([&] { return vo().NowStall->Desks.size() == desks + 2; }));
  // Only the master buys.
  EXPECT_FALSE(A(proxy().BuyDesk(stall, 1, 7)).Success());
  // B may buy, so only the term can be at fault: two days is not on offer, while seven days here
  // and one day in the push test are accepted.
  EXPECT_FALSE(
      B("ChessStall.BuyDesk", R"({"id": )" + std::to_string(stall) + R"(, "amount": 1, "day": 2})")
          .Success());
}

TEST_F(StallLoopback, TheHotListPagesFifteenAtATime) {
  // Pages add to the list instead of replacing it, so it holds 15, 30 and then 45 stalls.
  for (int page = 1; page <= 3; page++) {
    ASSERT_TRUE(A(proxy().GetTestStall(page)).Success());
    EXPECT_EQ(vo().HotStalls.size(), static_cast<size_t>(15 * page));
  }
  ASSERT_TRUE(A(proxy().GetGmStall()).Success());
  ASSERT_TRUE(vo().GmStall);
  EXPECT_EQ(vo().GmStall->ID, -1);
  // The stall with ID -1 is not counted in the hot pages, yet the sorted list must put it first.
  EXPECT_EQ(model->StallHotSort(2).front()->ID, -1);
  ASSERT_TRUE(A(proxy().GetStallsHot(2)).Success());

  // On the wire: no "P" without parameters, the page counter as "num".
  std::vector<gameserver::FrameRecord> gm = server.Received("ChessStall.GetGmStall");
  ASSERT_EQ(gm.size(), 1u);
  EXPECT_EQ(gm[0].text.find("\"P\""), std::string::npos) << gm[0].text;
  std::vector<gameserver::FrameRecord> pages = server.Received("ChessStall.ReflshStall");
  // Three requests for three pages. GetStallsHot above uses an action of its own and must not add
  // a fourth record here.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[2].text.find(R"("P":{"num":3})"), std::string::npos) << pages[2].text;
}

// Shows that a test can send A any push by hand, with no request from another player behind it. A
// has to be in the stall first so that its model has the desk to update.
TEST_F(StallLoopback, ATestScriptsAnyPushToAPlayer) {
  int stall = SeedStall();
  ASSERT_TRUE(A(proxy().EnterStall(stall)).Success());
  int desk = server.Stalls().DeskIds(stall)[1];
  std::optional<gameserver::ConnId> conn = server.Stalls().ConnOf(aId);
  ASSERT_TRUE(conn);
  server.Push(*conn, "Stall.OnChangeCoin",
              JObject::Parse(R"({"id": )" + std::to_string(stall) + R"(, "deskId": )" +
                             std::to_string(desk) + R"(, "coin": 77})"));
  EXPECT_TRUE(StepUntil([&] { return model->DeskByID(desk)->Coin == 77; }));
}

// The socket is closed and opened again, and the test then plays the network module's part by
// firing the connect event itself.
TEST_F(StallLoopback, AReconnectEntersTheStallAgain) {
  int stall = SeedStall();
  ASSERT_TRUE(A(proxy().EnterStall(stall)).Success());
  a->Close();
  // The loss has to be seen before connecting again; otherwise the next wait could be met by the
  // old connection.
  ASSERT_TRUE(StepUntil([&] { return !a->IsConnected(); }));
  a->Connect();
  ASSERT_TRUE(StepUntil([&] { return a->IsConnected(); }));
  // The new socket is unknown to the server until it logs in, so this must come before the event
  // that sends the entry call.
  Login(*a, "acc-a");
  // Cleared by hand so that the wait below can only be met by a fresh entry. The id to enter is
  // still known from LastStallId.
  vo().NowStall.reset();
  NetworkModule::EvtConnect.Trigger();
  EXPECT_TRUE(StepUntil([&] { return vo().NowStall != nullptr; }));
  EXPECT_EQ(vo().NowStall->ID, stall);
  // One entry from the start of the test and one from the reconnect; a third would mean that the
  // event was handled twice.
  EXPECT_EQ(server.Received("ChessStall.Enter").size(), 2u);
}

}  // namespace
}  // namespace xq::stall::test

namespace xq::stall::test {
namespace {

// The server's rights and limits, each asked by A, B (the master) or C.
class StallServerRules : public StallLoopback {
 protected:
  // The base must run first, since the third connection needs the running server and its address.
  void SetUp() override {
    StallLoopback::SetUp();
    c = Connect();
    cId = Login(*c, "acc-c");
  }
  // C's connection is dropped before the base stops the server, as with the other two.
  void TearDown() override {
    c.reset();
    StallLoopback::TearDown();
  }
  // Sends as any of the three connections and returns the raw reply, so no rule is checked on the
  // client before the server sees the request.
  RPCResp As(WsClient& ws, const std::string& action, const std::string& param) {
    std::optional<RPCResp> reply;
    ws.Req(action, JObject::Parse(param), [&](const RPCResp& r) { reply = r; });
    EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
    return reply.value_or(RPCResp());
  }
  std::unique_ptr<WsClient> c;
  int64_t cId = 0;
};

TEST_F(StallServerRules, RightsBelongToTheMasterManagersAndTheHost) {
  StallSeed seed;
  seed.owner = bId;
  seed.ownerName = "B";
  seed.title = "B";
  seed.desks = {{}, {std::nullopt, "", 300, 0, 0, false}};
  int stall = server.Stalls().AddStall(seed);
  std::vector<int> desks = server.Stalls().DeskIds(stall);
  // The local strings a and cc hold ids for the JSON texts. This a hides the member of the same
  // name, so the connection is written this->a in this test.
  const std::string s = std::to_string(stall), d0 = std::to_string(desks[0]),
                    d1 = std::to_string(desks[1]), a = std::to_string(aId),
                    cc = std::to_string(cId);
  for (WsClient* ws : {this->a.get(), b.get(), c.get()}) {
    ASSERT_TRUE(As(*ws, "ChessStall.Enter", R"({"id": )" + s + "}").Success());
  }
  struct Step {
    const char* name;
    WsClient* who;
    std::string action;
    std::string param;
    bool ok;
  };
  // These pointers hide the fixture's A() and B() helpers, so every request here goes through As.
  WsClient* A = this->a.get();
  WsClient* B = b.get();
  WsClient* C = c.get();
  // Fifteen characters against the fourteen allowed. The limit counts characters and not bytes:
  // the accepted title takes 42 bytes in UTF-8.
  const std::string title15 = "一二三四五六七八九十一二三四五";
  const std::string title14 = "一二三四五六七八九十一二三四";
  // The steps are one story and depend on their order. A may ban C only after B has given it duty
  // 9; stake and kick are refused only once both are ready; A's leaving hands the host role to C
  // and frees A to sit at the second desk, whose password "9" was set one step before. A step that
  // is moved or added can change the outcome of the later ones.
  const Step steps[] = {
      {"a member may not retitle", A, "ChessStall.ChangeTitleAndNotice",
       R"({"id": )" + s + R"(, "title": "x", "notice": "y"})", false},
      {"fifteen characters are too many", B, "ChessStall.ChangeTitleAndNotice",
       R"({"id": )" + s + R"(, "title": ")" + title15 + R"(", "notice": "y"})", false},
      {"fourteen are fine", B, "ChessStall.ChangeTitleAndNotice",
       R"({"id": )" + s + R"(, "title": ")" + title14 + R"(", "notice": "y"})", true},
      {"notice over 150", B, "ChessStall.ChangeTitleAndNotice",
       R"({"id": )" + s + R"(, "title": "t", "notice": ")" + std::string(151, 'n') + R"("})",
       false},
      {"a member may not ban", A, "ChessStall.SpeakForbid",
       R"({"id": )" + s + R"(, "uid": )" + cc + R"(, "forbid": true})", false},
      {"the master names a manager", B, "ChessStall.ChangeDuty",
       R"({"id": )" + s + R"(, "uid": )" + a + R"(, "duty": 9})", true},
      {"a manager may not name managers", A, "ChessStall.ChangeDuty",
       R"({"id": )" + s + R"(, "uid": )" + cc + R"(, "duty": 9})", false},
      {"a manager bans a member", A, "ChessStall.SpeakForbid",
       R"({"id": )" + s + R"(, "uid": )" + cc + R"(, "forbid": true})", true},
      {"a member may not touch a manager", C, "ChessStall.Black",
       R"({"id": )" + s + R"(, "uid": )" + a + R"(, "black": true})", false},
      {"A sits and hosts", A, "StallDesk.Enter", R"({"id": )" + d0 + R"(, "passwd": null})", true},
      {"C sits as guest", C, "StallDesk.Enter", R"({"id": )" + d0 + R"(, "passwd": null})", true},
      {"a full desk", B, "StallDesk.Enter", R"({"id": )" + d0 + R"(, "passwd": null})", false},
      {"the guest may not set the stake", C, "StallDesk.ChangeCoin",
       R"({"id": )" + d0 + R"(, "coin": 10})", false},
      {"the host sets it", A, "StallDesk.ChangeCoin", R"({"id": )" + d0 + R"(, "coin": 10})", true},
      {"not above a seated player's coins", A, "StallDesk.ChangeCoin",
       R"({"id": )" + d0 + R"(, "coin": 999999})", false},
      {"the host sets the rule", A, "StallDesk.ChangeSetting",
       R"({"id": )" + d0 + R"(, "totalTime": 300, "stepTime": 30, "countDown": 20})", true},
      {"A ready", A, "Desk.ChangeReady", R"({"ready": true})", true},
      {"C ready starts the game", C, "Desk.ChangeReady", R"({"ready": true})", true},
      {"no stake during a game", A, "StallDesk.ChangeCoin", R"({"id": )" + d0 + R"(, "coin": 5})",
       false},
      {"no kick during a game", A, "StallDesk.KickPlayer",
       R"({"id": )" + d0 + R"(, "uid": )" + cc + "}", false},
      {"B watches", B, "Desk.EnterWatch", R"({"deskid": )" + d0 + R"(, "passwd": null})", true},
      {"the host leaves", A, "Desk.Leave", "{}", true},
      {"the host role passed to C", C, "StallDesk.ChangeCoin",
       R"({"id": )" + d0 + R"(, "coin": 0})", true},
      {"only the master buys desks", C, "ChessStall.BuyDesk",
       R"({"id": )" + s + R"(, "amount": 1, "day": 7})", false},
      {"only the master changes descriptions", C, "StallDesk.ChangeDesc",
       R"({"id": )" + d1 + R"(, "desc": "x"})", false},
      {"the master does", B, "StallDesk.ChangePasswd", R"({"id": )" + d1 + R"(, "passwd": "9"})",
       true},
      {"the stake must be covered to sit", A, "StallDesk.Enter",
       R"({"id": )" + d1 + R"(, "passwd": "9"})", true},
      {"the master black-lists C", B, "ChessStall.Black",
       R"({"id": )" + s + R"(, "uid": )" + cc + R"(, "black": true})", true},
      {"a black-listed player may not watch", C, "Desk.EnterWatch",
       R"({"deskid": )" + d1 + R"(, "passwd": "9"})", false},
      {"nor enter", C, "ChessStall.Enter", R"({"id": )" + s + "}", false},
      {"the friend row finds a live stall desk", C, "StallDesk.GetStallDeskInfo",
       R"({"deskid": )" + d1 + "}", true},
  };
  // A wrong outcome does not stop the loop, and later steps may then fail because of it. Read the
  // first failing trace name first.
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    RPCResp r = As(*st.who, st.action, st.param);
    EXPECT_EQ(r.Success(), st.ok) << r.Error.value_or("");
  }
}

// C stays in the stall as the listener while B makes the changes. Each step lists exactly what C
// must receive, in order.
TEST_F(StallServerRules, EveryChangeIsPushedToThoseInTheStall) {
  int stall = SeedStall();
  std::vector<std::string> got;
  for (const char* m :
       {"OnMemberEnter", "OnMemberLeave", "OnMemberStateChange", "OnPlayerJoinDesk",
        "OnPlayerLeaveDesk", "OnStart", "OnWatcherChange", "OnChangeCoin", "OnChangeSetting",
        "OnStallDeskChange", "OnStallTitleChange", "OnBuyDesk"}) {
    // The method name is captured by value, as m changes with each pass, while got is shared by
    // all handlers. OnStart is listened for although no step expects it, so a stray one would
    // show.
    c->Router.Register("Stall", m, [&got, m](const framework::RPCReqPtr&) { got.push_back(m); });
  }
  // The host hears of its own stake and rule too (its board shows them).
  std::vector<std::string> host;
  // OnPlayerJoinDesk is registered to prove that it does not come: B sits down itself and must not
  // be told so.
  for (const char* m : {"OnChangeCoin", "OnChangeSetting", "OnPlayerJoinDesk"}) {
    b->Router.Register("Stall", m, [&host, m](const framework::RPCReqPtr&) { host.push_back(m); });
  }
  const std::string s = std::to_string(stall);
  ASSERT_TRUE(As(*c, "ChessStall.Enter", R"({"id": )" + s + "}").Success());
  int desk = server.Stalls().DeskIds(stall)[1];
  const std::string d = std::to_string(desk);
  struct Step {
    WsClient* who;
    std::string action;
    std::string param;
    std::vector<std::string> pushed;
  };
  // B has to enter, sit, change the desk and then leave in this order, since each change needs the
  // rights or the seat gained before. C's own watching is pushed back to C too.
  const Step steps[] = {
      {b.get(), "ChessStall.Enter", R"({"id": )" + s + "}", {"OnMemberEnter"}},
      {b.get(),
       "StallDesk.Enter",
       R"({"id": )" + d + R"(, "passwd": null})",
       {"OnPlayerJoinDesk", "OnMemberStateChange"}},
      {b.get(), "StallDesk.ChangeCoin", R"({"id": )" + d + R"(, "coin": 5})", {"OnChangeCoin"}},
      {b.get(),
       "StallDesk.ChangeSetting",
       R"({"id": )" + d + R"(, "totalTime": 60, "stepTime": 10, "countDown": 10})",
       {"OnChangeSetting"}},
      {b.get(),
       "StallDesk.ChangeDesc",
       R"({"id": )" + d + R"(, "desc": "x"})",
       {"OnStallDeskChange"}},
      {b.get(),
       "ChessStall.ChangeTitleAndNotice",
       R"({"id": )" + s + R"(, "title": "t", "notice": "n"})",
       {"OnStallTitleChange"}},
      {b.get(),
       "ChessStall.BuyDesk",
       R"({"id": )" + s + R"(, "amount": 1, "day": 1})",
       {"OnBuyDesk"}},
      {c.get(),
       "Desk.EnterWatch",
       R"({"deskid": )" + d + R"(, "passwd": null})",
       {"OnWatcherChange", "OnMemberStateChange"}},
      {c.get(), "Desk.LeaveWatch", "{}", {"OnWatcherChange", "OnMemberStateChange"}},
      {b.get(), "Desk.Leave", "{}", {"OnPlayerLeaveDesk", "OnMemberStateChange"}},
      {b.get(), "ChessStall.Leave", R"({"id": )" + s + "}", {"OnMemberLeave"}},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.action);
    // Emptied before each request, so pushes from C's own entry or an earlier step do not count
    // for this one.
    got.clear();
    RPCResp r = As(*st.who, st.action, st.param);
    ASSERT_TRUE(r.Success()) << r.Error.value_or("");
    // A ping round trip on C's connection: every push sent before it has arrived.
    As(*c, "ChessStall.GetStallsHot", R"({"ids": []})");
    EXPECT_EQ(got, st.pushed);
  }
  // The same round trip on B's connection: order holds only within one connection, so C's replies
  // prove nothing about what B has received.
  As(*b, "ChessStall.GetStallsHot", R"({"ids": []})");
  EXPECT_EQ(host, (std::vector<std::string>{"OnChangeCoin", "OnChangeSetting"}));
}

}  // namespace
}  // namespace xq::stall::test

namespace xq::stall::test {
namespace {

TEST_F(StallServerRules, AStallGameIsRefereedBetweenItsTwoPlayers) {
  int stall = SeedStall();
  int desk = server.Stalls().DeskIds(stall)[1];
  const std::string s = std::to_string(stall), d = std::to_string(desk);
  std::vector<int> moves;
  // Only C listens for moves, so the list shows what the server passed on to the opponent.
  c->Router.Register("Game", "OnAddMove", [&](const framework::RPCReqPtr& r) {
    moves.push_back(r->Param->Item("mv")->OptInt(0));
  });
  // A sits down before C and therefore has the first move; the checks below depend on this order.
  for (WsClient* ws : {a.get(), c.get()}) {
    ASSERT_TRUE(As(*ws, "ChessStall.Enter", R"({"id": )" + s + "}").Success());
    ASSERT_TRUE(As(*ws, "StallDesk.Enter", R"({"id": )" + d + R"(, "passwd": null})").Success());
  }
  // The move is taken from the engine's list for the opening position, so it is legal without the
  // test knowing how moves are encoded.
  engine::CChessPosition pos;
  pos.ParseFen("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w");
  const int first = pos.GenerateMoves().front();
  const std::string move = R"({"mv": )" + std::to_string(first) + "}";
  EXPECT_FALSE(As(*a, "Game.AddMove", move).Success());  // no game yet
  ASSERT_TRUE(As(*a, "Desk.ChangeReady", R"({"ready": true})").Success());
  ASSERT_TRUE(As(*c, "Desk.ChangeReady", R"({"ready": true})").Success());
  EXPECT_FALSE(As(*c, "Game.AddMove", move).Success());  // black does not open
  // It is A's turn, so this is refused for the move itself, which is not a legal one.
  EXPECT_FALSE(As(*a, "Game.AddMove", R"({"mv": 1})").Success());
  EXPECT_TRUE(As(*a, "Game.AddMove", move).Success());
  EXPECT_FALSE(As(*a, "Game.AddMove", move).Success());  // not A's turn again
  As(*c, "ChessStall.GetStallsHot", R"({"ids": []})");
  // After the round trip on C's connection, exactly one move has arrived: none of the refused
  // attempts was passed on.
  EXPECT_EQ(moves, std::vector<int>{first});
}

}  // namespace
}  // namespace xq::stall::test

namespace xq::stall::test {
namespace {

// The seeded world: three full hot pages and desks in every state, each
// record complete.
TEST_F(StallLoopback, TheSeededStallsHaveDesksInEveryState) {
  std::set<std::string> kinds;
  int stalls = 0;
  // Three pages of 15 make the 45 stalls asked for below. The fourth may be short or empty but
  // must still be answered.
  for (int page = 1; page <= 4; page++) {
    RPCResp r = B("ChessStall.ReflshStall", R"({"num": )" + std::to_string(page) + "}");
    ASSERT_TRUE(r.Success());
    for (const json::JTokenPtr& st : *r.Ret->AsArray()) {
      stalls++;
      // The client's own record type reads each stall and throws on a missing or unreadable field,
      // so the seeds are held to what the client needs.
      EXPECT_NO_THROW(StallInfo{*st});
      EXPECT_FALSE(st->Item("ownerName")->AsString().empty());
      EXPECT_FALSE(st->Item("notice")->AsString().empty());
      for (const json::JTokenPtr& d : *st->Item("desks")->AsArray()) {
        EXPECT_NO_THROW(board::StallDeskInfo(*d, true));  // "coin" always there
        JObjectPtr live = d->Item("desk")->GetObject();
        if (!live) kinds.insert("empty");
        if (live && live->Item("state")->OptInt(0) == 2) kinds.insert("playing");
        // The two sides differ only when exactly one seat is taken; an empty pair and a full pair
        // both compare equal.
        if (live && (live->Item("myPlayer")->IsObject() != live->Item("oppPlayer")->IsObject())) {
          kinds.insert("one seated");
        }
        if (!d->Item("passwd")->OptString().empty()) kinds.insert("password");
        if (d->Item("coin")->OptInt(0) > 0) kinds.insert("stake");
      }
    }
  }
  EXPECT_GE(stalls, 45);
  // A set, so each kind must turn up at least once in the pages, however often it does.
  EXPECT_EQ(kinds, (std::set<std::string>{"empty", "one seated", "playing", "password", "stake"}));
  RPCResp gm = B("ChessStall.GetGmStall", "{}");
  ASSERT_TRUE(gm.Success());
  EXPECT_EQ(gm.Ret->Item("GmStall")->Item("id")->OptInt(0), -1);
  // The fallback is false, so a desk without the flag fails the check.
  EXPECT_TRUE(gm.Ret->Item("GmStall")->Item("desks")->Item(0)->Item("isGmStall")->OptBool(false));
}

}  // namespace
}  // namespace xq::stall::test
