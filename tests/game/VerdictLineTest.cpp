#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "board/CChessRecord.h"
#include "core/links/ClientLink.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "game/board/GameBoard.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"

namespace xq::game {
namespace {

using board::CChess;
using engine::GameMode;
using engine::GameResult;
using framework::LanguageEnum;
using runtime::GameObject;

class VerdictStack final
    : public runtime::ComponentOf<VerdictStack, framework::UIMod<VerdictStack>> {
 public:
  static constexpr const char* kTypeName = "VerdictStack";
};

struct Size {
  int w, h;
};

// A move on the 16x16 squares: file and rank of both ends.
int Mv(int x1, int y1, int x2, int y2) { return (y1 * 16 + x1) + 256 * (y2 * 16 + x2); }

// The red rook checks from two squares in turn while the black king steps to
// and fro: after two cycles the position stands for the third time.
const char* kPerpetualFen = "4k4/R8/9/9/9/9/9/9/9/3K5 w";
std::vector<int> PerpetualMoves() {
  const int check = Mv(3, 4, 3, 3), back = Mv(3, 3, 3, 4);
  const int down = Mv(7, 3, 7, 4), up = Mv(7, 4, 7, 3);
  std::vector<int> mvs;
  for (int i = 0; i < 2; i++) mvs.insert(mvs.end(), {check, down, back, up});
  return mvs;
}

// The game screen at one of the gallery's sizes, with the shipped layouts,
// text tables and the window's real fonts.
class VerdictLineTest : public ::testing::TestWithParam<Size> {
 protected:
  VerdictLineTest() : driver(0.05) {
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    core::ClientLink::SetClientExists(true);
    framework::ResetSecurityKeys();
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
    runtime::UseResourceSpriteSheets();
    framework::RegisterUiComponents();
    framework::RegisterLocalisationComponents();
    GameBoard::RegisterComponents();
    const Size s = GetParam();
    backend = runtime::SdlRenderBackend::CreateOffscreen(s.w, s.h);
    runtime::Scene::Ins().SetBackend(backend.get());
    auto* root = GameObject::Create("UIRoot");
    root->AddComponent<runtime::Canvas>();
    auto* scaler = root->AddComponent<runtime::CanvasScaler>();
    bool landscape = s.w > s.h;
    scaler->referenceResolution =
        landscape ? runtime::Vector2{1920, 1080} : runtime::Vector2{720, 1280};
    scaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
    stack = root->AddComponent<VerdictStack>();
    framework::AppStacks::SetMenu(stack);
    framework::AppStacks::SetTip(stack);
  }
  ~VerdictLineTest() override {
    if (CChess* c = CChess::Ins()) c->StopSearch();
    runtime::Scene::Ins().SetBackend(nullptr);
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    core::ClientLink::SetClientExists(false);
    framework::ResetSecurityKeys();
    framework::Localization::Init(LanguageEnum::unkonwn);
    framework::LocalizedDict::Ins().UnLoad();
    runtime::ResManager::Drop();
  }

  // Opens the board on a game of `mode` from `fen` with `moves` replayed.
  CChess* Open(GameMode mode, const char* fen, std::vector<int> moves) {
    core::PlayerInfo opponent;
    opponent.ID = -1;
    opponent.Name = "engine";
    board::GameInfo info = mode == GameMode::LocalPvp ? board::GameInfo::LocalPvp()
                                                      : board::GameInfo::LocalAi(1, opponent);
    info.Mode = mode;
    if (fen)
      info.Record = std::make_shared<board::CChessRecord>(fen, std::nullopt, GameResult::None,
                                                          engine::SIDE_NONE);
    GameBoard::Show(info, nullptr, moves);
    driver.Step();
    // An online board waits for the server's start, which replays the desk.
    if (CChess* chess = CChess::Ins(); chess && mode == GameMode::OnlinePvp)
      chess->StartGame(info, moves);
    return CChess::Ins();
  }

  // Every line of the verdict stands whole inside its label: no word or
  // reason is wrapped away or cut at the panel's edge.
  void ExpectFits(const std::string& line) {
    GameBoard* screen = GameBoard::Ins();
    ASSERT_TRUE(screen && screen->VerdictText);
    runtime::Text& text = *screen->VerdictText;
    runtime::Rect r = text.transform().rect();
    const runtime::TextMeasurer& m = backend->Measurer();
    auto lines = text.Layout(m, text.fontSize(), r.width);
    int wanted = 1;
    for (char c : line) wanted += c == '\n';
    EXPECT_EQ(static_cast<int>(lines.size()), wanted) << line << ": a line was wrapped";
    for (const auto& l : lines) EXPECT_LE(l.width, r.width) << line;
    EXPECT_LE(static_cast<float>(lines.size()) * m.LineHeight(text.font(), text.fontSize()) *
                  text.lineSpacing,
              r.height + 0.01f)
        << line;
  }

  // The text tables of a language, as the screen root loads them.
  static void UseLanguage(LanguageEnum lang) {
    framework::Localization::Init(lang);
    framework::LocalizedDict::Ins().UnLoad();
    framework::LString::Load_UIPrefabText();
    framework::LString::Load_ClientScriptText();
  }

  runtime::ScopedMemoryPrefs prefs;
  runtime::TestDriver driver;
  std::unique_ptr<runtime::SdlRenderBackend> backend;
  VerdictStack* stack = nullptr;
};

// Each way a game ends is named by its own words, from the winner's or the
// player's side, and the whole line fits the panel in both languages.
TEST_P(VerdictLineTest, EachResultAndReasonHasItsOwnWordsAndFits) {
  struct Case {
    const char* name;
    GameMode mode;
    bool perpetual;  // the position is a lost perpetual check
    GameResult result;
    int winSide;
    const char* who;  // the key of who won
    const char* why;  // the key of the reason, null for none
  } cases[] = {
      {"resignation lost online", GameMode::OnlinePvp, false, GameResult::GiveUp, 1,
       "GAME_BOARD_VERDICT_LINE_4", "GAME_BOARD_VERDICT_LINE_7"},
      {"resignation won online", GameMode::OnlinePvp, false, GameResult::GiveUp, 0,
       "GAME_BOARD_VERDICT_LINE_3", "GAME_BOARD_VERDICT_LINE_7"},
      {"perpetual check lost to the engine", GameMode::LocalAi, true, GameResult::GiveUp, 1,
       "GAME_BOARD_VERDICT_LINE_4", "GAME_BOARD_VERDICT_LINE_5"},
      {"perpetual check lost online", GameMode::OnlinePvp, true, GameResult::GiveUp, 1,
       "GAME_BOARD_VERDICT_LINE_4", "GAME_BOARD_VERDICT_LINE_5"},
      {"the checked side resigning is no perpetual", GameMode::OnlinePvp, true, GameResult::GiveUp,
       0, "GAME_BOARD_VERDICT_LINE_3", "GAME_BOARD_VERDICT_LINE_7"},
      {"time out", GameMode::OnlinePvp, false, GameResult::Timeout, 1, "GAME_BOARD_VERDICT_LINE_4",
       "GAME_BOARD_VERDICT_LINE_8"},
      {"the opponent left", GameMode::OnlinePvp, false, GameResult::Leave, 0,
       "GAME_BOARD_VERDICT_LINE_3", "GAME_BOARD_VERDICT_LINE_9"},
      {"mate", GameMode::LocalAi, false, GameResult::Mate, 0, "GAME_BOARD_VERDICT_LINE_3",
       "GAME_BOARD_VERDICT_LINE_6"},
      {"two players, black mates", GameMode::LocalPvp, false, GameResult::Mate, 1,
       "GAME_BOARD_VERDICT_LINE_2", "GAME_BOARD_VERDICT_LINE_6"},
      {"two players, red on time", GameMode::LocalPvp, false, GameResult::Timeout, 0,
       "GAME_BOARD_VERDICT_LINE_1", "GAME_BOARD_VERDICT_LINE_8"},
      {"draw", GameMode::LocalAi, false, GameResult::Draw, engine::SIDE_NONE,
       "GAME_BOARD_VERDICT_LINE", nullptr},
  };
  for (LanguageEnum lang : {LanguageEnum::zh, LanguageEnum::en}) {
    UseLanguage(lang);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (lang == LanguageEnum::zh ? " (zh)" : " (en)"));
      CChess* chess =
          c.perpetual ? Open(c.mode, kPerpetualFen, PerpetualMoves()) : Open(c.mode, nullptr, {});
      ASSERT_NE(chess, nullptr);
      chess->StopSearch();
      // The verdict as the controller or the server's finish leaves it.
      chess->State = engine::GameState::End;
      chess->Result = c.result;
      chess->WinSide = c.winSide;
      CChess::EvtGameEnd.Trigger();
      GameBoard* screen = GameBoard::Ins();
      std::string want = framework::LocalizedUtil::t(c.who);
      if (c.why) want += "\n" + framework::LocalizedUtil::t(c.why);
      EXPECT_EQ(screen->VerdictLine(), want);
      // The desks show the verdict panel; the local games open their own
      // result dialog instead.
      const bool desk = c.mode == GameMode::OnlinePvp;
      EXPECT_EQ(screen->VerdictPanel->activeSelf(), desk);
      if (!desk) screen->VerdictText->SetText(want);
      EXPECT_EQ(screen->VerdictText->text(), want);
      driver.Step();
      ExpectFits(want);
    }
  }
}

// A lost perpetual check in a game against the engine ends by itself, and
// says so.
TEST_P(VerdictLineTest, PerpetualCheckAgainstTheEngineNamesIt) {
  UseLanguage(LanguageEnum::en);
  CChess* chess = Open(GameMode::LocalAi, kPerpetualFen, PerpetualMoves());
  ASSERT_NE(chess, nullptr);
  EXPECT_EQ(chess->Result, GameResult::GiveUp);
  EXPECT_EQ(chess->WinSide, 1);
  EXPECT_TRUE(chess->LostByPerpetualCheck());
  EXPECT_EQ(GameBoard::Ins()->VerdictLine(),
            framework::LocalizedUtil::t("GAME_BOARD_VERDICT_LINE_4") + "\n" +
                framework::LocalizedUtil::t("GAME_BOARD_VERDICT_LINE_5"));
}

INSTANTIATE_TEST_SUITE_P(GallerySizes, VerdictLineTest,
                         ::testing::Values(Size{720, 1280}, Size{1080, 2400}, Size{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace xq::game
