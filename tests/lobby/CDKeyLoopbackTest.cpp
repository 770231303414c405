// Gift codes against the local game server over a real socket.

#include "core/items/BagModule.h"
#include "core/links/IVipModel.h"
#include "lobby/profile/CDKeyDialog.h"
#include "support/ProfileLoopback.h"

namespace xq::lobby {
namespace {

class CDKeyLoopback : public testing::ProfileLoopback {
 protected:
  void Redeem(const std::string& code) {
    CDKeyDialog::Show();
    driver.Steps(2);
    CDKeyDialog* d = Top<CDKeyDialog>();
    ASSERT_TRUE(d);
    d->inputField->SetText(code);
    d->enterBtn->onClick.Invoke();
    ASSERT_TRUE(Settle());
    driver.Steps(2);
  }
};

TEST_F(CDKeyLoopback, ACodeGrantsOnceAndAnUnknownCodeIsRefused) {
  ASSERT_TRUE(Login("gift-account"));
  const int coins = client->Player->Me()->Coin->Amount();
  Redeem("XQCOIN500");
  EXPECT_EQ(client->Player->Me()->Coin->Amount(), coins + 500);
  EXPECT_FALSE(Top<CDKeyDialog>());

  // Used: refused, and the dialog stays for another try.
  Redeem("XQCOIN500");
  EXPECT_EQ(client->Player->Me()->Coin->Amount(), coins + 500);
  EXPECT_TRUE(Top<CDKeyDialog>());
  stack->Back(true);
  driver.Steps(2);
  Redeem("NOSUCHCODE");
  EXPECT_TRUE(Top<CDKeyDialog>());
  stack->Back(true);
  driver.Steps(2);

  Redeem("XQVIP7");
  ASSERT_TRUE(client->VIP);
  EXPECT_NEAR(static_cast<double>(client->VIP->DurationTime()), 7 * 86400.0, 5.0);
  // The next login carries the granted time.
  json::JObjectPtr again = Login("gift-account");
  ASSERT_TRUE(again);
  EXPECT_NEAR(static_cast<double>(again->Item("vip")->OptLong(0)), 7 * 86400.0, 5.0);
}

}  // namespace
}  // namespace xq::lobby
