#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "board/CChessHintMark.h"
#include "board/CChessPiece.h"
#include "board/CChessRecord.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/links/ClientLink.h"
#include "engine/RandomSource.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/support/FocusWalk.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "framework/ui/focus/FocusRoot.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalGameOverDialog.h"
#include "game/board/LocalSelectBoard.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/EventSystem.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"
#include "support/LoopWait.h"

namespace xq::game {
namespace {

using board::CChess;
using engine::GameMode;
using engine::GameState;
using runtime::GameObject;

// A square from its file (0..8 from red's left) and rank (0..9 from red's side).
int Sq(int file, int rank) { return (12 - rank) * 16 + 3 + file; }

class TestStack final : public runtime::ComponentOf<TestStack, framework::UIMod<TestStack>> {
 public:
  static constexpr const char* kTypeName = "TestStack";
  void OnUIGroupCreated(framework::UIGroup& g) override {
    if (framework::FocusManager::TVMode) framework::FocusRoot::AddToGroup(g);
  }
};

// The app's screens on an offscreen phone-sized frame, with the shipped
// layouts and art; frames are written to a temp folder for a look by eye.
class GameScreenTest : public ::testing::Test {
 protected:
  explicit GameScreenTest(int width = 720, int height = 1280) : w(width), h(height), driver(0.05) {
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    core::ClientLink::SetClientExists(true);
    framework::ResetSecurityKeys();
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    // Layouts live in the language folders; they carry no words of their own.
    runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
    runtime::UseResourceSpriteSheets();
    framework::RegisterUiComponents();
    GameBoard::RegisterComponents();
    backend = runtime::SdlRenderBackend::CreateOffscreen(w, h);
    runtime::Scene::Ins().SetBackend(backend.get());
    auto* root = GameObject::Create("UIRoot");
    root->AddComponent<runtime::Canvas>();
    auto* scaler = root->AddComponent<runtime::CanvasScaler>();
    scaler->referenceResolution =
        w > h ? runtime::Vector2{1920, 1080} : runtime::Vector2{720, 1280};
    scaler->matchWidthOrHeight = w > h ? 1.0f : 0.0f;
    stack = root->AddComponent<TestStack>();
    framework::AppStacks::SetMenu(stack);
    framework::AppStacks::SetTip(stack);
    dir = std::filesystem::temp_directory_path() / "xq_game_shots";
    std::filesystem::create_directories(dir);
  }
  ~GameScreenTest() override {
    if (CChess* c = CChess::Ins()) c->StopSearch();
    runtime::Scene::Ins().SetBackend(nullptr);
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    core::ClientLink::SetClientExists(false);
    framework::ResetSecurityKeys();
  }

  // The local result dialog on top of the stack, or null.
  LocalGameOverDialog* ResultDialog() const {
    framework::UIGroup* top = stack ? stack->TopGroup() : nullptr;
    if (!top) return nullptr;
    for (const auto& item : top->items)
      if (auto* d = item.Instance ? item.Instance->GetComponent<LocalGameOverDialog>() : nullptr)
        return d;
    return nullptr;
  }
  bool Settle() {
    return test::StepUntil(
        driver,
        [] {
          CChess* c = CChess::Ins();
          return c && !c->Busy && !c->Thinking();
        },
        0.05, 60);
  }
  void Shoot(const std::string& name) {
    driver.Step();
    EXPECT_TRUE(backend->SavePng((dir / (name + ".png")).string()));
  }
  // A tap at a board square through the window's pointer input.
  void TapSquare(int sq) {
    CChess* c = CChess::Ins();
    runtime::Vector2 world = c->Board->transform().TransformPoint(c->Board->SqToPos(sq));
    float x = world.x, y = h - world.y;
    auto& events = runtime::Scene::Ins().eventSystem();
    events.InjectPointerDown(x, y);
    events.InjectPointerUp(x, y);
    driver.Step();
  }
  void TapObject(const runtime::Component& c) {
    auto r = runtime::ScreenRectOf(c.transform(), static_cast<float>(h));
    auto& events = runtime::Scene::Ins().eventSystem();
    events.InjectPointerDown(r.x + r.w / 2, r.y + r.h / 2);
    events.InjectPointerUp(r.x + r.w / 2, r.y + r.h / 2);
    driver.Step();
  }
  int RandomLegalMove(std::mt19937& rng) {
    auto& pos = CChess::Ins()->Pos;
    std::vector<int> legal;
    for (int mv : pos.GenerateMoves()) {
      if (!pos.legalMove(mv) || !pos.makeMove(mv)) continue;
      pos.UndoMakeMove();
      legal.push_back(mv);
    }
    return legal.empty() ? 0
                         : legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)];
  }

  int w, h;
  runtime::ScopedMemoryPrefs prefs;
  runtime::TestDriver driver;
  std::unique_ptr<runtime::SdlRenderBackend> backend;
  TestStack* stack = nullptr;
  std::filesystem::path dir;
};

TEST_F(GameScreenTest, StrongestOpponentPlaysAtDepthFiveWithItsNameOnTop) {
  LocalSelectBoard::Show();
  driver.Step();
  LocalSelectBoard* menu = LocalSelectBoard::Ins();
  ASSERT_NE(menu, nullptr);
  Shoot("menu");
  ASSERT_TRUE(menu->Btn2);
  TapObject(*menu->Btn2);
  GameBoard* screen = GameBoard::Ins();
  ASSERT_NE(screen, nullptr);
  CChess* chess = CChess::Ins();
  ASSERT_NE(chess, nullptr);
  EXPECT_EQ(chess->Players[1].AiDepth, 5);
  EXPECT_EQ(chess->Players[0].AiDepth, 0);
  EXPECT_EQ(screen->TopName->text(), menu->aiPlayers[2].Name);
  ASSERT_TRUE(CChess::GameInfo.OppPlayer.Avatar);
  EXPECT_EQ(CChess::GameInfo.OppPlayer.Avatar->AsInt(), 3);
  Shoot("opening");
  // Leaving the board, once confirmed, returns to the menu.
  TapObject(*screen->LeaveBtn);
  driver.Step();
  framework::CommonDialog* asked = nullptr;
  if (framework::UIGroup* top = stack->TopGroup())
    for (const auto& item : top->items)
      if (auto* d =
              item.Instance ? item.Instance->GetComponent<framework::CommonDialog>() : nullptr)
        asked = d;
  ASSERT_NE(asked, nullptr);
  TapObject(*asked->BtnConfirm);
  driver.Step();
  EXPECT_EQ(GameBoard::Ins(), nullptr);
  EXPECT_EQ(LocalSelectBoard::Ins(), menu);
}

// The board picture and the pieces are those of the skins in use: each
// kind's default without a client or a choice, the player's choice once made.
TEST_F(GameScreenTest, BoardAndPiecesShowTheSkinsInUse) {
  struct Case {
    const char* name;
    bool client;
    int board, pieces;  // stored choices (0: none) and what is shown
    int wantBoard, wantPieces;
  } cases[] = {
      {"no client", false, 0, 0, 201, 301},
      {"defaults", true, 0, 0, 201, 301},
      {"chosen", true, 202, 303, 202, 303},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime::PlayerPrefs::DeleteAll();
    if (c.board) framework::PlayerPrefsAES::SetInt("SkinModule.NowUseChessSkin", c.board);
    if (c.pieces) framework::PlayerPrefsAES::SetInt("SkinModule.NowUsePieceSkin", c.pieces);
    if (c.client) {
      core::Client* client = core::Client::Create(core::CoreModules({}));
      ASSERT_NE(client, nullptr);
      client->Init([] {});
      ASSERT_TRUE(test::StepUntil(
          driver, [] { return core::Client::IsInited(); }, 0.05, 60));
    }
    LocalSelectBoard::Show();
    driver.Step();
    ASSERT_NE(LocalSelectBoard::Ins(), nullptr);
    TapObject(*LocalSelectBoard::Ins()->Btn0);
    CChess* chess = CChess::Ins();
    ASSERT_NE(chess, nullptr);
    auto* board = chess->Board->gameObject().GetComponent<runtime::Image>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->spriteName(), "f_board_" + std::to_string(c.wantBoard));
    EXPECT_TRUE(board->sprite().atlas) << board->atlasPath();
    int pieces = 0;
    for (auto* piece : chess->Board->gameObject().GetComponentsInChildren<board::CChessPiece>()) {
      ASSERT_TRUE(piece->Image);
      EXPECT_EQ(piece->Image->atlasPath(), "art/PieceSkin/p_piece_" + std::to_string(c.wantPieces));
      EXPECT_TRUE(piece->Image->sprite().atlas) << piece->Image->spriteName();
      pieces++;
    }
    EXPECT_EQ(pieces, 32);
    TapObject(*GameBoard::Ins()->LeaveBtn);
    driver.Step();
    core::Client::Destroy();
    core::ClientLink::SetClientExists(true);
  }
}

// A whole game against the engine by taps on the window, to the verdict.
TEST_F(GameScreenTest, WholeGameByTapsEndsWithTheVerdictShown) {
  LocalSelectBoard::Show();
  driver.Step();
  LocalSelectBoard::Ins()->EnterLocal("0");
  driver.Step();
  CChess* chess = CChess::Ins();
  ASSERT_NE(chess, nullptr);
  // A seeded engine: the same replies, so the same game, in every run.
  chess->Search().SetRandom(std::make_unique<engine::SeededRandom>(99));
  std::mt19937 rng(99);
  for (int ply = 0; ply < 400 && chess->State == GameState::Playing; ply++) {
    ASSERT_TRUE(Settle());
    if (chess->State != GameState::Playing) break;
    int mv = RandomLegalMove(rng);
    ASSERT_NE(mv, 0);
    int before = chess->TotalMoves();
    TapSquare(mv & 255);
    ASSERT_EQ(chess->NowPlayer().CurSelected.get(), chess->PieceAt(mv & 255));
    if (ply == 6) Shoot("selected");
    TapSquare(mv >> 8);
    ASSERT_EQ(chess->TotalMoves(), before + 1);
    if (ply == 12) {
      ASSERT_TRUE(Settle());
      Shoot("midgame");
    }
  }
  ASSERT_TRUE(Settle());
  EXPECT_EQ(chess->State, GameState::End);
  // The local result dialog, its content shown after its reveal.
  LocalGameOverDialog* over = nullptr;
  ASSERT_TRUE(test::StepUntil(
      driver,
      [&] {
        over = ResultDialog();
        return over && over->content && over->content->activeSelf();
      },
      0.05, 60));
  EXPECT_EQ(over->gameMode, GameMode::LocalAi);
  EXPECT_FALSE(GameBoard::Ins()->VerdictPanel->activeSelf());
  Shoot("verdict");
}

TEST_F(GameScreenTest, EngineOpeningFlipsTheBoard) {
  ASSERT_TRUE(framework::PlayerPrefsAES::SetBool("AiFirst", true));
  LocalSelectBoard::Show();
  driver.Step();
  LocalSelectBoard::Ins()->EnterLocal("1");
  ASSERT_TRUE(Settle());
  CChess* chess = CChess::Ins();
  EXPECT_TRUE(chess->Board->Flip);
  EXPECT_EQ(chess->TotalMoves(), 1);
  Shoot("flipped");
}

// Two players on one device: no hint without a record; the undo button
// takes back the ply.
TEST_F(GameScreenTest, TheUndoButtonDrivesTheBoardOfTwoPlayers) {
  LocalSelectBoard::Show();
  driver.Step();
  LocalSelectBoard::Ins()->EnterBattle();
  driver.Step();
  GameBoard* screen = GameBoard::Ins();
  CChess* chess = CChess::Ins();
  ASSERT_TRUE(screen && chess);
  EXPECT_EQ(CChess::GameInfo.Mode, GameMode::LocalPvp);
  EXPECT_FALSE(screen->HintBtn->gameObject().activeSelf());
  ASSERT_TRUE(chess->AddMove(170, 167, false));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(chess->TotalMoves(), 1);
  TapObject(*screen->UndoBtn);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(chess->TotalMoves(), 0);
  Shoot("two-players");
}

// The last-move marks follow the move that is last after moves and
// take-backs: the ring on the piece that made it and the dot on the square it
// came from, on the mover's seat only; none once every move is taken back.
TEST_F(GameScreenTest, MarksShowTheMoveNowLastAfterTakeBacks) {
  LocalSelectBoard::Show();
  driver.Step();
  LocalSelectBoard::Ins()->EnterBattle();
  driver.Step();
  CChess* chess = CChess::Ins();
  ASSERT_NE(chess, nullptr);
  // Red's cannon to the centre, black's horse out, red's horse out.
  const int moves[] = {Sq(7, 2) + 256 * Sq(4, 2), Sq(7, 9) + 256 * Sq(6, 7),
                       Sq(1, 0) + 256 * Sq(2, 2)};
  auto expectMarks = [&](const char* when) {
    SCOPED_TRACE(when);
    if (chess->TotalMoves() == 0) {
      for (auto& seat : chess->Players) {
        EXPECT_FALSE(seat.SelectMark1->activeSelf());
        EXPECT_FALSE(seat.SelectMark2->activeSelf());
      }
      return;
    }
    int last = chess->PlayedMoves().back();
    auto& mover = chess->Players[1 - chess->Pos.sdPlayer()];
    auto& other = chess->Players[chess->Pos.sdPlayer()];
    ASSERT_TRUE(mover.SelectMark1->activeSelf());
    EXPECT_EQ(mover.SelectMark1->transform().parent(), &chess->PieceAt(last >> 8)->transform());
    ASSERT_TRUE(mover.SelectMark2->activeSelf());
    runtime::Vector2 from = chess->Board->SqToPos(last & 255);
    runtime::Vector3 dot = mover.SelectMark2->transform().localPosition();
    EXPECT_NEAR(dot.x, from.x, 0.5);
    EXPECT_NEAR(dot.y, from.y, 0.5);
    EXPECT_FALSE(other.SelectMark1->activeSelf());
    EXPECT_FALSE(other.SelectMark2->activeSelf());
  };
  for (int mv : moves) {
    ASSERT_TRUE(chess->AddMove(mv & 255, mv >> 8, false));
    ASSERT_TRUE(Settle());
    expectMarks("after a move");
  }
  struct Step {
    const char* name;
    int side;  // whose take-back
    int movesLeft;
  } steps[] = {
      {"one ply taken back by its mover", 0, 2},
      {"two plies taken back for the side to move", 0, 0},
  };
  for (const Step& st : steps) {
    ASSERT_TRUE(chess->UndoMove(st.side)) << st.name;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(chess->TotalMoves(), st.movesLeft) << st.name;
    expectMarks(st.name);
  }
  Shoot("marks-after-undo");
}

// A check is shown on the board: for a direct check, for a discovered one,
// still there 0.15 s after the move has landed, and gone a while later.
TEST_F(GameScreenTest, CheckIsShownAfterDirectAndDiscoveredChecks) {
  struct Case {
    const char* name;
    const char* fen;
    int mv;
    bool check;
  } cases[] = {
      {"discovered check: the horse steps off the rook's file", "4k4/9/9/9/9/9/4N4/9/4R4/3K5 w",
       Sq(4, 3) + 256 * Sq(5, 5), true},
      {"direct check by the rook along the back rank", "4k4/9/9/9/9/9/9/9/R8/3K5 w",
       Sq(0, 1) + 256 * Sq(0, 9), true},
      {"a quiet move", "4k4/9/9/9/9/9/9/9/R8/3K5 w", Sq(0, 1) + 256 * Sq(0, 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board::GameInfo info = board::GameInfo::LocalPvp();
    info.Record = std::make_shared<board::CChessRecord>(
        c.fen, std::nullopt, engine::GameResult::None, engine::SIDE_NONE);
    GameBoard::Show(info);
    driver.Step();
    CChess* chess = CChess::Ins();
    ASSERT_NE(chess, nullptr);
    ASSERT_TRUE(chess->AddMove(c.mv & 255, c.mv >> 8, false));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(chess->Pos.inCheck(), c.check);
    driver.Steps(3);  // 0.15 s
    runtime::RectTransform* fx = chess->transform().Find("Check");
    if (!c.check) {
      EXPECT_TRUE(!fx || !fx->gameObject().activeInHierarchy());
      continue;
    }
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->gameObject().activeInHierarchy());
    auto* label = fx->gameObject().GetComponentInChildren<runtime::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text().empty());
    Shoot("check");
    driver.Steps(40);  // 2 s
    fx = chess->transform().Find("Check");
    EXPECT_TRUE(!fx || !fx->gameObject().activeInHierarchy());
  }
}

// The game board fills its screen's shape: on a television the seat column
// and the board are centred together inside the safe margins; on a tall phone
// the seats stand against the board with no empty band between them.
struct ScreenShape {
  int w, h;
};
class GameBoardShapeTest : public GameScreenTest,
                           public ::testing::WithParamInterface<ScreenShape> {
 protected:
  GameBoardShapeTest() : GameScreenTest(GetParam().w, GetParam().h) {}
  // A part's rectangle on the screen, in pixels: left, bottom, right, top.
  std::array<float, 4> Screen(const char* name) {
    runtime::RectTransform* t = GameBoard::Ins()->transform().Find(name);
    EXPECT_NE(t, nullptr) << name;
    if (!t) return {};
    runtime::Vector3 c[4];
    t->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }
};

TEST_P(GameBoardShapeTest, TheBoardAndItsSeatsFillTheScreen) {
  LocalSelectBoard::Show();
  driver.Step();
  LocalSelectBoard::Ins()->EnterBattle();
  driver.Steps(2);
  ASSERT_NE(GameBoard::Ins(), nullptr);
  auto board = Screen("Board"), top = Screen("TopSeat"), bottom = Screen("BottomSeat");
  auto buttons = Screen("Buttons");
  if (w > h) {
    const float left = std::min({top[0], bottom[0], buttons[0], board[0]});
    const float right = std::max({top[2], bottom[2], buttons[2], board[2]});
    EXPECT_NEAR(left, static_cast<float>(w) - right, 0.02f * static_cast<float>(w))
        << "centred: as much room on the left as on the right";
    EXPECT_GE(left, 0.05f * static_cast<float>(w)) << "inside the television's safe margin";
    EXPECT_LT(top[2], board[0]) << "the seats stand beside the board";
  } else {
    const float unit = static_cast<float>(w) / 720;  // pixels per layout unit
    EXPECT_LE(top[1] - board[3], 20 * unit) << "no band between the top seat and the board";
    EXPECT_GE(top[1] - board[3], 0.0f) << "the seat does not cover the board";
    EXPECT_LE(board[1] - bottom[3], 20 * unit) << "no band between the board and the bottom seat";
    EXPECT_GE(board[1] - bottom[3], 0.0f);
  }
  Shoot("shape-" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(GallerySizes, GameBoardShapeTest,
                         ::testing::Values(ScreenShape{720, 1280}, ScreenShape{1080, 2400},
                                           ScreenShape{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// A smaller phone screen: the same layout scaled to 540x960.
class GameScreenSmallTest : public GameScreenTest {
 protected:
  GameScreenSmallTest() : GameScreenTest(540, 960) {}
};

TEST_F(GameScreenSmallTest, SmallPhoneShowsAPlayableBoard) {
  LocalSelectBoard::Show();
  driver.Step();
  LocalSelectBoard::Ins()->EnterBattle();
  driver.Step();
  CChess* chess = CChess::Ins();
  ASSERT_NE(chess, nullptr);
  // Red's cannon takes black's knight over the screen; black's rook retakes.
  for (int mv : {170 + 256 * 58, 59 + 256 * 58}) {
    TapSquare(mv & 255);
    TapSquare(mv >> 8);
    ASSERT_TRUE(Settle());
  }
  EXPECT_EQ(chess->TotalMoves(), 2);
  EXPECT_EQ(chess->Players[0].TrayCount(3), 1);
  EXPECT_EQ(chess->Players[1].TrayCount(5), 1);
  Shoot("small-phone");
}

// A television: landscape, and the remote's keys steer a focus.
class GameScreenTvTest : public GameScreenTest {
 protected:
  GameScreenTvTest() : GameScreenTest(1920, 1080) {
    framework::FocusManager::TVMode = true;
    framework::FocusManager::Ins().SetEnable(true);
  }
  ~GameScreenTvTest() override { framework::FocusManager::TVMode = false; }

  void Key(runtime::KeyCode k) {
    auto& events = runtime::Scene::Ins().eventSystem();
    events.InjectKey(k, true);
    driver.Step();
    events.InjectKey(k, false);
    driver.Step();
  }
  // Walks the focus to the object with the arrow keys alone.
  bool FocusOn(GameObject* target) {
    return test::WalkFocusTo(target ? target->GetComponent<framework::FocusItem>() : nullptr,
                             [this](runtime::KeyCode k) { Key(k); }, 80, {960, 540});
  }
  GameObject* MarkAt(int sq) {
    auto& t = CChess::Ins()->HintRoot->transform();
    for (int i = 0; i < t.childCount(); i++) {
      auto& o = t.GetChild(i)->gameObject();
      auto* m = o.GetComponent<board::CChessHintMark>();
      if (m && m->sq == sq && o.activeSelf() && !o.destroyed()) return &o;
    }
    return nullptr;
  }
};

// The whole way by remote: the menu's button, then every move as a piece and
// a target mark reached with the arrows and confirmed.
TEST_F(GameScreenTvTest, WholeGameByRemoteKeysAlone) {
  LocalSelectBoard::Show();
  driver.Steps(2);
  LocalSelectBoard* menu = LocalSelectBoard::Ins();
  ASSERT_TRUE(FocusOn(&menu->Btn0->gameObject()));
  Key(runtime::KeyCode::Return);
  driver.Steps(2);
  CChess* chess = CChess::Ins();
  ASSERT_NE(chess, nullptr);
  ASSERT_NE(GameBoard::Ins(), nullptr);
  chess->Search().SetRandom(std::make_unique<engine::SeededRandom>(5));
  std::mt19937 rng(5);
  for (int ply = 0; ply < 400 && chess->State == GameState::Playing; ply++) {
    ASSERT_TRUE(Settle());
    driver.Steps(2);
    if (chess->State != GameState::Playing) break;
    int mv = RandomLegalMove(rng);
    int before = chess->TotalMoves();
    ASSERT_TRUE(FocusOn(&chess->PieceAt(mv & 255)->gameObject())) << "ply " << ply;
    Key(runtime::KeyCode::Return);
    ASSERT_EQ(chess->NowPlayer().CurSelected.get(), chess->PieceAt(mv & 255));
    driver.Step();
    ASSERT_TRUE(FocusOn(MarkAt(mv >> 8))) << "ply " << ply;
    Key(runtime::KeyCode::Return);
    ASSERT_EQ(chess->TotalMoves(), before + 1) << "ply " << ply;
  }
  ASSERT_TRUE(Settle());
  EXPECT_EQ(chess->State, GameState::End);
  // The local result dialog; its restart, reached by the remote, starts the
  // next game.
  LocalGameOverDialog* over = nullptr;
  ASSERT_TRUE(test::StepUntil(
      driver,
      [&] {
        over = ResultDialog();
        return over && over->content && over->content->activeSelf();
      },
      0.05, 60));
  Shoot("tv-verdict");
  ASSERT_TRUE(over->restartBtn && over->restartBtn->activeSelf());
  ASSERT_TRUE(FocusOn(over->restartBtn.get()));
  Key(runtime::KeyCode::Return);
  driver.Steps(2);
  EXPECT_EQ(ResultDialog(), nullptr);
  EXPECT_EQ(chess->State, GameState::Playing);
}

// Every button of the board is reached by the arrows from the board and the
// board again from it; the menu opens and its restart is reached as well.
TEST_F(GameScreenTvTest, TheBoardsButtonsAndTheBoardAreReachedByArrows) {
  LocalSelectBoard::Show();
  driver.Step();
  LocalSelectBoard::Ins()->EnterLocal("0");
  driver.Steps(2);
  GameBoard* screen = GameBoard::Ins();
  CChess* chess = CChess::Ins();
  ASSERT_TRUE(screen && chess);
  // The undo button takes the focus once there is a move to take back.
  TapSquare(170);
  TapSquare(167);
  ASSERT_TRUE(Settle());
  GameObject* piece = &chess->PieceAt(167)->gameObject();
  GameObject* menuBtn = &screen->transform().Find("BtnGroup/MenuBtn")->gameObject();
  for (GameObject* button :
       {&screen->UndoBtn->gameObject(), &screen->LeaveBtn->gameObject(), menuBtn}) {
    SCOPED_TRACE(button->name());
    ASSERT_TRUE(FocusOn(button));
    ASSERT_TRUE(FocusOn(piece)) << "back onto the board";
  }
  ASSERT_TRUE(FocusOn(menuBtn));
  Key(runtime::KeyCode::Return);
  driver.Steps(2);
  ASSERT_TRUE(screen->menuBox->activeSelf());
  GameObject* restart = &screen->transform().Find("MenuBox/Restart")->gameObject();
  ASSERT_TRUE(FocusOn(restart));
  Key(runtime::KeyCode::Return);
  driver.Steps(2);
  EXPECT_FALSE(screen->menuBox->activeSelf());
  EXPECT_NE(framework::FocusManager::Ins().Current(), nullptr);
}

// On a television the seats and buttons stand beside the board, and the
// game plays the same by taps.
TEST_F(GameScreenTvTest, LandscapeScreenPlaysAMove) {
  LocalSelectBoard::Show();
  driver.Step();
  LocalSelectBoard::Ins()->EnterLocal("0");
  driver.Step();
  CChess* chess = CChess::Ins();
  ASSERT_NE(chess, nullptr);
  TapSquare(170);
  TapSquare(167);
  EXPECT_EQ(chess->TotalMoves(), 1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(chess->TotalMoves(), 2);
  Shoot("tv");
}

}  // namespace
}  // namespace xq::game
