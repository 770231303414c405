// The main board of the assembled client against the local game server on
// loopback: a chat ban from the login reply, the new-message query, and each
// of the board's buttons opening its board and coming back by its back
// button.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assembly/support/AssembledClient.h"
#include "core/client/Client.h"
#include "core/start/MenuScene.h"
#include "framework/rpc/WsClient.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/focus/MenuBackBtn.h"
#include "gameserver/GameServer.h"
#include "lobby/battle/BattleSelectBoard.h"
#include "lobby/main/MainBoard.h"
#include "lobby/main/TopPanel.h"
#include "runtime/scene/widgets/Button.h"
#include "support/LoopWait.h"

namespace xq::assembly {
namespace {

using gameserver::GameServer;
using lobby::MainBoard;

constexpr const char* kAccount = "main-board-player";

class MainBoardLoopback : public testing::AssembledClient {
 protected:
  void SetUp() override { AssembleAgainstFreePort(kAccount); }
  void StopServer() override { server.Stop(); }

  void StartServer() {
    GameServer::Options o;
    o.port = port;
    o.newAccounts = false;
    std::string error;
    ASSERT_TRUE(server.Start(o, &error)) << error;
  }
  bool StepUntil(const std::function<bool()>& done) { return test::StepUntil(ui.time(), done); }
  MainBoard* Board() const {
    return MainBoard::Group && !MainBoard::Group->items.empty()
               ? MainBoard::Group->items[0].Instance->GetComponent<MainBoard>()
               : nullptr;
  }
  void ToMainBoard() {
    ui.scene().LoadScene(core::MenuScene::kSceneName);
    ui.Step();
    ASSERT_TRUE(StepUntil([&] { return Board() && LoggedIn(); }));
    ui.Steps(3);
  }
  // The type of the top screen (the last screen component of the top group).
  std::string Top() const {
    core::ModMenu* menu = core::ModMenu::Ins();
    if (!menu || !menu->TopGroup()) return "";
    const auto& items = menu->TopGroup()->items;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      for (const auto& slot : it->UiStackBehaviours)
        if (slot.get()) return slot.component->TypeName();
    return "";
  }
  // Every request the screens sent has its reply.
  bool Settled() {
    return StepUntil([&] {
      framework::WsClient* ws = Net() ? Net()->Ws() : nullptr;
      return ws && ws->QueuedCount() == 0 && ws->InFlightCount() == 0;
    });
  }
  // Clicks the back button of the top group's back bar.
  bool ClickBack() {
    core::ModMenu* menu = core::ModMenu::Ins();
    for (const auto& item : menu->TopGroup()->items) {
      if (!item.Instance) continue;
      for (auto* b : item.Instance->GetComponentsInChildren<runtime::Button>())
        if (b->gameObject().GetComponent<framework::MenuBackBtn>()) {
          b->onClick.Invoke();
          ui.Steps(2);
          return true;
        }
    }
    return false;
  }

  GameServer server;
};

TEST_F(MainBoardLoopback, ABanFromTheLoginReplyIsShownOnceOnTheBoard) {
  gameserver::LoginState banned;
  banned.forbidSpeak = GameServer::NowUnixSeconds() + 2 * 86400;
  server.SetLoginState(kAccount, banned);
  StartServer();
  ToMainBoard();
  ASSERT_NE(TopScreen<framework::CommonDialog>(), nullptr) << "the ban's alert";
  EXPECT_NE(TopScreen<framework::CommonDialog>()->ContentText->text().find('/'), std::string::npos);
  // The new-message query reached the server and was answered.
  EXPECT_TRUE(StepUntil([&] { return !server.Received("Friend.RedPoint").empty(); }));
  EXPECT_FALSE(Board()->NewMsgShown());
}

TEST_F(MainBoardLoopback, EachButtonOpensItsBoardAndComesBack) {
  StartServer();
  ToMainBoard();
  MainBoard* board = Board();
  ASSERT_EQ(Top(), "MainBoard");
  struct Case {
    const char* name;
    runtime::Button* button;
    const char* opens;
  };
  const Case cases[] = {
      {"local games", board->btnLocal.get(), "LocalSelectBoard"},
      {"mall", board->btnMall.get(), "MallBoard"},
      {"battle menu", board->btnRanking.get(), "BattleSelectBoard"},
      {"leaderboard", board->btnRankList.get(), "RankDialog"},
      {"endgame chapters", board->btnEndGame.get(), "EndGameChapterBoard"},
      {"activities", board->btnActivity.get(), "ActivityBoard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.button, nullptr);
    c.button->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Top() == c.opens; })) << Top();
    ASSERT_TRUE(Settled());
    // Boards go back by their back bar; dialogs by the back key.
    if (!ClickBack()) core::ModMenu::Ins()->Back(true);
    ASSERT_TRUE(StepUntil([&] { return Top() == "MainBoard"; })) << Top();
  }
  // The top panel's add button opens the mall's coin page.
  lobby::TopPanel* panel = MainBoard::Group->items[1].Instance->GetComponent<lobby::TopPanel>();
  ASSERT_NE(panel, nullptr);
  panel->addCoinBtn->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return Top() == "MallBoard"; }));
  ASSERT_TRUE(ClickBack());
  EXPECT_EQ(Top(), "MainBoard");
}

TEST_F(MainBoardLoopback, TheBattleMenuLeadsToTheRankedDialogAndTheStallTip) {
  StartServer();
  ToMainBoard();
  Board()->btnRanking->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return Top() == "BattleSelectBoard"; }));
  auto* menu = TopScreen<lobby::BattleSelectBoard>();
  ASSERT_NE(menu, nullptr);
  menu->rankedBtn->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return Top() == "RankMatchDialog"; }));
  core::ModMenu::Ins()->Back(true);
  ui.Step();
  EXPECT_EQ(Top(), "BattleSelectBoard");
  core::Client::Ins()->Config->IsShowStallStake = false;
  menu->stallBtn->onClick.Invoke();
  ASSERT_NE(framework::CommonTip::Ins(), nullptr);
  EXPECT_EQ(framework::CommonTip::Ins()->Content->text(), lobby::BattleSelectBoard::kStallClosed);
  ASSERT_TRUE(ClickBack());
  EXPECT_EQ(Top(), "MainBoard");
}

}  // namespace
}  // namespace xq::assembly
