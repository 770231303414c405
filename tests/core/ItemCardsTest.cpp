/*
 * Drives the usable cards and skins against a scripted network and compares the request sent, the
 * callback result and the bag count afterwards. LoginBag fills the bag from JSON, net.Script sets
 * the answer for one action, and net.sent records what went out. Use on a bag entry checks the
 * held amount before sending, while OnUse on a table row goes ahead with nothing held. Replies
 * arrive within the call unless net.Hold keeps them back, so results can be read on the next line.
 */
#include <gtest/gtest.h>

#include "core/PlayerTestSupport.h"
#include "core/player/MeInfo.h"

namespace xq::core::test {
namespace {

class ItemCards : public PlayerFixture {};

// Every card asks the server once; only a success changes the bag.
TEST_F(ItemCards, EachCardSendsItsRequestAndAppliesOnlyASuccess) {
  // The count after a success is the number in the reply, not a subtraction made by the client:
  // the second row uses 1 of 5 and still ends at 0, because the server answered 0.
  struct Case {
    int itemId;
    int useAmount;
    const char* action;
    const char* param;
    const char* reply;
    int after;  // the entry's amount after a success
  } cases[] = {
      {20, 2, "Item.UseUndo", R"({"amount":2})", R"({"amount":3})", 3},
      {20, 1, "Item.UseUndo", R"({"amount":1})", R"({"amount":0})", 0},
      {21, 1, "Item.UseTipCard", R"({"amount":1})", R"({"amount":4})", 4},
      {23, 1, "Item.UseResetGame", R"({"id":23})", R"({"amount":1})", 1},
      {22, 1, "Item.UseChangeName", R"({"name":"新名字"})", R"({"name":"新名字","amount":1})", 1},
  };
  for (const Case& c : cases) {
    for (Outcome o : {Outcome::Success, Outcome::Refusal, Outcome::NetError}) {
      SCOPED_TRACE(testing::Message() << c.action << " " << OutcomeName(o));
      LoginBag(R"({"a":{"id":20,"amount":5},"b":{"id":21,"amount":5},"c":{"id":22,"amount":2},
                   "d":{"id":23,"amount":2}})");
      const int before = Amount(c.itemId);
      net.sent.clear();
      net.Script(c.action, o, c.reply);
      // Left unset until the callback runs, so a callback that never came differs from one that
      // reported false.
      std::optional<bool> result;
      bag->Item(c.itemId)->Use(c.useAmount, {"新名字"}, [&](bool ok) { result = ok; });
      ASSERT_EQ(net.sent.size(), 1u);
      EXPECT_EQ(net.sent[0].action, c.action);
      EXPECT_EQ(net.sent[0].param->ToString(), json::JToken::Parse(c.param)->ToString());
      EXPECT_TRUE(net.sent[0].block);
      ASSERT_TRUE(result);
      EXPECT_EQ(*result, o == Outcome::Success);
      EXPECT_EQ(Amount(c.itemId), o == Outcome::Success ? c.after : before);
    }
  }
}

TEST_F(ItemCards, RenameSetsTheNameBeforeTheEventFires) {
  LoginBag(R"({"c":{"id":22,"amount":1}})");
  player->Me()->Name = "旧名";
  std::vector<std::string> seen;
  PlayerModule::EventMineInfoChanged.Register(
      [&](const ClientEvent&, const EventArgs&) { seen.push_back("info " + player->Me()->Name); });
  // The count is read inside the handler to pin down the order: the card entry already holds the
  // reply's 0 when this event fires.
  PlayerModule::EventChangeName.Register([&](const ClientEvent&, const EventArgs&) {
    seen.push_back("name " + player->Me()->Name + " cards " + std::to_string(Amount(22)));
  });
  for (Outcome o : {Outcome::Refusal, Outcome::NetError}) {
    net.Script("Item.UseChangeName", o);
    items->Item(22)->OnUse(1, {"新名"}, nullptr);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(player->Me()->Name, "旧名");
  }
  net.Script("Item.UseChangeName", Outcome::Success, R"({"name":"新名","amount":0})");
  bag->Item(22)->Use(1, {"新名"});
  EXPECT_EQ(seen, (std::vector<std::string>{"info 新名", "name 新名 cards 0"}));
}

TEST_F(ItemCards, SkinsAskWithTheirOwnIdAndTheSkinModuleTakesASuccess) {
  struct Case {
    int skinId;
    const char* action;
  } cases[] = {
      {102, "Item.UseSkin"}, {202, "Item.UseSkin"}, {302, "Item.UseSkin"}, {402, "Item.UseRing"}};
  LoginBag("{}");  // the player holds none of them; the server decides
  for (const Case& c : cases) {
    for (Outcome o : {Outcome::Success, Outcome::Refusal, Outcome::NetError}) {
      SCOPED_TRACE(testing::Message() << c.skinId << " " << OutcomeName(o));
      net.sent.clear();
      screens.skinsUsed.clear();
      net.Script(c.action, o);
      std::optional<bool> result;
      items->Item(c.skinId)->OnUse(1, {}, [&](bool ok) { result = ok; });
      ASSERT_EQ(net.sent.size(), 1u);
      EXPECT_EQ(net.sent[0].action, c.action);
      EXPECT_EQ(net.sent[0].param->ToString(), "{\"id\":" + std::to_string(c.skinId) + "}");
      EXPECT_EQ(result, o == Outcome::Success);
      EXPECT_EQ(screens.skinsUsed,
                o == Outcome::Success ? std::vector<int>{c.skinId} : std::vector<int>{});
    }
  }
  items->Item(101)->OnUse(1, {}, nullptr);  // no callback is fine
}

TEST_F(ItemCards, UndoWithNoCardsSendsNothing) {
  LoginBag("{}");
  std::optional<bool> result;
  // Acquiring makes an entry with amount 0, so asking for 1 is refused with false during the call.
  bag->AcquireItemInfo(ItemType::BackCard)->Use(1, {}, [&](bool ok) { result = ok; });
  EXPECT_EQ(result, false);
  EXPECT_TRUE(net.sent.empty());
}

TEST_F(ItemCards, AReplyThatDoesNotSayHowManyLeavesTheCountAlone) {
  LoginBag(R"({"a":{"id":20,"amount":5}})");
  // The reply has no amount member, so the use still counts as a success and the 5 stays, neither
  // lowered to 4 nor set to 1.
  net.Script("Item.UseUndo", Outcome::Success, R"({"left":1})");
  std::optional<bool> result;
  bag->Item(20)->Use(1, {}, [&](bool ok) { result = ok; });
  EXPECT_EQ(result, true);
  EXPECT_EQ(Amount(20), 5);
}

TEST_F(ItemCards, AReplyAfterTheClientHasGoneIsDropped) {
  LoginBag(R"({"a":{"id":20,"amount":5}})");
  // The reply is held across Destroy, so it finds its client gone; the callback is then not run at
  // all, not even with a failure.
  net.Hold("Item.UseUndo");
  int calls = 0;
  bag->Item(20)->Use(1, {}, [&](bool) { calls++; });
  Client::Destroy();
  net.Release();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace xq::core::test
