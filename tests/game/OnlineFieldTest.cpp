// The coin-field choice and the coin shortage dialog on the shipped layouts:
// band texts, the entry test, quick start, the cost against the coins held,
// checked field indexes and unequal field lists, and the first field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client/SystemModule.h"
#include "game/support/OnlineLobbyFixture.h"
#include "runtime/core/Log.h"

namespace xq::game {
namespace {

using core::test::Outcome;
using engine::OnlineGameMode;

// Fields writes the coin tables into the system module, OpenFields shows the dialog on them and
// Joins reads back what was sent. A test that needs its own tables sets them before it opens the
// dialog.
class OnlineFieldTest : public testing::OnlineLobbyFixture {
 protected:
  core::SystemModule& Sys() { return *client->System; }
  // The costs are copied into both lists before the rewards are doubled, so costs 100 and 500 give
  // rewards 200 and 1000. The three arguments may differ in length, which one test uses.
  void Fields(std::vector<int32_t> cost, std::vector<int32_t> min, std::vector<int32_t> max) {
    Sys().ModeEnterCost = cost;
    Sys().ModeEnterReward = cost;
    for (auto& r : Sys().ModeEnterReward) r *= 2;
    Sys().ModeEnterCostMin = std::move(min);
    Sys().ModeEnterCostMax = std::move(max);
  }
  ChooseFieldDialog& OpenFields(OnlineGameMode mode = OnlineGameMode::Normal10) {
    ChooseFieldDialog::Show(mode);
    driver.Step();
    return *Top<ChooseFieldDialog>();
  }
  std::vector<std::string> Joins() const {
    std::vector<std::string> out;
    for (const auto& s : net.Of("Desk.Join")) out.push_back(s.param->ToString());
    return out;
  }
};

TEST_F(OnlineFieldTest, BandTextsAndTheEntryTest) {
  Fields({100, 500, 2000}, {100, 500, 2000}, {-1, 0, 5000});
  // Both ends of a band are inside it: 5000 enters field 2 and 5001 does not, and 1999 falls one
  // short of 2000.
  struct Case {
    int field;
    const char* text;
    int coins;
    bool enters;
  } cases[] = {
      {0, "100 or more", 1000000, true},  // a negative bound: no bound
      {0, "100 or more", 99, false},
      {1, "500~0", 900000, true},  // 0 reads as a tilde and 0, yet bounds nothing
      {2, "2000~5000", 5000, true},
      {2, "2000~5000", 5001, false},
      {2, "2000~5000", 1999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " with " + std::to_string(c.coins));
    EXPECT_EQ(ChooseFieldDialog::GetCoinLimitStr(c.field), c.text);
    SetCoins(c.coins);
    // CheckCanEnter takes no arguments; it reads the field from this static and the coins from the
    // player, so both are set first.
    ChooseFieldDialog::CurField = c.field;
    EXPECT_EQ(ChooseFieldDialog::CheckCanEnter(), c.enters);
    if (!c.enters) {
      ASSERT_TRUE(framework::CommonTip::Ins());
      EXPECT_EQ(framework::CommonTip::Ins()->Content->text(),
                "Your coins are outside this field's range");
    }
  }
}

TEST_F(OnlineFieldTest, TheShippedFieldsShowTheirCostsAndBands) {
  ChooseFieldDialog& dialog = OpenFields();
  // Fields is not called here, so these are the values of the loaded tables; the last field has no
  // upper bound.
  const char* costs[] = {"100", "500", "2000", "10000"};
  const char* bands[] = {"100~5000", "500~20000", "2000~100000", "10000 or more"};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(dialog.costText[i]->text(), costs[i]);
    EXPECT_EQ(dialog.coinLimitText[i]->text(), bands[i]);
  }
}

TEST_F(OnlineFieldTest, QuickStartTakesTheHighestFieldTheCoinsReach) {
  Fields({0, 1000, 5000}, {0, 1000, 5000}, {-1, -1, -1});
  struct Case {
    int coins, field;
  } cases[] = {{800, 0}, {3000, 1}, {5000, 2}, {0, 0}};
  // 3000 reaches 1000 but not 5000 and gets field 1; 5000 reaches its bound exactly and gets field
  // 2. Cost and lower bound are equal here, so the cases hold for either.
  for (const Case& c : cases) EXPECT_EQ(ChooseFieldDialog::QuickStartField(c.coins), c.field);

  net.Script("Desk.Join", Outcome::Success, DeskJson(9300, 3));
  SetCoins(3000);
  OpenFields().OnQuickStartClick();
  EXPECT_EQ(ChooseFieldDialog::CurField, 1);
  EXPECT_EQ(Joins(), std::vector<std::string>{R"({"mode":3,"index":1})"});
}

TEST_F(OnlineFieldTest, CoinsEqualToTheCostJoinAndOneLessOpensTheShortage) {
  // With a lower bound of 0 and no upper one, the cost alone decides: field 1 costs 500, so 499 is
  // one short.
  Fields({100, 500}, {0, 0}, {-1, -1});
  net.Script("Desk.Join", Outcome::Success, DeskJson(9300, 4));
  SetCoins(499);
  OpenFields(OnlineGameMode::Normal20).OnFieldClick(1);
  EXPECT_TRUE(Joins().empty());
  CoinNotEnoughDialog* shortage = Top<CoinNotEnoughDialog>();
  ASSERT_NE(shortage, nullptr);
  EXPECT_EQ(shortage->_mode, OnlineGameMode::Normal20);
  // Closes the shortage dialog, so that the field dialog is found as the top one below.
  stack->Back(true);

  SetCoins(500);
  Top<ChooseFieldDialog>()->OnFieldClick(1);
  EXPECT_EQ(Joins(), std::vector<std::string>{R"({"mode":4,"index":1})"});
  EXPECT_EQ(Top<ChooseFieldDialog>(), nullptr) << "the dialog closes before the join";
  driver.Step();
  ASSERT_NE(GameBoard::Ins(), nullptr);
  EXPECT_EQ(GameBoard::Ins()->deskInfo->id, 9300);
}

TEST_F(OnlineFieldTest, FieldIndexesOutsideTheTablesAreRefused) {
  Fields({100, 500}, {0, 0}, {-1, -1});
  SetCoins(100000);
  ChooseFieldDialog& dialog = OpenFields();
  // Started after the dialog opened, so the three errors counted below are those of the clicks on
  // 2 and -1 and of the check with field 7.
  runtime::LogCapture log;
  dialog.OnFieldClick(2);
  dialog.OnFieldClick(-1);
  EXPECT_TRUE(Joins().empty());
  ChooseFieldDialog::CurField = 7;
  EXPECT_FALSE(ChooseFieldDialog::CheckCanEnter());
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, "no coin field"), 3);
  EXPECT_FALSE(dialog.fieldBtns[2]->gameObject().activeSelf()) << "no field for the slot";
  EXPECT_TRUE(dialog.fieldBtns[1]->gameObject().activeSelf());
}

TEST_F(OnlineFieldTest, UnequalFieldListsOfferOnlyTheirCommonFields) {
  // The lower bounds hold three entries against four costs, so fields 0 to 2 exist. Slot 3 is
  // hidden, its band is empty, and 100000 coins stop at field 2 although the fourth cost is 10000.
  Fields({100, 500, 2000, 10000}, {100, 500, 2000}, {-1, -1, -1, -1});
  runtime::LogCapture log;
  ChooseFieldDialog& dialog = OpenFields();
  EXPECT_GE(log.Count(runtime::LogLevel::Error, "differ in length"), 1);
  EXPECT_EQ(ChooseFieldDialog::FieldCount(Sys()), 3);
  EXPECT_FALSE(dialog.fieldBtns[3]->gameObject().activeSelf());
  EXPECT_EQ(ChooseFieldDialog::GetCoinLimitStr(3), "");
  EXPECT_EQ(ChooseFieldDialog::QuickStartField(100000), 2);
}

TEST_F(OnlineFieldTest, ShortageDialogOffersTheFirstFieldTheShopAndAVideo) {
  int shops = 0;
  OnlineLobbyLinks::Ins().OpenCoinShop = [&] { shops++; };
  // The reply is held back, so the checks after the click see the state while the join is still
  // running. The field starts at 2, which makes the reset to 0 visible.
  net.Hold("Desk.Join");
  ChooseFieldDialog::CurField = 2;
  OpenFields();
  CoinNotEnoughDialog::Show(OnlineGameMode::Normal10);
  driver.Step();
  CoinNotEnoughDialog* shortage = Top<CoinNotEnoughDialog>();
  ASSERT_NE(shortage, nullptr);
  EXPECT_EQ(shortage->coinLabel->text(), std::to_string(CoinNotEnoughDialog::AdCoin()));
  EXPECT_EQ(shortage->goAd->gameObject().activeSelf(), client->Config->SupportIAA);

  shortage->OnPrimaryFieldClick();
  EXPECT_EQ(ChooseFieldDialog::CurField, 0);
  EXPECT_EQ(Joins(), std::vector<std::string>{R"({"mode":3,"index":0})"});
  EXPECT_NE(Top<ChooseFieldDialog>(), nullptr) << "the field choice stays while the join runs";

  CoinNotEnoughDialog::Show(OnlineGameMode::Normal10);
  driver.Step();
  Top<CoinNotEnoughDialog>()->OnToShopClick();
  EXPECT_EQ(shops, 1);
  EXPECT_NE(Top<ChooseFieldDialog>(), nullptr);
}

}  // namespace
}  // namespace xq::game
