// The online result after a real game at a casual field against a
// test-driven seat of the local game server, over a real loopback socket:
// collect, review into the replay, play again and close, and the take-back
// of a lost game's score.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/links/StartLinks.h"
#include "core/support/SocketLogin.h"
#include "core/support/WsNetwork.h"
#include "framework/rpc/WsClient.h"
#include "game/board/GameOverPlayerItem.h"
#include "game/board/GameReward.h"
#include "game/online/OnlineGameOverDialog.h"
#include "game/support/EndOfGameFixture.h"
#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"

namespace xq::game {
namespace {

using engine::GameState;
using engine::OnlineGameMode;
using gameserver::DeskSetup;
using gameserver::GameServer;
using gameserver::SeatSetup;

constexpr const char* kAccount = "result-player";

class OnlineResultLoopback : public testing::EndOfGameFixture {
 protected:
  void SetUp() override {
    EndOfGameFixture::SetUp();
    OnlineGameOverDialog::Register();
    GameReward::OnlineGameOverShow = [](const std::vector<int>& s, int reward, float delay,
                                        const board::GameInfo& info,
                                        std::shared_ptr<board::DeskInfo> desk) {
      OnlineGameOverDialog::Show(s, reward, delay, info, std::move(desk));
    };
    GameServer::Options o;
    o.port = 0;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
    ASSERT_TRUE(
        xq::test::ConnectAndLogIn(driver, server.Url(), kAccount, *client->Player, ws, wsNet));
    // The board's pushes come through the socket's own router.
    wsNet.reset();
    wsNet = std::make_unique<WsNetwork>(*ws);
  }
  void TearDown() override {
    GameReward::OnlineGameOverShow = nullptr;
    core::StartLinks::Ins().IsLogin = nullptr;
    // The socket fails what is still on its way while the network stand-in
    // that receives it lives.
    ws.reset();
    wsNet.reset();
    server.Stop();
    EndOfGameFixture::TearDown();
  }
  bool StepUntil(const std::function<bool()>& done) {
    return xq::test::StepUntil(driver, done, 0, 20);
  }
  // The frames the client sent for the action.
  std::vector<std::string> SentFrames(const std::string& action) const {
    std::vector<std::string> out;
    for (const auto& f : server.Frames())
      if (f.fromClient && f.text.find("\"" + action + "\"") != std::string::npos)
        out.push_back(f.text);
    return out;
  }
  std::string Trail() const {
    std::string out;
    for (auto& f : server.Frames())
      out += (f.fromClient ? "> " : "< ") + f.text.substr(0, 160) + "\n";
    return out;
  }
  OnlineGameOverDialog* Dialog() const { return OnlineGameOverDialog::ins.get(); }
  // Joins a desk against a ready scripted seat, readies and plays until the
  // game runs.
  int PlayAtACasualField(int field = 0) {
    DeskSetup setup;
    setup.mode = OnlineGameMode::Normal10;
    setup.field = field;
    setup.seats[0] = SeatSetup::ClientSeat(kAccount);
    setup.seats[1] = SeatSetup::ScriptedSeat("Opp", true);
    const int desk = server.SetDesk(setup);
    EXPECT_NE(desk, 0);
    GameBoard::JoinRobotDesk(OnlineGameMode::Normal10);
    EXPECT_TRUE(StepUntil([&] {
      return GameBoard::Ins() && GameBoard::Ins()->deskInfo &&
             GameBoard::Ins()->deskInfo->id == desk;
    }));
    Ready(true);
    EXPECT_TRUE(StepUntil([] {
      return board::CChess::Ins() && board::CChess::Ins()->State == GameState::Playing;
    })) << Trail();
    return desk;
  }
  void Ready(bool on) {
    json::JObjectPtr p = json::JObject::New();
    p->Add("ready", on);
    core::INetworkReq::Current().Req("Desk.ChangeReady", p, false, nullptr);
  }
  int AdTimesUsed() const {
    const auto& today = client->Player->Today.OnlineGameOver;
    return today ? today->Item("adTimes")->OptInt(0) : 0;
  }
  // The result dialog opened and its delay passed.
  bool Shown() {
    if (!StepUntil([this] { return Dialog() != nullptr; })) return false;
    driver.Step(1.1);
    return Dialog() && Dialog()->Counting();
  }

  GameServer server;
  std::unique_ptr<framework::WsClient> ws;
  std::unique_ptr<WsNetwork> wsNet;
};

TEST_F(OnlineResultLoopback, AWonGameIsCollectedOnceAndReviewedOnTheBoard) {
  const int desk = PlayAtACasualField();
  ASSERT_NE(desk, 0);
  ASSERT_TRUE(server.Desks().Leave(desk, 1));
  ASSERT_TRUE(Shown());
  OnlineGameOverDialog* d = Dialog();
  EXPECT_TRUE(d->isWin);
  EXPECT_EQ(d->rightPlayer->nickname->text(), "Opp");
  const int recordId = d->deskInfo()->recordID;
  ASSERT_GT(recordId, 0);

  d->collectBtn->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return d->gameInfo().Collect.value_or(false); })) << Trail();
  d->collectBtn->onClick.Invoke();
  driver.Step(0.1);
  EXPECT_EQ(SentFrames("Record.Collect").size(), 1u);

  server.On("Record.ViewRecord", [](const gameserver::Call&, gameserver::Session&) {
    json::JObjectPtr r = json::JObject::New();
    r->Put("moveList", json::JArray::New());
    r->Add("result", static_cast<int>(engine::GameResult::Leave));
    r->Add("winner", 0);
    return gameserver::Reply::Ok(r);
  });
  d->reviewBtn->onClick.Invoke();
  ASSERT_TRUE(StepUntil([] {
    return GameBoard::Ins() && GameBoard::Ins()->gameInfo.Mode == engine::GameMode::ViewRecord;
  }));
  EXPECT_EQ(GameBoard::Ins()->gameInfo.Record->RecordID, recordId);
  EXPECT_EQ(Dialog(), nullptr) << "the replay closes the result";
  EXPECT_EQ(SentFrames("Desk.Leave").size(), 1u);
}

TEST_F(OnlineResultLoopback, PlayAgainSendsReadyAndCloseSendsNotReady) {
  // A field whose band still holds the coins after the win's reward, so
  // that play again asks no field change.
  struct Field {
    Field() { OnlineResultLinks::SetField(1); }
    ~Field() { OnlineResultLinks::SetField(0); }
  } field;
  const int desk = PlayAtACasualField(1);
  ASSERT_NE(desk, 0);
  ASSERT_TRUE(server.Desks().Leave(desk, 1));
  ASSERT_TRUE(Shown());
  server.ClearFrames();
  Dialog()->restartBtn->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return !SentFrames("Desk.ChangeReady").empty(); }));
  EXPECT_NE(SentFrames("Desk.ChangeReady")[0].find(R"("ready":true)"), std::string::npos);
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(OnlineResultLoopback, ALostGamesScoreIsTakenBackOnceAfterTheVideo) {
  const int desk = PlayAtACasualField();
  ASSERT_NE(desk, 0);
  core::INetworkReq::Current().Req("Game.GiveUp", json::JObject::New(), false, nullptr);
  ASSERT_TRUE(Shown());
  OnlineGameOverDialog* d = Dialog();
  EXPECT_FALSE(d->isWin);
  ASSERT_LT(d->scoreChange[0], 0);
  gameserver::Player* me = server.PlayerById(client->Player->ID);
  ASSERT_NE(me, nullptr);
  const int before = me->nScore;

  host->ScriptVideo(true, true);
  core::StartLinks::Ins().IsLogin = [] { return true; };
  d->OnAdAddScoreClick();
  ASSERT_TRUE(StepUntil([&] { return AdTimesUsed() == 1; }));
  EXPECT_EQ(SentFrames("Desk.AddScoreByAd").size(), 1u);
  EXPECT_EQ(me->nScore, before - d->scoreChange[0]);
  EXPECT_EQ(client->Player->Me()->NScore, me->nScore);

  // The same game is taken back once only.
  d->OnAdAddScoreClick();
  ASSERT_TRUE(StepUntil([&] { return SentFrames("Desk.AddScoreByAd").size() == 2; }));
  driver.Step(0.2);
  EXPECT_EQ(me->nScore, before - d->scoreChange[0]);
  EXPECT_EQ(AdTimesUsed(), 1);

  // Close: not ready any more, on the board.
  server.ClearFrames();
  d->closeBtn->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return !SentFrames("Desk.ChangeReady").empty(); }));
  EXPECT_NE(SentFrames("Desk.ChangeReady")[0].find(R"("ready":false)"), std::string::npos);
  EXPECT_NE(GameBoard::Ins(), nullptr);
}

}  // namespace
}  // namespace xq::game
