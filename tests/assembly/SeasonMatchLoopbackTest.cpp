// The whole client, headless, in season matches against the local game
// server over a real loopback socket: the ranked dialog's start joins a
// season-match desk on the game board, the game's end opens the season result
// with the server's score change, and a fall below a tier's first score opens
// the relegation dialog.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "assembly/support/AssembledClient.h"
#include "board/CChess.h"
#include "core/client/Client.h"
#include "core/network/NetworkModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/start/MenuScene.h"
#include "game/board/GameBoard.h"
#include "game/board/GameReward.h"
#include "gameserver/DeskWorld.h"
#include "gameserver/GameServer.h"
#include "lobby/main/MainBoard.h"
#include "lobby/rank/RankMatchDialog.h"
#include "lobby/rank/RankMatchOverDialog.h"
#include "runtime/core/Lifetime.h"
#include "support/LoopWait.h"

namespace xq::assembly {
namespace {

using board::CChess;
using core::Client;
using engine::GameState;
using engine::OnlineGameMode;
using game::GameBoard;
using gameserver::DeskSetup;
using gameserver::GameServer;
using gameserver::SeatSetup;
using lobby::RankMatchDialog;
using lobby::RankMatchOverDialog;
using lobby::RankUpOrDownDialog;

constexpr const char* kAccount = "season-player";

class SeasonMatchLoopback : public testing::AssembledClient {
 protected:
  void SetUp() override {
    AssembleAgainstFreePort(kAccount);
    // The player moves first; the robot waits for a ply it never gets.
    gameserver::RobotOptions robot;
    robot.depth = 1;
    robot.seed = 3;
    robot.playerSide = 0;
    server.Desks().Configure(robot);
    gameserver::SeasonOptions so;
    so.season = 2;
    season = gameserver::InstallSeason(server, so);
    GameServer::Options o;
    o.port = port;
    // These walks go from the login straight to the main board.
    o.newAccounts = false;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
  }
  void StopServer() override { server.Stop(); }

  bool StepUntil(const std::function<bool()>& done, double dt = 0, double wallSeconds = 20) {
    return test::StepUntil(ui.time(), done, dt, wallSeconds);
  }
  std::string Trail() const {
    std::string out;
    for (auto& l : log.Lines()) out += l.text + "\n";
    for (auto& f : server.Frames())
      out += (f.fromClient ? "> " : "< ") + f.text.substr(0, 200) + "\n";
    return out;
  }
  // From the menu scene to the main board, logged in; the player's id.
  int64_t ToMainBoard() {
    ui.scene().LoadScene(core::MenuScene::kSceneName);
    ui.Step();
    EXPECT_TRUE(StepUntil([&] { return TopScreen<lobby::MainBoard>() && LoggedIn(); })) << Trail();
    // The client's events are made with the client.
    return Client::Ins()->Player->Me()->ID;
  }
  // The ranked dialog, shown with the server's ticket count, then its start.
  void StartFromTheRankedDialog(const std::string& tickets) {
    RankMatchDialog::Show();
    ASSERT_TRUE(StepUntil([&] {
      RankMatchDialog* d = TopScreen<RankMatchDialog>();
      return d && d->ticketLabel && d->ticketLabel->text() == tickets;
    })) << Trail();
    TopScreen<RankMatchDialog>()->OnStartGameClick();
  }
  void Send(const std::string& action, json::JObjectPtr param = json::JObject::New()) {
    core::INetworkReq::Current().Req(action, param, false, nullptr, false, true);
  }
  bool Playing() const {
    return GameBoard::Ins() && CChess::Ins() && CChess::Ins()->State == GameState::Playing;
  }
  // The result's score line once its count has run (the delay, then 0.5 s).
  std::string CountedScore(const std::string& expected) {
    StepUntil(
        [&] {
          RankMatchOverDialog* d = TopScreen<RankMatchOverDialog>();
          return d && d->scoreLabel && d->scoreLabel->text() == expected;
        },
        0.05);
    RankMatchOverDialog* d = TopScreen<RankMatchOverDialog>();
    return d && d->scoreLabel ? d->scoreLabel->text() : "no result dialog";
  }

  runtime::Lifetime life;
  GameServer server;
  std::shared_ptr<gameserver::SeasonClock> season;
};

TEST_F(SeasonMatchLoopback, AWonGameAgainstATestDrivenSeatCountsThirtyAndReadsTheTicketsBack) {
  const int64_t me = ToMainBoard();
  ASSERT_GT(me, 0);
  season->SetScore(me, 1500);
  DeskSetup setup;
  setup.mode = OnlineGameMode::SeasonMatch;
  setup.seats[0] = SeatSetup::ClientSeat(kAccount);
  setup.seats[1] = SeatSetup::ScriptedSeat("Opp", true);
  setup.seats[1].seasonScore = 1420;
  const int desk = server.SetDesk(setup);
  ASSERT_NE(desk, 0);

  StartFromTheRankedDialog("3/3");
  ASSERT_TRUE(StepUntil([&] {
    return GameBoard::Ins() && GameBoard::Ins()->deskInfo && GameBoard::Ins()->deskInfo->id == desk;
  })) << Trail();
  json::JObjectPtr ready = json::JObject::New();
  ready->Add("ready", true);
  Send("Desk.ChangeReady", ready);
  ASSERT_TRUE(StepUntil([&] { return Playing(); })) << Trail();
  EXPECT_EQ(season->Tickets(me), 2);

  // The opponent walks away: the game is the player's.
  ASSERT_TRUE(server.Desks().Leave(desk, 1));
  ASSERT_TRUE(StepUntil([&] { return TopScreen<RankMatchOverDialog>() != nullptr; }, 0.05))
      << Trail();
  EXPECT_EQ(CountedScore("1500(+30)"), "1500(+30)");
  RankMatchOverDialog* result = TopScreen<RankMatchOverDialog>();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->winObj->activeSelf());
  EXPECT_FALSE(result->rankChangedTween);
  // The board's own end opened the season result, once, and no verdict panel.
  int opened = 0;
  for (const auto& l : log.Lines())
    opened += l.text.find("shows") != std::string::npos &&
              l.text.find("RankMatchOverDialog") != std::string::npos;
  EXPECT_EQ(opened, 1) << Trail();
  ASSERT_TRUE(GameBoard::Ins() && GameBoard::Ins()->VerdictPanel);
  EXPECT_FALSE(GameBoard::Ins()->VerdictPanel->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return result->timeLabel->text() == "2/3"; })) << Trail();
  EXPECT_EQ(season->Score(me), 1530);

  // Review turns the board into the replay of the game just played. This
  // server keeps the records but does not serve them yet: the test answers
  // the full record request with the game's plies (none were played).
  const int recordId = GameBoard::Ins()->deskInfo->recordID;
  ASSERT_GT(recordId, 0);
  std::string asked;
  server.On("Record.ViewRecord", [&asked](const gameserver::Call& call, gameserver::Session&) {
    asked = call.param->ToString();
    json::JObjectPtr r = json::JObject::New();
    r->Put("moveList", json::JArray::New());
    r->Add("result", static_cast<int>(engine::GameResult::Leave));
    r->Add("winner", 0);
    return gameserver::Reply::Ok(r);
  });
  result->OnReviewClick();
  ASSERT_TRUE(StepUntil([&] {
    GameBoard* b = GameBoard::Ins();
    return b && b->gameInfo.Mode == engine::GameMode::ViewRecord;
  })) << Trail();
  EXPECT_EQ(asked, R"({"id":)" + std::to_string(recordId) + R"(,"full":true})");
  ASSERT_TRUE(GameBoard::Ins()->gameInfo.Record);
  EXPECT_EQ(GameBoard::Ins()->gameInfo.Record->RecordID, recordId);
}

TEST_F(SeasonMatchLoopback, ALossToTheRobotAcrossATierBoundaryOpensTheRelegationDialog) {
  const int64_t me = ToMainBoard();
  ASSERT_GT(me, 0);
  // 330 is the second tier's first score.
  season->SetScore(me, 335);
  season->SetTickets(me, 1);

  StartFromTheRankedDialog("1/3");
  ASSERT_TRUE(StepUntil([&] { return Playing(); })) << Trail();
  EXPECT_EQ(season->Tickets(me), 0);
  Send("Game.GiveUp");
  ASSERT_TRUE(StepUntil([&] { return TopScreen<RankMatchOverDialog>() != nullptr; }, 0.05))
      << Trail();
  RankMatchOverDialog* result = TopScreen<RankMatchOverDialog>();
  EXPECT_TRUE(result->rankChangedTween);
  EXPECT_EQ(CountedScore("335(-12)"), "335(-12)");
  ASSERT_TRUE(StepUntil([&] { return TopScreen<RankUpOrDownDialog>() != nullptr; }, 0.05))
      << Trail();
  RankUpOrDownDialog* down = TopScreen<RankUpOrDownDialog>();
  EXPECT_TRUE(down->downObj->activeSelf());
  EXPECT_FALSE(down->upObj->activeSelf());
  EXPECT_EQ(season->Score(me), 323);
}

}  // namespace
}  // namespace xq::assembly
