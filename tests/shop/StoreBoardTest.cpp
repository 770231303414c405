// The store board: its price texts by build and language, the bamboo
// counter that follows the player's bamboo, and its opening by name.

#include <gtest/gtest.h>

#include <string>

#include "core/player/MeInfo.h"
#include "shop/ShopScreensFixture.h"
#include "shop/activity/ScreensByName.h"
#include "shop/store/StoreBoard.h"

namespace xq::shop {
namespace {

using framework::LanguageEnum;

TEST(StoreListItem, PriceTextsByBuildAndLanguage) {
  struct Case {
    bool tavona;
    LanguageEnum lang;
    const char* text;
  };
  const Case cases[] = {
      {false, LanguageEnum::zh, "￥6"},    {false, LanguageEnum::zht, "$0.99"},
      {false, LanguageEnum::en, "$0.99"},  {false, LanguageEnum::vi, "$0.99"},
      {true, LanguageEnum::en, "600晶币"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StoreListItem::PriceText(6, 0.99f, c.tavona, c.lang), c.text);
  }
}

class StoreScreens : public test::ShopScreens {};

TEST_F(StoreScreens, CounterFollowsTheBambooAndPulsesOnlyWhileShown) {
  Start();
  StoreBoard::Register();
  LoginBag(R"({"b":{"id":11,"amount":15}})");
  ASSERT_TRUE(ScreensByName::Show("StoreBoard"));  // as an activity banner opens it
  driver.Step();
  StoreBoard* board = Top<StoreBoard>(0);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->bambooCountText->text(), "15");
  EXPECT_EQ(board->awardBambooText->text(), "X100");

  client->Player->Me()->Bamboo->SetAmount(115);
  EXPECT_EQ(board->bambooCountText->text(), "115");
  EXPECT_EQ(board->pulses, 1);

  // Covered, the board still counts, without the pulse.
  framework::AppStacks::Menu()->Cover({"UI/AlphaBG"}, false, {});
  driver.Step();
  client->Player->Me()->Bamboo->SetAmount(40);
  EXPECT_EQ(board->bambooCountText->text(), "40");
  EXPECT_EQ(board->pulses, 1);
}

}  // namespace
}  // namespace xq::shop
