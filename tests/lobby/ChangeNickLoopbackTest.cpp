// A new account's first lobby over a real socket: the location picker and
// the rename dialog above it, the rename with the card the server granted,
// and the next login no longer new.

#include "core/items/BagModule.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "lobby/profile/LocationDialog.h"
#include "support/ProfileLoopback.h"

namespace xq::lobby {
namespace {

class NewAccountLoopback : public testing::ProfileLoopback {};

TEST_F(NewAccountLoopback, ChoosesAPlaceAndANameAndIsThenNoLongerNew) {
  json::JObjectPtr first = Login("fresh-account");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->Item("newAccount")->OptBool(false));
  core::PlayerModule& player = *client->Player;
  ASSERT_TRUE(player.NewAccount);
  ASSERT_TRUE(player.ShowLocalTip());

  int mainBoards = 0;
  core::StartLinks& links = core::StartLinks::Ins();
  links.NewAccount = [&] { return player.NewAccount; };
  links.NewAccountNamed = [&] { player.NewAccount = false; };
  links.PlayerName = [&] { return player.Me()->Name; };
  links.ShowMainBoard = [&] { mainBoards++; };

  // The main board's order on its first show in simplified Chinese.
  ASSERT_EQ(framework::Localization::Language(), framework::LanguageEnum::zh);
  if (player.ShowLocalTip()) LocationDialog::Show();
  if (player.NewAccount) ChangeNickDialog::Show(player.Me()->Name);
  driver.Steps(2);
  ChangeNickDialog* nick = Top<ChangeNickDialog>();
  ASSERT_TRUE(nick);
  ASSERT_TRUE(LocationDialog::Open());
  EXPECT_FALSE(nick->closeBtn->activeSelf());

  nick->editBox->SetText("新棋手");
  nick->btnConfirm->onClick.Invoke();
  ASSERT_TRUE(StepUntil([&] { return mainBoards == 1; }));
  EXPECT_EQ(player.Me()->Name, "新棋手");
  EXPECT_FALSE(player.NewAccount);
  EXPECT_EQ(client->Bag->AcquireItemInfo(core::ItemType::ChangeNameCard)->Amount(), 0);

  // The picker below: a province and its first city, confirmed.
  stack->Back(true);
  driver.Steps(2);
  LocationDialog* place = LocationDialog::Open();
  ASSERT_TRUE(place);
  place->curProvince = {"湖北"};
  place->SetDefaultCityByProvince();
  place->confirmBtn->onClick.Invoke();
  ASSERT_TRUE(Settle());

  json::JObjectPtr again = Login("fresh-account");
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->Item("newAccount")->OptBool(true));
  EXPECT_EQ(again->Item("name")->OptString(), "新棋手");
  EXPECT_EQ(again->Item("location")->OptString(), "湖北|武汉");
  EXPECT_FALSE(player.ShowLocalTip());
}

}  // namespace
}  // namespace xq::lobby
