// The phone-binding guide on television: when it shows, and its QR dialog.

#include <string>

#include "core/login/RVPassLogin.h"
#include "lobby/profile/GuideBtnShow.h"
#include "runtime/core/Log.h"
#include "support/ProfileFixture.h"

namespace xq::lobby {
namespace {

class Guide : public testing::ProfileFixture {
 protected:
  // The static flag is cleared because it outlives the fixture. Television mode and the guide
  // setting are both on, so a test switches off what it wants to examine. The buttons start
  // hidden, which means that finding them active later is the work of Check.
  Guide() {
    GuideBtnShow::showGuide = false;
    client->Config->TVMode = true;
    client->Config->Guide = true;
    board = runtime::GameObject::Create("MainBoardStandIn");
    buttons = runtime::GameObject::Create("GuideButtons");
    buttons->transform().SetParent(&board->transform());
    buttons->SetActive(false);
    guide = board->AddComponent<GuideBtnShow>();
    guide->childObj = runtime::Ref<runtime::GameObject>(buttons);
  }
  // Flag and token are static, so they are reset for whichever test comes next.
  ~Guide() override {
    GuideBtnShow::showGuide = false;
    core::RVPassLogin::Token.clear();
  }
  // Scripts the totals that the next Check will receive.
  void Games(int win, int lose, int draw) {
    Result("User.GetUserInfo", R"({"id":7,"name":"棋手","win":)" + std::to_string(win) +
                                   R"(,"lose":)" + std::to_string(lose) + R"(,"draw":)" +
                                   std::to_string(draw) + "}");
  }
  runtime::GameObject* board = nullptr;
  runtime::GameObject* buttons = nullptr;
  GuideBtnShow* guide = nullptr;
};

// The threshold is 30 with draws included: 20 + 8 + 1 = 29 shows nothing, and 20 + 9 + 1 = 30
// opens the dialog. Once showGuide is set, another Check leaves the buttons up without opening the
// dialog again.
TEST_F(Guide, ThirtyGamesOpenTheCodeOnceAndShowTheButtons) {
  ASSERT_EQ(GuideBtnShow::Ins(), guide);
  Games(20, 8, 1);  // 29 counted games; escapes do not count
  guide->Check();
  driver.Steps(2);
  EXPECT_EQ(Last("User.GetUserInfo")->param->Item("id")->OptInt(0), 7);
  EXPECT_FALSE(GuideBtnShow::showGuide);
  EXPECT_FALSE(buttons->activeSelf());
  EXPECT_FALSE(Top<GuideMobileDialog>());

  Games(20, 9, 1);
  guide->Check();
  driver.Steps(2);
  EXPECT_TRUE(GuideBtnShow::showGuide);
  EXPECT_TRUE(buttons->activeSelf());
  GuideMobileDialog* qr = Top<GuideMobileDialog>();
  ASSERT_TRUE(qr);
  qr->closeBtn->onClick.Invoke();
  driver.Steps(2);

  // Later checks keep the buttons and open nothing by themselves.
  guide->Check();
  driver.Steps(2);
  EXPECT_TRUE(buttons->activeSelf());
  EXPECT_FALSE(Top<GuideMobileDialog>());
}

// A hundred wins are well past the threshold, so the settings alone decide. With the guide off the
// totals are still requested, but outside television mode no request goes out and the count stays
// at 1.
TEST_F(Guide, WithTheGuideOffOrOnAPhoneNothingShows) {
  Games(100, 0, 0);
  client->Config->Guide = false;
  guide->Check();
  driver.Steps(2);
  EXPECT_EQ(Count("User.GetUserInfo"), 1);
  EXPECT_FALSE(buttons->activeSelf());
  EXPECT_FALSE(Top<GuideMobileDialog>());

  client->Config->Guide = true;
  client->Config->TVMode = false;
  guide->Check();
  driver.Steps(2);
  EXPECT_EQ(Count("User.GetUserInfo"), 1);
  EXPECT_FALSE(buttons->activeSelf());
}

TEST_F(Guide, TheCodeIsMadeOfTheTokensWhichNoLogLineCarries) {
  // The capture has to exist before the dialog is shown, or lines logged while the code is built
  // would be missed.
  runtime::LogCapture log;
  core::RVPassLogin::Token = "account-token-0123456789";
  GuideMobileDialog::Show();
  driver.Steps(2);
  GuideMobileDialog* qr = Top<GuideMobileDialog>();
  ASSERT_TRUE(qr);
  // Shows that a code really was drawn, without which the log check below would prove little.
  EXPECT_GT(qr->QRModules(), 0);
  EXPECT_FALSE(log.Contains("account-token-0123456789"));
}

}  // namespace
}  // namespace xq::lobby
