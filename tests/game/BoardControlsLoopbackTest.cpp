// The board's controls against the local game server over real loopback
// sockets: a puzzle solved with bought and owned tip cards, the next level
// and the map's progress, the replay's collect and un-collect, and daily
// attempts used up, bought and started again.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "board/endgame/EndGameChapter.h"
#include "board/endgame/EndGameLevel.h"
#include "core/audio/AutoAudioBtn.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/items/BagModule.h"
#include "core/links/ClientLink.h"
#include "core/links/PlayerLinks.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/shop/ShopModule.h"
#include "core/support/SocketLogin.h"
#include "core/support/TestClient.h"
#include "core/support/WsNetwork.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/WsClient.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "game/GameModules.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalGameOverDialog.h"
#include "game/chapter/EndGameChapterBoard.h"
#include "game/chapter/EndGameMapBoard.h"
#include "game/daily/DailyEndGame.h"
#include "game/endgame/EndGameModel.h"
#include "game/support/BoardPartsFixture.h"
#include "gameserver/EndGameWorld.h"
#include "gameserver/GameServer.h"
#include "gameserver/RecordBook.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/LayoutFile.h"
#include "support/LoopWait.h"

namespace xq::game {
namespace {

using board::CChess;
using core::Client;
using engine::GameMode;
using engine::GameState;
using framework::LocalizedUtil;
using gameserver::GameServer;
using runtime::GameObject;

class BoardControlsLoopback : public testing::BoardPartsFixture {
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
    core::PlayerLinks::Ins().Tip = [this](const std::string& t) { tips.push_back(t); };
    core::PlayerLinks::Ins().OpenMallCoinPage = [this] { mallOpened++; };
    core::NeighbourFactories n;
    AddGameModules(n);
    client_ = Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    ASSERT_TRUE(client_);
    core::test::InitClient(*client_, driver);
    core::ClientLink::SetClientExists(true);
    model_ = dynamic_cast<EndGameModel*>(client_->EndGame);
    ASSERT_TRUE(model_);
    GameServer::Options o;
    o.port = 0;
    std::string error;
    ASSERT_TRUE(server_.Start(o, &error)) << error;
    world_ = std::make_shared<gameserver::EndGameWorld>([this] { return now_.load(); });
    for (auto& [action, handler] : gameserver::EndGameActions(world_)) server_.On(action, handler);
    ASSERT_TRUE(
        xq::test::ConnectAndLogIn(driver, server_.Url(), "acc-hint", *client_->Player, ws_, net_));
    runtime::LayoutResult curtain = runtime::LayoutLoader::Load("UI/Black", &stack->gameObject());
    ASSERT_TRUE(curtain.ok());
  }
  void TearDown() override {
    if (CChess* c = CChess::Ins()) c->StopSearch();
    for (int i = 0; i < 4 && stack->TopGroup(); i++) stack->Back(true);
    net_.reset();
    ws_.reset();
    server_.Stop();
    core::PlayerLinks::Reset();
    LocalGameOverLinks::Reset();
    core::ClientLink::SetLoggedIn(false);
    Client::Destroy();
    runtime::ResManager::Drop();
    framework::ResetSecurityKeys();
  }
  bool StepUntil(const std::function<bool()>& done) { return xq::test::StepUntil(driver, done); }
  int Amount(int itemId) const {
    auto e = client_->Bag->Item(itemId);
    return e ? e->Amount() : 0;
  }
  size_t Received(const char* action) const { return server_.Received(action).size(); }
  framework::CommonDialog* Dialog() {
    if (framework::UIGroup* g = stack->TopGroup())
      for (auto& item : g->items)
        if (item.Instance)
          if (auto* c = item.Instance->GetComponent<framework::CommonDialog>()) return c;
    return nullptr;
  }
  void Confirm() {
    framework::CommonDialog* d = Dialog();
    ASSERT_NE(d, nullptr) << "no confirmation shown";
    d->BtnConfirm->onClick.Invoke();
    driver.Step(0);
  }
  // The pieces and the engine have come to rest (the loop's time moves).
  bool Idle() {
    return xq::test::StepUntil(
        driver,
        [] {
          CChess* c = CChess::Ins();
          return c && !c->Busy && !c->Thinking();
        },
        0.05, 60);
  }

  runtime::ScopedMemoryPrefs prefs_;
  std::atomic<int64_t> now_{1767225600};
  std::shared_ptr<gameserver::EndGameWorld> world_;
  GameServer server_;
  std::unique_ptr<framework::WsClient> ws_;
  std::unique_ptr<WsNetwork> net_;
  Client* client_ = nullptr;
  EndGameModel* model_ = nullptr;
  std::vector<std::string> tips;
  int mallOpened = 0;
};

// The first puzzle from its map: an owned tip card plays the solving move,
// the level counts as solved, the board's next level plays the second one,
// where a card is bought for the next hint; back on the map the second
// level is the current one.
TEST_F(BoardControlsLoopback, APuzzleSolvedWithAHintThenTheNextLevelAndTheMapMovesOn) {
  std::shared_ptr<board::EndGameChapter> chapter = model_->Book().LoadChapter(1);
  ASSERT_TRUE(chapter && chapter->MaxIndex() >= 3);
  ASSERT_EQ(chapter->CurrentIndex(), 1);
  EndGameMapBoard::Show(chapter, "1");
  driver.Step();
  framework::UIGroup* map = stack->TopGroup();
  GameBoard::Show(
      board::GameInfo::LocalEndGame(board::EndGameChapter::SharedLevel(chapter, 1), false));
  driver.Step();
  ASSERT_NE(GameBoard::Ins(), nullptr);
  GameBoard& b = *GameBoard::Ins();
  ASSERT_TRUE(Idle());
  const int cards = Amount(21);
  ASSERT_GT(cards, 0) << "a new player owns tip cards";

  b.OnHintClick();
  ASSERT_TRUE(StepUntil([&] { return Amount(21) == cards - 1; }));
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Received("Business.Buy"), 0u);
  EXPECT_EQ(Amount(21), cards - 1);
  EXPECT_EQ(b.hintRedPoint->countText->text(), std::to_string(cards - 1));
  EXPECT_EQ(CChess::Ins()->State, GameState::End) << "the record's move solves the puzzle";
  ASSERT_TRUE(StepUntil([&] { return chapter->CurrentIndex() == 2; }));

  // A solved puzzle has no next move: a tip and nothing spent.
  tips.clear();
  b.OnHintClick();
  driver.Step(0);
  EXPECT_EQ(tips, std::vector<std::string>{LocalizedUtil::t("GAME_BOARD_ON_HINT_CLICK_1")});
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Received("Item.UseTipCard"), 1u);

  // The board's next level, past the result dialog.
  b.OnNextLevelClick();
  driver.Step(0.3);
  driver.Step(0.3);
  EXPECT_EQ(CChess::GameInfo.Record.get(), chapter->GetLevel(2));
  EXPECT_EQ(b.levelNameText()->text(), chapter->GetLevel(2)->DisplayName());
  ASSERT_TRUE(Idle());

  // No card left: one is bought for coins after a confirmation, then spent.
  const int64_t me = client_->Player->Me()->ID;
  server_.PlayerById(me)->items[21].amount = 0;
  client_->Bag->Item(21)->SetAmount(0);
  const int coins = client_->Player->Me()->Coin->Amount();
  b.OnHintClick();
  driver.Step(0);
  EXPECT_EQ(Received("Business.Buy"), 0u) << "nothing before the confirmation";
  Confirm();
  ASSERT_TRUE(StepUntil([&] { return CChess::Ins()->TotalMoves() > 0; }));
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Received("Business.Buy"), 1u);
  EXPECT_EQ(client_->Player->Me()->Coin->Amount(), coins - 300);
  EXPECT_EQ(Amount(21), 0) << "bought and spent";
  EXPECT_GE(CChess::Ins()->TotalMoves(), 1);

  // Back on the map: the won level's next is the current one.
  stack->BackTo(map, true);
  driver.Step();
  EXPECT_EQ(chapter->CurrentIndex(), 2);
  EndGameMapBoard* board = nullptr;
  for (auto& item : map->items)
    if (auto* found = item.Instance ? item.Instance->GetComponent<EndGameMapBoard>() : nullptr)
      board = found;
  ASSERT_NE(board, nullptr);
  ASSERT_GE(board->list.size(), 3u);
  EXPECT_TRUE(board->list[1]->button->interactable());
  EXPECT_FALSE(board->list[2]->button->interactable());
}

TEST_F(BoardControlsLoopback, CollectThenUnCollectAReplay) {
  const int64_t me = client_->Player->Me()->ID;
  gameserver::FinishedGame game;
  game.recordId = 9001;
  game.players = {me, 5};
  server_.Records().Keep(game);
  auto record = std::make_shared<board::CChessRecord>();
  record->FEN = CChess::kStartFen;
  record->RecordID = 9001;
  GameBoard::Show(
      board::GameInfo::ViewRecord(record, *client_->Player->Me(), core::PlayerInfo{}, false));
  driver.Step();
  GameBoard& b = *GameBoard::Ins();
  b.OnCollectClick();
  ASSERT_TRUE(StepUntil([&] { return CChess::GameInfo.Collect == true; }));
  EXPECT_TRUE(server_.Records().IsCollected(me, 9001));
  EXPECT_TRUE(b.unCollectNode->activeSelf());
  b.OnUnCollectClick();
  ASSERT_TRUE(StepUntil([&] { return CChess::GameInfo.Collect == false; }));
  EXPECT_FALSE(server_.Records().IsCollected(me, 9001));
  EXPECT_TRUE(b.collectNode->activeSelf());
  b.OnRecordShareClick();
  ASSERT_TRUE(StepUntil([&] { return server_.Records().IsShared(9001); }));
  // A record the server does not keep is refused: the board stays as it was.
  CChess::GameInfo.Record->RecordID = 9002;
  b.OnCollectClick();
  ASSERT_TRUE(StepUntil([&] { return Received("Record.Collect") == 2; }));
  driver.Steps(3);
  EXPECT_EQ(CChess::GameInfo.Collect, false);
  EXPECT_TRUE(b.collectNode->activeSelf());
}

// The day's attempts used up by the board's restart, then tries bought: the
// purchase asks for the attempt, which starts the puzzle again.
TEST_F(BoardControlsLoopback, DailyAttemptsUsedUpThenBoughtAndStarted) {
  GameObject* root = Node("Daily", nullptr, false);
  auto* panel = root->AddComponent<DailyEndGame>();
  panel->challengeTimes = Node("Times", root)->AddComponent<runtime::Text>();
  root->SetActive(true);
  panel->SetData();
  ASSERT_TRUE(StepUntil([&] { return !panel->fen.empty(); }));
  panel->EnterGame();
  ASSERT_TRUE(StepUntil([&] { return GameBoard::Ins() != nullptr; }));
  // The board covers the chapter board and its panel.
  root->SetActive(false);
  GameBoard& b = *GameBoard::Ins();
  ASSERT_TRUE(StepUntil([&] { return model_->Vo().DailyTimes == 1; }));
  const int total = model_->Vo().DailyTotal;
  ASSERT_GT(total, 1);
  // Each restart confirms, and the granted attempt counts one more.
  for (int used = 1; used < total; used++) {
    b.OnRestartClick();
    driver.Step(0);
    Confirm();
    ASSERT_TRUE(StepUntil([&] { return model_->Vo().DailyTimes == used + 1; })) << used;
    driver.Step(0.7);
  }
  const size_t starts = Received("EndGame.StartGame");
  // No try left: the purchase, then a new attempt at once.
  b.OnRestartClick();
  driver.Step(0);
  Confirm();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->ContentText->text(), LocalizedUtil::t("EndGame_Buy_BattleTimes", {450, 3}));
  EXPECT_EQ(Received("EndGame.BuyTicket"), 0u);
  Confirm();
  ASSERT_TRUE(StepUntil([&] { return Received("EndGame.StartGame") == starts + 1; }));
  EXPECT_EQ(Received("EndGame.BuyTicket"), 1u);
  ASSERT_TRUE(StepUntil([&] { return model_->Vo().DailyTimes == total + 1; }));
  driver.Step(0.7);
  EXPECT_EQ(CChess::Ins()->State, GameState::Playing);
  EXPECT_EQ(CChess::Ins()->TotalMoves(), 0);
}

}  // namespace
}  // namespace xq::game
