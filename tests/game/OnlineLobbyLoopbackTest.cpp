// The online lobby against the local game server over real loopback
// sockets: the app's lobby on one line and a second player on a plain socket
// of their own. A field's join seats both players at one desk (the waiting
// one hears of the other), the coins are tested before a join is sent and
// again by the server, and the lists show the desks being played.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/DeskInfo.h"
#include "board/DeskPlayerInfo.h"
#include "core/support/SocketLogin.h"
#include "framework/rpc/WsClient.h"
#include "game/board/GameBoard.h"
#include "game/support/OnlineLobbyFixture.h"
#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"
#include "support/LoopWait.h"
#include "support/WsTestClient.h"

namespace xq::game {
namespace {

using engine::GameState;
using engine::OnlineGameMode;
using gameserver::DeskSetup;
using gameserver::GameServer;
using gameserver::SeatSetup;
using json::JObjectPtr;

// A second player on a plain socket, logged in under an open id.
struct Peer {
  Peer(const GameServer& server, const std::string& openid) : c(server.Port(), 5) {
    EXPECT_TRUE(c.Handshake());
    JObjectPtr r = c.Call("User.Login", R"({"udid":"d-)" + openid + R"(","data":{"openid":")" +
                                            openid + R"("},"lang":"en"})");
    id = r ? r->Item("P")->Item("id")->OptLong(0) : 0;
    EXPECT_GT(id, 0);
  }
  // The reply's result, or null with the error text in `error`.
  JObjectPtr Call(const std::string& action, const std::string& param,
                  std::string* error = nullptr) {
    JObjectPtr r = c.Call(action, param);
    if (!r) return nullptr;
    if (error) *error = r->Item("E")->OptString();
    return r->Item("E")->IsNone() ? r->Item("P")->GetObject() : nullptr;
  }
  test::WsTestClient c;
  int64_t id = 0;
};

class OnlineLobbyLoopbackTest : public testing::OnlineLobbyFixture {
 protected:
  void SetUp() override {
    OnlineLobbyFixture::SetUp();
    GameServer::Options o;
    o.port = 0;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
    login = test::ConnectAndLogIn(driver, server.Url(), "lobby-a", *client->Player, ws, wsNet);
    ASSERT_TRUE(login);
    myId = login->Item("id")->OptLong(0);
  }
  void TearDown() override {
    wsNet.reset();
    ws.reset();
    server.Stop();
    OnlineLobbyFixture::TearDown();
  }
  bool Replied() {
    return test::StepUntil(
        driver, [&] { return wsNet->pending == 0; }, 0);
  }
  // A desk of the mode and field with the peer's seat waiting for a player.
  int WaitingDesk(const std::string& account, int field) {
    DeskSetup d;
    d.mode = OnlineGameMode::Normal10;
    d.field = field;
    d.seats[0] = SeatSetup::ClientSeat(account);
    return server.SetDesk(d);
  }

  GameServer server;
  std::unique_ptr<framework::WsClient> ws;
  std::unique_ptr<WsNetwork> wsNet;
  JObjectPtr login;
  int64_t myId = 0;
};

TEST_F(OnlineLobbyLoopbackTest, AFieldJoinSeatsTwoPlayersAtOneDesk) {
  Peer waiting(server, "lobby-b");
  const int deskId = WaitingDesk("lobby-b", 1);
  ASSERT_GT(deskId, 0);
  ASSERT_TRUE(waiting.Call("Desk.Join", R"({"mode":3,"index":1})"));

  // A player of another field of the mode is not seated there.
  Peer other(server, "lobby-c");
  JObjectPtr elsewhere = other.Call("Desk.Join", R"({"mode":3,"index":0})");
  ASSERT_TRUE(elsewhere);
  EXPECT_NE(elsewhere->Item("id")->OptInt(0), deskId);

  // The app's player takes field 1 of the same mode through the dialog.
  ChooseFieldDialog::Show(OnlineGameMode::Normal10);
  driver.Step();
  Top<ChooseFieldDialog>()->OnFieldClick(1);
  ASSERT_TRUE(Replied());
  driver.Step();
  ASSERT_NE(GameBoard::Ins(), nullptr);
  const board::DeskInfo& desk = *GameBoard::Ins()->deskInfo;
  EXPECT_EQ(desk.id, deskId);
  ASSERT_TRUE(desk.oppPlayer);
  EXPECT_EQ(desk.oppPlayer->ID, waiting.id);

  JObjectPtr join = waiting.c.AwaitPush("Desk.OnPlayerJoin");
  ASSERT_TRUE(join);
  EXPECT_EQ(join->Item("P")->Item("player")->Item("id")->OptLong(0), myId);
}

TEST_F(OnlineLobbyLoopbackTest, CoinsOutsideTheFieldSendNoJoinAndTheServerRefusesThem) {
  SetCoins(499);  // field 1 costs 500
  ChooseFieldDialog::Show(OnlineGameMode::Normal10);
  driver.Step();
  Top<ChooseFieldDialog>()->OnFieldClick(1);
  ASSERT_TRUE(Replied());
  EXPECT_NE(Top<CoinNotEnoughDialog>(), nullptr);
  EXPECT_TRUE(server.Received("Desk.Join").empty());

  // The server holds 5000 coins for a new player: the top field needs
  // 10000, field 0 admits at most 5000, and a field it has not is refused.
  Peer peer(server, "lobby-d");
  std::string error;
  EXPECT_FALSE(peer.Call("Desk.Join", R"({"mode":3,"index":3})", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(peer.Call("Desk.Join", R"({"mode":2,"index":9})"));
  EXPECT_TRUE(peer.Call("Desk.Join", R"({"mode":2,"index":0})"));
}

TEST_F(OnlineLobbyLoopbackTest, TheListsShowTheDesksBeingPlayed) {
  DeskSetup playing;
  playing.mode = OnlineGameMode::Normal10;
  playing.state = GameState::Playing;
  playing.seats[0] = SeatSetup::ScriptedSeat("Red One", true);
  playing.seats[1] = SeatSetup::ScriptedSeat("Black Two", true);
  playing.moves = {170 + 256 * 167};
  const int deskId = server.SetDesk(playing);
  ASSERT_GT(deskId, 0);

  OnlineSelectBoard& lobby = OpenLobby();
  ASSERT_TRUE(Replied());
  EXPECT_EQ(lobby.playerCountLabel[2]->text(), "2 playing");
  EXPECT_EQ(lobby.playerCountLabel[1]->text(), "0 playing");

  lobby.watchBtn->SetActive(true);
  ASSERT_TRUE(Replied());
  driver.Step();
  ASSERT_EQ(lobby.scroll->DataCount(), 1);
  EXPECT_FALSE(lobby.loading->gameObject().activeSelf());

  lobby.OnSearchItemClick(true, "2");
  ASSERT_TRUE(Replied());
  EXPECT_EQ(lobby.scroll->DataCount(), 0) << "no desk of that mode";
  EXPECT_EQ(lobby.loading->Text->text(), "No games are being played right now");

  // Every member a live cell reads strictly is there.
  Peer peer(server, "lobby-e");
  JObjectPtr list = peer.c.Call("Desk.GetList", R"({"mode":3})");
  ASSERT_TRUE(list);
  json::JArrayPtr rows = list->Item("P")->GetArray();
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->Count(), 1);
  runtime::LogCapture log;
  WatchListItem& cell = *lobby.watchListItemTemplate;
  cell.UpdateCell(rows->Item(0)->GetObject());
  EXPECT_EQ(cell.id, deskId);
  EXPECT_EQ(cell.turnLabel->text(), "Move 1");
  EXPECT_EQ(cell.playerList[0]->nickname->text(), "Red One");
  EXPECT_EQ(log.Count(runtime::LogLevel::Error), 0);
}

TEST_F(OnlineLobbyLoopbackTest, AFinishedDeskIsViewedWithAndWithoutItsPlayers) {
  Peer peer(server, "lobby-f");
  DeskSetup d;
  d.mode = OnlineGameMode::Normal10;
  d.state = GameState::Playing;
  d.seats[0] = SeatSetup::ClientSeat("lobby-f", true);
  d.seats[1] = SeatSetup::ScriptedSeat("Leaver", true);
  d.moves = {170 + 256 * 167};
  const int deskId = server.SetDesk(d);
  ASSERT_GT(deskId, 0);
  ASSERT_TRUE(peer.Call("Desk.Join", R"({"mode":3,"index":0})"));
  JObjectPtr desk = server.Desks().DeskJson(deskId, 0);
  const int recordId = desk->Item("recordID")->OptInt(0);
  ASSERT_TRUE(server.Desks().Leave(deskId, 1));

  const std::string id = R"({"id":)" + std::to_string(recordId);
  JObjectPtr brief = peer.Call("Record.ViewRecord", id + "}");
  ASSERT_TRUE(brief);
  EXPECT_EQ(brief->Item("moveList")->ToString(), "[" + std::to_string(170 + 256 * 167) + "]");
  EXPECT_FALSE(brief->Item("fen")->OptString().empty());
  EXPECT_FALSE(brief->Item("collect")->OptBool(true));
  EXPECT_TRUE(brief->Item("players")->IsNone());

  JObjectPtr full = peer.Call("Record.ViewRecord", id + R"(,"full":true})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Item("winner")->OptInt(-1), 0);
  EXPECT_GT(full->Item("result")->OptInt(0), 0);
  ASSERT_EQ(full->Item("players")->Count(), 2);
  EXPECT_EQ(full->Item("players")->Item(0)->Item("id")->OptLong(0), peer.id);

  EXPECT_FALSE(peer.Call("Record.ViewRecord", R"({"id":999999})"));
}

}  // namespace
}  // namespace xq::game
