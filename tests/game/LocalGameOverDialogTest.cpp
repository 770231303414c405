// The local result dialog over a real board: its banners and buttons by
// mode and verdict, the reveal and the count on the test clock, the video's
// extra coins, and the ways back to the board and on to the next puzzle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/endgame/EndGameChapter.h"
#include "core/links/StartLinks.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UiGrey.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/focus/FocusItem.h"
#include "game/board/GameEventState.h"
#include "game/support/EndOfGameFixture.h"

namespace xq::game {
namespace {

using core::test::Outcome;
using engine::GameMode;
using engine::GameResult;
using framework::LocalizedUtil;

// The hooks the dialog calls, in order.
class RecordedHooks : public GameEventState {
 public:
  // Tests compare this whole list, so an extra, missing or reordered call fails just as a wrong
  // one does. Those that care only about a click clear it after the dialog has opened.
  std::vector<std::string> calls;
  void win() override { calls.push_back("win"); }
  void lose() override { calls.push_back("lose"); }
  void draw() override { calls.push_back("draw"); }
  void over_ad() override { calls.push_back("over_ad"); }
  void over_restart() override { calls.push_back("over_restart"); }
  void over_nextLevel() override { calls.push_back("over_nextLevel"); }
  void over_close() override { calls.push_back("over_close"); }
};

// Fixture that opens a board, forces a verdict onto it and records what the dialog does through
// its links: hooks, next-level flags, level titles and sounds. The recorders are fixture members
// filled by lambdas that capture this, so the links must not be called once the fixture is gone.
class LocalResult : public testing::EndOfGameFixture {
 protected:
  void SetUp() override {
    EndOfGameFixture::SetUp();
    LocalGameOverLinks& links = LocalGameOverLinks::Ins();
    links.EventState = [this] { return &hooks; };
    links.ShowNextLevel = [this](bool show) { nextLevelShown.push_back(show); };
    links.LevelChanged = [this](const board::EndGameLevel& l) {
      titles.push_back(l.DisplayName());
    };
    // This is static state that outlives the test, and the lambda points into this fixture, which
    // is why TearDown empties it.
    board::CChessRes::Sound = [this](const std::string& name, bool) { sounds.push_back(name); };
    LoginBag(R"({"a":{"id":10,"amount":500}})");
  }
  void TearDown() override {
    board::CChessRes::Sound = nullptr;
    // Only the video test sets this link. Clearing it here for all tests keeps its logged-in
    // answer from leaking into the next one.
    core::StartLinks::Ins().IsLogin = nullptr;
    EndOfGameFixture::TearDown();
  }

  // Builds a puzzle game with the player on side 0 and the engine on side 1. Progress is set
  // before the chapter is loaded, and each call replaces the chapter member, so level pointers to
  // compare against should be taken from it after the call.
  board::GameInfo Puzzle(int level, bool fromShare) {
    endGame->Book().SetProgress(json::JObject::Parse(R"({"1":1})"));
    chapter = endGame->Book().LoadChapter(1);
    // EXPECT rather than ASSERT, because gtest's fatal assertions return void and cannot be used
    // in a function that returns a value.
    EXPECT_TRUE(chapter && chapter->MaxIndex() >= level);
    board::GameInfo info;
    info.Mode = GameMode::LocalEndGame;
    info.MySide = 0;
    info.AiDepth1 = -1;
    info.FromShare = fromShare;
    info.Record = board::EndGameChapter::SharedLevel(chapter, level);
    return info;
  }
  board::GameInfo Local(GameMode mode, int mySide = 0) {
    board::GameInfo info;
    info.Mode = mode;
    info.MySide = mySide;
    // The engine gets the side opposite the player: mySide 0 sets AiDepth1, mySide 1 sets
    // AiDepth0. Both branches are lvalues, so the assignment goes to the chosen field. Other modes
    // leave both depths at their defaults.
    if (mode == GameMode::LocalAi) (mySide == 0 ? info.AiDepth1 : info.AiDepth0) = -1;
    return info;
  }
  // Opens the board on the game, ends it with the verdict and opens the
  // dialog, then lets its reveal pass.
  LocalGameOverDialog* EndWith(const board::GameInfo& info, GameResult result, int winSide,
                               int reward = 40, bool reveal = true) {
    // The verdict is written straight into the game after opening, so no moves are needed to reach
    // it. It must be in place before Show, since the dialog's banner, sound and hook are checked
    // against it. A draw is passed with winSide -1.
    Open(info);
    Chess().State = engine::GameState::End;
    Chess().Result = result;
    Chess().WinSide = winSide;
    LocalGameOverDialog::Show(reward, info.Mode);
    // A frame with no clock time lets the dialog appear without using up any of its reveal delay.
    driver.Step(0);
    LocalGameOverDialog* d = ResultDialog();
    EXPECT_NE(d, nullptr);
    // 0.85 is just past the 0.8 second reveal, so callers start with the content visible and the
    // count still at +0. Pass reveal as false to step through the delay by hand.
    if (d && reveal) driver.Step(0.85);
    return d;
  }
  static bool On(const runtime::Ref<runtime::GameObject>& o) { return o && o->activeSelf(); }
  // Joins the names of all banners that are on, in the fixed order below. Two at once would read
  // "win,red" and none would read as an empty string, so one comparison also proves that the
  // others are off.
  std::string Banner(LocalGameOverDialog& d) {
    std::string shown;
    auto add = [&](const runtime::Ref<runtime::GameObject>& o, const char* name) {
      if (On(o)) shown += (shown.empty() ? "" : ",") + std::string(name);
    };
    add(d.localWinNode, "win");
    add(d.localLoseNode, "lose");
    add(d.redWinNode, "red");
    add(d.drawNode, "draw");
    add(d.blackWinNode, "black");
    return shown;
  }
  std::string Buttons(LocalGameOverDialog& d) {
    std::string shown;
    auto add = [&](const runtime::Ref<runtime::GameObject>& o, const char* name) {
      if (On(o)) shown += (shown.empty() ? "" : ",") + std::string(name);
    };
    // The order of these calls fixes the order in the expected strings, for example
    // "restart,back". The share button is listed so that its appearing would fail a case.
    add(d.restartBtn, "restart");
    add(d.nextBtn, "next");
    add(d.backBtn, "back");
    add(d.shareBtn, "share");
    return shown;
  }
  // Counts the recorded reportEvent calls whose first argument is the given event id.
  int Reports(const std::string& id) const {
    int n = 0;
    for (const auto& c : host->Calls("reportEvent"))
      if (c.Arg(0) == id) n++;
    return n;
  }

  // The dialog reaches this object by address through the EventState link.
  RecordedHooks hooks;
  std::vector<bool> nextLevelShown;
  std::vector<std::string> titles;
  std::vector<std::string> sounds;
  // The chapter last loaded by Puzzle, null until its first call.
  std::shared_ptr<board::EndGameChapter> chapter;
};

TEST_F(LocalResult, BannersButtonsSoundsAndHooksByModeAndVerdict) {
  struct Case {
    const char* what;
    // A function rather than a ready value, so each puzzle is loaded when its case runs and the
    // chapter member belongs to that case.
    std::function<board::GameInfo()> info;
    GameResult result;
    // 0 is red, 1 is black and -1 is nobody. Against the engine the verdict is relative to the
    // player, so side 1 winning is "win" for a player on black; with two players the banner names
    // the colour instead.
    int winSide;
    std::string banner, buttons;
    bool boardNext;
    std::string sound, hook;
  } cases[] = {
      {"two players, red won", [this] { return Local(GameMode::LocalPvp); }, GameResult::Mate, 0,
       "red", "restart", false, "Sound/Win", "win"},
      {"two players, black won", [this] { return Local(GameMode::LocalPvp); }, GameResult::Mate, 1,
       "black", "restart", false, "Sound/Lose", "lose"},
      {"two players drew", [this] { return Local(GameMode::LocalPvp); }, GameResult::Draw, -1,
       "draw", "restart", false, "Sound/Draw", "draw"},
      {"engine game won on black", [this] { return Local(GameMode::LocalAi, 1); }, GameResult::Mate,
       1, "win", "restart", false, "Sound/Win", "win"},
      {"engine game lost", [this] { return Local(GameMode::LocalAi); }, GameResult::Timeout, 1,
       "lose", "restart", false, "Sound/Lose", "lose"},
      {"engine game drawn", [this] { return Local(GameMode::LocalAi); }, GameResult::Draw, -1,
       "draw", "restart", false, "Sound/Draw", "draw"},
      {"puzzle solved", [this] { return Puzzle(1, false); }, GameResult::Mate, 0, "win", "next",
       true, "Sound/Win", "win"},
      {"puzzle from a share solved", [this] { return Puzzle(1, true); }, GameResult::Mate, 0, "win",
       "restart,back", false, "Sound/Win", "win"},
      {"puzzle lost", [this] { return Puzzle(1, false); }, GameResult::Mate, 1, "lose", "restart",
       false, "Sound/Lose", "lose"},
      {"puzzle drawn", [this] { return Puzzle(1, false); }, GameResult::Draw, -1, "draw", "restart",
       false, "Sound/Draw", "draw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so the records of the previous case have to go before the next
    // dialog opens.
    hooks.calls.clear();
    nextLevelShown.clear();
    sounds.clear();
    LocalGameOverDialog* d = EndWith(c.info(), c.result, c.winSide);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Banner(*d), c.banner);
    EXPECT_EQ(Buttons(*d), c.buttons);
    // The braces make a list of one element holding the flag, so this also checks that the link
    // was called exactly once.
    EXPECT_EQ(nextLevelShown, std::vector<bool>{c.boardNext});
    EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
    EXPECT_EQ(hooks.calls, std::vector<std::string>{c.hook});
  }
}

TEST_F(LocalResult, ASolvedPuzzleReportsItsChapterAndLevel) {
  host->ClearRecords();
  EndWith(Puzzle(2, false), GameResult::Mate, 0);
  auto calls = host->Calls("reportEvent");
  // Fatal, because with no matching report the loop below would check nothing and pass.
  ASSERT_EQ(Reports("残局_胜利"), 1);
  for (const auto& c : calls)
    if (c.Arg(0) == "残局_胜利") {
      // Chapter 1, level 2, looked for as a substring because the argument may hold more than
      // that.
      EXPECT_NE(c.Arg(1).find("1-2"), std::string::npos) << c.Arg(1);
    }
  // Drops the puzzle's report, so the zero below speaks for the engine game alone.
  host->ClearRecords();
  EndWith(Local(GameMode::LocalAi), GameResult::Mate, 0);
  EXPECT_EQ(Reports("残局_胜利"), 0) << "only puzzles";
}

// Walks the clock by hand: 0.5 and 0.75 seconds are still hidden, 0.85 is visible.
TEST_F(LocalResult, ContentHiddenForTheFirstEightTenthsThenTheCountTakesHalfASecond) {
  LocalGameOverDialog* d = EndWith(Local(GameMode::LocalAi), GameResult::Mate, 0, 40, false);
  ASSERT_NE(d, nullptr);
  driver.Step(0.5);
  EXPECT_FALSE(On(d->content));
  driver.Step(0.25);
  EXPECT_FALSE(On(d->content)) << "0.75 s";
  EXPECT_FALSE(d->Counting());
  driver.Step(0.1);
  EXPECT_TRUE(On(d->content)) << "0.85 s";
  // The count starts with the frame that reveals the content, not at 0.8 exactly. Measured from
  // 0.8 it would already stand at 40 * 0.05 / 0.5 = 4.
  EXPECT_EQ(d->coinAddLabel->text(), "+0");
  driver.Step(0.25);
  // Half of the half second gives half of the reward, 40 * 0.25 / 0.5 = 20.
  EXPECT_EQ(d->coinAddLabel->text(), "+20");
  driver.Step(0.25);
  EXPECT_EQ(d->coinAddLabel->text(), "+40");
  // Extra time must not carry the count past the reward.
  driver.Step(1.0);
  EXPECT_EQ(d->coinAddLabel->text(), "+40");

  // A second opening counts from 0 again.
  LocalGameOverDialog* again = EndWith(Local(GameMode::LocalAi), GameResult::Mate, 0, 60);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->coinAddLabel->text(), "+0");
  driver.Step(0.25);
  EXPECT_EQ(again->coinAddLabel->text(), "+30");
}

TEST_F(LocalResult, AWatchedVideoAddsItsCoinsAndGreysTheButton) {
  client->Config->SupportIAA = true;
  client->Config->AdRewardCoin = 25;
  core::StartLinks::Ins().IsLogin = [] { return true; };
  struct Case {
    const char* what;
    std::function<board::GameInfo()> info;
    std::string label;
    int amount;
    // The label 0.25 and 0.5 seconds after the video. It counts on from the 40 already shown: 40
    // to 80 passes 60, and 40 to 65 passes 52.5, shown as +52.
    std::vector<std::string> counted;
  } cases[] = {
      {"engine game: doubled",
       [this] { return Local(GameMode::LocalAi); },
       "LOCAL_GAME_OVER_DIALOG_ON_UI_SHOW",
       40,
       {"+60", "+80"}},
      {"puzzle: the configured coins added",
       [this] { return Puzzle(1, false); },
       "LOCAL_GAME_OVER_DIALOG_ON_UI_SHOW_1",
       25,
       {"+52", "+65"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net.sent.clear();
    hooks.calls.clear();
    host->ScriptVideo(true, true);
    LocalGameOverDialog* d = EndWith(c.info(), GameResult::Mate, 0, 40);
    ASSERT_NE(d, nullptr);
    // Lets the first count finish, so the second one starts from a settled +40.
    driver.Step(1.0);
    ASSERT_EQ(d->coinAddLabel->text(), "+40");
    EXPECT_TRUE(d->adBtn->gameObject().activeSelf());
    EXPECT_EQ(d->watchAddCoinLabel->text(), LocalizedUtil::t(c.label));
    // Removes the verdict's hook from the opening, leaving only what the click causes.
    hooks.calls.clear();
    d->adBtn->onClick.Invoke();
    // Two frames without clock time let the click's effects arrive while the new count is still at
    // its start, so the 0.25 second step below lands exactly halfway.
    driver.Step(0);
    driver.Step(0);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"over_ad"});
    // The request carries only the extra coins, 40 or 25, not the new total on the label.
    EXPECT_EQ(Sent(), std::vector<std::string>{R"(User.GetAdCoinReward {"amount":)" +
                                               std::to_string(c.amount) + "}"});
    EXPECT_FALSE(d->adBtn->interactable());
    EXPECT_TRUE(framework::UiGrey::IsGrey(d->adBtn->gameObject().GetComponent<runtime::Graphic>()));
    driver.Step(0.25);
    EXPECT_EQ(d->coinAddLabel->text(), c.counted[0]);
    driver.Step(0.25);
    EXPECT_EQ(d->coinAddLabel->text(), c.counted[1]);
  }
}

TEST_F(LocalResult, WithoutAVideoOnlyATip) {
  client->Config->SupportIAA = true;
  host->ScriptVideo(false, false);
  LocalGameOverDialog* d = EndWith(Local(GameMode::LocalAi), GameResult::Mate, 0, 40);
  ASSERT_NE(d, nullptr);
  driver.Step(1.0);
  // Cleared after the opening, so the check that nothing was sent covers just the click.
  net.sent.clear();
  d->adBtn->onClick.Invoke();
  driver.Steps(2);
  EXPECT_EQ(tips, std::vector<std::string>{LocalizedUtil::t("No_Video_See")});
  EXPECT_TRUE(net.sent.empty());
  // The list was not cleared here, so its one entry is the win from the opening; an over_ad would
  // make it two.
  EXPECT_TRUE(hooks.calls.size() == 1) << "only the verdict's hook";
  EXPECT_TRUE(d->adBtn->interactable());
  EXPECT_EQ(d->coinAddLabel->text(), "+40");
}

TEST_F(LocalResult, OnTelevisionNeitherTheVideoButtonNorItsText) {
  // Video support is switched on so that television mode alone accounts for the missing button.
  client->Config->SupportIAA = true;
  client->Config->TVMode = true;
  LocalGameOverDialog* d = EndWith(Local(GameMode::LocalAi), GameResult::Mate, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->adBtn->gameObject().activeSelf());
  // The text is checked separately because it has an active flag of its own.
  EXPECT_FALSE(d->watchAddCoinLabel->gameObject().activeSelf());
}

TEST_F(LocalResult, RestartAndBackReturnToTheBoard) {
  LocalGameOverDialog* d = EndWith(Local(GameMode::LocalPvp), GameResult::Mate, 0);
  ASSERT_NE(d, nullptr);
  hooks.calls.clear();
  d->OnRestart();
  driver.Step(0);
  EXPECT_EQ(ResultDialog(), nullptr);
  EXPECT_EQ(stack->TopGroup(), GameBoard::Group.get());
  // EndWith left the state at End, so Playing shows that a new game has begun.
  EXPECT_EQ(Chess().State, engine::GameState::Playing);
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"over_restart"});

  // Close and back are expected to behave alike, down to the same over_close hook. The dialog is
  // gone after each, so every round opens a new one.
  for (bool close : {false, true}) {
    d = EndWith(Local(GameMode::LocalPvp), GameResult::Mate, 0);
    ASSERT_NE(d, nullptr);
    hooks.calls.clear();
    close ? d->OnCloseClick() : d->OnBackClick();
    driver.Step(0);
    EXPECT_EQ(ResultDialog(), nullptr);
    EXPECT_EQ(stack->TopGroup(), GameBoard::Group.get());
    EXPECT_EQ(Chess().State, engine::GameState::End) << "the final position stays";
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"over_close"});
  }
}

TEST_F(LocalResult, NextLevelFadesToTheNextPuzzleOrBackToTheChapters) {
  // The fade needs the curtain to exist, so it is loaded under the stack before any dialog opens.
  runtime::LayoutResult curtain = runtime::LayoutLoader::Load("UI/Black", &stack->gameObject());
  ASSERT_TRUE(curtain.ok());
  ASSERT_NE(framework::Black::Ins(), nullptr);
  LocalGameOverDialog* d = EndWith(Puzzle(1, false), GameResult::Mate, 0);
  ASSERT_NE(d, nullptr);
  hooks.calls.clear();
  d->OnNextClick();
  driver.Step(0);
  EXPECT_EQ(ResultDialog(), nullptr);
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"over_nextLevel"});
  EXPECT_TRUE(titles.empty()) << "the level changes at the dark point";
  // The two steps take the clock 0.6 seconds past the click, by which time the level must have
  // changed.
  driver.Step(0.3);
  driver.Step(0.3);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], chapter->GetLevel(2)->DisplayName());
  // Compares addresses: the board must hold the chapter's own level object, not an equal copy.
  EXPECT_EQ(board::CChess::GameInfo.Record.get(), chapter->GetLevel(2));
  EXPECT_EQ(Chess().State, engine::GameState::Playing);
  EXPECT_EQ(Chess().TotalMoves(), 0);

  // After the chapter's last level: back to the chapter board, here a
  // stand-in group under the board.
  stack->BackTo(GameBoard::Group.get(), true);
  stack->Back(true);
  driver.Step(0);
  runtime::Ref<framework::UIGroup> chapters = stack->Overlay({"UI/AlphaBG"});
  ASSERT_TRUE(chapters);
  // Capturing the reference by value keeps the group held for as long as the link is set.
  LocalGameOverLinks::Ins().ChapterGroup = [chapters] { return chapters.get(); };
  // Read before Puzzle runs again, since that call replaces the chapter.
  const int last = chapter->MaxIndex();
  d = EndWith(Puzzle(last, false), GameResult::Mate, 0);
  ASSERT_NE(d, nullptr);
  titles.clear();
  d->OnNextClick();
  driver.Step(0.3);
  driver.Step(0.3);
  // No title means LevelChanged was not called: past the last level there is no puzzle to switch
  // to.
  EXPECT_TRUE(titles.empty());
  EXPECT_EQ(stack->TopGroup(), chapters.get());
}

// On a television the give-up focus hands the first focus to the board's
// exit item after a puzzle, while that item is active.
TEST_F(LocalResult, TheExitFocusTakesTheFirstFocusAfterAPuzzle) {
  runtime::GameObject* o = runtime::GameObject::Create("Exit", &stack->gameObject());
  auto* exit = o->AddComponent<framework::FocusItem>();
  LocalGameOverLinks::Ins().ExitFocus = [exit] { return exit; };
  struct Case {
    const char* what;
    // Expected focus is true only when both conditions hold; the other two cases each drop one of
    // them.
    bool puzzle, active, first;
  } cases[] = {
      {"after a puzzle", true, true, true},
      {"exit item hidden", true, false, false},
      {"after an engine game", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that succeeds leaves this true, so it is reset to keep the next one from passing or
    // failing on old state.
    exit->FirstFocus = false;
    o->SetActive(c.active);
    LocalGameOverDialog* d =
        EndWith(c.puzzle ? Puzzle(1, false) : Local(GameMode::LocalAi), GameResult::Mate, 1);
    ASSERT_NE(d, nullptr);
    d->OnGiveUpClick();
    EXPECT_EQ(exit->FirstFocus, c.first);
  }
}

}  // namespace
}  // namespace xq::game
