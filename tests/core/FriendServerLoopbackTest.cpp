// The friends module and the battle invitation's answers against the local
// game server over real loopback sockets: every friend push the server sends
// reaches its handler, and the friend calls are answered.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/PlayerTestSupport.h"
#include "core/links/FriendLinks.h"
#include "core/network/NetworkModule.h"
#include "core/player/FriendModule.h"
#include "core/support/WsNetwork.h"
#include "framework/rpc/WsClient.h"
#include "gameserver/GameServer.h"
#include "runtime/ws/WsTransport.h"
#include "support/LoopWait.h"

namespace xq::core::test {
namespace {

using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;

// Joins the client from the base fixture to a running server through a real WebSocket. Since
// replies and pushes arrive asynchronously, the tests step the driver until a condition holds
// instead of checking at once.
class FriendServer : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    GameServer::Options o;
    // Port 0 lets the system choose a free port, so the address has to be read from the server
    // after Start.
    o.port = 0;
    o.record = true;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
    ws = std::make_unique<WsClient>(runtime::MakeWebSocketTransport({}));
    ws->URL = server.Url();
    ws->Connect();
    // The login request goes out only once the socket is up, and the fixture is ready only after
    // that login has succeeded.
    ASSERT_TRUE(StepUntil([&] { return ws->IsConnected(); }));
    wsNet = std::make_unique<WsNetwork>(*ws);
    std::optional<RPCResp> reply;
    ws->ReqNow("User.Login",
               JObject::Parse(R"({"pkgType":"desktop","udid":"dev-5","data":{"openid":"acc-5"},)"
                              R"("lang":"zh","tv":false,"timezone":8,"isNew":true,"version":3})"),
               [&](const RPCResp& r) { reply = r; });
    ASSERT_TRUE(StepUntil([&] { return reply.has_value(); }));
    ASSERT_TRUE(reply->Success());
    FriendLinks::Ins().Tip = [this](const std::string& t) { tips.push_back(t); };
    // Alerts go into the same list as tips, because these tests only ask whether something was
    // shown.
    FriendLinks::Ins().Alert = [this](const std::string& t) { tips.push_back(t); };
    FriendLinks::Ins().ShowBattleDialog = [this](const JObjectPtr& p) { invites.push_back(p); };
    NetworkModule::EvtConnect.Trigger();
  }
  void TearDown() override {
    FriendLinks::Reset();
    // The network wrapper refers to the WebSocket client, so it is destroyed first. The server
    // stops after its client is gone.
    wsNet.reset();
    ws.reset();
    server.Stop();
    PlayerFixture::TearDown();
  }
  bool StepUntil(const std::function<bool()>& done) { return xq::test::StepUntil(driver, done); }
  // Sends a request and steps the driver until the answer arrives. The callback writes to a local
  // by reference, so the method has to wait here. Without an answer the test is marked failed and
  // an empty response is returned.
  RPCResp Call(const std::string& action, const std::string& paramJson) {
    std::optional<RPCResp> reply;
    INetworkReq::Current().Req(action, JObject::Parse(paramJson), true,
                               [&](const RPCResp& r) { reply = r; });
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
    return reply.value_or(RPCResp());
  }

  GameServer server;
  std::unique_ptr<WsClient> ws;
  std::unique_ptr<WsNetwork> wsNet;
  std::vector<std::string> tips;
  std::vector<JObjectPtr> invites;
};

TEST_F(FriendServer, EveryFriendPushOfTheServerReachesTheModule) {
  FriendModule* friends = client->Friend;
  ASSERT_TRUE(friends);
  int events = 0;
  for (const ClientEvent* e : {&FriendModule::EventOnRequest, &FriendModule::EventOnAccept,
                               &FriendModule::EventOnRecvChat, &FriendModule::EventOnReceiveCoin}) {
    e->Register([&](const ClientEvent&, const EventArgs&) { events++; });
  }
  // Desk 31 is remembered beforehand so that the refusal push has something to erase, which is
  // checked after the loop.
  friends->InviteBattleRooms[31] = true;
  for (const std::string& method : gameserver::FriendPushes()) {
    SCOPED_TRACE(method);
    // One total over tips, invitations and events is enough to see that a push was handled,
    // whichever of them it touches.
    size_t before = tips.size() + invites.size() + static_cast<size_t>(events);
    ASSERT_TRUE(gameserver::PushFriend(server, server.LastConnection(), method));
    // OnReceiveCoin only fires its event; every other push shows something.
    EXPECT_TRUE(StepUntil(
        [&] { return tips.size() + invites.size() + static_cast<size_t>(events) > before; }));
  }
  // A method the server does not know must be reported as not sent.
  EXPECT_FALSE(gameserver::PushFriend(server, server.LastConnection(), "OnNothing"));
  ASSERT_EQ(invites.size(), 1u);
  EXPECT_EQ(invites[0]->Item("desk")->OptInt(0), 31);
  EXPECT_EQ(friends->InviteBattleRooms.count(31), 0u);
  // Four events are registered and each is expected once; the invitation and its refusal raise
  // none of them.
  EXPECT_EQ(events, 4);
}

TEST_F(FriendServer, FriendCallsAndTheDeskJoinAreAnswered) {
  RPCResp list = Call("Friend.GetChatListNew", R"({"chat":0})");
  ASSERT_TRUE(list.Success());
  // A low starting cursor makes the move visible. It moves only if the module accepts the server's
  // reply as a list with nothing left unread, so this also checks the reply's shape.
  runtime::PlayerPrefs::SetString(FriendModule::kLastChatQuery, "5");
  client->Friend->SetFriendUnreadInfo(list);
  EXPECT_GT(FriendModule::LastChatQuery(), 5);

  EXPECT_TRUE(Call("Friend.RedPoint", R"({"chat":0,"friend":0})").Success());
  EXPECT_TRUE(Call("Friend.RefuseBattle", R"({"uid":100002,"desk":31})").Success());
  // The same call without a uid must be refused, so the success above is not just a blanket
  // answer.
  EXPECT_FALSE(Call("Friend.RefuseBattle", R"({"desk":31})").Success());
  RPCResp join = Call("Desk.JoinDesk", R"({"id":31})");
  ASSERT_TRUE(join.Success());
  EXPECT_EQ(join.Ret->Item("id")->OptInt(0), 31);
  // Desk id 0 is refused, while id 31 is answered with that same id.
  EXPECT_FALSE(Call("Desk.JoinDesk", R"({"id":0})").Success());
  EXPECT_TRUE(Call("User.Merge", R"({"udid":"old-1"})").Success());
}

}  // namespace
}  // namespace xq::core::test
