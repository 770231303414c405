// The gift-code dialog over its shipped layout: what a redeemed code brings.

#include <string>

#include "core/client/SystemModule.h"
#include "core/items/BagModule.h"
#include "core/links/IVipModel.h"
#include "framework/localisation/LocalizedUtil.h"
#include "lobby/profile/CDKeyDialog.h"
#include "support/ProfileFixture.h"

namespace xq::lobby {
namespace {

using framework::LocalizedUtil;

class CDKey : public testing::ProfileFixture {
 protected:
  // Opens the dialog for the tests below. Show only asks for it, so the driver is stepped twice
  // before Top looks for it on the stack.
  CDKeyDialog* Open() {
    CDKeyDialog::Show();
    driver.Steps(2);
    return Top<CDKeyDialog>();
  }
  std::string Name(const char* key) const { return client->System->GetLocalization(key); }
};

// The code goes out exactly as typed, spaces included: " code " reaches the request untrimmed. An
// empty field is answered by a tip, with no request at all.
TEST_F(CDKey, AnEmptyCodeAsksForOneAndARefusedCodeKeepsTheDialog) {
  CDKeyDialog* d = Open();
  d->enterBtn->onClick.Invoke();
  EXPECT_EQ(TipText(), LocalizedUtil::t("CDKey_Enter_Tip"));
  EXPECT_EQ(Count("Redeem.Use"), 0);
  net->errors["Redeem.Use"] = "兑换码无效";
  d->inputField->SetText(" code ");
  d->enterBtn->onClick.Invoke();
  EXPECT_EQ(Last("Redeem.Use")->param->Item("code")->OptString(), " code ");
  driver.Steps(2);
  EXPECT_EQ(Top<CDKeyDialog>(), d);
}

// The reply's amount is the new total, while the tip shows the gain: with 200 coins held and a
// reply of 700, the tip says 500. Id 999 leaves no trace in the tip.
TEST_F(CDKey, ItemsBecomeTheNewTotalsVipTheGrantedTimeAndUnknownItemsAreSkipped) {
  client->Bag->AcquireItemInfo(10)->SetAmount(200);
  Result("Redeem.Use", R"([{"id":10,"amount":700,"vip":0},{"id":999,"amount":5,"vip":0},
                           {"id":31,"amount":7,"vip":604800}])");
  CDKeyDialog* d = Open();
  d->inputField->SetText("XQGIFT");
  d->enterBtn->onClick.Invoke();
  EXPECT_EQ(client->Bag->AcquireItemInfo(10)->Amount(), 700);
  EXPECT_EQ(TipText(), LocalizedUtil::t("You_Get_Some", {" " + Name("Item_Coin") + "*500 " +
                                                         Name("Item_Vip") + "*7"}));
  ASSERT_TRUE(client->VIP);
  EXPECT_TRUE(client->VIP->IsVip());
  // 604800 seconds are seven days. The two seconds of tolerance cover the clock moving between the
  // grant and this reading.
  EXPECT_NEAR(static_cast<double>(client->VIP->DurationTime()), 604800.0, 2.0);
  driver.Steps(2);
  EXPECT_FALSE(Top<CDKeyDialog>());
}

}  // namespace
}  // namespace xq::lobby
