/*
 * Drives the focus system with injected keys and stepped frames, and checks which item holds the
 * focus, which button gets clicked and what moves on screen. Items register with the focus manager
 * under a focus root; the manager picks a first item, moves it on direction keys and sends
 * confirm, back, menu and home keys to buttons. Most tests switch navigation on, build roots and
 * buttons, and step a frame before they look, because registration and re-evaluation happen with
 * the frame. The last tests need no fixture and build a fresh driver for each case.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/ui/TempPieceItem.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/focus/FocusCancelItem.h"
#include "framework/ui/focus/FocusFinger.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "framework/ui/focus/FocusRoot.h"
#include "framework/ui/focus/FocusScrollView.h"
#include "framework/ui/focus/MenuBackBtn.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/UiTestDriver.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::framework {
namespace {

using runtime::GameObject;
using runtime::KeyCode;
using runtime::Vector2;

// A stack that gives each of its groups a focus root, as the app's root
// stack does in television mode.
class FocusStack final : public runtime::ComponentOf<FocusStack, UIMod<FocusStack>> {
 public:
  static constexpr const char* kTypeName = "FocusStack";
  // The root makes the group a closed area for arrow moves, so a dialog laid over a screen keeps
  // the focus to itself.
  void OnUIGroupCreated(UIGroup& g) override { FocusRoot::AddToGroup(g); }
};

// A button with a focus item; clicks are counted when asked.
FocusItem* MakeButton(GameObject* parent, const std::string& name, Vector2 pos,
                      int* clicks = nullptr) {
  auto* obj = GameObject::Create(name, parent);
  obj->transform().SetSizeDelta({80, 80});
  obj->transform().SetAnchoredPosition(pos);
  auto* image = obj->AddComponent<runtime::Image>();
  auto* button = obj->AddComponent<runtime::Button>();
  button->SetTargetGraphic(image);
  // The counter is reached through a bare pointer, so it has to outlive the button; the tests keep
  // it as a local next to the scene.
  if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
  return obj->AddComponent<FocusItem>();
}

std::string FocusedName() {
  FocusItem* f = FocusManager::Ins().Current();
  return f ? f->name() : "none";
}

class FocusNavigationTest : public ::testing::Test {
 protected:
  // Only the static mode flag is touched here. The manager itself stays unmade, which one test
  // relies on, and navigation stays off until a test asks for it.
  FocusNavigationTest() {
    FocusManager::TVMode = true;
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<runtime::Canvas>();
    templates = GameObject::Create("Templates");
    templates->SetActive(false);
  }
  // Resets the static flag, which would otherwise carry over into the next test.
  ~FocusNavigationTest() override { FocusManager::TVMode = false; }

  FocusManager& Manager() { return FocusManager::Ins(); }
  void NavigationOn() { Manager().SetEnable(true); }

  FocusItem* Button(GameObject* parent, const std::string& name, Vector2 pos,
                    int* clicks = nullptr) {
    return MakeButton(parent, name, pos, clicks);
  }
  // Priority decides which root is the top one. Layer 0 keeps moves inside the root, while roots
  // that share another layer exchange focus. Both are set before the next frame runs, so the
  // manager evaluates the root with its final values.
  GameObject* Root(const std::string& name, int priority = 0, int layer = 0) {
    auto* obj = GameObject::Create(name, canvas);
    auto* root = obj->AddComponent<FocusRoot>();
    root->PriorityLevel = priority;
    root->RootLayer = layer;
    return obj;
  }
  std::string Focused() {
    FocusItem* f = Manager().Current();
    return f ? f->name() : "none";
  }
  void Press(KeyCode k) { ui.Press(k); }
  // Groups on the top page of a stack; 0 (not a crash) when no page is left.
  static size_t TopPageGroups(const UIStack& stack) {
    return stack.Pages().empty() ? 0 : stack.Pages().back()->groups.size();
  }

  // Members are constructed before the constructor body runs, so the driver is ready when the
  // canvas is created.
  runtime::UiTestDriver ui;
  GameObject* canvas = nullptr;
  GameObject* templates = nullptr;
};

TEST_F(FocusNavigationTest, ArrowKeysWalkEveryButtonOfAGrid) {
  NavigationOn();
  auto* root = Root("Grid");
  // Names are row then column, with y falling as the row grows: B13 is row 1, column 3, at x =
  // -150 + 300 = 150 and y = 150 - 100 = 50.
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      Button(root, "B" + std::to_string(r) + std::to_string(c),
             {-150.0f + 100 * c, 150.0f - 100 * r});
  ui.Step();
  ASSERT_EQ(Focused(), "B00");

  std::set<std::string> seen{Focused()};
  std::vector<std::string> path{Focused()};
  // Walks in a snake, right on even rows and left on odd ones, with a step down between rows. That
  // makes 1 start + 4 * 3 sideways + 3 down = 16 stops, one per button. Entry 4 of the path is the
  // step down from B03, and row 3 runs leftwards, so the walk ends on B30.
  for (int r = 0; r < 4; r++) {
    for (int i = 0; i < 3; i++) {
      Press(r % 2 == 0 ? KeyCode::RightArrow : KeyCode::LeftArrow);
      seen.insert(Focused());
      path.push_back(Focused());
    }
    if (r < 3) {
      Press(KeyCode::DownArrow);
      seen.insert(Focused());
      path.push_back(Focused());
    }
  }
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_EQ(path[1], "B01");
  EXPECT_EQ(path[4], "B13") << "down from the row's end goes straight down";
  EXPECT_EQ(path.back(), "B30");

  // At the edge the focus stays.
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(Focused(), "B30");
}

TEST_F(FocusNavigationTest, ListChangesKeepTheCurrentItemUnlessOneForcesTheFocus) {
  NavigationOn();
  auto* root = Root("R");
  Button(root, "A", {-200, 0});
  Button(root, "B", {0, 0});
  ui.Step();
  Press(KeyCode::RightArrow);
  ASSERT_EQ(Focused(), "B");

  // FirstFocus counts only while nothing is focused, whereas ForceFirstFocus below takes the focus
  // from an item that already holds it.
  FocusItem* late = Button(root, "Late", {200, 0});
  late->FirstFocus = true;
  ui.Step();
  EXPECT_EQ(Focused(), "B") << "a first-focus claim does not take the focus from a current item";

  FocusItem* forced = Button(root, "Forced", {400, 0});
  forced->ForceFirstFocus = true;
  ui.Step();
  EXPECT_EQ(Focused(), "Forced");
  EXPECT_FALSE(forced->UseLerpEffect) << "the highlight jumps to an item chosen by re-evaluation";
}

TEST_F(FocusNavigationTest, GreyedAndTransparentButtonsAreSkipped) {
  NavigationOn();
  auto* root = Root("Row");
  Button(root, "First", {-300, 0});
  // Greyed and fully transparent buttons stay registered in the row but are no targets, so one
  // press to the right from -300 lands on 300.
  Button(root, "Greyed", {-100, 0})->GetComponent<runtime::Image>()->SetGrey(true);
  Button(root, "Clear", {100, 0})->GetComponent<runtime::Image>()->SetAlpha(0);
  Button(root, "Last", {300, 0});
  ui.Step();
  ASSERT_EQ(Focused(), "First");
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "Last");
}

TEST_F(FocusNavigationTest, ConfirmClicksTheFocusedButtonOnRelease) {
  NavigationOn();
  int clicks = 0;
  Button(Root("R"), "Ok", {0, 0}, &clicks);
  ui.Step();
  // Press and release are injected apart to show that the click belongs to the release; the press
  // alone leaves the counter at 0.
  ui.events().InjectKey(KeyCode::Return, true);
  ui.Step();
  EXPECT_EQ(clicks, 0);
  ui.events().InjectKey(KeyCode::Return, false);
  ui.Step();
  EXPECT_EQ(clicks, 1);
  Manager().Current()->IsShowEffect = false;
  Press(KeyCode::Return);
  EXPECT_EQ(clicks, 1) << "an item without the click effect is not clicked";
}

TEST_F(FocusNavigationTest, KeyMap) {
  struct Case {
    KeyCode key;
    bool down;
    const char* event;  // what the listener raises, "" for nothing
  };
  // Directions, menu and home answer the release only, confirm and back answer both edges, and
  // keys without a meaning raise nothing. The numbers after "dir" are the enum values: 0 left, 1
  // right, 2 up, 3 down.
  const Case cases[] = {
      {KeyCode::LeftArrow, false, "dir0"},
      {KeyCode::RightArrow, false, "dir1"},
      {KeyCode::UpArrow, false, "dir2"},
      {KeyCode::DownArrow, false, "dir3"},
      {KeyCode::LeftArrow, true, ""},
      {KeyCode::Return, true, "confirm+"},
      {KeyCode::Return, false, "confirm-"},
      {KeyCode::LineFeed, true, "confirm+"},
      {KeyCode::JoystickButton0, true, "confirm+"},
      {KeyCode::JoystickButton2, false, "confirm-"},
      {KeyCode::JoystickButton11, true, "confirm+"},
      {KeyCode::Escape, true, "back+"},
      {KeyCode::Escape, false, "back-"},
      {KeyCode::Pause, true, "back+"},
      {KeyCode::JoystickButton1, false, "back-"},
      {KeyCode::JoystickButton10, true, "back+"},
      {KeyCode::Menu, false, "menu"},
      {KeyCode::RightControl, false, "menu"},
      {KeyCode::Menu, true, ""},
      {KeyCode::Home, false, "home"},
      {KeyCode::Home, true, ""},
      {KeyCode::Space, false, ""},
  };
  // Navigation is never switched on here: the listener translates keys on its own, without any
  // item to focus.
  FocusInputListener* listener = Manager().InputListener();
  ASSERT_NE(listener, nullptr);
  std::string got;
  listener->OnDirection.AddListener(
      [&got](FocusDirType d) { got = "dir" + std::to_string(static_cast<int>(d)); });
  listener->OnConfirm.AddListener([&got](bool down) { got = down ? "confirm+" : "confirm-"; });
  listener->OnBack.AddListener([&got](bool down) { got = down ? "back+" : "back-"; });
  listener->OnMenu.AddListener([&got] { got = "menu"; });
  listener->OnHome.AddListener([&got] { got = "home"; });
  for (const Case& c : cases) {
    // Cleared before each key, so an event left from the previous row cannot pass for an answer to
    // this one.
    got.clear();
    ui.events().InjectKey(c.key, c.down);
    ui.Step();
    EXPECT_EQ(got, c.event) << static_cast<int>(c.key) << (c.down ? " down" : " up");
  }
}

TEST_F(FocusNavigationTest, BackKeyClicksTheLatestCancelItemUnlessShielded) {
  NavigationOn();
  int screenBack = 0, popupBack = 0;
  // The screen has the higher priority and so holds the focus, while the popup, made later, owns
  // the latest cancel item. The back key follows the latest cancel item, not the focus.
  auto* screen = Root("Screen", 1);
  Button(screen, "Play", {0, 0});
  Button(screen, "Close", {0, -200}, &screenBack)->gameObject().AddComponent<FocusCancelItem>();
  auto* popup = Root("Popup", 0);
  Button(popup, "Dismiss", {0, 200}, &popupBack)->gameObject().AddComponent<FocusCancelItem>();
  ui.Step();
  EXPECT_EQ(Focused(), "Play") << "the higher priority root holds the focus";

  Press(KeyCode::Escape);
  EXPECT_EQ(popupBack, 1);
  // The shield sits in the top root. While it exists, a cancel item from another root is not
  // clicked, and the key does not fall through to the screen's own Close button either, so both
  // counters stay as they were.
  auto* shield = GameObject::Create("Shield", screen)->AddComponent<FocusShieldCancelItem>();
  Press(KeyCode::Escape);
  EXPECT_EQ(popupBack, 1) << "shielded: the latest cancel item is not in the top root";
  EXPECT_EQ(screenBack, 0);
  GameObject::Destroy(&shield->gameObject());
  // The destroyed shield is gone only after a frame; pressing Escape before that could still meet
  // it.
  ui.Step();
  Press(KeyCode::Escape);
  EXPECT_EQ(popupBack, 2);
}

TEST_F(FocusNavigationTest, MenuAndHomeKeysClickTheirLatestReceiver) {
  NavigationOn();
  int menuA = 0, menuB = 0, home = 0;
  auto* root = Root("R");
  Button(root, "MenuA", {-200, 0}, &menuA)->gameObject().AddComponent<FocusMenuItem>();
  auto* b = Button(root, "MenuB", {0, 0}, &menuB);
  b->gameObject().AddComponent<FocusMenuItem>();
  Button(root, "Home", {200, 0}, &home)->gameObject().AddComponent<FocusHomeItem>();
  ui.Step();
  Press(KeyCode::Menu);
  Press(KeyCode::Home);
  EXPECT_EQ(menuA, 0);
  EXPECT_EQ(menuB, 1);
  EXPECT_EQ(home, 1);
  // Switching the latest receiver off hands the menu key back to the one registered before it.
  // Right Control is a second key for menu.
  b->gameObject().SetActive(false);
  Press(KeyCode::RightControl);
  EXPECT_EQ(menuA, 1);
}

TEST_F(FocusNavigationTest, RootsOfOneLayerShareTheirItems) {
  NavigationOn();
  // Three buttons in one line, with L and R in layer 3 and A in layer 0. From L a move right
  // reaches R, but the next one stays there although A lies further right, because A belongs to
  // another layer.
  auto* left = Root("Left", 0, 3);
  auto* right = Root("Right", 0, 3);
  auto* alone = Root("Alone", 0, 0);
  Button(left, "L", {-200, 0});
  Button(right, "R", {0, 0});
  Button(alone, "A", {200, 0});
  ui.Step();
  // The last root (layer 0) is the top: its own item is focused.
  EXPECT_EQ(Focused(), "A");
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(Focused(), "A") << "a layer-0 root keeps moves inside itself";
  // Focus is set by hand, since no arrow key leads out of the layer-0 root that holds it.
  Manager().Focus(left->GetComponentInChildren<FocusItem>());
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "R") << "a move crosses into another root of the same layer";
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "R");
}

TEST_F(FocusNavigationTest, FocusEventsRunInOrder) {
  NavigationOn();
  auto* root = Root("R");
  FocusItem* a = Button(root, "A", {0, 0});
  FocusItem* b = Button(root, "B", {200, 0});
  std::vector<std::string> log;
  a->OnGetFocus.AddListener([&log] { log.push_back("A+"); });
  a->OnLoseFocus.AddListener([&log] { log.push_back("A-"); });
  b->OnGetFocus.AddListener([&log] { log.push_back("B+"); });
  // An item's own event runs before the manager's. On a move the old item loses the focus before
  // the new one gets it, and the manager's "lost" comes only when no item is left, here after the
  // root is switched off.
  Manager().OnGetFocus.AddListener([&log](FocusItem* i) { log.push_back("got " + i->name()); });
  Manager().OnLoseFocus.AddListener([&log] { log.push_back("lost"); });
  ui.Step();
  Press(KeyCode::RightArrow);
  root->SetActive(false);
  ui.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"A+", "got A", "A-", "B+", "got B", "lost"}));
  EXPECT_EQ(Focused(), "none");
}

TEST_F(FocusNavigationTest, NavigationOffRegistersNothingUntilSwitchedOn) {
  auto* root = Root("R");
  Button(root, "A", {0, 0});
  ui.Step();
  // The item waits unregistered while navigation is off; switching it on registers what already
  // exists, without rebuilding the objects.
  EXPECT_TRUE(Manager().Containers.empty());
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "none");
  NavigationOn();
  ui.Step();
  EXPECT_EQ(Focused(), "A");
}

TEST_F(FocusNavigationTest, WithoutAFirstFocusTheFirstUsableItemIsFocused) {
  NavigationOn();
  auto* root = Root("Row");
  FocusItem* off = Button(root, "Off", {-100, 0});
  Button(root, "On", {0, 0});
  Button(root, "Later", {100, 0});
  // Being first in order is not enough: an item with isActive off is passed over, and the next
  // usable one is taken.
  off->isActive = false;  // registered, but not usable
  ui.Step();
  EXPECT_EQ(Focused(), "On");
}

TEST_F(FocusNavigationTest, ManagerIsMadeOnFirstUse) {
  // Nothing in the fixture may call Ins before this line, since the first call creates the manager
  // object.
  EXPECT_EQ(FocusManager::Existing(), nullptr);
  FocusManager& m = FocusManager::Ins();
  EXPECT_EQ(m.gameObject().name(), FocusManager::kAutoName);
  EXPECT_NE(m.InputListener(), nullptr);
  EXPECT_EQ(&FocusManager::Ins(), &m);
}

TEST_F(FocusNavigationTest, TracedFirstFocusClaimChoosesTheItem) {
  NavigationOn();
  auto* root = Root("Board");
  Button(root, "Hint", {0, 0});
  FocusItem* exit = Button(root, "Exit", {0, -200});
  // A traced claim is stored in the manager under a string key that contains the names on the
  // item's path, and stays there until released. It is made before the first frame, so Exit is
  // chosen over Hint, which would win by order.
  exit->TraceFirstFocus = true;
  exit->HoldFirst();
  EXPECT_TRUE(Manager().ContainsFirstFocus("BoardCanvasBoardExit"));
  ui.Step();
  EXPECT_EQ(Focused(), "Exit");
  exit->ReleaseFirst();
  EXPECT_FALSE(Manager().ContainsFirstFocus(exit->EncodeString()));
}

TEST_F(FocusNavigationTest, HeldConfirmRepeatsTheClick) {
  NavigationOn();
  auto* root = Root("R");
  auto* obj = GameObject::Create("Plus", root);
  int clicks = 0;
  obj->AddComponent<runtime::Image>();
  obj->AddComponent<runtime::Button>()->onClick.AddListener([&clicks] { clicks++; });
  auto* press = obj->AddComponent<FocusItemPress>();
  // The first repeat comes after half a second of holding, later ones a tenth of a second apart.
  press->needWaitforSec = 0.5f;
  press->perSec = 0.1f;
  ui.Step();
  ui.events().InjectKey(KeyCode::Return, true);
  ui.Step();
  // Stops short of the 0.5 s delay, so no click has come yet. Another 0.4 s reach about 0.85 s,
  // with repeats due near 0.5, 0.6, 0.7 and 0.8. The range of 2 to 4 leaves room for frame steps
  // that do not meet those times exactly.
  ui.Run(0.45);
  EXPECT_EQ(clicks, 0);
  ui.Run(0.4);  // repeats from 0.5 s, every 0.1 s
  EXPECT_GE(clicks, 2);
  EXPECT_LE(clicks, 4);
  int held = clicks;
  ui.events().InjectKey(KeyCode::Return, false);
  ui.Step();
  // The release still gives its ordinary click on top of the repeats, hence one more than were
  // counted while holding.
  EXPECT_EQ(clicks, held + 1);
  ui.Run(1);
  EXPECT_EQ(clicks, held + 1) << "the release stops the repeat";
  EXPECT_TRUE(press->FirstFocus) << "each click renews the first-focus claim";
}

TEST_F(FocusNavigationTest, FingerJumpsToTheFirstFocusAndGlidesAfterMoves) {
  auto* finger = GameObject::Create("Finger", canvas)->AddComponent<FocusFinger>();
  // Starts hidden, so the check below shows that gaining a focus is what brings the finger up.
  finger->gameObject().SetActive(false);
  NavigationOn();
  auto* root = Root("R");
  FocusItem* a = Button(root, "A", {-200, 0});
  FocusItem* b = Button(root, "B", {200, 0});
  ui.Steps(2);
  EXPECT_TRUE(finger->gameObject().activeSelf());
  EXPECT_EQ(finger->item(), a);
  EXPECT_EQ(finger->transform().position().xy(), a->GetFocusPos(false));
  Press(KeyCode::RightArrow);
  ui.Step();
  // A frame after the move the finger must be strictly between both buttons, which rules out a
  // jump as well as standing still; a second later it has arrived.
  float x = finger->transform().position().x;
  EXPECT_GT(x, a->GetFocusPos(false).x);
  EXPECT_LT(x, b->GetFocusPos(false).x);
  ui.Run(1);
  EXPECT_NEAR(finger->transform().position().x, b->GetFocusPos(false).x, 0.5);
}

TEST_F(FocusNavigationTest, PieceProxyStandsInForAnEnemyPiece) {
  NavigationOn();
  auto* board = Root("Board");
  auto* pieces = GameObject::Create("Pieces", board);
  FocusItem* piece = Button(pieces, "Piece", {120, 80});
  auto* origin = GameObject::Create("Origin", board);
  auto* proxyObj = GameObject::Create("Proxy", origin);
  auto* proxy = proxyObj->AddComponent<TempPieceItem>();
  auto* proxyItem = proxyObj->AddComponent<FocusItem>();
  // The proxy waits disabled under its origin and cannot take the focus until it is placed on a
  // piece.
  proxyItem->SetEnabled(false);
  proxy->tempItem = runtime::Ref<FocusItem>(proxyItem);
  Button(board, "Other", {-200, 0});
  ui.Step();
  EXPECT_EQ(TempPieceItem::Ins(), proxy);

  // Moves the proxy under the piece's parent at the same local position and swaps the two focus
  // items: proxy on with a first-focus claim, piece off. Only one of them is a target at that
  // spot.
  proxy->SetInsLocalPosToPiece(&piece->gameObject());
  EXPECT_EQ(proxyObj->transform().parent(), &pieces->transform());
  EXPECT_EQ(proxyObj->transform().localPosition(), piece->transform().localPosition());
  EXPECT_TRUE(proxyItem->enabled());
  EXPECT_TRUE(proxyItem->FirstFocus);
  EXPECT_FALSE(piece->enabled());
  ui.Step();
  EXPECT_EQ(Focused(), "Proxy");

  Press(KeyCode::LeftArrow);
  EXPECT_EQ(Focused(), "Other");
  // Checks both sides of the delay: still on after 0.1 s, off after 0.3 s in all.
  ui.Run(0.1);
  EXPECT_TRUE(proxyItem->enabled());
  ui.Run(0.2);
  EXPECT_FALSE(proxyItem->enabled()) << "switched off 0.2 s after losing the focus";

  proxy->Reset(&origin->transform());
  EXPECT_EQ(proxyObj->transform().parent(), &origin->transform());
  EXPECT_FALSE(proxyItem->enabled());
}

TEST_F(FocusNavigationTest, EscapeClosesOneGroupPerPressOutsideTelevisionMode) {
  auto* holder = GameObject::Create("Holder");
  holder->SetActive(false);
  // The page template lies under an inactive holder, so its own back button does not react to
  // keys; the three copies on the stack do.
  auto* page = GameObject::Create("Page", holder);
  GameObject::Create("Back", page)->AddComponent<MenuBackBtn>();
  auto* root = GameObject::Create("UIRoot");
  root->AddComponent<runtime::Canvas>();
  auto* stack = root->AddComponent<FocusStack>();
  AppStacks::SetMenu(stack);
  stack->Cover({page});
  stack->Overlay({page});
  stack->Overlay({page});
  ui.Step();
  ASSERT_EQ(TopPageGroups(*stack), 3u);

  Press(KeyCode::Escape);
  EXPECT_EQ(TopPageGroups(*stack), 3u) << "television mode: the back key goes to cancel items";

  FocusManager::TVMode = false;
  Press(KeyCode::Escape);
  // All three copies see the same Escape, so without a guard one press would close three groups.
  // The count going from 3 to 2 shows that one press is used once.
  EXPECT_EQ(TopPageGroups(*stack), 2u) << "three back buttons on screen, one group closed";
  AppStacks::SetMenu(nullptr);
}

TEST_F(FocusNavigationTest, LongListScrollsToAFarFocus) {
  NavigationOn();
  auto* content = GameObject::Create("Content", canvas);
  // Content 4000 high on a screen 1280 high. The item at 200 below the middle is within the
  // visible half of 640, the one at 1000 is not.
  content->transform().SetSizeDelta({600, 4000});
  auto* near = GameObject::Create("Near", content);
  near->transform().SetAnchoredPosition({0, -200});
  auto* nearItem = near->AddComponent<ScrollFocusItem>();
  nearItem->contentRect = runtime::Ref<runtime::RectTransform>(&content->transform());
  auto* far = GameObject::Create("Far", content);
  far->transform().SetAnchoredPosition({0, -1000});
  auto* farItem = far->AddComponent<ScrollFocusItem>();
  farItem->contentRect = nearItem->contentRect;
  ui.Step();

  Manager().Focus(nearItem);
  ui.Run(0.5);
  EXPECT_EQ(content->transform().anchoredPosition().y, 0) << "within the edge: no move";

  Manager().Focus(farItem);
  // The target brings the far item up to the lower half's edge: 1000 - 640 = 360.
  EXPECT_FLOAT_EQ(farItem->targetY, -1280 / 2.0f + 1000);
  ui.Run(0.5);
  float y = content->transform().anchoredPosition().y;
  EXPECT_GT(y, 100);
  // The glide ends by time, not by arrival, so the content may rest short of 360; the run after it
  // shows that it does not creep on.
  EXPECT_LT(y, 360) << "the move stops after updateTime";
  EXPECT_FALSE(farItem->isMove);
  ui.Run(0.5);
  EXPECT_EQ(content->transform().anchoredPosition().y, y);
}

TEST_F(FocusNavigationTest, ScrollViewBringsTheFocusedButtonIntoView) {
  NavigationOn();
  struct Case {
    bool fix;
    float shift;  // how far the content moves up
  };
  // With centred pivots the view spans -200 to 200 and the content -600 to 200. The row's lower
  // edge is at -200 - 350 - 40 = -590. Moving up by 410 puts that edge at -180, 20 inside the
  // view; moving up by 400 brings the content's own lower end exactly to the view's edge, and the
  // second variant goes no further.
  for (Case c : {Case{false, 410}, Case{true, 400}}) {
    SCOPED_TRACE(c.fix);
    auto* view = GameObject::Create("View", canvas);
    view->transform().SetSizeDelta({400, 400});
    view->transform().SetAnchoredPosition({0, 0});
    auto* content = GameObject::Create("Content", view);
    content->transform().SetSizeDelta({400, 800});
    content->transform().SetAnchoredPosition({0, -200});
    FocusScrollViewItem* scroller = c.fix ? view->AddComponent<FocusScrollViewFix>()
                                          : view->AddComponent<FocusScrollViewItem>();
    scroller->viewRect = runtime::Ref<runtime::RectTransform>(&view->transform());
    scroller->contentRect = runtime::Ref<runtime::RectTransform>(&content->transform());
    auto* obj = GameObject::Create("Row", content);
    obj->transform().SetSizeDelta({80, 80});
    obj->transform().SetAnchoredPosition({0, -350});
    auto* button = obj->AddComponent<FocusScrollViewButton>();
    button->mItem = runtime::Ref<FocusScrollViewItem>(scroller);
    ui.Step();
    // Called directly, as there is no focus root here; the button passes itself on to the scroller
    // set in mItem.
    button->OnFocused();
    EXPECT_TRUE(scroller->IsMoving());
    EXPECT_NEAR(scroller->TargetPosition().y, -200 + c.shift, 0.01);
    ui.Run(2);
    EXPECT_FALSE(scroller->IsMoving());
    EXPECT_NEAR(content->transform().anchoredPosition().y, -200 + c.shift, 0.01);
    // Removed at once rather than at the end of a frame, so the second case starts with an empty
    // canvas.
    GameObject::DestroyImmediate(view);
  }
}

TEST_F(FocusNavigationTest, InputItemKeepsTheFieldText) {
  NavigationOn();
  auto* obj = GameObject::Create("Name", Root("Form"));
  obj->AddComponent<runtime::Image>();
  auto* field = obj->AddComponent<runtime::InputField>();
  field->SetText("old");
  auto* item = obj->AddComponent<FocusInputItem>();
  item->inputItem = runtime::Ref<runtime::InputField>(field);
  ui.Step();
  EXPECT_TRUE(item->isFoucsed);
  // The item copies the field's text when it is focused, and again in the frame after the text was
  // changed in the active field.
  EXPECT_EQ(item->strInput, "old");
  field->ActivateInputField();
  field->SetText("new");
  ui.Step();
  EXPECT_EQ(item->strInput, "new");
}

TEST(FocusGroups, OpeningAGroupFocusesItNextFrameAndClosingHandsTheFocusBack) {
  // None leaves the choice to order, so Play is focused first and again after the dialog closes.
  // First and Force both put a claim on Exit, which wins at the start and on return.
  enum Claim { None, First, Force };
  struct Case {
    Claim exitClaim;
    const char* back;
  };
  for (Case c : {Case{None, "Play"}, Case{First, "Exit"}, Case{Force, "Exit"}}) {
    SCOPED_TRACE(c.back);
    runtime::UiTestDriver local;
    FocusManager::TVMode = true;
    FocusManager::Ins().SetEnable(true);
    auto* holder = GameObject::Create("Templates");
    // Templates under an inactive holder do not join the navigation; the copies that the stack
    // makes do.
    holder->SetActive(false);
    auto* screen = GameObject::Create("Screen", holder);
    MakeButton(screen, "Play", {0, 100});
    FocusItem* exit = MakeButton(screen, "Exit", {0, -100});
    exit->FirstFocus = c.exitClaim == First;
    exit->ForceFirstFocus = c.exitClaim == Force;
    auto* dialog = GameObject::Create("Dialog", holder);
    MakeButton(dialog, "Ok", {-100, 0});
    MakeButton(dialog, "Cancel", {100, 0});

    auto* root = GameObject::Create("UIRoot");
    root->AddComponent<runtime::Canvas>();
    auto* stack = root->AddComponent<FocusStack>();
    stack->Cover({screen});
    local.Step();
    EXPECT_EQ(FocusedName(), c.exitClaim == None ? "Play" : "Exit");

    stack->Overlay({dialog});
    EXPECT_NE(FocusedName(), "Ok") << "not before the frame has run";
    local.Step();
    EXPECT_EQ(FocusedName(), "Ok");
    // Exit lies below on the covered screen, but it belongs to another group's root, so Down finds
    // no target.
    local.Press(KeyCode::DownArrow);
    EXPECT_EQ(FocusedName(), "Ok") << "moves stay inside the dialog's group";
    local.Press(KeyCode::RightArrow);
    EXPECT_EQ(FocusedName(), "Cancel");

    stack->Back(true);
    local.Step();
    EXPECT_EQ(FocusedName(), c.back);
    FocusManager::TVMode = false;
  }
}

TEST(FocusGroups, ObjectsShownByNavigationState) {
  for (bool on : {false, true}) {
    runtime::UiTestDriver local;
    FocusManager::Ins().SetEnable(on);
    auto* tvOnly = GameObject::Create("TvOnly");
    // The two components are opposites: with navigation on, the first object stays shown and the
    // second is hidden, and with it off the reverse. The state is set before they are added, and a
    // frame lets them apply it.
    tvOnly->AddComponent<EnableOnFocusable>();
    auto* touchOnly = GameObject::Create("TouchOnly");
    touchOnly->AddComponent<DisableOnFocusable>();
    local.Step();
    EXPECT_EQ(tvOnly->activeSelf(), on);
    EXPECT_EQ(touchOnly->activeSelf(), !on);
  }
}

}  // namespace
}  // namespace xq::framework
