/*
 * Drives widgets the way a player would, through taps, drags, wheel turns and keys injected into
 * the event system, and checks what listeners hear and what state the widgets end in. Each test
 * builds its widgets under the fixture's canvas, whose centre is at screen position (360, 640)
 * with y growing downwards, while positions inside the scene grow upwards. Layout and frame-based
 * effects need a Step, which tests call themselves when they do not go through a helper such as
 * Tap.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ScrollRect.h"

namespace xq::runtime {
namespace {

using testing::SceneTest;

class InputRouting : public SceneTest {};

// Sets a flag when it sees the back key released during its Update.
struct Probe : ComponentOf<Probe> {
  static constexpr const char* kTypeName = "Probe";
  // Has to point at a live flag before Escape is released, since Update writes through it
  // directly.
  bool* seen = nullptr;
  void Update() override {
    if (Input::GetKeyUp(KeyCode::Escape)) *seen = true;
  }
};

TEST_F(InputRouting, ClickReachesTheTopmostInteractableWidget) {
  int below = 0, above = 0;
  MakeButton("Below", canvas, {200, 200})->onClick.AddListener([&] { below++; });
  MakeButton("Above", canvas, {100, 100})->onClick.AddListener([&] { above++; });
  ASSERT_TRUE(ui.Tap("Canvas/Above"));
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  // Outside the upper button but inside the lower one.
  ui.TapAt(360 - 90, 640);
  EXPECT_EQ(below, 1);
}

TEST_F(InputRouting, ClickOnALabelGoesToTheButtonAboveIt) {
  int clicks = 0;
  Button* b = MakeButton("Ok", canvas, {200, 80});
  b->onClick.AddListener([&] { clicks++; });
  Box("Label", &b->gameObject(), {200, 80})->AddComponent<Text>()->SetText("OK");
  // The label covers the button and is what the tap aims at; having no click handler of its own,
  // it passes the click up to its parent.
  ui.Tap("Canvas/Ok/Label");
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputRouting, BlockingOverlayAndGroupsDecideWhatIsHit) {
  int clicks = 0;
  Button* b = MakeButton("Button", canvas, {100, 100});
  b->onClick.AddListener([&] { clicks++; });
  GameObject* overlay = Box("Overlay", canvas, {0, 0}, {}, {0, 0});
  // Anchors from (0, 0) to (1, 1) with a size of zero stretch the overlay over the whole canvas.
  overlay->transform().SetAnchorMax({1, 1});
  auto* img = overlay->AddComponent<Image>();
  img->SetColor(Color::Clear());  // invisible, still blocks
  ui.TapAt(360, 640);
  EXPECT_EQ(clicks, 0);

  // Without being a raycast target the image no longer counts as hit, and the button below gets
  // the tap.
  img->SetRaycastTarget(false);
  ui.TapAt(360, 640);
  EXPECT_EQ(clicks, 1);

  img->SetRaycastTarget(true);
  auto* group = overlay->AddComponent<CanvasGroup>();
  // The image is a target again, but its group lets hits through, and that wins.
  group->blocksRaycasts = false;
  ui.TapAt(360, 640);
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputRouting, DisabledButtonIgnoresClicksAndShowsDisabledTint) {
  int clicks = 0;
  Button* b = MakeButton("B", canvas, {100, 100});
  b->onClick.AddListener([&] { clicks++; });
  b->SetInteractable(false);
  ui.Tap("Canvas/B");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b->targetGraphic()->tint(), b->disabledColor);
  b->SetInteractable(true);
  // The group sits on the canvas, above the button. It blocks the click although the button's own
  // flag is true again.
  auto* g = canvas->AddComponent<CanvasGroup>();
  g->interactable = false;
  ui.Tap("Canvas/B");
  EXPECT_EQ(clicks, 0);
  g->interactable = true;
  ui.Tap("Canvas/B");
  EXPECT_EQ(clicks, 1);
  LogCapture cap;
  // Tapping a path with no object reports failure and logs the path, so a mistyped path in a test
  // does not pass silently.
  EXPECT_FALSE(ui.Tap("Canvas/Missing"));
  EXPECT_EQ(cap.Count(LogLevel::Error, "Canvas/Missing"), 1);
}

TEST_F(InputRouting, ReleaseOutsideThePressedButtonIsNoClick) {
  int clicks = 0;
  MakeButton("B", canvas, {100, 100})->onClick.AddListener([&] { clicks++; });
  // Press and release are injected separately because they land in different places: the press on
  // the button, the release far outside it.
  ui.events().InjectPointerDown(360, 640);
  ui.events().InjectPointerUp(10, 10);
  ui.Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputRouting, ListenerMayCloseItsOwnDialog) {
  GameObject* dialog = Box("Dialog", canvas, {300, 300});
  Button* ok = MakeButton("Ok", dialog, {100, 50});
  int clicks = 0;
  ok->onClick.AddListener([&] {
    clicks++;
    // Destroys the dialog that holds the very button whose click is being delivered, so the
    // dispatch must survive its target going away.
    GameObject::Destroy(dialog);
  });
  ui.Tap("Canvas/Dialog/Ok");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.Find("Canvas/Dialog"), nullptr);
}

TEST_F(InputRouting, ToggleGroupKeepsOneOn) {
  GameObject* g = Box("Tabs", canvas, {300, 100});
  auto* group = g->AddComponent<ToggleGroup>();
  Toggle* t[3];
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < 3; i++) {
    // Centres at -100, 0 and 100 with a width of 90 leave gaps, so each tap can hit only one
    // toggle.
    GameObject* o = Box(("T" + std::to_string(i)).c_str(), g, {90, 90}, {-100.0f + 100 * i, 0});
    o->AddComponent<Image>();
    t[i] = o->AddComponent<Toggle>();
    t[i]->SetGroup(group);
    // The index is captured by value because the listener runs after the loop variable has
    // changed; the list is shared by reference.
    t[i]->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back({i, on}); });
  }
  t[0]->SetIsOn(true);
  ui.Tap("Canvas/Tabs/T2");
  EXPECT_TRUE(t[2]->isOn());
  EXPECT_FALSE(t[0]->isOn());
  // The order is part of the contract: the toggle that gives way reports off before the new one
  // reports on.
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {2, true}}));
  ui.Tap("Canvas/Tabs/T2");  // the last one on stays on
  EXPECT_TRUE(t[2]->isOn());
  // With switching off allowed, the same tap that was ignored a moment ago turns the last toggle
  // off.
  group->allowSwitchOff = true;
  ui.Tap("Canvas/Tabs/T2");
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(InputRouting, SliderFollowsThePointerWithinItsRange) {
  GameObject* o = Box("Slider", canvas, {200, 20});
  o->AddComponent<Image>();
  auto* s = o->AddComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  GameObject* fill = Box("Fill", o, {0, 0}, {}, {0, 0});
  s->SetFillRect(&fill->transform());
  // Starts outside the slider's range, so a listener that never ran would be noticed.
  float last = -1;
  s->onValueChanged.AddListener([&](float v) { last = v; });
  // The slider covers x from 260 to 460, so 410 is 150 / 200 = 0.75 of the way, or 7.5 out of 10.
  ui.TapAt(360 + 50, 640);   // three quarters along
  EXPECT_EQ(s->value(), 8);  // 7.5 rounds to a whole number
  EXPECT_EQ(last, 8);
  // The fill follows the rounded value, 8 / 10, and not the raw pointer position.
  EXPECT_NEAR(fill->transform().anchorMax().x, 0.8f, 1e-5);
  // Values set from code are held to the range as well.
  s->SetValue(99);
  EXPECT_EQ(s->value(), 10);
}

TEST_F(InputRouting, DragInsideAScrollViewScrollsInsteadOfClicking) {
  GameObject* view = Box("View", canvas, {300, 300});
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  auto* sr = view->AddComponent<ScrollRect>();
  sr->horizontal = false;
  sr->movementType = ScrollRect::MovementType::Clamped;
  // Without inertia and elastic movement the content moves by exactly the dragged distance, which
  // lets the checks below use plain numbers.
  sr->inertia = false;
  // Hung from the top edge of the view, so an anchored y of 0 shows the first rows. The content is
  // 1000 high in a view of 300, which leaves 700 to scroll.
  GameObject* content = Box("Content", view, {300, 1000}, {}, {0.5f, 1}, {0.5f, 1});
  sr->SetContent(&content->transform());
  int clicks = 0;
  Button* row = MakeButton("Row", content, {300, 100}, {0, -50});
  // Moves the row's anchor to the top of the content; with y at -50 and a height of 100 it fills
  // the first 100 units.
  row->transform().SetAnchorMin({0.5f, 1});
  row->transform().SetAnchorMax({0.5f, 1});
  row->onClick.AddListener([&] { clicks++; });
  ui.Step();
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4);
  int began = 0, ended = 0;
  sr->onBeginDrag.AddListener([&](PointerEventData&) { began++; });
  sr->onEndDrag.AddListener([&](PointerEventData&) { ended++; });
  ui.Drag(360, 700, 360, 500);  // upwards on screen: content moves up by 200
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_NEAR(content->transform().anchoredPosition().y, 200, 1e-3);
  // The position runs from 1 at the top to 0 at the bottom: 200 of 700 scrolled leaves about
  // 0.714.
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1 - 200.0f / 700, 1e-4);
  // Clamped: dragging far beyond the end stops at the bottom.
  ui.Drag(360, 790, 360, 100);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-4);
  sr->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->transform().anchoredPosition().y, 0, 1e-3);
  // The wheel: a notch down shows later rows, a notch up earlier ones.
  ui.events().InjectScroll(360, 640, {0, -1});
  ui.Step();
  // One notch moves the content by scrollSensitivity; the wheel's negative y means further down
  // the list.
  EXPECT_NEAR(content->transform().anchoredPosition().y, sr->scrollSensitivity, 1e-3);
  ui.events().InjectScroll(360, 640, {0, 3});
  ui.Step();
  EXPECT_NEAR(content->transform().anchoredPosition().y, 0, 1e-3);  // clamped at the top
  // A click on a row still works when nothing is dragged.
  ui.Tap("Canvas/View/Content/Row");
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputRouting, ElasticScrollSpringsBackAfterRelease) {
  GameObject* view = Box("View", canvas, {300, 300});
  view->AddComponent<Image>();
  auto* sr = view->AddComponent<ScrollRect>();
  sr->horizontal = false;
  GameObject* content = Box("Content", view, {300, 600}, {}, {0.5f, 1}, {0.5f, 1});
  sr->SetContent(&content->transform());
  // Moves 200 down on screen while the content is already at its top, so there is nothing to
  // scroll and only the elastic stretch remains.
  ui.Drag(360, 600, 360, 800);  // pull down past the top
  float pulled = content->transform().anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -200);  // rubber band: less than the pointer moved
  // Gives the spring a second of frames to bring the content back to rest.
  ui.Run(1.0);
  EXPECT_NEAR(content->transform().anchoredPosition().y, 0, 1e-3);
  sr->SetVelocity({0, 5000});
  // Clears the large velocity before a frame can act on it.
  sr->StopMovement();
  ui.Step();
  EXPECT_EQ(sr->velocity(), Vector2{});
}

TEST_F(InputRouting, ScrollbarAndScrollViewFollowEachOther) {
  GameObject* view = Box("View", canvas, {300, 300});
  view->AddComponent<Image>();
  auto* sr = view->AddComponent<ScrollRect>();
  sr->horizontal = false;
  sr->movementType = ScrollRect::MovementType::Clamped;
  GameObject* content = Box("Content", view, {300, 1200}, {}, {0.5f, 1}, {0.5f, 1});
  sr->SetContent(&content->transform());
  GameObject* barObj = Box("Bar", canvas, {20, 300}, {200, 0});
  barObj->AddComponent<Image>();
  auto* bar = barObj->AddComponent<Scrollbar>();
  GameObject* handle = Box("Handle", barObj, {0, 0});
  bar->SetHandleRect(&handle->transform());
  sr->SetVerticalScrollbar(bar);
  ui.Step();
  // The handle's share is the visible part of the content: 300 / 1200 = 0.25.
  EXPECT_NEAR(bar->size(), 0.25f, 1e-4);
  EXPECT_NEAR(bar->value(), 1, 1e-4);
  // At value 1 the handle touches the top, so its lower edge is at 1 - 0.25 = 0.75.
  EXPECT_NEAR(handle->transform().anchorMin().y, 0.75f, 1e-4);
  bar->SetValue(0);
  // The bar moves the view at once, with no frame between. In the other direction, below, the bar
  // is checked after a Step.
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-4);
  // The whole scroll range: 1200 - 300 = 900.
  EXPECT_NEAR(content->transform().anchoredPosition().y, 900, 1e-2);
  sr->SetVerticalNormalizedPosition(0.5f);
  ui.Step();
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
}

class InputFieldTest : public SceneTest {
 protected:
  // Builds the field from three objects: an image to receive taps, a label for the typed text and
  // a second label for the placeholder. The end-edit listener is tied to life, as it writes into
  // this fixture.
  InputFieldTest() {
    GameObject* o = Box("Name", canvas, {300, 60});
    o->AddComponent<Image>();
    field = o->AddComponent<InputField>();
    GameObject* label = Box("Text", o, {300, 60});
    field->SetTextComponent(label->AddComponent<Text>());
    GameObject* hint = Box("Placeholder", o, {300, 60});
    field->SetPlaceholder(hint->AddComponent<Text>());
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); },
                                 life.Token());
  }
  // Belongs to the "Name" object in the scene, so it is valid only as long as that object exists.
  InputField* field;
  std::vector<std::string> ended;
  Lifetime life;  // the listener dies with the fixture, before the scene is torn down
};

TEST_F(InputFieldTest, TypingNeedsFocusAndEndsWithReturn) {
  // Nothing has focus yet, so the characters go nowhere.
  ui.Type("ignored");
  EXPECT_EQ(field->text(), "");
  ui.Tap("Canvas/Name");
  EXPECT_TRUE(field->isFocused());
  ui.Type("ab\xE4\xB8\xAD");
  EXPECT_EQ(ui.TextOf("Canvas/Name"), "ab\xE4\xB8\xAD");
  // The placeholder hides as soon as the field holds text.
  EXPECT_FALSE(field->placeholder()->enabled());
  ui.Press(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "ab");  // a whole code point removed
  ui.Press(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"ab"});
}

TEST_F(InputFieldTest, TappingElsewhereEndsTheEdit) {
  // Placed 300 below the centre, well clear of the field, so the tap both leaves the field and
  // hits something else.
  MakeButton("Other", canvas, {100, 100}, {0, -300});
  ui.Tap("Canvas/Name");
  ui.Type("x");
  ui.Tap("Canvas/Other");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"x"});
}

TEST_F(InputFieldTest, LimitContentTypeValidationAndPassword) {
  struct Case {
    InputField::ContentType type;
    // Counts characters, not bytes: with a limit of 2, two of the three CJK characters stay, which
    // is six bytes. Zero means no limit.
    int limit;
    const char* typed;
    // Unwanted characters are dropped one by one and the rest kept. "-12a-3" becomes "-123"
    // because a minus is allowed only in front, and "1.2.3" becomes "1.23" because only the first
    // point counts.
    const char* want;
  } cases[] = {
      {InputField::ContentType::Standard, 3, "abcdef", "abc"},
      {InputField::ContentType::Standard, 2, "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97",
       "\xE4\xB8\xAD\xE6\x96\x87"},
      {InputField::ContentType::IntegerNumber, 0, "-12a-3", "-123"},
      {InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23"},
      {InputField::ContentType::Alphanumeric, 0, "a b_c9", "abc9"},
      {InputField::ContentType::Pin, 0, "12x34", "1234"},
      {InputField::ContentType::Standard, 0, "a\tb\x01", "ab"},
  };
  for (const auto& c : cases) {
    field->SetText("");
    field->contentType = c.type;
    field->characterLimit = c.limit;
    ui.Tap("Canvas/Name");
    ui.Type(c.typed);
    EXPECT_EQ(field->text(), c.want) << c.typed;
    // Ends the edit so that the next case starts without focus, on a cleared field with its own
    // type and limit.
    ui.Press(KeyCode::Return);
  }
  field->contentType = InputField::ContentType::Standard;
  field->characterLimit = 0;
  field->SetText("");
  // The validator sees each character as it is typed; returning 0 drops it.
  field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
    return c == 'x' ? 0 : c;
  };
  ui.Tap("Canvas/Name");
  ui.Type("axbx");
  EXPECT_EQ(field->text(), "ab");
  field->contentType = InputField::ContentType::Password;
  field->SetText("secret");
  // The label shows one asterisk for each of the six characters.
  EXPECT_EQ(field->textComponent()->text(), "******");
}

TEST_F(InputFieldTest, LabelStaysPlainWhateverIsTyped) {
  // Switched on deliberately: the field has to switch it off again, or typed tags would be taken
  // as markup and not shown as text.
  field->textComponent()->supportRichText = true;
  ui.Tap("Canvas/Name");
  ui.Type("<color=#FF0000>x</color>");
  ui.Step();
  EXPECT_FALSE(field->textComponent()->supportRichText);
  EXPECT_NE(ui.LastFrame().FindText("<color=#FF0000>x</color>"), nullptr);
}

TEST_F(InputRouting, KeysReachListenersAndFrameState) {
  std::vector<std::pair<KeyCode, bool>> keys;
  ui.events().onKey.AddListener([&](KeyCode k, bool down) { keys.push_back({k, down}); });
  bool upSeen = false;
  canvas->AddComponent<Probe>()->seen = &upSeen;
  ui.Press(KeyCode::Escape);
  EXPECT_TRUE(upSeen);
  // One Press gives listeners the key going down and then coming up.
  EXPECT_EQ(keys, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::Escape, true},
                                                         {KeyCode::Escape, false}}));
  // The released state lasts for a single frame, so one more Step clears it.
  ui.Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputRouting, DropdownOpensAListAndPicks) {
  GameObject* o = Box("Dropdown", canvas, {200, 50});
  o->AddComponent<Image>();
  auto* d = o->AddComponent<Dropdown>();
  GameObject* caption = Box("Label", o, {200, 50});
  d->SetCaptionText(caption->AddComponent<Text>());
  GameObject* tmpl = Box("Template", o, {200, 300}, {0, -200});
  // The template only serves as a pattern for the list that opens, so it stays hidden itself.
  tmpl->SetActive(false);
  GameObject* item = Box("Item", tmpl, {200, 50}, {0, 100});
  // Each entry is built from this item: the image takes the tap, the toggle marks the choice and
  // the label carries the option's text.
  item->AddComponent<Image>();
  item->AddComponent<Toggle>();
  Box("Item Label", item, {200, 50})->AddComponent<Text>();
  d->SetTemplate(&tmpl->transform());
  d->options = {"60", "300", "600"};
  // The options were assigned directly, so the caption has to be brought up to date by hand.
  d->RefreshShownValue();
  EXPECT_EQ(caption->GetComponent<Text>()->text(), "60");
  int chosen = -1;
  d->onValueChanged.AddListener([&](int v) { chosen = v; });
  ui.Tap("Canvas/Dropdown");
  ASSERT_TRUE(ui.IsShown("Canvas/Dropdown/Dropdown List"));
  // Entries are named by index and text, so the third option, "600", is "Item 2: 600".
  ui.Tap("Canvas/Dropdown/Dropdown List/Item 2: 600");
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(caption->GetComponent<Text>()->text(), "600");
  // The list is looked for one frame after the pick, when its removal has been carried out.
  ui.Step();
  EXPECT_EQ(ui.Find("Canvas/Dropdown/Dropdown List"), nullptr);
}

}  // namespace
}  // namespace xq::runtime
