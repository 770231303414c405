// The local game server's avatars and preset chat over a real loopback
// socket: the login's avatar and ring, the avatar change with its range, and a
// preset line sent from the chat dialog's row coming back to the sender's
// plate.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client/Defines.h"
#include "core/support/WsNetwork.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/rpc/WsClient.h"
#include "game/board/PlayerInfoItem.h"
#include "game/board/widgets/ChatItem.h"
#include "game/support/BoardPartsFixture.h"
#include "gameserver/GameServer.h"
#include "runtime/ws/WsTransport.h"
#include "support/LoopWait.h"

namespace xq::game {
namespace {

using framework::RPCResp;
using framework::WsClient;
using gameserver::GameServer;
using json::JObject;

// Runs a real GameServer and a socket client in one process. SetUp starts the server on port 0, so
// the system picks a free port, and the client takes the address from server.Url(). Login opens a
// new socket, wraps it in the network layer and keeps the reply in login. Call sends one request
// and steps the shared driver until the answer comes, because replies arrive only while the loop
// is stepped.
class AvatarServer : public testing::BoardPartsFixture {
 protected:
  void SetUp() override {
    GameServer::Options o;
    o.port = 0;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
    login = Login();
    ASSERT_TRUE(login);
  }
  void TearDown() override {
    // wsNet is built on *ws, so it goes before the socket, and the server stops last.
    wsNet.reset();
    ws.reset();
    server.Stop();
  }
  json::JObjectPtr Login() {
    // A test may log in again, so the former pair is dropped in the same order before a new socket
    // is made. Handlers registered on the old ws->Router do not carry over.
    wsNet.reset();
    ws = std::make_unique<WsClient>(runtime::MakeWebSocketTransport({}));
    ws->URL = server.Url();
    ws->Connect();
    if (!xq::test::StepUntil(driver, [&] { return ws->IsConnected(); })) return nullptr;
    wsNet = std::make_unique<WsNetwork>(*ws);
    std::optional<RPCResp> reply =
        Call("User.Login", JObject::Parse(R"({"udid":"dev-48","data":{"openid":"acc-48"}})"), true);
    return reply && reply->Success() ? reply->Ret->AsObject() : nullptr;
  }
  // An empty result means that no answer came before StepUntil gave up. A refusal is still a
  // reply, with Success() false, so callers assert the two apart.
  std::optional<RPCResp> Call(const std::string& action, json::JObjectPtr param, bool now = false) {
    std::optional<RPCResp> reply;
    auto done = [&](const RPCResp& r) { reply = r; };
    if (now)
      ws->ReqNow(action, std::move(param), done);
    else
      ws->Req(action, std::move(param), done);
    if (!xq::test::StepUntil(driver, [&] { return reply.has_value(); })) return std::nullopt;
    return reply;
  }

  GameServer server;
  std::unique_ptr<WsClient> ws;
  std::unique_ptr<WsNetwork> wsNet;
  json::JObjectPtr login;
};

TEST_F(AvatarServer, LoginCarriesABuiltInAvatarAndTheDefaultRing) {
  EXPECT_TRUE(login->Item("avatar")->IsNumber());
  const int avatar = login->Item("avatar")->AsInt();
  EXPECT_GE(avatar, core::Defines::AvatarRangeStart);
  // The range is half open: start plus count is the first number past it.
  EXPECT_LT(avatar, core::Defines::AvatarRangeStart + core::Defines::AvatarRangeCount);
  EXPECT_EQ(login->Item("ring")->AsInt(), 401);
}

// Covers both edges of the range, the numbers just outside it, and text, a fraction and a missing
// field. 7 comes last among the accepted values because the final check expects it.
TEST_F(AvatarServer, OnlyTheFifteenBuiltInAvatarsCanBeChosen) {
  struct Case {
    const char* param;
    bool ok;
  } cases[] = {
      {R"({"avatar":1})", true},    {R"({"avatar":15})", true},   {R"({"avatar":7})", true},
      {R"({"avatar":0})", false},   {R"({"avatar":16})", false},  {R"({"avatar":-3})", false},
      {R"({"avatar":"5"})", false}, {R"({"avatar":2.5})", false}, {R"({})", false},
  };
  for (const Case& c : cases) {
    std::optional<RPCResp> r = Call("User.ChangeAvatar", JObject::Parse(c.param));
    ASSERT_TRUE(r) << c.param;
    EXPECT_EQ(r->Success(), c.ok) << c.param;
  }
  // A second login reads the choice back from the server, so it also shows that the six refusals
  // after 7 left it alone.
  json::JObjectPtr again = Login();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Item("avatar")->AsInt(), 7) << "the last accepted choice stays";
}

TEST_F(AvatarServer, APresetFromTheChatRowComesBackToTheSendersPlate) {
  runtime::GameObject* o = Node("Plate");
  auto* plate = o->AddComponent<PlayerInfoItem>();
  runtime::GameObject* bubble = Node("Bubble", o);
  plate->chatMsgNode = bubble->AddComponent<runtime::CanvasGroup>();
  plate->chatMsgText = Node("Label", bubble)->AddComponent<runtime::Text>();
  // Hidden first, so that an active bubble later can only come from ShowChatById.
  bubble->SetActive(false);

  std::vector<std::pair<int, int64_t>> pushes;
  // The test plays the board's part here: it notes each push and hands its id to the plate.
  ws->Router.Register("Desk", "OnChatMsgPreset", [&](const framework::RPCReqPtr& req) {
    pushes.emplace_back(req->Param->Item("id")->AsInt(), req->Param->Item("uid")->AsLong());
    plate->ShowChatById(req->Param->Item("id")->AsInt());
  });

  runtime::GameObject* row = Node("Row");
  auto* item = row->AddComponent<ChatItem>();
  item->Set(6, framework::LocalizedUtil::t(core::Defines::ChatPreset[6]));
  item->OnPresetClick();
  ASSERT_TRUE(xq::test::StepUntil(driver, [&] { return !pushes.empty(); }));
  EXPECT_EQ(pushes[0].first, 6);
  EXPECT_EQ(pushes[0].second, login->Item("id")->AsLong());
  EXPECT_TRUE(bubble->activeSelf());
  EXPECT_EQ(plate->chatMsgText->text(), framework::LocalizedUtil::t(core::Defines::ChatPreset[6]));

  for (const char* bad : {R"({"id":14})", R"({"id":-1})", R"({"id":"2"})", R"({})"}) {
    std::optional<RPCResp> r = Call("Desk.SendChatPreset", JObject::Parse(bad));
    ASSERT_TRUE(r) << bad;
    EXPECT_FALSE(r->Success()) << bad;
  }
  // Gives a wrongly forwarded line time to arrive; without these steps the count would still be 1
  // whatever the server did.
  driver.Steps(5);
  EXPECT_EQ(pushes.size(), 1u) << "a refused line reaches nobody";
}

}  // namespace
}  // namespace xq::game
