/*
 * Exercises the screen stack through small test screens that write their callbacks to a shared
 * journal, which the tests compare in exact order. Cover opens a new page and Overlay adds a group
 * to the current page; Back and BackTo close groups again. Their bool argument decides whether a
 * closed instance is destroyed (true) or kept for reuse (false). Tests usually build a stack,
 * clear the journal, perform one operation and then compare, so that the setup's callbacks don't
 * count. Destruction is deferred, which is why some tests step the driver before checking.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "runtime/core/Log.h"

namespace xq::framework::testing {
namespace {

using runtime::GameObject;
using runtime::LogCapture;
using runtime::LogLevel;
using runtime::Ref;

// One list shared by all test screens, returned by reference so that callers can append to it or
// clear it in place.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}
// Returned by reference, which lets the fixture reset it by assignment.
int& AwakeCount() {
  static int n = 0;
  return n;
}

// Writes every stack and pool callback to the journal as "<object>:<event>".
class Probe : public runtime::ComponentOf<Probe, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "Probe";
  void OnUISpawned() override { Note("spawned"); }
  void OnUIDespawn() override { Note("despawn"); }
  void OnUIShow(const UIArgs&) override { Note("show"); }
  void OnUIClose() override { Note("close"); }
  // The flag tells the two causes apart: true when a new page covers this one, false when a group
  // is laid over it.
  void OnUIPause(bool cover) override { Note(cover ? "pause(cover)" : "pause(overlay)"); }
  void OnUIResume(bool fromCover) override {
    Note(fromCover ? "resume(cover)" : "resume(overlay)");
  }

 protected:
  // Creation is counted apart from the journal, so a reused instance can be told from a new one:
  // both report "spawned", but only a new one raises this count.
  void Awake() override { AwakeCount()++; }
  // The name is that of the spawned object, the last part of its template path, so a screen from
  // "UI/A" writes "A:show".
  void Note(const std::string& what) { Journal().push_back(gameObject().name() + ":" + what); }
};

// A screen with a typed argument handler.
class ArgScreen final : public runtime::ComponentOf<ArgScreen, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "ArgScreen";
  ArgScreen() { SetShowArgsHandler(&ArgScreen::OnUIShowArgs); }
  // The copy constructor registers the handler as well, so an instance made by copying also
  // receives typed arguments.
  ArgScreen(const ArgScreen& o) : ComponentOf(o) { SetShowArgsHandler(&ArgScreen::OnUIShowArgs); }
  // Runs after OnUIShow, and only when the arguments fit this signature.
  void OnUIShowArgs(std::string title, int count) {
    this->title = title;
    this->count = count;
    Journal().push_back("args:" + title + "," + std::to_string(count));
  }
  void OnUIShow(const UIArgs&) override { Journal().push_back("args:show"); }
  std::string title;
  int count = 0;
};

class Single final : public runtime::ComponentOf<Single, SingleUiBehaviour<Single>> {
 public:
  static constexpr const char* kTypeName = "Single";
};

// Closes itself and opens another screen from its show hook.
class Bounce final : public runtime::ComponentOf<Bounce, UIBehaviour> {
 public:
  static constexpr const char* kTypeName = "Bounce";
  void OnUIShow(const UIArgs&) override {
    // The stack is held in a local variable, so nothing of this object is touched after Back(true)
    // has closed it.
    UIMod<>* menu = AppStacks::Menu();
    menu->Back(true);
    menu->Overlay({"UI/B"});
  }
};

class UIStackTest : public UiFixture {
 public:
  UIStackTest() {
    // The journal and the counter are static and outlive a fixture, so each test starts by
    // resetting them.
    Journal().clear();
    AwakeCount() = 0;
    for (const char* n : {"A", "B", "C"})
      UITemplates::Register(std::string("UI/") + n, [](GameObject& o) { o.AddComponent<Probe>(); });
    UITemplates::Register("UI/Args", [](GameObject& o) { o.AddComponent<ArgScreen>(); });
    UITemplates::Register("UI/Single", [](GameObject& o) { o.AddComponent<Single>(); });
  }
  Ref<UIGroup> Cover(const char* name, const UIArgs& args = {}) {
    return stack->Cover({std::string("UI/") + name}, false, args);
  }
  Ref<UIGroup> Overlay(const char* name, const UIArgs& args = {}) {
    return stack->Overlay({std::string("UI/") + name}, args);
  }
  // The group must still be open. at(0) throws on a group without items instead of reading past
  // the end.
  GameObject* InstanceOf(const Ref<UIGroup>& g) { return g->items.at(0).Instance.get(); }
};

struct Sequence {
  const char* name;
  // Builds the stack; the journal is cleared after it.
  std::function<void(UIStackTest&, std::map<std::string, Ref<UIGroup>>&)> setup;
  // Receives the same map that setup filled, so it can name a group opened earlier, even one that
  // has since closed.
  std::function<void(UIStackTest&, std::map<std::string, Ref<UIGroup>>&)> act;
  // The whole journal of act, in order; an extra callback fails the row just as a missing one
  // does.
  std::vector<std::string> expected;
};

TEST_F(UIStackTest, CallbackSequencesOfEveryOperation) {
  using Groups = std::map<std::string, Ref<UIGroup>>;
  // Going back to A from here closes C, then B. A then gets resume(cover), since its page is
  // uncovered, and resume(overlay), since B no longer lies over it. B gets no resume because it is
  // closed on the way.
  auto three = [](UIStackTest& t, Groups& g) {  // A | B over A, then C on its own page
    g["A"] = t.Cover("A");
    g["B"] = t.Overlay("B");
    g["C"] = t.Cover("C");
  };
  auto stacked = [](UIStackTest& t, Groups& g) {  // one page: A, B, C
    g["A"] = t.Cover("A");
    g["B"] = t.Overlay("B");
    g["C"] = t.Overlay("C");
  };
  const std::vector<Sequence> table = {
      {"cover on empty stack",
       [](UIStackTest&, Groups&) {},
       [](UIStackTest& t, Groups&) { t.Cover("A"); },
       {"A:spawned", "A:show"}},
      {"overlay on empty stack",
       [](UIStackTest&, Groups&) {},
       [](UIStackTest& t, Groups&) { t.Overlay("A"); },
       {"A:spawned", "A:show"}},
      {"cover pauses every group of the page",
       [](UIStackTest& t, Groups& g) {
         // B's overlay has already paused A, but a cover still sends pause(cover) to both groups,
         // the lowest first.
         g["A"] = t.Cover("A");
         g["B"] = t.Overlay("B");
       },
       [](UIStackTest& t, Groups&) { t.Cover("C"); },
       {"A:pause(cover)", "B:pause(cover)", "C:spawned", "C:show"}},
      {"overlay pauses only the top group",
       [](UIStackTest& t, Groups& g) {
         // A was paused when B was laid over it, so the next overlay has just B to pause.
         g["A"] = t.Cover("A");
         g["B"] = t.Overlay("B");
       },
       [](UIStackTest& t, Groups&) { t.Overlay("C"); },
       {"B:pause(overlay)", "C:spawned", "C:show"}},
      {"back from an overlay resumes the group beneath",
       stacked,
       [](UIStackTest& t, Groups&) { t.stack->Back(true); },
       {"C:close", "C:despawn", "B:resume(overlay)"}},
      {"back popping a page resumes all of the page beneath",
       three,
       [](UIStackTest& t, Groups&) { t.stack->Back(true); },
       {"C:close", "C:despawn", "A:resume(cover)", "B:resume(cover)"}},
      {"back-to within a page",
       stacked,
       [](UIStackTest& t, Groups& g) { t.stack->BackTo(g["A"].get(), true); },
       {"C:close", "C:despawn", "B:close", "B:despawn", "A:resume(overlay)"}},
      {"back-to across pages sends both resumes, cover first",
       three,
       [](UIStackTest& t, Groups& g) { t.stack->BackTo(g["A"].get(), true); },
       {"C:close", "C:despawn", "B:close", "B:despawn", "A:resume(cover)", "A:resume(overlay)"}},
      {"back-to landing on a page's top group",
       three,
       [](UIStackTest& t, Groups& g) { t.stack->BackTo(g["B"].get(), true); },
       {"C:close", "C:despawn", "A:resume(cover)", "B:resume(cover)"}},
      {"back-to the top group does nothing",
       three,
       [](UIStackTest& t, Groups& g) { t.stack->BackTo(g["C"].get(), true); },
       {}},
      {"back-to a closed group empties the stack without resumes",
       [](UIStackTest& t, Groups& g) {
         g["A"] = t.Cover("A");
         g["B"] = t.Overlay("B");
         // B is closed before the operation under test, so its handle matches no open group. The
         // search runs through the whole stack, and A is closed without a resume first.
         t.stack->Back(true);
       },
       [](UIStackTest& t, Groups& g) { t.stack->BackTo(g["B"].get(), true); },
       {"A:close", "A:despawn"}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    while (!stack->Pages().empty()) stack->Back(true);
    Groups groups;
    // The rows share one stack, emptied just above, so the order of the table doesn't matter.
    // Clearing the journal after setup also drops the callbacks of that emptying.
    row.setup(*this, groups);
    Journal().clear();
    row.act(*this, groups);
    EXPECT_EQ(Journal(), row.expected);
  }
}

TEST_F(UIStackTest, CoverHidesThePageBeneathAndOverlayKeepsItVisible) {
  auto a = Cover("A");
  auto b = Overlay("B");
  EXPECT_TRUE(InstanceOf(a)->activeSelf());
  auto c = Cover("C");
  // Covering switches off the instances of the whole page, B's overlay included, and going back
  // switches both on again.
  EXPECT_FALSE(InstanceOf(a)->activeSelf());
  EXPECT_FALSE(InstanceOf(b)->activeSelf());
  stack->Back(true);
  EXPECT_TRUE(InstanceOf(a)->activeSelf());
  EXPECT_TRUE(InstanceOf(b)->activeSelf());
  EXPECT_FALSE(c);  // the closed group reads as gone
  EXPECT_TRUE(stack->IsTopLayer(b.get()));
  EXPECT_FALSE(stack->IsTopLayer(a.get()));
}

TEST_F(UIStackTest, GroupsHaveAStretchedContainerUnlessTurnedOff) {
  auto a = Cover("A");
  ASSERT_TRUE(a->gameObject);
  EXPECT_EQ(a->gameObject->name(), "Group");
  EXPECT_EQ(InstanceOf(a)->parentObject(), a->gameObject.get());
  EXPECT_EQ(a->gameObject->transform().anchorMax(), (runtime::Vector2{1, 1}));
  // The flag is changed after A's group was made and takes effect for B's, whose instance then
  // sits directly under the stack's object.
  stack->CreateGroupGameObject = false;
  auto b = Overlay("B");
  EXPECT_FALSE(b->gameObject);
  EXPECT_EQ(InstanceOf(b)->parentObject(), &stack->gameObject());
}

TEST_F(UIStackTest, RootGroupIsNeverRemoved) {
  // One capture serves the whole test, so the expected counts run on: 1 for the empty stack, 2 for
  // the refused root, 3 for the failed search.
  LogCapture cap;
  stack->Back(true);  // empty stack
  EXPECT_EQ(cap.Count(LogLevel::Error, UIStack::kNothingToBack), 1);

  // Marking A as the root makes it the floor of the stack. Back still closes B above it, but the
  // next Back logs an error and sends no callbacks.
  stack->rootGroup = Cover("A");
  auto b = Overlay("B");
  stack->Back(true);
  Journal().clear();
  stack->Back(true);
  EXPECT_EQ(cap.Count(LogLevel::Error, UIStack::kNothingToBack), 2);
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(stack->IsTopLayer(stack->rootGroup.get()));

  // Going back to a group that has left stops at the root and resumes it.
  Overlay("B");
  Journal().clear();
  // b refers to the first B, long closed, and not to the one just opened. The new B is closed in
  // the search, and A is resumed because it is the top again.
  stack->BackTo(b.get(), true);
  EXPECT_EQ(cap.Count(LogLevel::Error, UIStack::kNothingToBack), 3);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B:close", "B:despawn", "A:resume(overlay)"}));
}

TEST_F(UIStackTest, BackToOnEmptyStackLogsFail) {
  LogCapture cap;
  stack->BackTo(nullptr, true);
  EXPECT_EQ(cap.Count(LogLevel::Error, "fail"), 1);
}

TEST_F(UIStackTest, PooledScreenIsReusedWithNewArguments) {
  auto first = stack->Cover({"UI/Args"}, false, MakeArgs("one", 1));
  GameObject* instance = InstanceOf(first);
  EXPECT_EQ(instance->GetComponent<ArgScreen>()->title, "one");
  // false keeps the instance, switched off, for the next request of the same template.
  stack->Back(false);
  EXPECT_FALSE(instance->activeSelf());

  Journal().clear();
  auto again = stack->Cover({"UI/Args"}, false, MakeArgs(std::string("two"), 2));
  // The same object comes back, so the title and count from the first show have to be replaced by
  // the new arguments.
  EXPECT_EQ(InstanceOf(again), instance);
  EXPECT_TRUE(instance->activeSelf());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"args:show", "args:two,2"}));

  // A template instance closed with destroy is gone at the end of the frame.
  stack->Back(true);
  // Destruction waits for the end of the frame, so the step is needed before the pool is counted.
  driver.Step();
  EXPECT_EQ(stack->DespawnedCount(stack->GetPrefab("UI/Args")), 0u);
  auto third = stack->Cover({"UI/Args"}, false, MakeArgs("three", 3));
  EXPECT_NE(InstanceOf(third), nullptr);
}

TEST_F(UIStackTest, ReusedInstanceGetsSpawnedAgainButNoCreationHook) {
  auto a = Cover("A");
  GameObject* instance = InstanceOf(a);
  stack->Back(false);
  Journal().clear();
  auto again = Cover("A");
  EXPECT_EQ(InstanceOf(again), instance);
  // The creation hook ran once for two shows. Setup that must happen on each show therefore
  // belongs in the spawned or show callbacks.
  EXPECT_EQ(AwakeCount(), 1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:spawned", "A:show"}));
}

TEST_F(UIStackTest, MismatchedArgumentsAreALoggedErrorAndSkipTheHandler) {
  struct Case {
    const char* name;
    UIArgs args;
    const char* why;
  };
  // Argument positions count from 0, so "argument 1" is the second one, count. The type name is
  // libstdc++'s spelling of std::string, so this expected text depends on the standard library in
  // use.
  const std::vector<Case> cases = {
      {"too few", MakeArgs("x"), "expects 2 arguments, got 1"},
      {"wrong type", MakeArgs("x", "y"), "argument 1 is std::__cxx11::basic_string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture cap;
    Journal().clear();
    stack->Overlay({"UI/Args"}, c.args);
    // Bad arguments skip just the typed handler. The screen still opens and gets its plain show
    // callback.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"args:show"}));
    EXPECT_EQ(cap.Count(LogLevel::Error, c.why), 1);
  }
  // Numbers of another arithmetic type are converted.
  Journal().clear();
  // The double 2.0 is accepted for the int parameter and arrives as 2. The check looks at the last
  // entry because "args:show" comes before it.
  stack->Overlay({"UI/Args"}, MakeArgs("n", 2.0));
  EXPECT_EQ(Journal().back(), "args:n,2");
}

TEST_F(UIStackTest, MissingTemplateShowsNothing) {
  LogCapture cap;
  auto a = Cover("A");
  Journal().clear();
  // The first template exists, but one missing name refuses the whole group. The empty journal
  // shows that no new UI/A was spawned and that the open A was not even paused.
  auto g = stack->Overlay({"UI/A", "UI/Nope"});
  EXPECT_FALSE(g);
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(stack->IsTopLayer(a.get()));
  EXPECT_EQ(cap.Count(LogLevel::Error, "no screen template named UI/Nope"), 1);
}

TEST_F(UIStackTest, InstanceDestroyedBehindThePoolsBackIsSkipped) {
  auto a = Cover("A");
  GameObject* instance = InstanceOf(a);
  stack->Back(false);
  // The closed instance is still on the pool's books when it is destroyed here. The next Cover has
  // to notice the dead entry, log it once and build a new instance.
  GameObject::Destroy(instance);
  driver.Step();
  LogCapture cap;
  auto again = Cover("A");
  EXPECT_EQ(cap.Count(LogLevel::Error, "生成物体:A时出错"), 1);
  ASSERT_TRUE(again);
  EXPECT_NE(InstanceOf(again), nullptr);
}

TEST_F(UIStackTest, SingleInsFollowsTheLastShownOpenScreen) {
  auto first = Cover("Single");
  Single* lower = first->items[0].Instance->GetComponent<Single>();
  EXPECT_EQ(Single::Ins(), lower);
  Cover("A");  // covered screens stay current
  EXPECT_EQ(Single::Ins(), lower);
  // Two instances of the same screen are now open, and the one shown last becomes the current one.
  auto second = Overlay("Single");
  Single* upper = second->items[0].Instance->GetComponent<Single>();
  EXPECT_NE(upper, lower);
  EXPECT_EQ(Single::Ins(), upper);
  // The three calls close the upper screen, then A, then the lower one. Closing the current screen
  // clears Ins, and uncovering the lower one does not set it again, so callers must cope with null
  // while a Single is still open.
  stack->Back(true);
  EXPECT_EQ(Single::Ins(), nullptr);  // not the lower one
  stack->Back(true);
  EXPECT_EQ(Single::Ins(), nullptr);
  stack->Back(true);
  EXPECT_EQ(Single::Ins(), nullptr);
}

TEST_F(UIStackTest, ScreenKnowsWhetherItIsTheTopLayer) {
  auto a = Cover("A");
  auto* probe = InstanceOf(a)->GetComponent<Probe>();
  EXPECT_TRUE(probe->IsTopLayer());
  auto b = Overlay("B");
  EXPECT_FALSE(probe->IsTopLayer());
  stack->Back(true);
  EXPECT_TRUE(probe->IsTopLayer());
  EXPECT_EQ(probe->Group(), a.get());
  // A copy of a shown screen belongs to no group.
  GameObject* copy = GameObject::Instantiate(*InstanceOf(a));
  EXPECT_EQ(copy->GetComponent<Probe>()->Group(), nullptr);
  EXPECT_FALSE(copy->GetComponent<Probe>()->IsTopLayer());
}

TEST_F(UIStackTest, ACallbackMayUseTheStackAgain) {
  // A screen that closes itself and opens another from its show hook.
  UITemplates::Register("UI/Bounce", [](GameObject& o) { o.AddComponent<Bounce>(); });
  auto a = Cover("A");
  // Bounce closes itself and opens B while this Overlay call is still running. The stack must end
  // with A and B on one page, hence two groups, and no trace of Bounce.
  stack->Overlay({"UI/Bounce"});
  ASSERT_NE(stack->TopGroup(), nullptr);
  EXPECT_EQ(stack->TopGroup()->items[0].Instance->name(), "B");
  EXPECT_EQ(stack->Pages().back()->groups.size(), 2u);
}

TEST_F(UIStackTest, DestroyedStackIsNoLongerIns) {
  EXPECT_EQ(TestMod::Ins(), stack);
  GameObject::Destroy(&stack->gameObject());
  // The object is destroyed at the end of the frame, and both ways of reaching the stack must then
  // give null instead of a dangling pointer.
  driver.Step();
  EXPECT_EQ(TestMod::Ins(), nullptr);
  EXPECT_EQ(AppStacks::Menu(), nullptr);
}

}  // namespace
}  // namespace xq::framework::testing
