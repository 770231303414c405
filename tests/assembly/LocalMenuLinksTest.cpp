// The local game menu in the assembled client: its analytics event reaches
// the host's analytics, and the banner is hidden when the menu shows and
// when a game returns to it.

#include <gtest/gtest.h>

#include <string>

#include "assembly/ClientAssembly.h"
#include "core/StartUpFixture.h"
#include "framework/storage/SecurityKeys.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalSelectBoard.h"

namespace xq::assembly {
namespace {

class LocalMenuLinks : public core::testing::StartUpFixture {
 protected:
  LocalMenuLinks() {
    framework::ResetSecurityKeys();
    ClientParts parts;
    parts.book = false;
    parts.menuScene = false;
    parts.neighbourModules = false;
    parts.audio = false;
    parts.followSceneLoads = false;
    Assemble(parts);
    hasLoginData = true;
    net.isLogin = true;
  }
  ~LocalMenuLinks() override {
    framework::ResetSecurityKeys();
    Disassemble();
  }
  int Reported(const std::string& id) const {
    int n = 0;
    for (const auto& c : host->Calls("reportEvent"))
      if (c.Arg(0) == id) n++;
    return n;
  }
};

TEST_F(LocalMenuLinks, TheMenuHidesTheBannerOnShowAndReturnAndReportsTheGameStart) {
  Start();
  ASSERT_NE(core::Client::Ins(), nullptr);
  host->ClearRecords();
  game::LocalSelectBoard::Show();
  ui.Steps(2);
  ASSERT_NE(game::LocalSelectBoard::Ins(), nullptr);
  EXPECT_EQ(host->CallCount("hideBannerAds"), 1) << "on show";
  EXPECT_EQ(Reported("单机_开始游戏"), 0);

  game::LocalSelectBoard::Ins()->EnterLocal("2");
  ui.Steps(2);
  ASSERT_NE(game::GameBoard::Ins(), nullptr);
  EXPECT_EQ(Reported("单机_开始游戏"), 1);
  EXPECT_EQ(board::CChess::GameInfo.AiDepth1 + board::CChess::GameInfo.AiDepth0, 5)
      << "the strongest opponent searches at depth 5";

  const int before = host->CallCount("hideBannerAds");
  menu->BackTo(game::GameBoard::Group.get(), true);
  menu->Back(true);
  ui.Steps(2);
  EXPECT_EQ(Top(), "LocalSelectBoard");
  EXPECT_EQ(host->CallCount("hideBannerAds"), before + 1) << "on return";

  // Two players on one device send no engine game's event.
  game::LocalSelectBoard::Ins()->EnterBattle();
  ui.Steps(2);
  EXPECT_EQ(Reported("单机_开始游戏"), 1);
}

}  // namespace
}  // namespace xq::assembly
