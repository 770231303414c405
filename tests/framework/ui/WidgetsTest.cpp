/*
 * Runs the UI widgets on plain game objects and compares what they leave on the scene (active
 * flags, texts, sprites, transforms) with fixed expectations. Cases that need frames or the clock
 * build on the fixture, whose scene and template registry start empty for each test; the character
 * pattern and atlas cases work without it. Time moves when a test steps the driver, so timers,
 * tweens and end-of-frame destruction happen at known points. Several tests switch an object off,
 * add and wire a component, then switch it on, so that the component finds its fields set when it
 * is enabled.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "framework/ui/Atlas.h"
#include "framework/ui/CustomControlBtn.h"
#include "framework/ui/InputDelEmoji.h"
#include "framework/ui/Motion.h"
#include "framework/ui/RawImagePot.h"
#include "framework/ui/RedPoint.h"
#include "framework/ui/ShakeRedPoint.h"
#include "framework/ui/TabBtn.h"
#include "framework/ui/TimeItem.h"
#include "framework/ui/TransformExtensionMethods.h"
#include "framework/ui/UIFadeIn.h"
#include "framework/ui/UiGrey.h"
#include "runtime/core/Log.h"
#include "runtime/tween/TweenScript.h"

namespace xq::framework::testing {
namespace {

using runtime::GameObject;
using runtime::LogCapture;
using runtime::LogLevel;
using runtime::Ref;
using runtime::Text;

class Widgets : public UiFixture {
 public:
  // Four frames of 0.25 s make one second, and 0.25 is exact in binary, so summed frame times
  // carry no rounding error into the checks below.
  Widgets() : UiFixture(0.25) {}
  static Text* LabelOn(GameObject* o) { return o->AddComponent<Text>(); }
  runtime::TestClock& clock() { return driver.clock(); }
};

// The cases run in order on one badge, so 12 after -1 also shows that a hidden badge comes back
// once the count is no longer negative.
TEST_F(Widgets, RedPointShowsZeroAndHidesNegatives) {
  auto* o = GameObject::Create("Badge");
  auto* badge = o->AddComponent<RedPoint>();
  badge->countText = Ref<Text>(LabelOn(GameObject::Create("Count", o)));
  struct Case {
    int count;
    bool shown;
    const char* text;
  };
  for (const Case& c : {Case{0, true, "0"}, Case{-1, false, "0"}, Case{12, true, "12"}}) {
    SCOPED_TRACE(c.count);
    badge->SetText(c.count);
    EXPECT_EQ(o->activeSelf(), c.shown);
    EXPECT_EQ(badge->countText->text(), c.text);
  }
}

// No text and empty text differ: nullopt hides the item, while an empty string switches the hidden
// item back on.
TEST_F(Widgets, LoadingItemHidesOnlyForNoText) {
  auto* o = GameObject::Create("Loading");
  auto* item = o->AddComponent<LoadingItem>();
  item->Text = Ref<Text>(LabelOn(o));
  item->SetText(std::nullopt);
  EXPECT_FALSE(o->activeSelf());
  item->SetText(std::string());
  EXPECT_TRUE(o->activeSelf());
  item->SetText(std::string("载入中"));
  EXPECT_EQ(item->Text->text(), "载入中");
}

TEST_F(Widgets, TimeItemShowsTheLocalDateOfTheEpoch) {
  auto* item = GameObject::Create("Time")->AddComponent<TimeItem>();
  item->date = Ref<Text>(LabelOn(&item->gameObject()));
  struct Case {
    int offset;
    int64_t stamp;
    const char* shown;
  };
  // The date turns on the clock's offset. Stamp 0 at UTC-5 is 19:00 on the day before, hence
  // 1969/12/31. In the last case 1767196800 lies 8 hours before 1767225600, which makes it
  // midnight of 1 January at UTC+8; one second less is still 2025/12/31. Month and day carry no
  // leading zero.
  for (const Case& c :
       {Case{8 * 3600, 0, "1970/1/1"}, Case{-5 * 3600, 0, "1969/12/31"},
        Case{0, 1767225600, "2026/1/1"}, Case{8 * 3600, 1767196800 - 1, "2025/12/31"}}) {
    SCOPED_TRACE(c.shown);
    clock().SetUtcOffsetSeconds(c.offset);
    item->SetData(c.stamp);
    EXPECT_EQ(item->date->text(), c.shown);
  }
}

TEST_F(Widgets, TimeLabelFollowsTheClockWhileEnabled) {
  clock().SetUtcOffsetSeconds(8 * 3600);
  clock().SetUnixMillis(int64_t(1767225600 + 3600 + 5 * 60 + 59) * 1000);  // 09:05:59 at UTC+8
  auto* o = GameObject::Create("Clock");
  LabelOn(o);
  auto* label = o->AddComponent<TimeLabel>();
  // The label found the Text on its own object and filled it while being added, before any frame
  // has run.
  EXPECT_EQ(label->timeLabel->text(), "09:05");
  // Four steps add one second, 09:05:59 to 09:06:00, the smallest move that changes the minute
  // shown.
  driver.Steps(4);
  EXPECT_EQ(label->timeLabel->text(), "09:06");
  o->SetActive(false);
  // The count covers the whole loop, so this holds as long as nothing else in the test keeps a
  // timer; a label that left its own running when disabled would show up here.
  EXPECT_EQ(driver.loop().TimerCount(), 0u);
}

TEST_F(Widgets, TimeLabelWithoutTextHidesItself) {
  // The capture has to exist before the component is added, since the error is logged during
  // AddComponent.
  LogCapture cap;
  auto* o = GameObject::Create("NoText");
  o->AddComponent<TimeLabel>();
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(cap.Count(LogLevel::Error, TimeLabel::kNoLabel), 1);
}

// A row of tabs under one parent; each has a toggle, two looks and a content.
struct TabRow {
  GameObject* row;
  std::vector<TabBtn*> tabs;
  std::vector<std::string> events;
  // The listeners capture this to reach events, so a row must stay where it was built: a copied or
  // moved one would still record into the first.
  TabRow(const std::vector<std::string>& names) {
    row = GameObject::Create("Tabs");
    for (const auto& n : names) {
      auto* o = GameObject::Create(n, row);
      auto* toggle = o->AddComponent<runtime::Toggle>();
      // Kept off while the toggle, looks, page and argument are assigned, so the tab is not
      // enabled half wired.
      o->SetActive(false);
      auto* tab = o->AddComponent<TabBtn>();
      tab->_toggle = Ref<runtime::Toggle>(toggle);
      tab->activeNode = Ref<GameObject>(GameObject::Create("On", o));
      tab->disactiveNode = Ref<GameObject>(GameObject::Create("Off", o));
      // The page is created outside the row, so its active flag is changed by the tab's switching
      // and not by the state of a parent.
      tab->contents.emplace_back(GameObject::Create(n + "Page"));
      tab->customArg = n;
      // An event reads name:state:argument, for example "A:off:A". The vector keeps their order,
      // which is what the switching test compares.
      tab->onActiveChange.AddListener([this, n](bool on, const std::string& arg) {
        events.push_back(n + ":" + (on ? "on" : "off") + ":" + arg);
      });
      o->SetActive(true);
      tabs.push_back(tab);
    }
  }
};

TEST_F(Widgets, SwitchingATabTurnsTheOthersOffFirst) {
  TabRow row({"A", "B", "C"});
  row.tabs[2]->gameObject().SetActive(false);  // hidden tabs are left alone
  row.tabs[0]->SetActive(true);
  // Drops what building the row and turning A on recorded, leaving the events of the switch from A
  // to B.
  row.events.clear();
  row.tabs[1]->SetActive(true);
  // A reports off before B reports on, so a listener never sees two tabs on at once. C belongs to
  // the row too but is inactive and reports nothing.
  EXPECT_EQ(row.events, (std::vector<std::string>{"A:off:A", "B:on:B"}));
  EXPECT_FALSE(row.tabs[0]->isActived);
  EXPECT_FALSE(row.tabs[0]->contents[0]->activeSelf());
  EXPECT_TRUE(row.tabs[0]->disactiveNode->activeSelf());
  EXPECT_TRUE(row.tabs[1]->activeNode->activeSelf());
  EXPECT_FALSE(row.tabs[1]->disactiveNode->activeSelf());
  EXPECT_TRUE(row.tabs[1]->contents[0]->activeSelf());

  row.events.clear();
  row.tabs[1]->OnToggleOn(true);  // already active
  row.tabs[1]->SetActive(false);  // does nothing
  EXPECT_TRUE(row.events.empty());
  EXPECT_TRUE(row.tabs[1]->isActived);
}

TEST(CharPattern, ReadsTheFormsFiltersUse) {
  struct Case {
    const char* pattern;
    bool parses;
    std::vector<char32_t> match, miss;
  };
  const std::vector<Case> cases = {
      {"\\p{Cs}", true, {0x1F600, 0x10000, 0xD83D}, {U'a', 0x4E2D, 0xFFFF}},
      {"[\\u2702-\\u27B0]", true, {0x2702, 0x2705, 0x27B0}, {0x2701, 0x27B1}},
      {"[a-cx]", true, {U'a', U'c', U'x'}, {U'd', U'X'}},
      {"[^0-9]", true, {U'a'}, {U'5'}},
      {"中", true, {0x4E2D}, {0x6587}},
      {"[", false, {}, {}},
      {"[\\u27]", false, {}, {}},
      {"[z-a]", false, {}, {}},
      {"ab", false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    CharPattern p;
    EXPECT_EQ(p.Parse(c.pattern), c.parses);
    for (char32_t m : c.match) EXPECT_TRUE(p.Matches(m)) << std::hex << uint32_t(m);
    for (char32_t m : c.miss) EXPECT_FALSE(p.Matches(m)) << std::hex << uint32_t(m);
  }
}

TEST_F(Widgets, EmojiFilterRefusesTypedEmojiAndCopiesTheText) {
  auto* o = GameObject::Create("Input");
  auto* field = o->AddComponent<runtime::InputField>();
  // The field is already there when the filter is added, but the object stays off until both
  // labels are assigned.
  o->SetActive(false);
  auto* filter = o->AddComponent<InputDelEmoji>();
  filter->tex = Ref<Text>(LabelOn(GameObject::Create("End", o)));
  filter->tex1 = Ref<Text>(LabelOn(GameObject::Create("Now", o)));
  o->SetActive(true);
  field->ActivateInputField();
  // No patterns are set here, so the filter's own defaults drop both the emoji beyond 0xFFFF and
  // the scissors at U+2702, while the Chinese character stays. tex1 follows the typing; tex is
  // checked after editing ends.
  field->OnTextInput("a😀✂中");
  EXPECT_EQ(field->text(), "a中");
  EXPECT_EQ(filter->tex1->text(), "a中");
  field->DeactivateInputField();
  EXPECT_EQ(filter->tex->text(), "a中");

  filter->ClearPatterns();
  field->ActivateInputField();
  field->OnTextInput("😀");
  EXPECT_EQ(field->text(), "a中😀");

  LogCapture cap;
  // A pattern that does not parse is logged with its text and not stored, so the list stays empty
  // after the clearing above.
  filter->AddPatterns("[oops");
  EXPECT_EQ(cap.Count(LogLevel::Error, "[oops"), 1);
  EXPECT_TRUE(filter->patterns.empty());
}

// Greying reaches the button's own image and the label below it but passes over graphics on
// inactive children. Enabling the button again removes the grey from both.
TEST_F(Widgets, DisabledButtonGreysItsActiveGraphics) {
  auto* o = GameObject::Create("Btn");
  auto* img = o->AddComponent<runtime::Image>();
  auto* btn = o->AddComponent<runtime::Button>();
  auto* label = LabelOn(GameObject::Create("Label", o));
  auto* hidden = GameObject::Create("Hidden", o);
  auto* hiddenImg = hidden->AddComponent<runtime::Image>();
  hidden->SetActive(false);

  UiGrey::SetBtnDisableGrey(btn, false, runtime::Color::Black());
  EXPECT_FALSE(btn->interactable());
  EXPECT_TRUE(UiGrey::IsGrey(img));
  EXPECT_TRUE(UiGrey::IsGrey(label));
  EXPECT_FALSE(UiGrey::IsGrey(hiddenImg));
  EXPECT_EQ(label->color(), runtime::Color::White());  // the label colour is not applied

  UiGrey::SetBtnDisableGrey(btn, true);
  EXPECT_TRUE(btn->interactable());
  EXPECT_FALSE(UiGrey::IsGrey(img));
  EXPECT_FALSE(UiGrey::IsGrey(label));

  UiGrey::SetGreyMaterail(img, true);
  EXPECT_TRUE(UiGrey::IsGrey(img));
  EXPECT_FALSE(UiGrey::IsGrey(nullptr));
}

TEST_F(Widgets, CustomControlBtnFollowsTheConfiguration) {
  std::map<std::string, bool> config{{"IsShowShop", false}};
  // The reader is shared by the whole class and holds config by reference, so it must be taken out
  // before config goes out of scope, as the last line does.
  CustomControlBtn::SetReader([&config](const std::string& key) -> std::optional<bool> {
    auto it = config.find(key);
    if (it == config.end()) return std::nullopt;
    return it->second;
  });
  auto* shop = GameObject::Create("Shop");
  shop->SetActive(false);
  shop->AddComponent<CustomControlBtn>()->key = "IsShowShop";
  shop->SetActive(true);
  auto* other = GameObject::Create("Other")->AddComponent<CustomControlBtn>();
  // The key is set after the component joined an active object; that is early enough because the
  // configuration is first read in Start, on the next step.
  other->key = "Unknown";
  driver.Step();  // Start
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_TRUE(other->gameObject().activeSelf());  // absent keys count as on
  config["IsShowShop"] = true;
  // The shop button is inactive by now, so the change has to reach buttons whose own object is
  // off, or it could never come back.
  CustomControlBtn::ConfigChanged();
  EXPECT_TRUE(shop->activeSelf());
  GameObject::Destroy(shop);
  // Destruction waits for the end of the frame, so a step is needed before the button is really
  // gone.
  driver.Step();
  CustomControlBtn::ConfigChanged();  // a destroyed button is not touched
  CustomControlBtn::SetReader(nullptr);
}

TEST(AtlasAsset, RebuildSkipsMissingSpritesAndKeepsTheFirstOfANAme) {
  auto atlas = std::make_shared<runtime::SpriteSheet>("UI/Atlas/Test");
  runtime::SpriteRect r1{{0, 0, 8, 8}}, r2{{8, 0, 8, 8}};
  Atlas a;
  // Sprites and names pair up by index. The two "dot" entries differ in x, 0 against 8, which
  // tells which of them the lookup returns; the empty sprite in between stands for "gone".
  a.Sprites = {runtime::Sprite{atlas, "dot", r1}, runtime::Sprite{},
               runtime::Sprite{atlas, "dot", r2}};
  a.SpriteNames = {"dot", "gone", "dot"};
  LogCapture cap;
  a.Rebuild();
  EXPECT_EQ(cap.Count(LogLevel::Error, "null sprite for gone"), 1);
  ASSERT_NE(a.GetSprite("dot"), nullptr);
  EXPECT_EQ(a.GetSprite("dot")->rect.rect.x, 0);
  EXPECT_EQ(a.GetSprite("gone"), nullptr);
}

TEST_F(Widgets, TransformHelpersChangeOneComponent) {
  namespace T = TransformExtensionMethods;
  auto* root = GameObject::Create("Root");
  auto& t = root->transform();
  t.SetLocalPosition({1, 2, 3});
  T::SetLocalPositionX(t, 9);
  EXPECT_EQ(t.localPosition(), (runtime::Vector3{9, 2, 3}));
  T::SetLocalScaleY(t, 2);
  EXPECT_EQ(t.localScale(), (runtime::Vector3{1, 2, 1}));
  T::SetLocalEulerAngleZ(t, 45);
  EXPECT_EQ(t.localEulerAngles().z, 45);
  T::ResetLocal(t);
  EXPECT_EQ(t.localScale(), runtime::Vector3::one());

  auto& panel = T::FindOrCreate(t, "Panel");
  // Comparing addresses shows that the second call finds the existing child instead of adding
  // another one with the same name.
  EXPECT_EQ(&T::FindOrCreate(t, "Panel"), &panel);
  GameObject::Create("BtnConfirm", &panel.gameObject());
  EXPECT_NE(T::FindInAllChild(t, "BtnConfirm"), nullptr);
  // BtnConfirm sits two levels down, so both searches go below the direct children. The plain one
  // wants the whole name; the fuzzy one accepts a part of it.
  EXPECT_EQ(T::FindInAllChild(t, "Btn"), nullptr);
  EXPECT_NE(T::FindInAllChildFuzzy(t, "Confirm"), nullptr);
  T::DestroyAllChildren(t);
  EXPECT_EQ(t.childCount(), 1);  // at the end of the frame
  driver.Step();
  EXPECT_EQ(t.childCount(), 0);
}

TEST_F(Widgets, MoveAndRotateFollowFrameTime) {
  auto* o = GameObject::Create("Spin");
  auto* move = o->AddComponent<Move>();
  move->speed = {4, 0, 0};
  auto* rot = o->AddComponent<Rotate>();
  rot->eulerAngle = {0, 0, 90};
  rot->timeScale = false;
  // Half speed separates the two components: Move covers 4 * 0.5 s = 2 units in scaled time, while
  // Rotate with timeScale off turns 90 * 1 s = 90 degrees in real time.
  driver.loop().SetTimeScale(0.5);
  driver.Steps(4);  // 1 s real, 0.5 s scaled
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 2);
  EXPECT_FLOAT_EQ(o->transform().localEulerAngles().z, 90);
}

TEST_F(Widgets, RawImagePotFallsBackToItsOriginSize) {
  auto* pot = GameObject::Create("Avatar")->AddComponent<RawImagePot>();
  // Stretched anchors are set first so that their reset to a single corner can be seen; the size
  // then falls back to 100 by 100.
  pot->transform().SetAnchorMin({0, 0});
  pot->transform().SetAnchorMax({1, 1});
  pot->SetOriginSize();
  EXPECT_EQ(pot->transform().anchorMax(), (runtime::Vector2{0, 0}));
  EXPECT_EQ(pot->transform().sizeDelta(), (runtime::Vector2{100, 100}));
}

TEST_F(Widgets, ShakeRedPointShakesWithoutEnd) {
  auto* o = GameObject::Create("Dot");
  auto* shake = o->AddComponent<ShakeRedPoint>();
  bool moved = false;
  for (int i = 0; i < 16; i++) {  // four rounds of 1 s
    driver.Step();
    // Gathered over all frames, because a shake passes through zero and a single sample could miss
    // it.
    moved = moved || o->transform().localEulerAngles().z != 0;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(shake->IsShaking());
}

TEST_F(Widgets, TweenOnUIShowReplaysItsScriptsFromTheStart) {
  UITemplates::Register("UI/Pop", [](GameObject& o) {
    auto* t = o.AddComponent<runtime::TweenScript>();
    t->kind = runtime::TweenScript::Kind::Scale;
    t->from = {0, 0, 0};
    t->to = {1, 1, 1};
    t->duration = 0.5f;
    // With playOnEnable off, the script waits for TweenOnUIShow to start it.
    t->playOnEnable = false;
    o.AddComponent<TweenOnUIShow>();
  });
  auto g = stack->Cover({"UI/Pop"});
  auto& t = g->items[0].Instance->transform();
  // The start scale is in place before the first frame, so the window does not flash at full size.
  // Two steps of 0.25 s then complete the 0.5 s tween.
  EXPECT_EQ(t.localScale().x, 0);
  driver.Steps(2);
  EXPECT_FLOAT_EQ(t.localScale().x, 1);
  stack->Back(false);
  stack->Cover({"UI/Pop"});
  // t still refers to the first instance, so this relies on Back(false) keeping it for the next
  // Cover. The scale had reached 1, and 0 shows that the tween was rewound.
  EXPECT_EQ(t.localScale().x, 0);
}

}  // namespace
}  // namespace xq::framework::testing
