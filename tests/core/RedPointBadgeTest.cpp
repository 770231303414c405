// The badge component over the registry: what it asks, when, and what an
// update event may change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client/EventManager.h"
#include "core/client/RedPointSystem.h"
#include "core/links/ClientLink.h"
#include "core/links/Events.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"

using namespace xq::core;
using xq::runtime::GameObject;

namespace {

// Checks when a red-point badge asks its registered tests and how the answers switch its game
// object on or off. A test registers answers for some kinds, creates a badge that carries a list
// of kinds, and then fires update events. The shared vector calls records the kinds asked, in
// order, so both the questions and the resulting active state can be compared. The registry, the
// event and the scene are global, which is why set-up and tear-down reset the scene around each
// test.
class RedPointBadge : public ::testing::Test {
 protected:
  void SetUp() override {
    ClientLink::SetClientExists(true);
    xq::runtime::Scene::Reset();
    RedPointSystem::Register();
    calls.clear();
  }
  void TearDown() override {
    // The scene is reset first, which destroys badges a test left behind; only then must the
    // listener count be zero.
    xq::runtime::Scene::Reset();
    EXPECT_EQ(Events::Ins().ListenerCount(EventManager::RedPoint_UpdateEvent), 0u)
        << "a destroyed badge stops listening";
    ClientLink::SetClientExists(false);
  }

  // Registers a test of the kind answering *value, counting its calls.
  void Use(RedPointEnum kind, const bool* value) {
    // The answer is read through the pointer each time, so a test can flip its bool later without
    // registering again. The bool must live as long as the kind may be asked.
    RedPointSystem::RedPointRegister(kind, [this, kind, value] {
      calls.push_back(kind);
      return *value;
    });
  }
  RedPointSystem* Badge(std::vector<RedPointEnum> kinds) {
    GameObject* go = GameObject::Create("Red");
    // Inactive while it is assembled: the badge evaluates itself on first activation, and TypeList
    // has to be filled by then.
    go->SetActive(false);
    auto* badge = go->AddComponent<RedPointSystem>();
    badge->TypeList = std::move(kinds);
    go->SetActive(true);  // first active: created, evaluates itself
    return badge;
  }
  static void Fire(RedPointEnum kind) { EventManager::RedPoint_UpdateEvent.Trigger({kind}); }

  std::vector<RedPointEnum> calls;
};

TEST_F(RedPointBadge, EvaluatesWhenCreatedAndOnUpdatesOfItsKinds) {
  bool sign = true, wheel = false, gift = true;
  struct Case {
    const char* name;
    std::vector<RedPointEnum> kinds;
    bool shownAtStart;
  };
  // TimeGift answers true but is no kind of these badges.
  Use(RedPointEnum::TimeGift, &gift);
  const std::vector<Case> cases = {
      {"empty list", {}, false},
      {"sign and wheel", {RedPointEnum::Sign, RedPointEnum::LuckyTurn}, true},
      {"a kind without a test", {RedPointEnum::OnlineGift}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(RedPointEnum::Sign, &sign);
    Use(RedPointEnum::LuckyTurn, &wheel);
    // The previous round ended with sign false, so the answers are set again before the new badge
    // evaluates itself.
    sign = true;
    wheel = false;
    RedPointSystem* badge = Badge(c.kinds);
    EXPECT_EQ(badge->gameObject().activeSelf(), c.shownAtStart);
    // A kind the badge does not carry asks nothing and changes nothing.
    calls.clear();
    // The answer changes without an event of its own. If the badge reacted to TimeGift, the sign
    // and wheel badge would go dark and calls would not be empty.
    sign = false;
    Fire(RedPointEnum::TimeGift);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(badge->gameObject().activeSelf(), c.shownAtStart);
    // An event without arguments changes nothing either.
    EventManager::RedPoint_UpdateEvent.Trigger({});
    // The argument spells a kind's name but is a string, not a RedPointEnum, so it is ignored too.
    EventManager::RedPoint_UpdateEvent.Trigger({std::string("Sign")});
    EXPECT_TRUE(calls.empty());
    // None re-evaluates every kind of every badge.
    Fire(RedPointEnum::None);
    // Both answers are false by now, so the lit badge of the second case goes dark and the other
    // two stay dark.
    EXPECT_FALSE(badge->gameObject().activeSelf());
    // Removed here so that the next round's events reach only that round's badge.
    GameObject::DestroyImmediate(&badge->gameObject());
  }
}

TEST_F(RedPointBadge, TheWalkStopsAtTheFirstTrueTestAndAHiddenBadgeComesBack) {
  bool sign = true, wheel = false;
  Use(RedPointEnum::Sign, &sign);
  Use(RedPointEnum::LuckyTurn, &wheel);
  RedPointSystem* badge = Badge({RedPointEnum::Sign, RedPointEnum::LuckyTurn});
  // Sign answers true, so LuckyTurn is not asked at all.
  EXPECT_EQ(calls, std::vector<RedPointEnum>{RedPointEnum::Sign});
  EXPECT_TRUE(badge->gameObject().activeSelf());

  // The wheel's update keeps the badge lit by the sign-in.
  calls.clear();
  Fire(RedPointEnum::LuckyTurn);
  // An update does not ask just the kind it names: the walk starts again at the head of the list
  // and stops at Sign.
  EXPECT_EQ(calls, std::vector<RedPointEnum>{RedPointEnum::Sign});
  EXPECT_TRUE(badge->gameObject().activeSelf());

  sign = false;
  Fire(RedPointEnum::Sign);
  EXPECT_FALSE(badge->gameObject().activeSelf());
  wheel = true;
  calls.clear();
  Fire(RedPointEnum::LuckyTurn);
  // Sign is now false, so the walk goes on to LuckyTurn, whose true answer shows the badge again.
  EXPECT_EQ(calls, (std::vector<RedPointEnum>{RedPointEnum::Sign, RedPointEnum::LuckyTurn}));
  EXPECT_TRUE(badge->gameObject().activeSelf()) << "the listener stays while hidden";
}

TEST_F(RedPointBadge, AReplacedTestIsTheOnlyOneAskedAndADestroyedBadgeStopsListening) {
  bool first = true, second = false;
  Use(RedPointEnum::Sign, &first);
  RedPointSystem* badge = Badge({RedPointEnum::Sign});
  EXPECT_TRUE(badge->gameObject().activeSelf());
  int secondCalls = 0;
  // Has its own counter instead of going through Use, so calls staying empty proves that the first
  // test is no longer asked.
  RedPointSystem::RedPointRegister(RedPointEnum::Sign, [&] {
    secondCalls++;
    return second;
  });
  calls.clear();
  Fire(RedPointEnum::Sign);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(secondCalls, 1);
  EXPECT_FALSE(badge->gameObject().activeSelf());

  GameObject::DestroyImmediate(&badge->gameObject());
  Fire(RedPointEnum::Sign);
  // The count stays at 1, so the event no longer reaches the destroyed badge.
  EXPECT_EQ(secondCalls, 1);
}

TEST_F(RedPointBadge, ATestThatThrowsLeavesTheBadgeAsItWas) {
  bool sign = true;
  Use(RedPointEnum::Sign, &sign);
  RedPointSystem* badge = Badge({RedPointEnum::Sign});
  RedPointSystem::RedPointRegister(RedPointEnum::Sign,
                                   []() -> bool { throw std::runtime_error("broken"); });
  // The exception must not leave the trigger, as it would fail the test here. The badge was lit by
  // the earlier true answer and keeps that state.
  Fire(RedPointEnum::Sign);
  EXPECT_TRUE(badge->gameObject().activeSelf());
}

TEST_F(RedPointBadge, ALayoutNamesItsKindsByMemberName) {
  auto built = xq::runtime::LayoutLoader::FromText(
      R"({"name": "Red", "components": [{"type": "RedPointSystem", "TypeList": ["Sign", "LuckyTurn"]}]})",
      "test");
  ASSERT_TRUE(built.ok()) << built.error;
  auto* badge = built.root->GetComponent<RedPointSystem>();
  ASSERT_NE(badge, nullptr);
  // The names become enum values in the order of the layout, which matters because the walk
  // follows the list.
  EXPECT_EQ(badge->TypeList,
            (std::vector<RedPointEnum>{RedPointEnum::Sign, RedPointEnum::LuckyTurn}));
}

}  // namespace
