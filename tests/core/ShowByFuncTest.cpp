/*
 * Checks that a ShowByFunc component asks a named bool query of another object's component and
 * switches objects on or off by the answer. The fixture registers two queries for a small test
 * screen, and each test points a component at that screen through InvokeTarget and FuncName. Two
 * tests call Apply directly; the last leaves it to the first frame.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/ads/ShowByFunc.h"
#include "runtime/core/Log.h"
#include "runtime/scene/UiTestDriver.h"

namespace xq::core {
namespace {

using runtime::GameObject;

// A screen with a named query.
class QueryScreen final : public runtime::ComponentOf<QueryScreen> {
 public:
  // The first argument of RegisterQuery has to match this name; it also appears in the logged
  // errors.
  static constexpr const char* kTypeName = "QueryScreen";
  bool answer = true;
};

class ShowByFuncTest : public ::testing::Test {
 protected:
  // The registry is static and would outlive the fixture, so the destructor clears what is
  // registered here.
  ShowByFuncTest() {
    // The cast is unchecked: it relies on the query being run only on the component type it is
    // registered for.
    ShowByFunc::RegisterQuery("QueryScreen", "IsChinese", [](runtime::Component& c) -> std::any {
      return static_cast<QueryScreen&>(c).answer;
    });
    // An int inside the std::any, to reach the branch for answers that are not bool.
    ShowByFunc::RegisterQuery("QueryScreen", "Count",
                              [](runtime::Component&) -> std::any { return 3; });
  }
  ~ShowByFuncTest() override { ShowByFunc::ClearQueries(); }

  runtime::UiTestDriver ui;
  runtime::LogCapture log;
};

TEST_F(ShowByFuncTest, AppliesTheQueryToItsTargetsOrItself) {
  struct Case {
    bool answer, show;
    bool withTargets;
    bool expected;
  };
  // The expected state is answer == show, so a false answer with show false switches the objects
  // on. The last two cases have no targets and apply the same rule to the holder.
  const Case cases[] = {
      {true, true, true, true},   {false, true, true, false}, {true, false, true, false},
      {false, false, true, true}, {true, true, false, true},  {false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.answer) + std::to_string(c.show) + std::to_string(c.withTargets));
    GameObject* screen = GameObject::Create("Screen");
    screen->AddComponent<QueryScreen>()->answer = c.answer;
    GameObject* holder = GameObject::Create("Holder", screen);
    GameObject* a = GameObject::Create("A", holder);
    GameObject* b = GameObject::Create("B", holder);
    auto* w = holder->AddComponent<ShowByFunc>();
    w->InvokeTarget = runtime::Ref<GameObject>(screen);
    w->FuncName = "IsChinese";
    w->Show = c.show;
    if (c.withTargets) w->Targets = {"A", "B"};
    w->Apply();
    if (c.withTargets) {
      EXPECT_EQ(a->activeSelf(), c.expected);
      EXPECT_EQ(b->activeSelf(), c.expected);
      // With targets named, the component's own object is left alone.
      EXPECT_TRUE(holder->activeSelf());
    } else {
      EXPECT_EQ(holder->activeSelf(), c.expected);
    }
    GameObject::Destroy(screen);
    ui.Step();
  }
}

TEST_F(ShowByFuncTest, MissingOrNonBoolQueriesAreLoggedAndChangeNothing) {
  GameObject* screen = GameObject::Create("Screen");
  screen->AddComponent<QueryScreen>();
  auto* w = GameObject::Create("Holder", screen)->AddComponent<ShowByFunc>();
  w->InvokeTarget = runtime::Ref<GameObject>(screen);
  w->FuncName = "NoSuchQuery";
  w->Apply();
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, "ShowByFunc: QueryScreen.NoSuchQuery not found!"),
            1);
  w->FuncName = "Count";
  w->Apply();
  EXPECT_EQ(
      log.Count(runtime::LogLevel::Error, "ShowByFunc: QueryScreen.Count should return bool!"), 1);
  // No targets are set, so a failed query treated as false would have hidden this object.
  EXPECT_TRUE(w->gameObject().activeSelf());
}

// Nothing calls Apply here. The fields are set after AddComponent, and the first frame still picks
// them up; Show keeps its default, under which a false answer hides.
TEST_F(ShowByFuncTest, RunsAtCreation) {
  GameObject* screen = GameObject::Create("Screen");
  screen->AddComponent<QueryScreen>()->answer = false;
  auto* w = GameObject::Create("Holder", screen)->AddComponent<ShowByFunc>();
  w->InvokeTarget = runtime::Ref<GameObject>(screen);
  w->FuncName = "IsChinese";
  ui.Step();
  EXPECT_FALSE(w->gameObject().activeSelf());
}

}  // namespace
}  // namespace xq::core
