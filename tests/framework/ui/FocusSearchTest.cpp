/*
 * Checks how a focus item picks the next item for a direction. Most tests place small items around
 * a mover, run the layout and pass an explicit candidate list to Search or Get; Search ranks by
 * angle, distance, parent and root, while Get first applies the item's own direction settings. The
 * remaining tests cover which items count as usable, where the focus marker is placed and how an
 * item's path key is built. Positions count only after a layout, so it has to run between making
 * the items and searching.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/UiTestDriver.h"

namespace xq::framework {
namespace {

using runtime::GameObject;
using runtime::LogCapture;
using runtime::LogLevel;
using runtime::Vector2;

constexpr float kPi = 3.14159265f;

// Angles run counter-clockwise from the positive x axis, so 80 degrees at distance 100 is about
// (17, 98): nearly straight up, and only slightly to the right.
Vector2 AtAngle(float degrees, float distance) {
  float r = degrees * kPi / 180;
  return {std::cos(r) * distance, std::sin(r) * distance};
}

// Items on a canvas without scaling, so anchored positions are pixels
// relative to the screen centre.
class FocusSearchTest : public ::testing::Test {
 protected:
  // The ui member is constructed before this body runs, so the driver already exists when the
  // canvas is created.
  FocusSearchTest() {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<runtime::Canvas>();
  }
  // Creates a 10 x 10 item under the given parent, or under the canvas when the parent is null. It
  // doesn't run the layout, so call Layout() once the items of a test are in place.
  template <class T = FocusItem>
  T* Make(const std::string& name, Vector2 pos, GameObject* parent = nullptr) {
    auto* obj = GameObject::Create(name, parent ? parent : canvas);
    obj->transform().SetSizeDelta({10, 10});
    obj->transform().SetAnchoredPosition(pos);
    return obj->AddComponent<T>();
  }
  void Layout() { ui.scene().LayoutNow(); }

  runtime::UiTestDriver ui;
  GameObject* canvas = nullptr;
};

TEST_F(FocusSearchTest, NeighbourChoice) {
  struct Candidate {
    Vector2 pos;
    bool sibling = true;  // under the mover's parent, else under another object
  };
  struct Case {
    const char* name;
    FocusDirType dir;
    std::vector<Candidate> candidates;
    int winner;  // index into candidates, -1 for none
  };
  // Some numbers behind the rows: (100, 60) is nearer than (300, 0) but about 31 degrees off, and
  // loses. The points (-100, 20) and (-100, -20) have equal distance and angle, so list order
  // decides. In the bonus rows a sibling at 0.5 beats a stranger at 0.3, while a sibling at 0.95
  // loses to a stranger at 0.4.
  const std::vector<Case> cases = {
      {"80 degrees off is never chosen", FocusDirType::Right, {{AtAngle(80, 100)}}, -1},
      {"70 degrees off may be chosen", FocusDirType::Right, {{AtAngle(70, 100)}}, 0},
      {"behind is never chosen", FocusDirType::Right, {{{-100, 0}}}, -1},
      {"nearer of two in line wins", FocusDirType::Right, {{{200, 0}}, {{100, 0}}}, 1},
      {"much better angle beats nearness", FocusDirType::Right, {{{100, 60}}, {{300, 0}}}, 1},
      {"up is towards larger y", FocusDirType::Up, {{{0, -100}}, {{0, 100}}}, 1},
      {"down is towards smaller y", FocusDirType::Down, {{{0, -100}}, {{0, 100}}}, 0},
      {"ties keep the earlier candidate", FocusDirType::Left, {{{-100, 20}}, {{-100, -20}}}, 0},
      {"a close sibling straight ahead gets the bonus",
       FocusDirType::Right,
       {{{0.3f, 0}, false}, {{0.5f, 0}}},
       1},
      {"no bonus beyond about 0.9 units",
       FocusDirType::Right,
       {{{0.95f, 0}}, {{0.4f, 0}, false}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* group = GameObject::Create("Group", canvas);
    auto* other = GameObject::Create("Other", canvas);
    FocusItem* mover = Make("Mover", {0, 0}, group);
    // The mover itself heads the list, as Search must cope with finding itself among the
    // candidates; the rows with winner -1 would fail if it were returned.
    std::vector<FocusItem*> list{mover};
    for (size_t i = 0; i < c.candidates.size(); i++)
      list.push_back(Make("C" + std::to_string(i), c.candidates[i].pos,
                          c.candidates[i].sibling ? group : other));
    Layout();
    FocusItem* got = mover->Search(FocusDirVector(c.dir), list);
    // The mover takes slot 0, so candidate indexes shift by one: winner 1 means list[2].
    FocusItem* want = c.winner < 0 ? nullptr : list[c.winner + 1];
    EXPECT_EQ(got, want) << (got ? got->name() : "none");
    // Both groups are removed at once, so the next case starts without leftovers on the canvas.
    GameObject::DestroyImmediate(group);
    GameObject::DestroyImmediate(other);
  }
}

TEST_F(FocusSearchTest, RootWeightFavoursTheSameRoot) {
  auto* rootA = GameObject::Create("A", canvas)->AddComponent<FocusRoot>();
  auto* rootB = GameObject::Create("B", canvas)->AddComponent<FocusRoot>();
  FocusItem* mover = Make("Mover", {0, 0}, &rootA->gameObject());
  FocusItem* foreign = Make("Foreign", {100, 0}, &rootB->gameObject());
  FocusItem* own = Make("Own", {150, 0}, &rootA->gameObject());
  // FindRoot runs after the items are parented, so that each one knows its FocusRoot before the
  // roots are compared.
  for (FocusItem* i : {mover, foreign, own}) i->FindRoot();
  Layout();
  std::vector<FocusItem*> list{mover, foreign, own};
  // Both candidates are straight ahead, so with the default weight the distance decides: 100 beats
  // 150. A RootWeight of 0.5 is enough to turn that round in favour of the item under the mover's
  // own root.
  EXPECT_EQ(mover->Search({1, 0}, list), foreign);
  mover->RootWeight = 0.5f;
  EXPECT_EQ(mover->Search({1, 0}, list), own);
}

// Two items at (0, 0) have an offset with neither length nor direction. The search must report the
// twin by name and carry on to Far instead of stopping there.
TEST_F(FocusSearchTest, CandidateOnTheSamePointIsLoggedAndSkipped) {
  LogCapture cap;
  FocusItem* mover = Make("Mover", {0, 0});
  FocusItem* twin = Make("Twin", {0, 0});
  FocusItem* far = Make("Far", {100, 0});
  Layout();
  // The twin only reaches the distance check when the angle test lets it.
  mover->Dot = -2;
  EXPECT_EQ(mover->Search({1, 0}, {mover, twin, far}), far);
  EXPECT_EQ(cap.Count(LogLevel::Error, std::string(FocusItem::kSamePoint) + "Twin"), 1);
}

TEST_F(FocusSearchTest, GetAppliesTheDirectionRulesFirst) {
  FocusItem* mover = Make("Mover", {0, 0});
  FocusItem* near = Make("Near", {100, 0});
  // Fixed is straight above the mover, 90 degrees off to the right, so a search to the right can't
  // return it. When Get does, the result must come from the Right reference.
  FocusItem* fixed = Make("Fixed", {0, 300});
  Layout();
  std::vector<FocusItem*> list{mover, near, fixed};

  EXPECT_EQ(mover->Get(FocusDirType::Right, list), near);
  EXPECT_EQ(mover->Get(FocusDirType::Right, {}), mover) << "no list: stay";

  mover->Right = runtime::Ref<FocusItem>(fixed);
  EXPECT_EQ(mover->Get(FocusDirType::Right, list), fixed) << "a usable fixed neighbour wins";
  fixed->isActive = false;
  EXPECT_EQ(mover->Get(FocusDirType::Right, list), near)
      << "an unusable one leaves it to the search";

  // The settings pile up from here: the Right reference is still set, and Near is still a valid
  // result of the search, yet the disabled direction overrides both.
  mover->DisableRight = true;
  EXPECT_EQ(mover->Get(FocusDirType::Right, list), mover) << "a disabled direction stays";
  EXPECT_EQ(mover->Get(FocusDirType::Left, list), mover) << "nothing found: stay";

  mover->FirstFocus = true;
  mover->Get(FocusDirType::Up, list);
  EXPECT_FALSE(mover->FirstFocus) << "any move gives up the first-focus claim";
}

TEST_F(FocusSearchTest, VariantsNarrowTheMove) {
  auto* multi = Make<FocusItemMulti>("Multi", {0, 0});
  FocusItem* near = Make("Near", {100, 0});
  // Listed is farther away than Near and about 27 degrees off the axis, so a plain search would
  // prefer Near. Only the Rights list makes Listed win.
  FocusItem* listed = Make("Listed", {400, 200});
  auto* except = Make<FocusItemWithExcept>("Except", {0, -200});
  FocusItem* below = Make("Below", {100, -200});
  FocusItem* further = Make("Further", {300, -200});
  Layout();

  std::vector<FocusItem*> row{multi, near, listed};
  multi->Rights.emplace_back(listed);
  EXPECT_EQ(multi->Get(FocusDirType::Right, row), listed);
  listed->isActive = false;
  EXPECT_EQ(multi->Get(FocusDirType::Right, row), near)
      << "no usable listed item: the search decides";

  std::vector<FocusItem*> lower{except, below, further};
  // Below, at distance 100, would beat Further at 300 in the same direction; the exception takes
  // it out of the running.
  except->RightExcept.emplace_back(below);
  EXPECT_EQ(except->Get(FocusDirType::Right, lower), further);
}

TEST_F(FocusSearchTest, UsabilitySkipsHiddenGreyedAndTransparentItems) {
  struct Case {
    const char* name;
    // Puts a fresh item into the state under test. The lambdas capture nothing, which lets them
    // convert to this plain function pointer.
    void (*spoil)(FocusItem&);
    bool usable;
  };
  const Case cases[] = {
      {"plain", [](FocusItem&) {}, true},
      {"switched off", [](FocusItem& i) { i.isActive = false; }, false},
      {"component disabled", [](FocusItem& i) { i.SetEnabled(false); }, false},
      {"object hidden", [](FocusItem& i) { i.gameObject().SetActive(false); }, false},
      {"greyed", [](FocusItem& i) { i.GetComponent<runtime::Image>()->SetGrey(true); }, false},
      {"not hit-testable",
       [](FocusItem& i) { i.GetComponent<runtime::Image>()->SetRaycastTarget(false); }, false},
      {"transparent", [](FocusItem& i) { i.GetComponent<runtime::Image>()->SetAlpha(0); }, false},
      {"transparent but alpha ignored",
       [](FocusItem& i) {
         i.GetComponent<runtime::Image>()->SetAlpha(0);
         i.IgnoreAlpha = true;
       },
       true},
      {"faded group",
       [](FocusItem& i) { i.gameObject().AddComponent<runtime::CanvasGroup>()->SetAlpha(0); },
       false},
  };
  for (const Case& c : cases) {
    auto* obj = GameObject::Create(c.name, canvas);
    obj->AddComponent<runtime::Image>();
    auto* item = obj->AddComponent<FocusItem>();
    // No frame or layout runs between the change and the check, so IsActive has to reflect the
    // current state of the item, its image and its object.
    c.spoil(*item);
    EXPECT_EQ(item->IsActive(), c.usable) << c.name;
  }
}

TEST_F(FocusSearchTest, FocusPositionAndPathKey) {
  auto* root = GameObject::Create("Root", canvas)->AddComponent<FocusRoot>();
  auto* panel = GameObject::Create("Panel", &root->gameObject());
  auto* row = GameObject::Create("Row", panel);
  FocusItem* item = Make("Ok", {20, 30}, row);
  auto* marker = GameObject::Create("Marker", canvas);
  marker->transform().SetAnchoredPosition({-100, -100});
  item->OffsetPos = {1, 2};
  Layout();
  // The screen centre is (360, 640). The item's (20, 30) plus the offset (1, 2) gives (21, 32)
  // from there.
  EXPECT_EQ(item->GetFocusPos(true), (Vector2{360 + 21, 640 + 32}));
  item->ForceFocusPos = runtime::Ref<runtime::RectTransform>(&marker->transform());
  // With false the forced marker replaces the item's position but the offset still applies: -100 +
  // 1 = -99 and -100 + 2 = -98. With true the marker is ignored.
  EXPECT_EQ(item->GetFocusPos(false), (Vector2{360 - 99, 640 - 98}));
  EXPECT_EQ(item->GetFocusPos(true), (Vector2{360 + 21, 640 + 32}));
  marker->SetActive(false);
  EXPECT_EQ(item->GetFocusPos(false), (Vector2{360 + 21, 640 + 32}))
      << "an inactive marker is not used";

  item->FindRoot();
  // The key joins the object names from the FocusRoot down to the item without separators; the
  // canvas above the root is left out.
  EXPECT_EQ(item->EncodeString(), "RootPanelRowOk");
}

}  // namespace
}  // namespace xq::framework
