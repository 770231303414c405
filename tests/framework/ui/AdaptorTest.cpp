/*
 * Drives the layout adaptors through simulated screen turns and checks what they do to the scene.
 * A test adds adaptors under a canvas and fills in their portrait and landscape settings. It then
 * runs a frame, in which they register with AdaptorManager and apply the settings of the current
 * shape. Later frames apply them again only when the shape flips. Further tests cover the JSON
 * form of the settings, the one-time scaling tool and the saving of adaptor and focus fields in
 * layout files.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "framework/ui/fit/AdaptorManager.h"
#include "framework/ui/fit/ComponentAdaptor.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/core/Log.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/ScrollList.h"
#include "runtime/scene/UiTestDriver.h"

namespace xq::framework {
using json::JObject;
using json::JObjectPtr;

namespace {

using runtime::GameObject;
using runtime::LogCapture;
using runtime::LogLevel;
using runtime::Vector2;
using runtime::Vector3;

// A list that only keeps its rows, standing in for the virtualised list.
class FakeScroller final : public runtime::ComponentOf<FakeScroller>, public ISimpleScroller {
 public:
  static constexpr const char* kTypeName = "FakeScroller";
  DataList Data() const override { return data; }
  void SetDatas(DataList d) override { data = std::move(d); }
  DataList data;
};

// Anchors and pivot are all centred, so sizeDelta is the element's actual size and
// anchoredPosition is its offset from the parent's centre. The scale is set to one so that
// applying the config does not shrink the element to nothing.
RectTransformAdaptConfig Placement(Vector2 size, Vector2 pos) {
  RectTransformAdaptConfig c;
  c.sizeDelta = size;
  c.anchorMin = c.anchorMax = c.pivot = {0.5f, 0.5f};
  c.localScale = Vector3::one();
  c.anchoredPosition = pos;
  return c;
}

class AdaptorTest : public ::testing::Test {
 protected:
  // The starting size is portrait, so a test that needs landscape has to turn first.
  AdaptorTest() : ui(720, 1280) { canvas = GameObject::Create("Canvas"); }
  // Changes the size and then runs one frame, because the adaptors react during a frame and not to
  // the size change itself.
  void Turn(int w, int h) {
    ui.backend().SetScreenSize(w, h);
    ui.Step();
  }
  GameObject* Child(const char* name) { return GameObject::Create(name, canvas); }

  runtime::UiTestDriver ui;
  GameObject* canvas = nullptr;
};

TEST_F(AdaptorTest, TurningAppliesEveryAdaptorOfTheNewShapeInTheNextFrame) {
  auto* panel = Child("Panel");
  auto* rect = panel->AddComponent<RectTransformAdaptor>();
  rect->PortraitConfig = Placement({600, 200}, {0, -300});
  rect->LandscapeConfig = Placement({300, 600}, {-400, 0});
  auto* border = panel->AddComponent<BorderAdaptor>();
  border->edge = runtime::Ref<GameObject>(Child("Edge"));
  border->bottom = runtime::Ref<GameObject>(Child("Bottom"));
  auto* scroll = panel->AddComponent<ScrollAdaptor>();
  scroll->LandscapeLayout = runtime::Ref<GameObject>(Child("WideList"));
  scroll->PortraitLayout = runtime::Ref<GameObject>(Child("TallList"));
  // The first frame registers the adaptors, which applies their settings at once, so the fields
  // and references above must be filled in before it.
  ui.Step();

  struct Shape {
    int w, h;
    Vector2 size, pos;
    bool landscape;
  };
  // The first entry repeats the starting shape and so checks what registration applied; the second
  // and third are real turns, there and back.
  for (Shape s : {Shape{720, 1280, {600, 200}, {0, -300}, false},
                  Shape{1280, 720, {300, 600}, {-400, 0}, true},
                  Shape{720, 1280, {600, 200}, {0, -300}, false}}) {
    SCOPED_TRACE(s.w);
    Turn(s.w, s.h);
    EXPECT_EQ(panel->transform().sizeDelta(), s.size);
    EXPECT_EQ(panel->transform().anchoredPosition(), s.pos);
    EXPECT_EQ(border->edge->activeSelf(), s.landscape);
    EXPECT_EQ(border->bottom->activeSelf(), !s.landscape);
    EXPECT_EQ(scroll->LandscapeLayout->activeSelf(), s.landscape);
    EXPECT_EQ(scroll->PortraitLayout->activeSelf(), !s.landscape);
    EXPECT_EQ(AdaptorManager::Instance().currentState(), s.landscape);
  }
}

TEST_F(AdaptorTest, AdaptorStartedWhileLandscapeAppliesLandscapeOnRegistration) {
  // Turned before the adaptor exists, so no later change of shape can trigger it; only
  // registration can apply the landscape values.
  Turn(1920, 1080);
  auto* panel = Child("Panel");
  auto* rect = panel->AddComponent<RectTransformAdaptor>();
  rect->PortraitConfig = Placement({100, 100}, {});
  rect->LandscapeConfig = Placement({500, 80}, {10, 20});
  ui.Step();
  EXPECT_EQ(panel->transform().sizeDelta(), (Vector2{500, 80}));
  EXPECT_EQ(panel->transform().anchoredPosition(), (Vector2{10, 20}));
  EXPECT_EQ(AdaptorManager::Instance().AdaptorCount(), 1u);
}

TEST_F(AdaptorTest, ManagerIsMadeOnFirstUseAndDestroyedAdaptorsLeaveIt) {
  // Existing only looks, whereas Instance may create the manager. This check therefore has to come
  // before anything registers an adaptor.
  EXPECT_EQ(AdaptorManager::Existing(), nullptr);
  auto* panel = Child("Panel");
  panel->AddComponent<BorderAdaptor>();
  ui.Step();
  ASSERT_NE(AdaptorManager::Existing(), nullptr);
  EXPECT_EQ(AdaptorManager::Existing()->gameObject().name(), AdaptorManager::kAutoName);
  EXPECT_EQ(AdaptorManager::Instance().AdaptorCount(), 1u);
  GameObject::Destroy(panel);
  // Runs a frame after Destroy before the count is read, so the removal has taken place by then.
  ui.Step();
  EXPECT_EQ(AdaptorManager::Instance().AdaptorCount(), 0u);
}

TEST_F(AdaptorTest, LandscapeOnlyWhenLessHighThanWide) {
  struct Case {
    int w, h;
    bool landscape;
  };
  // A square screen counts as portrait: 1000x1000 is not landscape, but 1001x1000 is.
  for (Case c : {Case{1000, 1000, false}, Case{999, 1000, false}, Case{1001, 1000, true},
                 Case{1920, 1080, true}}) {
    // No frame is run here, since IsLandscape reads the current size directly.
    ui.backend().SetScreenSize(c.w, c.h);
    EXPECT_EQ(AdaptorManager::IsLandscape(), c.landscape) << c.w << "x" << c.h;
  }
}

TEST_F(AdaptorTest, RectConfigNeverShowsOrHidesTheElement) {
  auto* panel = Child("Panel");
  auto* rect = panel->AddComponent<RectTransformAdaptor>();
  rect->PortraitConfig = Placement({1, 1}, {});
  // The flag is part of the config, yet applying the config must leave the element's visibility
  // alone.
  rect->PortraitConfig.isActive = false;
  ui.Step();
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(AdaptorTest, ListRowsFollowTheShapeForEitherListKind) {
  struct Kind {
    const char* name;
    std::function<runtime::Component*(GameObject*)> make;
  };
  // The same steps run for two unrelated list classes, because the adaptor must reach either one
  // through ISimpleScroller.
  const std::vector<Kind> kinds = {
      {"a list of the screen's own", [](GameObject* o) { return o->AddComponent<FakeScroller>(); }},
      {"the runtime's virtualised list",
       [](GameObject* o) { return o->AddComponent<runtime::SimpleScroller>(); }},
  };
  auto rows = [](std::vector<std::any> v) {
    return std::make_shared<std::vector<std::any>>(std::move(v));
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // Bare lists without a scroll view and cell template say so; only their rows matter here.
    LogCapture bareLists;
    // Each round begins in portrait, so the tall list is the active one and receives the first
    // rows.
    Turn(720, 1280);
    auto* holder = Child("Lists");
    runtime::Component* wide = k.make(Child("Wide"));
    runtime::Component* tall = k.make(Child("Tall"));
    auto* adaptor = holder->AddComponent<SimplerScrollAdaptor>();
    adaptor->Landscape = runtime::Ref<runtime::Component>(wide);
    adaptor->Portrait = runtime::Ref<runtime::Component>(tall);
    ui.Step();
    ISimpleScroller* list = adaptor->SimpleScroller();
    ASSERT_NE(list, nullptr) << "the screen fills the list through the adaptor";
    list->SetDatas(rows({1, 2, 3}));

    Turn(1280, 720);
    // Fetched again after the turn, because SimpleScroller returns the list for the current shape;
    // the earlier pointer still refers to the tall list.
    list = adaptor->SimpleScroller();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Data());
    EXPECT_EQ(list->Data()->size(), 3u) << "the rows moved to the wide list";
    EXPECT_TRUE(wide->gameObject().activeSelf());
    EXPECT_FALSE(tall->gameObject().activeSelf());

    // Adds a row while the wide list is active. Turning back must then bring 4 rows, not the 3
    // that the tall list held before.
    auto more = list->Data();
    more->push_back(4);
    list->SetDatas(more);
    Turn(720, 1280);
    list = adaptor->SimpleScroller();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Data()->size(), 4u) << "and back, with the row added in landscape";
    EXPECT_TRUE(tall->gameObject().activeSelf());
    EXPECT_FALSE(wide->gameObject().activeSelf());
    // Removes this round's adaptor immediately, so it plays no part in the frames of the next
    // round.
    GameObject::DestroyImmediate(holder);
  }
}

TEST_F(AdaptorTest, BorderWithOnlyEdgeLeavesTheRestAlone) {
  auto* holder = Child("Holder");
  auto* other = Child("Other");
  auto* border = holder->AddComponent<BorderAdaptor>();
  border->edge = runtime::Ref<GameObject>(Child("Edge"));
  ui.Step();
  // The edge object belongs to landscape, so it is hidden in portrait; the unset references are
  // skipped rather than followed.
  EXPECT_FALSE(border->edge->activeSelf());
  Turn(1280, 720);
  EXPECT_TRUE(border->edge->activeSelf());
  EXPECT_TRUE(holder->activeSelf());
  EXPECT_TRUE(other->activeSelf());
}

TEST_F(AdaptorTest, ScrollAdaptorNeedsBothLayouts) {
  auto* holder = Child("Holder");
  auto* scroll = holder->AddComponent<ScrollAdaptor>();
  scroll->LandscapeLayout = runtime::Ref<GameObject>(Child("Wide"));
  ui.Step();
  // In portrait the landscape layout would normally be hidden. With its partner unset the adaptor
  // switches nothing, so the only list stays visible.
  EXPECT_TRUE(scroll->LandscapeLayout->activeSelf());
}

TEST_F(AdaptorTest, GridAndLayoutElementTakeTheShapeValues) {
  auto* grid = Child("Grid");
  auto* group = grid->AddComponent<runtime::GridLayoutGroup>();
  auto* element = grid->AddComponent<runtime::LayoutElement>();
  // The config holds enum choices as plain integers. As the checks below show, constraint 1 is a
  // fixed column count and 2 a fixed row count, corner 2 is the lower left, and axis 1 is
  // vertical.
  auto* layout = grid->AddComponent<LayoutAdaptor>();
  layout->PortraitConfig.CellSize = {100, 120};
  layout->PortraitConfig.Constraint = 1;
  layout->PortraitConfig.ConstraintCount = 3;
  layout->LandscapeConfig.CellSize = {200, 80};
  // The third padding number is the top and the fourth the bottom.
  layout->LandscapeConfig.Padding = {1, 2, 3, 4};
  layout->LandscapeConfig.Corner = 2;
  layout->LandscapeConfig.Axis = 1;
  layout->LandscapeConfig.Constraint = 2;
  layout->LandscapeConfig.ConstraintCount = 5;
  auto* ignore = grid->AddComponent<LayoutElementAdaptor>();
  // This config can be absent, so it is created before its flag is set. Portrait is left without
  // one on purpose, and the first frame then leaves the element's flag false.
  ignore->LandscapeConfig = LayoutElementConfig();
  ignore->LandscapeConfig->isIgnore = true;
  ui.Step();
  EXPECT_EQ(group->cellSize, (Vector2{100, 120}));
  EXPECT_EQ(group->constraint, runtime::GridLayoutGroup::Constraint::FixedColumnCount);
  EXPECT_EQ(group->constraintCount, 3);
  EXPECT_FALSE(element->ignoreLayout);

  Turn(1280, 720);
  EXPECT_EQ(group->cellSize, (Vector2{200, 80}));
  EXPECT_EQ(group->padding.top, 3);
  EXPECT_EQ(group->startCorner, runtime::GridLayoutGroup::Corner::LowerLeft);
  EXPECT_EQ(group->startAxis, runtime::GridLayoutGroup::Axis::Vertical);
  EXPECT_EQ(group->constraint, runtime::GridLayoutGroup::Constraint::FixedRowCount);
  EXPECT_TRUE(element->ignoreLayout);

  // No portrait config: turning back leaves the flag as it is.
  Turn(720, 1280);
  EXPECT_TRUE(element->ignoreLayout);
}

TEST(AdaptConfig, RectConfigTextFormKeepsKeyOrderAndRoundTrips) {
  RectTransformAdaptConfig c = Placement({10, 20}, {3, 4});
  c.isActive = true;
  c.localEulerAngles = {0, 0, 90};
  JObjectPtr json = c.ToJson();
  // Key order is part of the text form, so adding or moving a field in ToJson has to be matched
  // here.
  EXPECT_EQ(json->KeyList(), (std::vector<std::string>{
                                 "active", "localPosition", "sizeDelta", "anchorMin", "anchorMax",
                                 "pivot", "localEulerAngles", "localScale", "anchoredPosition"}));
  // Goes through text and a fresh parse rather than reusing the object, so number formatting is
  // covered as well.
  RectTransformAdaptConfig back(*JObject::Parse(json->ToString()));
  EXPECT_TRUE(back.isActive);
  EXPECT_EQ(back.sizeDelta, c.sizeDelta);
  EXPECT_EQ(back.localEulerAngles, c.localEulerAngles);
  EXPECT_EQ(back.anchoredPosition, c.anchoredPosition);

  LayoutAdaptorConfig g;
  g.Padding = {1, 2, 3, 4};
  g.ConstraintCount = 7;
  JObjectPtr gj = g.ToJson();
  EXPECT_EQ(gj->KeyList(), (std::vector<std::string>{"padding", "cellSize", "spacing", "corner",
                                                     "axis", "constraint", "constraintCount"}));
  // The first 20 characters are exactly the padding entry, which is written as a bare array of
  // four numbers.
  EXPECT_EQ(gj->ToString().substr(0, 20), "{\"padding\":[1,2,3,4]");
  LayoutAdaptorConfig gb(*gj);
  EXPECT_EQ(gb.Padding.bottom, 4);
  EXPECT_EQ(gb.ConstraintCount, 7);
}

TEST(AdaptConfig, MalformedFieldsKeepTheirDefaultsAndAreLogged) {
  LogCapture cap;
  // Four fields are malformed: a string for a flag, one number where two are needed, a string
  // inside a pair, and an object in place of an array. Each logs one warning.
  RectTransformAdaptConfig c(*JObject::Parse(
      R"({"active":"yes","sizeDelta":[1],"pivot":[0.5,"x"],"localScale":[2,2,2],"anchorMin":{}})"));
  EXPECT_FALSE(c.isActive);
  EXPECT_EQ(c.sizeDelta, Vector2{});
  // A field is taken whole or not at all: the valid 0.5 is dropped together with the bad second
  // entry.
  EXPECT_EQ(c.pivot, Vector2{});
  // A good field is still read when others in the same object are bad.
  EXPECT_EQ(c.localScale, (Vector3{2, 2, 2}));
  EXPECT_EQ(cap.Count(LogLevel::Warning, "layout adaptor config"), 4);

  LayoutAdaptorConfig g(*JObject::Parse(R"({"corner":"two","constraintCount":3})"));
  EXPECT_EQ(g.Corner, 0);
  EXPECT_EQ(g.ConstraintCount, 3);
}

TEST(AdaptConfig, OutOfRangeGridEnumsKeepTheGridsValue) {
  // This test has no fixture, so it sets up its own driver before creating an object.
  runtime::UiTestDriver ui;
  auto* grid = GameObject::Create("Grid")->AddComponent<runtime::GridLayoutGroup>();
  LayoutAdaptorConfig g;
  // 9 and -1 name no enum member. Casting them regardless would leave the grid with an invalid
  // setting, so the values it already has must stay.
  g.Corner = 9;
  g.Constraint = -1;
  g.ApplyTo(*grid);
  EXPECT_EQ(grid->startCorner, runtime::GridLayoutGroup::Corner::UpperLeft);
  EXPECT_EQ(grid->constraint, runtime::GridLayoutGroup::Constraint::Flexible);
}

TEST_F(AdaptorTest, CaptureTakesTheLiveValues) {
  auto* panel = Child("Panel");
  auto& t = panel->transform();
  t.SetSizeDelta({40, 50});
  t.SetAnchoredPosition({7, 8});
  t.SetLocalScale({2, 2, 1});
  panel->SetActive(false);
  RectTransformAdaptConfig c(t);
  // Visibility is captured as well, although applying a config does not restore it.
  EXPECT_FALSE(c.isActive);
  EXPECT_EQ(c.sizeDelta, (Vector2{40, 50}));
  // The position is held with three components; z is 0 here.
  EXPECT_EQ(c.anchoredPosition, (Vector3{7, 8, 0}));
  EXPECT_EQ(c.localScale, (Vector3{2, 2, 1}));
}

TEST_F(AdaptorTest, ScaleToolsFitsTheParentHeightOnce) {
  auto* parent = Child("Parent");
  parent->transform().SetSizeDelta({400, 300});
  struct Case {
    bool scaleObject;
    Vector2 size;
    Vector3 scale;
  };
  // The parent is 300 high and the element 100, so the factor is 3. One mode multiplies the size,
  // 50x100 to 150x300, and keeps the scale at 1; the other keeps the size and sets the scale to 3.
  for (Case c : {Case{false, {150, 300}, {1, 1, 1}}, Case{true, {50, 100}, {3, 3, 3}}}) {
    auto* obj = GameObject::Create("Fit", parent);
    obj->transform().SetSizeDelta({50, 100});
    auto* tool = obj->AddComponent<ScaleTools>();
    tool->ScaleObject = c.scaleObject;
    ui.Step();
    // The second frame shows that the fit is not repeated. In size mode the element is now 300
    // high, so a new calculation would give a factor of 1 instead of 3.
    ui.Step();
    EXPECT_FLOAT_EQ(tool->scale, 3);
    EXPECT_EQ(obj->transform().sizeDelta(), c.size);
    EXPECT_EQ(obj->transform().localScale(), c.scale);
  }
}

TEST_F(AdaptorTest, ScaleToolsLeavesAFlatElementAlone) {
  LogCapture cap;
  auto* obj = Child("Flat");
  // With a height of 0 the factor would be a division by zero, so the tool warns once and leaves
  // the size as it was.
  obj->transform().SetSizeDelta({50, 0});
  obj->AddComponent<ScaleTools>();
  ui.Step();
  EXPECT_EQ(obj->transform().sizeDelta(), (Vector2{50, 0}));
  EXPECT_EQ(cap.Count(LogLevel::Warning, "no height"), 1);
}

// Counts its applications.
class CountingAdaptor final : public runtime::ComponentOf<CountingAdaptor, ComponentAdaptor> {
 public:
  static constexpr const char* kTypeName = "CountingAdaptor";
  void ApplyConfig() override { applied++; }
  int applied = 0;
};

TEST_F(AdaptorTest, NothingIsAppliedWhileTheShapeStays) {
  auto* a = Child("A")->AddComponent<CountingAdaptor>();
  auto* b = Child("B")->AddComponent<CountingAdaptor>();
  ui.Steps(3);
  EXPECT_EQ(a->applied, 1) << "once, on registration";
  // The size changes but the shape is still portrait, so this must not count as a turn.
  ui.backend().SetScreenSize(800, 1280);
  ui.Steps(3);
  EXPECT_EQ(a->applied, 1);
  Turn(1280, 800);
  // Extra frames after the turn show that the new shape is applied once, not in each frame.
  ui.Steps(2);
  EXPECT_EQ(a->applied, 2);
  EXPECT_EQ(b->applied, 2);
}

TEST_F(AdaptorTest, AdaptorAndFocusFieldsSurviveALayoutFile) {
  // The loader creates components from the type names in the text, so these types must be
  // registered before FromText runs.
  RegisterAdaptorComponents();
  RegisterFocusComponents();
  RectTransformAdaptConfig wide = Placement({300, 40}, {5, 6});
  std::string configText = wide.ToJson()->ToString();
  std::string escaped;
  // The config is stored as JSON text inside a JSON string, so its quotes need a backslash to
  // survive the outer parse.
  for (char ch : configText) {
    if (ch == '"') escaped += '\\';
    escaped += ch;
  }
  // "Right" refers to the sibling by name. Cancel comes after Ok in the text, so the link can be
  // resolved only once both objects exist.
  std::string layout = R"({"name":"Panel","components":[
      {"type":"RectTransformAdaptor","LandscapeConfig":")" +
                       escaped + R"("},
      {"type":"FocusRoot","PriorityLevel":2,"RootLayer":1}],
    "children":[
      {"name":"Ok","components":[{"type":"FocusItem","FirstFocus":true,"Dot":0.5,"Right":"Cancel"}]},
      {"name":"Cancel","components":[{"type":"FocusItem","DisableLeft":true}]}]})";
  // The first round loads the handwritten text and the second loads what ToText produced from it,
  // so a field that is read but not written back fails in round 1.
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    auto result = runtime::LayoutLoader::FromText(layout, "panel", canvas);
    ASSERT_TRUE(result.ok()) << result.error;
    GameObject* panel = result.root;
    auto* adaptor = panel->GetComponent<RectTransformAdaptor>();
    ASSERT_NE(adaptor, nullptr);
    EXPECT_EQ(adaptor->LandscapeConfig.sizeDelta, (Vector2{300, 40}));
    EXPECT_EQ(adaptor->LandscapeConfig.anchoredPosition, (Vector3{5, 6, 0}));
    EXPECT_EQ(panel->GetComponent<FocusRoot>()->PriorityLevel, 2);
    auto* ok = panel->transform().Find("Ok")->gameObject().GetComponent<FocusItem>();
    auto* cancel = panel->transform().Find("Cancel")->gameObject().GetComponent<FocusItem>();
    EXPECT_TRUE(ok->FirstFocus);
    EXPECT_FLOAT_EQ(ok->Dot, 0.5f);
    EXPECT_EQ(ok->Right.get(), cancel);
    EXPECT_TRUE(cancel->DisableLeft);
    layout = runtime::LayoutLoader::ToText(*panel);
    // The old panel must be gone at once, before the next round loads another of the same name
    // under the same canvas.
    GameObject::DestroyImmediate(panel);
  }
}

}  // namespace
}  // namespace xq::framework
