// The chapter board's unlock and the daily panel's start against the local
// game server over real loopback sockets: chapter 2 bought with coins opens
// its map, a player short of coins sends nothing, and the panel's start
// asks the server for an attempt and opens the game board in the daily mode.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/CChess.h"
#include "core/audio/AutoAudioBtn.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/items/BagModule.h"
#include "core/links/ClientLink.h"
#include "core/player/PlayerModule.h"
#include "core/support/SocketLogin.h"
#include "core/support/TestClient.h"
#include "core/support/WsNetwork.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "game/GameModules.h"
#include "game/board/GameBoard.h"
#include "game/chapter/EndGameChapterBoard.h"
#include "game/chapter/EndGameMapBoard.h"
#include "game/endgame/EndGameModel.h"
#include "game/support/BoardPartsFixture.h"
#include "gameserver/EndGameWorld.h"
#include "gameserver/GameServer.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "support/LoopWait.h"

namespace xq::game {
namespace {

using core::Client;
using framework::RPCResp;
using gameserver::GameServer;
using runtime::GameObject;

// Runs a client and a game server in one process: ws_ carries the requests, world_ answers them,
// and the screens open on the fixture's stack. Coins and attempts are therefore counted by the
// server, not by a prepared reply.
class EndGameChapterLoopback : public testing::BoardPartsFixture {
 protected:
  void SetUp() override {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    stack->gameObject().AddComponent<runtime::Canvas>();
    GameBoard::RegisterComponents();
    core::AutoAudioBtn::RegisterType();
    EndGameChapterBoard::Register();
    // The factories put this layer's modules into the client; the cast of client_->EndGame below
    // fails the set-up if another type is there.
    core::NeighbourFactories n;
    AddGameModules(n);
    client_ = Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    ASSERT_TRUE(client_);
    core::test::InitClient(*client_, driver);
    core::ClientLink::SetClientExists(true);
    model_ = dynamic_cast<EndGameModel*>(client_->EndGame);
    ASSERT_TRUE(model_);
    GameServer::Options o;
    // Port 0 lets the system choose a free port, so the address is taken from Url after Start.
    o.port = 0;
    std::string error;
    ASSERT_TRUE(server_.Start(o, &error)) << error;
    // The world takes its time from now_, which stays fixed, so the day cannot change during a
    // test.
    world_ = std::make_shared<gameserver::EndGameWorld>([this] { return now_.load(); });
    for (auto& [action, handler] : gameserver::EndGameActions(world_)) server_.On(action, handler);
    ASSERT_TRUE(
        xq::test::ConnectAndLogIn(driver, server_.Url(), "acc-map", *client_->Player, ws_, net_));
  }
  // The order matters: screens close while the client and the connection still exist, net_ goes
  // before the ws_ it was set up with, and the client is destroyed last of these.
  void TearDown() override {
    stack->Back(true);
    net_.reset();
    ws_.reset();
    server_.Stop();
    core::ClientLink::SetLoggedIn(false);
    Client::Destroy();
    runtime::ResManager::Drop();
    framework::ResetSecurityKeys();
  }
  bool StepUntil(const std::function<bool()>& done) { return xq::test::StepUntil(driver, done); }
  // Item 10 is the coins. Without an entry this gives -1, which also ends the loop that spends
  // them.
  int Coins() const { return client_->Bag->Item(10) ? client_->Bag->Item(10)->Amount() : -1; }
  template <class T>
  T* Top() {
    if (framework::UIGroup* g = stack->TopGroup())
      for (auto& item : g->items)
        if (item.Instance)
          if (auto* c = item.Instance->GetComponent<T>()) return c;
    return nullptr;
  }
  // The second chapter's cell, clicked, with its question confirmed.
  void ClickChapterTwoAndConfirm() {
    GameObject* o = Node("Cell");
    auto* cell = o->AddComponent<EndGameChapterItem>();
    cell->chapterNameLabel = Node("Name", o)->AddComponent<runtime::Text>();
    // The list counts from 0, so at(1) is chapter 2. The cell is built by hand with just its name
    // label, without the board.
    cell->SetInfo(model_->Book().LoadChapters().at(1));
    EXPECT_EQ(cell->info.GetState(), 0);
    cell->OnClick();
    driver.Step(0);
    framework::CommonDialog* ask = Top<framework::CommonDialog>();
    // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->ContentText->text(), "Unlock this chapter for 4000 coins?");
    ask->BtnConfirm->onClick.Invoke();
  }
  size_t Unlocks() const { return server_.Received("User.UnlockEndGameChapter").size(); }

  runtime::ScopedMemoryPrefs prefs_;
  // Atomic, as the server's handlers read it and may run on another thread.
  std::atomic<int64_t> now_{1767225600};
  std::shared_ptr<gameserver::EndGameWorld> world_;
  GameServer server_;
  std::unique_ptr<framework::WsClient> ws_;
  std::unique_ptr<WsNetwork> net_;
  Client* client_ = nullptr;
  EndGameModel* model_ = nullptr;
};

TEST_F(EndGameChapterLoopback, ChapterTwoBoughtWithCoinsOpensItsMap) {
  const int coins = Coins();
  ASSERT_GE(coins, 4000);
  ClickChapterTwoAndConfirm();
  // The unlock travels to the server and back, so the test steps until the map is there before it
  // looks at coins and progress.
  ASSERT_TRUE(StepUntil([&] { return Top<EndGameMapBoard>() != nullptr; }));
  EXPECT_EQ(Unlocks(), 1u);
  EXPECT_EQ(Coins(), coins - 4000);
  EXPECT_EQ(model_->Book().GetState(2), 1);
  EndGameMapBoard* map = Top<EndGameMapBoard>();
  ASSERT_TRUE(map->chapter);
  EXPECT_EQ(map->chapter->Index(), 2);
  // Its first level is the one to play.
  EXPECT_TRUE(map->list[0]->button->interactable());
  EXPECT_FALSE(map->list[1]->button->interactable());
}

TEST_F(EndGameChapterLoopback, TooFewCoinsSendNothingAndKeepTheChapterLocked) {
  // Chapters the app does not ship use the coins up on the server.
  for (int chapter = 50; Coins() >= 4000; ++chapter) {
    json::JObjectPtr param = json::JObject::New();
    param->Add("index", chapter);
    std::optional<RPCResp> reply;
    // Sent straight over ws_, past the book, so chapter 2 stays locked while the coins go down.
    ws_->ReqNow("User.UnlockEndGameChapter", param, [&](const RPCResp& r) { reply = r; });
    ASSERT_TRUE(StepUntil([&] { return reply.has_value(); }));
    ASSERT_TRUE(reply->Success());
    // Puts the server's new balance into the bag, which Coins reads; without it the loop would not
    // see the coins go down.
    EndGameModel::ApplyItems(*reply->Ret);
  }
  // Taken after the loop, whose own unlocks the server has already counted.
  const size_t sent = Unlocks();
  const int left = Coins();
  ClickChapterTwoAndConfirm();
  // There is nothing to wait for, so a few steps give a wrongly sent request or opened map time to
  // show.
  driver.Steps(5);
  EXPECT_EQ(Unlocks(), sent);
  EXPECT_EQ(Coins(), left);
  EXPECT_EQ(model_->Book().GetState(2), 0);
  EXPECT_EQ(Top<EndGameMapBoard>(), nullptr);
}

TEST_F(EndGameChapterLoopback, ThePanelsStartAsksTheServerAndOpensTheDailyBoard) {
  // Inactive until challengeTimes is set, so the panel does not become active without its label.
  GameObject* root = Node("Daily", nullptr, false);
  auto* panel = root->AddComponent<DailyEndGame>();
  panel->challengeTimes = Node("Times", root)->AddComponent<runtime::Text>();
  root->SetActive(true);
  panel->SetData();
  ASSERT_TRUE(StepUntil([&] { return !panel->fen.empty(); }));
  EXPECT_EQ(panel->challengeTimes->text(), "(Attempts:3/3)");
  panel->EnterGame();
  ASSERT_TRUE(StepUntil([&] { return GameBoard::Ins() != nullptr; }));
  EXPECT_EQ(server_.Received("EndGame.StartGame").size(), 1u);
  GameBoard* board = GameBoard::Ins();
  EXPECT_EQ(board->gameInfo.Mode, engine::GameMode::DailyEndGame);
  ASSERT_TRUE(board->gameInfo.Record);
  // The board has to play the position that the model got from the server.
  EXPECT_EQ(board->gameInfo.Record->FEN, model_->Vo().Chessboard);
  EXPECT_EQ(board::CChess::GameInfo.Mode, engine::GameMode::DailyEndGame);
  // The attempt is counted by the server too.
  ASSERT_TRUE(StepUntil([&] { return server_.Received("EndGame.Query").size() >= 2; }));
  // The server having received the second query does not mean that its reply is in, so a few more
  // steps let the model take it.
  driver.Steps(3);
  EXPECT_EQ(model_->Vo().DailyTimes, 1);
}

}  // namespace
}  // namespace xq::game
