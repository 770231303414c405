#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StartUpFixture.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/CommonTip.h"
#include "lobby/AgeReminderDialog.h"
#include "lobby/ChangeNickDialog.h"
#include "lobby/LobbyScreens.h"
#include "lobby/MainBoard.h"

namespace xq::lobby {
namespace {

// The lobby's screens registered over the start-up fixture's recording ones.
class LobbyScreens : public core::testing::StartUpFixture {
 protected:
  LobbyScreens() {
    AddLobbyScreens();
    core::StartLinks::Ins().PlayerCoins = [] { return int64_t{4200}; };
    hasLoginData = true;
    net.isLogin = true;
  }
};

TEST_F(LobbyScreens, StartBoardGoesToTheMainBoardWithTheNameAndCoins) {
  Start();
  MainBoard* board = TopScreen<MainBoard>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->txtName->text(), "棋手");
  EXPECT_EQ(board->txtCoins->text(), "4200");
  EXPECT_TRUE(MainBoard::InMainBoard);
  EXPECT_EQ(MainBoard::Group.get(), menu->TopGroup());
  // Covered by another board: not showing; back on top: showing again.
  framework::UITemplates::Register("UI/OtherBoard", [](runtime::GameObject&) {});
  menu->Cover({"UI/OtherBoard"});
  EXPECT_FALSE(MainBoard::InMainBoard);
  menu->Back(true);
  EXPECT_TRUE(MainBoard::InMainBoard);
  // A dialog above it leaves it the showing board.
  AgeReminderDialog::Show();
  EXPECT_NE(TopScreen<AgeReminderDialog>(), nullptr);
  EXPECT_TRUE(MainBoard::InMainBoard);
  TopScreen<AgeReminderDialog>()->btnClose->onClick.Invoke();
  EXPECT_NE(TopScreen<MainBoard>(), nullptr);
}

TEST_F(LobbyScreens, NicknameDialogFlows) {
  struct Case {
    bool newAccount;
    std::string typed;
    bool tip;         // the empty-name tip
    const char* top;  // the screen on top afterwards
  };
  const Case cases[] = {
      {false, "", true, "ChangeNickDialog"},
      {false, "新名字", false, "MainBoard"},
      {true, "", true, "ChangeNickDialog"},
      {true, "新名字", false, "MainBoard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.newAccount) + " '" + c.typed + "'");
    newAccount = false;
    Start();
    newAccount = c.newAccount;
    ChangeNickDialog::Show("棋手");
    ChangeNickDialog* d = TopScreen<ChangeNickDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->editBox->text(), "棋手");
    EXPECT_EQ(d->closeBtn->activeSelf(), !c.newAccount) << "a new account must choose a name";
    EXPECT_EQ(d->title->text(),
              framework::LocalizedUtil::t(c.newAccount ? "UI_CHANGENICKDICKDIALOG_INPUTNAME"
                                                       : "UI_CHANGENICKDICKDIALOG_CHANGENAME"));
    d->editBox->SetText(c.typed);
    log.Clear();
    core::StartLinks::Ins().NewAccountNamed = [this] { newAccount = false; };
    d->btnConfirm->onClick.Invoke();
    ui.Step();
    EXPECT_EQ(framework::CommonTip::Ins() != nullptr && c.tip, c.tip);
    EXPECT_EQ(Top(), c.top);
    EXPECT_EQ(newAccount, c.newAccount && c.tip) << "named: no longer a new account";
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    core::Client::Destroy();
  }
}

}  // namespace
}  // namespace xq::lobby
