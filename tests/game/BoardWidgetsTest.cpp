// The board's small widgets on a scene of their own: the turn ring, the mode
// switch, the wait overlay, the battery gauge, the preset chat dialog and the
// square targets of the remote.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/client/Defines.h"
#include "core/support/RecordingNetwork.h"
#include "framework/localisation/LocalizedUtil.h"
#include "game/board/widgets/BatteryIcon.h"
#include "game/board/widgets/CChessWaitTip.h"
#include "game/board/widgets/ChatDialog.h"
#include "game/board/widgets/ChatItem.h"
#include "game/board/widgets/HintBtn.h"
#include "game/board/widgets/ShowByMode.h"
#include "game/board/widgets/TurnTimer.h"
#include "game/support/BoardPartsFixture.h"
#include "runtime/core/Log.h"

namespace xq::game {
namespace {

using engine::GameMode;
using runtime::GameObject;
using runtime::Image;

// Each test builds a widget from bare nodes, wires its public fields by hand and reads the result
// back from the nodes. What the widgets would ask of the running game, such as the current mode or
// the battery level, comes from static hooks that a test replaces with its own lambda. Nodes whose
// widget acts on activation are made inactive, wired and only then switched on. Delays, fades and
// repeated readings run on the fixture's driver, so the tests step through time instead of waiting
// for it.
class BoardWidgets : public testing::BoardPartsFixture {};

// --- the turn ring

TEST_F(BoardWidgets, TurnRingFillsTurnsItsSparkAndSwapsToTheRedLookAndBack) {
  GameObject* o = Node("Ring");
  auto* ring = o->AddComponent<Image>();
  ring->SetSprite(TurnTimer::kAtlas, "d_progress");
  auto* fx = Node("Fx", o)->AddComponent<Image>();
  fx->SetSprite(TurnTimer::kAtlas, "d_progress_effect");
  // The sprites given before the timer is added are the normal look. The last step of the test
  // expects exactly these names back after the red look.
  auto* timer = o->AddComponent<TurnTimer>();
  timer->ring = ring;
  timer->fx = fx;
  ASSERT_TRUE(timer->RedRingSprite().valid()) << "the red ring is in the atlas";
  ASSERT_TRUE(timer->RedFxSprite().valid());

  timer->Set(0.5f, false);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 0.5f);
  // The spark turns by minus 360 degrees times the fill: 0.5 gives -180, and 0.25 further down
  // gives -90.
  EXPECT_FLOAT_EQ(fx->transform().localEulerAngles().z, -180.0f);
  EXPECT_EQ(ring->sprite().name, "d_progress");
  EXPECT_EQ(fx->sprite().name, "d_progress_effect");

  timer->Set(0.25f, true);
  EXPECT_EQ(ring->sprite().name, "d_progress_red");
  EXPECT_EQ(fx->sprite().name, "d_progress_effect_red");
  EXPECT_FLOAT_EQ(fx->transform().localEulerAngles().z, -90.0f);

  // Comes straight after a red call, so the normal sprites can only be there if Set puts them back
  // when the flag is false.
  timer->Set(0.2f, false);
  EXPECT_EQ(ring->sprite().name, "d_progress");
  EXPECT_EQ(fx->sprite().name, "d_progress_effect");
}

// --- the mode switch

struct ModeCase {
  const char* name;
  std::vector<GameMode> modes;
  bool show;
  GameMode mode;
  bool visible;
};

// With targets, a node is visible when "the mode is in the list" equals the Show flag. A listed
// mode with Show false hides, and an unlisted mode with Show false shows, which is why the online
// rule leaves its target on in a stall game.
TEST_F(BoardWidgets, ModeSwitchShowsByListAndFlag) {
  const ModeCase cases[] = {
      {"listed, shown", {GameMode::LocalAi}, true, GameMode::LocalAi, true},
      {"not listed, shown", {GameMode::LocalAi}, true, GameMode::OnlinePvp, false},
      {"online hidden in online", {GameMode::OnlinePvp}, false, GameMode::OnlinePvp, false},
      {"online hidden elsewhere", {GameMode::OnlinePvp}, false, GameMode::LocalPvp, true},
      {"online hidden in a stall", {GameMode::OnlinePvp}, false, GameMode::StallGame, true},
      {"two modes",
       {GameMode::LocalEndGame, GameMode::DailyEndGame},
       true,
       GameMode::DailyEndGame,
       true},
  };
  for (const ModeCase& c : cases) {
    // The hook is static, so each case must set it again. The mode is copied into the lambda and
    // does not depend on the loop variable.
    ShowByMode::CurrentMode = [m = c.mode] { return std::optional<GameMode>(m); };
    // The holder starts inactive because the rule is applied on activation, when Modes, Show and
    // Targets must already be filled in.
    GameObject* holder = Node(c.name, nullptr, false);
    GameObject* target = Node("Target", holder);
    auto* rule = holder->AddComponent<ShowByMode>();
    rule->Modes = c.modes;
    rule->Show = c.show;
    rule->Targets = {target};
    holder->SetActive(true);
    EXPECT_EQ(target->activeSelf(), c.visible) << c.name;
    EXPECT_TRUE(holder->activeSelf()) << c.name << ": with targets the holder stays";
  }
}

TEST_F(BoardWidgets, ModeSwitchWithoutTargetsActsOnItselfAndFollowsAReplay) {
  ShowByMode::CurrentMode = [] { return std::optional<GameMode>(GameMode::OnlinePvp); };
  GameObject* o = Node("OnlineOnly", nullptr, false);
  auto* rule = o->AddComponent<ShowByMode>();
  rule->Modes = {GameMode::OnlinePvp};
  o->SetActive(true);
  EXPECT_TRUE(o->activeSelf());
  // The mode is still the listed OnlinePvp, so this call alone must hide the node; a replay
  // overrules the mode list.
  rule->ShowViewRecord();
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(BoardWidgets, ModeSwitchBeforeAnyGameLogsAndLeavesItsNodes) {
  // An empty optional stands for "no game yet". The rule must then apply neither the list nor the
  // Show flag.
  ShowByMode::CurrentMode = [] { return std::optional<GameMode>(); };
  runtime::LogCapture log;
  GameObject* o = Node("Rule", nullptr, false);
  GameObject* target = Node("Target", o);
  auto* rule = o->AddComponent<ShowByMode>();
  rule->Show = false;  // would hide the target in every listed mode
  rule->Modes = {GameMode::LocalAi, GameMode::OnlinePvp};
  rule->Targets = {target};
  o->SetActive(true);
  EXPECT_TRUE(target->activeSelf());
  EXPECT_TRUE(log.Contains(ShowByMode::kNoMode));
}

TEST_F(BoardWidgets, ModeSwitchReadsModesAndTargetsFromItsLayout) {
  // With Show false, a node is hidden only when the mode is listed. A and C going dark therefore
  // shows that the quoted numbers in Modes were read as modes and that one of them matched
  // LocalPvp.
  ShowByMode::CurrentMode = [] { return std::optional<GameMode>(GameMode::LocalPvp); };
  runtime::LayoutResult built = runtime::LayoutLoader::FromText(R"({"name":"Rule","active":false,
      "components":[{"type":"ShowByMode","Modes":["1","6"],"Show":false,"Targets":["A","B/C"]}],
      "children":[{"name":"A"},{"name":"B","children":[{"name":"C"}]},{"name":"D"}]})",
                                                                "test", canvas);
  ASSERT_TRUE(built.ok()) << built.error;
  GameObject* layout = built.root;
  layout->SetActive(true);
  EXPECT_FALSE(layout->transform().Find("A")->gameObject().activeSelf());
  EXPECT_FALSE(layout->transform().Find("B/C")->gameObject().activeSelf());
  // Only the last node of the path "B/C" is a target. Its parent B keeps its own active flag, as
  // does D, which is not named at all.
  EXPECT_TRUE(layout->transform().Find("B")->gameObject().activeSelf());
  EXPECT_TRUE(layout->transform().Find("D")->gameObject().activeSelf());
}

// --- the wait overlay

class WaitTip : public BoardWidgets {
 protected:
  // Builds the overlay switched off and fully transparent, with the tip as a child node whose
  // active flag is checked apart from the overlay's own.
  void SetUp() override {
    overlay = Node("WaitTip", nullptr, false);
    group = overlay->AddComponent<runtime::CanvasGroup>();
    group->SetAlpha(0);
    tipNode = Node("Tip", overlay);
    tip = overlay->AddComponent<CChessWaitTip>();
    tip->CanvasGroup = group;
    tip->Tip = tipNode;
  }
  GameObject* overlay = nullptr;
  GameObject* tipNode = nullptr;
  runtime::CanvasGroup* group = nullptr;
  CChessWaitTip* tip = nullptr;
};

TEST_F(WaitTip, AShortWaitNeverShowsTheTip) {
  tip->Show();
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FALSE(tipNode->activeSelf());
  // 0.9 s is past the 0.1 s fade but short of the one second delay, so the overlay is opaque while
  // the tip is still off.
  driver.Run(0.9);
  EXPECT_FALSE(tipNode->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "faded in over 0.1 s";
  tip->Hide();
  EXPECT_FALSE(overlay->activeSelf());
  // Runs well past the moment the tip was due. A delay left running by Hide would switch the tip
  // on here.
  driver.Run(2);
  EXPECT_FALSE(tipNode->activeSelf()) << "the stopped delay shows nothing later";
}

TEST_F(WaitTip, TheTipComesAfterASecondOfRealTimeEvenWithTheGamePaused) {
  // At scale 0 game time stands still, so the tip can only appear if its delay counts unscaled
  // time.
  driver.loop().SetTimeScale(0);
  tip->Show();
  driver.Run(1.05);
  EXPECT_TRUE(tipNode->activeSelf());
  driver.loop().SetTimeScale(1);
}

TEST_F(WaitTip, ASecondWaitFadesInFromNothingAndHidesItsTipAgain) {
  tip->Show();
  driver.Run(1.2);
  ASSERT_TRUE(tipNode->activeSelf());
  tip->Hide();
  // Hide must leave the alpha at 0, because the next fade starts from there.
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  tip->Show();
  EXPECT_FALSE(tipNode->activeSelf());
  driver.Step(0.02);
  EXPECT_LT(group->alpha(), 1.0f) << "fading from 0, not starting full";
  // Only 0.52 s have passed since the second Show: enough for the fade, too little for the tip.
  // The delay thus counts from the new Show and not from the first.
  driver.Run(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_FALSE(tipNode->activeSelf());
}

TEST_F(WaitTip, AnOverlayTurnedOffOtherwiseAlsoStartsAgainFromNothing) {
  tip->Show();
  driver.Run(0.5);
  // Switches the node off without calling Hide, so the reset of the alpha and of the delay must
  // also happen on deactivation.
  overlay->SetActive(false);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  driver.Run(1);
  EXPECT_FALSE(tipNode->activeSelf());
}

// --- the battery gauge

TEST_F(BoardWidgets, BatteryGaugeReadsAtOnceAndEveryThirtySecondsWhileShown) {
  float level = 0.4f;
  int reads = 0;
  // The lambda holds references to the locals, so a later change of level reaches the next
  // reading, and reads counts every call.
  BatteryIcon::Level = [&] {
    reads++;
    return level;
  };
  GameObject* o = Node("Battery", nullptr, false);
  auto* fill = Node("Fill", o)->AddComponent<Image>();
  auto* icon = o->AddComponent<BatteryIcon>();
  icon->slider = fill;
  o->SetActive(true);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.4f);
  level = 0.7f;
  // After 29 s the level has long changed to 0.7, but the gauge keeps 0.4 until the reading at 30
  // s, which the next 1.5 s cross.
  driver.Run(29);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.4f);
  driver.Run(1.5);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.7f);
  o->SetActive(false);
  const int before = reads;
  // 61 s would hold two readings if the timer still ran.
  driver.Run(61);
  EXPECT_EQ(reads, before) << "no reading while hidden";
}

TEST_F(BoardWidgets, BatteryGaugeIsFullWithoutABattery) {
  struct Case {
    SDL_PowerState state;
    int percent;
    float level;
  } cases[] = {
      {SDL_POWERSTATE_NO_BATTERY, -1, 1.0f},  {SDL_POWERSTATE_UNKNOWN, -1, 1.0f},
      {SDL_POWERSTATE_ON_BATTERY, 35, 0.35f}, {SDL_POWERSTATE_CHARGING, 80, 0.8f},
      {SDL_POWERSTATE_CHARGED, -1, 1.0f},     {SDL_POWERSTATE_ON_BATTERY, 130, 1.0f},
  };
  // A known percentage becomes a fraction, 35 to 0.35, and is capped at 1, as 130 shows. An
  // unknown one, which SDL gives as -1, reads as a full gauge.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BatteryIcon::LevelFrom(c.state, c.percent), c.level)
        << c.state << " " << c.percent;
}

// --- the preset chat

class ChatDialogs : public BoardWidgets {
 protected:
  // Collects the active chat rows in the order of the container's children. Children that are
  // switched off or carry no ChatItem are skipped, and without an open dialog the list is empty.
  std::vector<ChatItem*> Rows() {
    std::vector<ChatItem*> rows;
    if (ChatDialog* d = Open())
      for (int i = 0; i < d->container->childCount(); i++) {
        GameObject& child = d->container->GetChild(i)->gameObject();
        if (auto* item = child.GetComponent<ChatItem>(); item && child.activeSelf())
          rows.push_back(item);
      }
    return rows;
  }
  // Looks for the dialog among the items of the top UI group only. Items without an instance are
  // passed over, and null means that no chat dialog is open there.
  ChatDialog* Open() {
    framework::UIGroup* g = stack->TopGroup();
    if (!g) return nullptr;
    for (const auto& it : g->items)
      if (auto* d = it.Instance ? it.Instance->GetComponent<ChatDialog>() : nullptr) return d;
    return nullptr;
  }
  RecordingNetwork net;
};

TEST_F(ChatDialogs, EveryOpeningShowsTheFourteenPresetsInOrderAndASecondShowAddsNone) {
  // The second round shows that a dialog opened after a sending close has one set of rows again,
  // neither none nor double.
  for (int opening = 0; opening < 2; opening++) {
    ChatDialog::Show();
    driver.Step();
    std::vector<ChatItem*> rows = Rows();
    ASSERT_EQ(rows.size(), core::Defines::ChatPreset.size()) << "opening " << opening;
    for (size_t i = 0; i < rows.size(); i++) {
      EXPECT_EQ(rows[i]->id, static_cast<int>(i));
      EXPECT_EQ(rows[i]->msg->text(), framework::LocalizedUtil::t(core::Defines::ChatPreset[i]));
    }
    Open()->OnUIShow({});
    EXPECT_EQ(Rows().size(), rows.size()) << "shown again, the same open dialog adds no rows";
    // Row 3 is sent once in each round, which gives the two recorded calls with id 3 checked at
    // the end.
    rows[3]->OnPresetClick();
    driver.Step();
    EXPECT_EQ(Open(), nullptr) << "sending closes the dialog";
  }
  ASSERT_EQ(net.calls.size(), 2u);
  EXPECT_EQ(net.calls[0].action, ChatItem::kSendAction);
  EXPECT_EQ(net.calls[0].param->Item("id")->AsInt(), 3);
  EXPECT_TRUE(net.calls[0].block);
}

// --- the remote's square targets

TEST_F(BoardWidgets, SquareTargetDoesNothingWithoutARunningGame) {
  // The target stands alone, with no board or game set up for it, so Click has to report false.
  GameObject* o = Node("Target");
  auto* target = o->AddComponent<HintBtn>();
  EXPECT_FALSE(target->Click());
}

}  // namespace
}  // namespace xq::game
