// The rename dialog over its shipped layout: its checks, the rename card's
// use, and a new account's way on to the main board.

#include <string>

#include "core/items/BagModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "support/ProfileFixture.h"

namespace xq::lobby {
namespace {

using framework::LocalizedUtil;

class ChangeNick : public testing::ProfileFixture {
 protected:
  // The links are shared through a singleton and normally lead into the start flow. Here they are
  // tied to this fixture's own flag and counter, so a test can see which way the dialog took. Item
  // 22 is the rename card, and one is put in the bag.
  ChangeNick() {
    core::StartLinks& links = core::StartLinks::Ins();
    links.NewAccount = [this] { return newAccount; };
    links.NewAccountNamed = [this] { newAccount = false; };
    links.ShowMainBoard = [this] { mainBoards++; };
    links.PlayerName = [this] { return client->Player->Me()->Name; };
    client->Bag->AcquireItemInfo(22)->SetAmount(1);
  }
  ChangeNickDialog* Open() {
    ChangeNickDialog::Show(client->Player->Me()->Name);
    driver.Steps(2);
    return Top<ChangeNickDialog>();
  }
  // Scripts a successful rename. The amount is the number of cards left afterwards, so 0 empties
  // the bag entry that the constructor set to 1.
  void Answer(const std::string& name) {
    Result("Item.UseChangeName", R"({"name":")" + name + R"(","amount":0})");
  }

  // Read through the link when the dialog asks, so a test may still set it after the fixture is
  // built, as long as it does so before Open.
  bool newAccount = false;
  int mainBoards = 0;
};

// The limit is eight UTF-16 units. Seven characters and an emoji make 7 + 2 = 9 and are refused,
// while six and an emoji make exactly 8 and pass.
TEST_F(ChangeNick, TheChecksRefuseEmptySameAndLongNamesCountingUtf16Units) {
  const std::string tooLong = LocalizedUtil::t("CHANGE_NICK_DIALOG_ON_CONFIRM_CLICK_1", {"8"});
  struct Case {
    std::string name;
    std::string tip;  // empty: accepted and sent
  } cases[] = {
      {"", LocalizedUtil::t("CHANGE_NICK_DIALOG_ON_CONFIRM_CLICK")},
      {"棋手", LocalizedUtil::t("UI_CHANGENICKDIALOG_ONCONFIRMCLICK")},
      {"一二三四五六七八九", tooLong},
      {"一二三四五六七😀", tooLong},  // 7 + an emoji's two units
      {"一二三四五六七八", ""},
      {"一二三四五六😀", ""},
      {"abcdefgh", ""},
  };
  for (const Case& c : cases) {
    // Calls and tip are cleared for each case, since an earlier request or message could otherwise
    // satisfy the checks below.
    net->calls.clear();
    framework::CommonTip::Show("-");
    ChangeNickDialog* d = Open();
    ASSERT_TRUE(d) << c.name;
    // Even an accepted name is refused by the server here. The player therefore keeps the old name
    // for the cases that follow, and the dialog stays open in all of them.
    net->errors["Item.UseChangeName"] = "昵称无效";
    d->editBox->SetText(c.name);
    d->btnConfirm->onClick.Invoke();
    EXPECT_EQ(Count("Item.UseChangeName"), c.tip.empty() ? 1 : 0) << c.name;
    if (!c.tip.empty()) {
      EXPECT_EQ(TipText(), c.tip) << c.name;
    }
    // A refusal leaves the dialog open.
    EXPECT_EQ(Top<ChangeNickDialog>(), d) << c.name;
    stack->Back(true);
    driver.Steps(2);
  }
  // One unit for the letter, two for the emoji and one for the Chinese character.
  EXPECT_EQ(ChangeNickDialog::NameLength("a😀中"), 4u);
}

TEST_F(ChangeNick, AnOldAccountRenamesWithItsCardAndTheDialogCloses) {
  Answer("新名字");
  ChangeNickDialog* d = Open();
  EXPECT_EQ(d->title->text(), LocalizedUtil::t("UI_CHANGENICKDICKDIALOG_CHANGENAME"));
  EXPECT_TRUE(d->closeBtn->activeSelf());
  EXPECT_TRUE(d->ChangeNameCard->activeSelf());
  EXPECT_EQ(d->cardCount->text(), "x1");
  d->editBox->SetText("新名字");
  d->btnConfirm->onClick.Invoke();
  driver.Steps(2);
  ASSERT_TRUE(Last("Item.UseChangeName"));
  EXPECT_EQ(Last("Item.UseChangeName")->param->Item("name")->OptString(), "新名字");
  EXPECT_EQ(client->Player->Me()->Name, "新名字");
  EXPECT_EQ(client->Bag->AcquireItemInfo(22)->Amount(), 0);
  EXPECT_EQ(TipText(), LocalizedUtil::t("CHANGE_NICK_DIALOG_ON_CONFIRM_CLICK_2"));
  EXPECT_EQ(HostCalls("reportEvent").back().Arg(0), "改昵称");
  EXPECT_FALSE(Top<ChangeNickDialog>());
  EXPECT_EQ(mainBoards, 0);
}

// The text is left as it was filled in. For an existing account the unchanged name is turned away,
// but a new one sends it and moves on.
TEST_F(ChangeNick, ANewAccountMayKeepItsNameAndGoesOnToTheMainBoard) {
  newAccount = true;
  Answer("棋手");
  ChangeNickDialog* d = Open();
  EXPECT_EQ(d->title->text(), LocalizedUtil::t("UI_CHANGENICKDICKDIALOG_INPUTNAME"));
  EXPECT_FALSE(d->closeBtn->activeSelf());
  EXPECT_FALSE(d->ChangeNameCard->activeSelf());
  d->btnConfirm->onClick.Invoke();
  driver.Steps(2);
  EXPECT_EQ(Count("Item.UseChangeName"), 1);
  EXPECT_FALSE(newAccount);
  EXPECT_EQ(mainBoards, 1);
}

// The new name passes the other checks, so the missing card is what stops the request.
TEST_F(ChangeNick, WithoutACardNothingIsSentAndTheDialogStays) {
  client->Bag->AcquireItemInfo(22)->SetAmount(0);
  framework::CommonTip::Show("-");
  ChangeNickDialog* d = Open();
  d->editBox->SetText("别的名字");
  d->btnConfirm->onClick.Invoke();
  driver.Steps(2);
  EXPECT_EQ(Count("Item.UseChangeName"), 0);
  EXPECT_EQ(Top<ChangeNickDialog>(), d);
}

}  // namespace
}  // namespace xq::lobby
