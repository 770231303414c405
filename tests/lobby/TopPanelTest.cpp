/*
 * Tests the panel with the coin and bamboo balances: its numbers and their pulse, the buttons that
 * lead to the mall, and the feedback badge. Open() signs a player in with 200 coins and 30 bamboo
 * and finds the panel on the main board. The tests then change the player's entries or press
 * buttons, step the interface clock, and read the result from the panel or the mall.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/items/ItemInfo.h"
#include "core/items/ItemType.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "lobby/main/MainBoard.h"
#include "lobby/main/TopPanel.h"
#include "lobby/support/MainBoardFixture.h"
#include "shop/mall/MallBoard.h"

namespace xq::lobby {
namespace {

class TopPanelTest : public testing::MainBoardFixture {
 protected:
  // The main board's panel, with the player's coin and bamboo entries.
  void Open() {
    // The callback runs before the board is shown, so the panel finds both entries and their
    // amounts when it first appears.
    StartSignedIn([](core::PlayerModule& p) {
      core::Client* c = core::Client::Ins();
      p.Me()->Coin = c->Bag->AcquireItemInfo(core::ItemType::Coin);
      p.Me()->Bamboo = c->Bag->AcquireItemInfo(core::ItemType::Bamboo);
      p.Me()->Coin->SetPlainAmount(200);
      p.Me()->Bamboo->SetPlainAmount(30);
    });
    panel = TopScreenPart<TopPanel>();
    ASSERT_NE(panel, nullptr);
  }
  template <class T>
  T* TopScreenPart() const {
    // Searches only the group on top, so the same call finds the main board's panel at first and
    // the mall's panel once the mall is open.
    for (const auto& item : menu->TopGroup()->items)
      if (auto* c = item.Instance ? item.Instance->GetComponent<T>() : nullptr) return c;
    return nullptr;
  }
  core::MeInfo& Me() { return *core::Client::Ins()->Player->Me(); }
  // Counts over every page and group, not just the top one, so a second mall lying under the first
  // would be noticed.
  int MallCount() const {
    int n = 0;
    for (const auto& page : menu->Pages())
      for (const auto& group : page->groups)
        for (const auto& item : group->items)
          if (item.Instance && item.Instance->GetComponent<shop::MallBoard>()) n++;
    return n;
  }

  TopPanel* panel = nullptr;
};

TEST_F(TopPanelTest, ABalancePulsesOnlyWhenShownAndChanged) {
  Open();
  EXPECT_EQ(panel->coinCountText->text(), "200");
  EXPECT_EQ(panel->bambooCountText->text(), "30");
  struct Case {
    const char* what;
    bool shown;
    bool coin;  // else bamboo
    int amount;
    bool pulse;
  };
  // The order matters, as each case starts from the balance the one before left. Coins go from 200
  // to 350 while hidden, so the second case sets 350 again and must not pulse, and the third
  // changes them to 500.
  const Case cases[] = {
      {"hidden", false, true, 350, false},        {"same amount", true, true, 350, false},
      {"coins changed", true, true, 500, true},   {"bamboo changed", true, false, 45, true},
      {"bamboo hidden", false, false, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->gameObject().SetActive(c.shown);
    runtime::Text* text = c.coin ? panel->coinCountText.get() : panel->bambooCountText.get();
    (c.coin ? Me().Coin : Me().Bamboo)->SetAmount(c.amount);
    // The text must be right in every case, including those where the panel is hidden and nothing
    // pulses.
    EXPECT_EQ(text->text(), std::to_string(c.amount));
    EXPECT_EQ(panel->Pulsing(text), c.pulse);
    if (c.pulse) {
      // Up to 1.3 in 0.1 s, held 0.1 s, back to 1 in 0.1 s.
      ui.Run(0.15);
      // At 0.15 s the pulse is in its hold, between 0.1 s and 0.2 s. The next 0.3 s lead to 0.45
      // s, well past the end at 0.3 s.
      EXPECT_NEAR(text->transform().localScale().x, TopPanel::kPulseScale, 0.01);
      EXPECT_NEAR(text->transform().localScale().z, 1, 1e-6);
      ui.Run(0.3);
      EXPECT_NEAR(text->transform().localScale().x, 1, 1e-6);
      EXPECT_FALSE(panel->Pulsing(text));
    }
    panel->gameObject().SetActive(true);
  }
  // Hidden mid-pulse: back to normal size at once.
  Me().Coin->SetAmount(900);
  ui.Run(0.1);
  panel->gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(panel->coinCountText->transform().localScale().x, 1);
  EXPECT_FALSE(panel->Pulsing(panel->coinCountText.get()));
}

TEST_F(TopPanelTest, AddButtonsOpenTheMallOnceAndSwitchItsPage) {
  Open();
  ASSERT_TRUE(panel->addCoinBtn && panel->addBambooBtn);
  panel->addCoinBtn->onClick.Invoke();
  ui.Step();
  ASSERT_EQ(MallCount(), 1);
  shop::MallBoard* mall = TopScreen<shop::MallBoard>();
  ASSERT_NE(mall, nullptr);
  // The coin button leads to page 2 with child 0. The bamboo button below keeps the mall and moves
  // it to child 1.
  EXPECT_EQ(mall->Index(), 2);
  EXPECT_EQ(mall->ChildIndex(), 0);
  // The mall's own panel switches the open mall.
  TopPanel* mallPanel = TopScreenPart<TopPanel>();
  ASSERT_NE(mallPanel, nullptr);
  mallPanel->addBambooBtn->onClick.Invoke();
  ui.Step();
  EXPECT_EQ(MallCount(), 1);
  EXPECT_EQ(mall->ChildIndex(), 1);
  mallPanel->addCoinBtn->onClick.Invoke();
  EXPECT_EQ(MallCount(), 1);
  EXPECT_EQ(mall->ChildIndex(), 0);
}

TEST_F(TopPanelTest, FeedbackBadgeFollowsTheBoardsFlag) {
  // Set before Open(), because the board asks for the flag during its first show and the fixture
  // answers at once.
  feedbackAnswer = true;
  Open();
  ASSERT_TRUE(panel->redPoint);
  ui.Step();
  EXPECT_TRUE(panel->redPoint->activeSelf()) << "the board's first show asked";
  MainBoard::showFeedbackPoint = false;
  framework::UITemplates::Register("UI/OtherBoard", [](runtime::GameObject&) {});
  // Covering the board and going back makes it show again, which is when the panel picks up the
  // changed flag. feedbackAnswer is still true, so the badge going off also shows that the return
  // did not fetch a new answer.
  menu->Cover({"UI/OtherBoard"});
  menu->Back(true);
  ui.Step();
  EXPECT_FALSE(panel->redPoint->activeSelf());
}

}  // namespace
}  // namespace xq::lobby
