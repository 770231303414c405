// The plates and the square targets on the open game screen with a client
// behind it: the turn ring of the side to move, the remote's move through a
// square target, and the player widget following the signed-in player.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "board/CChessBoard.h"
#include "board/CChessPiece.h"
#include "core/ShopTestSupport.h"
#include "core/client/EventManager.h"
#include "core/client/SystemModule.h"
#include "core/player/MeInfo.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "game/board/BoardLinks.h"
#include "game/board/GameBoard.h"
#include "game/board/GameEventState.h"
#include "game/board/PlayerIconItem.h"
#include "game/board/PlayerInfoItem.h"
#include "game/board/widgets/BoardWidgets.h"
#include "game/board/widgets/HintBtn.h"
#include "game/board/widgets/TurnTimer.h"
#include "game/support/BoardScreen.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"

namespace xq::game {
namespace {

using board::CChess;
using engine::GameMode;
using runtime::GameObject;

// Opens the real game screen with a signed-in client behind it, steps frames by hand, and checks
// what the widgets on the board show and which calls they make. The constructor clears the
// process-wide scene, tweens and templates before SetUp builds on them; SetUp starts the client,
// opens the screen and keeps the player's own record in me. A test then calls GameBoard::Show and
// steps a frame before it looks up plates or the running CChess, since both hang on the open
// board. TearDown clears the same shared state again. The last test needs no screen and checks the
// hook objects made per mode.
class OnTheBoard : public core::test::ShopFixture {
 protected:
  OnTheBoard() {
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
  }
  void SetUp() override {
    Start();
    ASSERT_NO_FATAL_FAILURE(test::OpenBoardScreen(stack));
    me = client->Player->Me();
    ASSERT_TRUE(me);
  }
  // The search is stopped first, while the board it works on still exists; Ins() may be null when
  // a test opened none. The two links are emptied because a test may have put lambdas there that
  // capture its locals by reference. The scene goes before the base fixture takes the client down,
  // and the language is reset last.
  void TearDown() override {
    if (CChess* c = CChess::Ins()) c->StopSearch();
    BoardLinks::Ins().OpenProfile = nullptr;
    BoardLinks::Ins().OpenConnect = nullptr;
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    ShopFixture::TearDown();
    framework::LocalizedDict::Ins().UnLoad();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
  }
  CChess& Chess() { return *CChess::Ins(); }
  // Needs an open board, as GameBoard::Ins() is used unchecked. A missing seat and a seat without
  // the component both give null, so callers assert the result.
  PlayerInfoItem* Plate(const char* seat) {
    runtime::RectTransform* t = GameBoard::Ins()->transform().Find(seat);
    return t ? t->gameObject().GetComponent<PlayerInfoItem>() : nullptr;
  }
  // Gives a plate of the open board a turn ring, as the plate layouts will.
  TurnTimer* RingOn(PlayerInfoItem& plate) {
    GameObject* o = GameObject::Create("TurnRing", &plate.gameObject());
    auto* timer = o->AddComponent<TurnTimer>();
    timer->ring = GameObject::Create("Ring", o)->AddComponent<runtime::Image>();
    timer->ring->SetSprite(TurnTimer::kAtlas, "d_progress");
    timer->fx = GameObject::Create("Fx", o)->AddComponent<runtime::Image>();
    plate.turnTimer = timer;
    return timer;
  }
  // The board is shown and stepped once before StartGame, so that the game starts on an existing
  // board. A rule of nullopt stands for a game with no time option, which the last case below
  // uses.
  void StartOnline(std::optional<engine::TimeOption> rule) {
    board::GameInfo info = board::GameInfo::OnlinePvp(engine::OnlineGameMode::Friend);
    info.SetTimeOption(rule);
    info.MySide = 0;
    info.AiDepth1 = -1;
    GameBoard::Show(info);
    driver.Step();
    ASSERT_NE(GameBoard::Ins(), nullptr);
    Chess().StartGame(info, std::nullopt);
  }

  framework::testing::TestMod* stack = nullptr;
  std::shared_ptr<core::MeInfo> me;
};

TEST_F(OnTheBoard, TheTurnRingFollowsTheMoveAndTurnsRedNearItsEnd) {
  // This is the bound between the two looks. With 30 s per move, 6 s spent leaves 24, above 15, so
  // the ring keeps its plain sprite; 18 s spent leaves 12, below 15, so it turns red.
  client->System->ShowCDLimit = 15;
  struct Case {
    const char* what;
    std::optional<engine::TimeOption> rule;
    double spent;
    bool ring;
    float fill;
    bool red;
  } cases[] = {
      {"a fresh move", engine::TimeOption{600, 30, 30, 0}, 6, true, 24.0f / 30, false},
      {"12 s of the move left", engine::TimeOption{600, 30, 30, 0}, 18, true, 12.0f / 30, true},
      {"a step limit of 0", engine::TimeOption{600, 0, 0, 0}, 5, false, 0, false},
      {"no time option", std::nullopt, 5, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case shows a new board, so the plates are looked up and given rings again instead of
    // being reused.
    StartOnline(c.rule);
    PlayerInfoItem* bottom = Plate("BottomSeat");
    PlayerInfoItem* top = Plate("TopSeat");
    ASSERT_TRUE(bottom && top);
    TurnTimer* mine = RingOn(*bottom);
    TurnTimer* theirs = RingOn(*top);
    // The first step spends the case's time in a single frame. The second adds a frame but no
    // time, so the values read below still belong to exactly that many seconds.
    driver.Step(c.spent);
    driver.Step(0);
    EXPECT_EQ(mine->gameObject().activeSelf(), c.ring);
    EXPECT_FALSE(theirs->gameObject().activeSelf()) << "not the side to move";
    // Rows without a ring carry filler values for fill and colour, so these are compared just
    // where a ring shows.
    if (c.ring) {
      EXPECT_NEAR(mine->ring->fillAmount(), c.fill, 0.01f);
      EXPECT_EQ(mine->ring->sprite().name, c.red ? "d_progress_red" : "d_progress");
    }
    // Multiplying the fill by 30 gives back the seconds left: 0.8 is 24 s, so the plate's own
    // timer shows, and 0.4 is 12 s, so it is hidden while the red ring stays. The two rows without
    // a ring have fill 0 and expect no timer either.
    EXPECT_EQ(bottom->timerNode->activeSelf(), c.rule.has_value() && c.fill * 30 > 15);
  }
}

TEST_F(OnTheBoard, ASquareTargetPlaysTheSelectedPieceThereOnlyWhenOneIsSelected) {
  GameBoard::Show(board::GameInfo::LocalPvp());
  driver.Step();
  ASSERT_NE(GameBoard::Ins(), nullptr);
  CChess& chess = Chess();
  // Nothing calls StartGame here: a game on one device must be playing by itself one frame after
  // Show.
  ASSERT_EQ(chess.State, engine::GameState::Playing);
  // A target over the square in front of red's left cannon.
  const int cannon = 0xa4, target = cannon - 16 * 3;  // three ranks up its file
  // A rank is 16 squares, so from 0xa4, which is 164, the target is 164 - 48 = 116. The node hangs
  // under the board because SqToPos gives board positions.
  GameObject* o = GameObject::Create("Target", &chess.Board->gameObject());
  o->transform().SetSizeDelta({20, 20});
  o->transform().SetAnchoredPosition(chess.Board->SqToPos(target));
  auto* hint = o->AddComponent<HintBtn>();
  driver.Step();
  // Turning the focus point back into a square proves the placing before any click, so a later
  // failure lies in the click and not in the geometry.
  ASSERT_EQ(chess.Board->WorldPosToSq(hint->GetFocusPos(false)), target);

  chess.NowPlayer().CurSelected = nullptr;
  EXPECT_FALSE(hint->Click()) << "no piece selected";
  EXPECT_EQ(chess.TotalMoves(), 0);

  // Checked first because indexing a map with a missing key would insert an empty entry, and the
  // test would go on with no piece.
  ASSERT_TRUE(chess.PieceMap.count(cannon));
  chess.NowPlayer().CurSelected = chess.PieceMap[cannon];
  EXPECT_TRUE(hint->Click());
  // The move gets thirty frames to play out before it is counted.
  driver.Steps(30);
  EXPECT_EQ(chess.TotalMoves(), 1);
}

TEST_F(OnTheBoard, ThePlayerWidgetFollowsTheSignedInPlayersFrameAndRecord) {
  me->Name = "RiverBank";
  me->Avatar = json::JToken::Create(6);
  me->Ring = 401;
  GameObject* o = GameObject::Create("Icon");
  // The widget stays inactive until its parts are assigned, so that whatever runs on activation
  // finds them in place.
  o->SetActive(false);
  auto* icon = o->AddComponent<PlayerIconItem>();
  icon->nickname = GameObject::Create("Name", o)->AddComponent<runtime::Text>();
  icon->avatar = GameObject::Create("Avatar", o)->AddComponent<runtime::Image>();
  icon->ring = GameObject::Create("Ring", o)->AddComponent<runtime::Image>();
  icon->statusLabel = GameObject::Create("Status", o)->AddComponent<runtime::Text>();
  o->SetActive(true);

  core::EventManager::AvatarFrame_ChangeAvatarFrameEvent.Trigger();
  EXPECT_FALSE(icon->PlayerInfo) << "a widget without a player ignores it";

  // This record has the player's own ID but an outdated name and another avatar. The expected
  // "RiverBank", avatar 6 and ring 401 can therefore come only from me, while the status text
  // follows the flag passed in.
  core::FullPlayerInfo shown;
  shown.ID = me->ID;
  shown.Name = "an old name";
  shown.Avatar = json::JToken::Create(2);
  shown.Status = true;
  icon->SetDataShowStatus(shown);
  EXPECT_EQ(icon->nickname->text(), "RiverBank") << "the own record shows the own name";
  EXPECT_EQ(icon->avatar->sprite().name, "6");
  EXPECT_EQ(icon->statusLabel->text(),
            framework::LocalizedUtil::t("PLAYER_ICON_ITEM_SET_DATA_SHOW_STATUS"));
  EXPECT_EQ(icon->ring->sprite().name, "i_ring401");

  me->Ring = 402;
  core::EventManager::AvatarFrame_ChangeAvatarFrameEvent.Trigger();
  EXPECT_EQ(icon->ring->sprite().name, "i_ring402");
  EXPECT_EQ(icon->PlayerInfo->Ring, 402);

  me->Name = "HillTop";
  // Writing me->Name alone announces nothing in this test; saving the record is the step after
  // which the widget must show the new name.
  client->Player->SaveMyInfo();
  EXPECT_EQ(icon->nickname->text(), "HillTop");

  // Hidden, it stops following the frame but still follows the record.
  o->SetActive(false);
  me->Ring = 403;
  core::EventManager::AvatarFrame_ChangeAvatarFrameEvent.Trigger();
  EXPECT_EQ(icon->ring->sprite().name, "i_ring402");
  me->Name = "Valley";
  client->Player->SaveMyInfo();
  EXPECT_EQ(icon->nickname->text(), "Valley");
}

// The plate gets ring 401 through SetData although the record bears the player's own ID. When me
// changes to 402 and the event fires, the plate must keep what it was given, unlike the player
// widget in the test before.
TEST_F(OnTheBoard, AnInGamePlateDoesNotFollowTheFrameEvent) {
  GameBoard::Show(board::GameInfo::LocalPvp());
  driver.Step();
  PlayerInfoItem* bottom = Plate("BottomSeat");
  ASSERT_NE(bottom, nullptr);
  bottom->ring = GameObject::Create("Ring", &bottom->gameObject())->AddComponent<runtime::Image>();
  core::PlayerInfo self;
  self.ID = me->ID;
  self.Ring = 401;
  bottom->SetData(self);
  me->Ring = 402;
  core::EventManager::AvatarFrame_ChangeAvatarFrameEvent.Trigger();
  EXPECT_EQ(bottom->ring->sprite().name, "i_ring401");
}

TEST_F(OnTheBoard, TheOwnWidgetOpensTheConnectDialogThenTheOwnProfile) {
  std::vector<int> opened;
  int connects = 0;
  BoardLinks::Ins().OpenProfile = [&](const core::PlayerInfo& p) { opened.push_back(p.ID); };
  BoardLinks::Ins().OpenConnect = [&](std::function<void()> then) {
    connects++;
    then();
  };
  GameObject* o = GameObject::Create("TopPanelIcon");
  auto* icon = o->AddComponent<PlayerIconItem>();
  // No SetData call is made: with this flag the widget finds the signed-in player by itself.
  icon->showMineInfo = true;
  icon->Click();
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(opened, std::vector<int>{me->ID});
}

TEST(GameEventStates, EachModeGetsAFreshHookObjectOfItsClass) {
  struct Case {
    GameMode mode;
    const char* cls;
  } cases[] = {
      {GameMode::LocalAi, "local"},        {GameMode::LocalPvp, "local"},
      {GameMode::LocalEndGame, "endgame"}, {GameMode::DailyEndGame, "endgame"},
      {GameMode::OnlinePvp, "base"},       {GameMode::ViewRecord, "base"},
      {GameMode::StallGame, "base"},
  };
  for (const Case& c : cases) {
    // Both objects are held at the same time, which makes the address comparison valid; a freed
    // object's address could be handed out again to the next one.
    std::unique_ptr<GameEventState> a = GameEventState::ForMode(c.mode);
    std::unique_ptr<GameEventState> b = GameEventState::ForMode(c.mode);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get()) << "a fresh object per set-up";
    // "base" means that neither cast succeeded, so an object of some further derived class would
    // also be reported under that name.
    const char* cls = dynamic_cast<LocalGameEventState*>(a.get()) ? "local"
                      : dynamic_cast<EndGameEventState*>(a.get()) ? "endgame"
                                                                  : "base";
    EXPECT_STREQ(cls, c.cls) << static_cast<int>(c.mode);
    // Every hook is callable and changes nothing.
    a->firstStep();
    a->leaveWhilePlaying();
    a->win();
    a->lose();
    a->draw();
    a->hint();
    a->restart();
    a->undo();
    a->over_ad();
    a->over_restart();
    a->over_nextLevel();
    a->over_close();
  }
}

}  // namespace
}  // namespace xq::game
