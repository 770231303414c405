/*
 * Runs EndGameBook against three small chapter files on disk, from loading levels to storing
 * progress and unlocking chapters. Progress is a JSON object that maps a chapter number to its
 * current level, and the lock state, the effect of a win and the need for a server request all
 * follow from it. The fixture replaces the outside world with a fake server and two callbacks, and
 * the tests judge the book by what reaches them: the requested chapters, the number of uploads and
 * the items applied. Language and dictionary are process-wide, so they are set before and reset
 * after each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "board/endgame/EndGameBook.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "json/JToken.h"
#include "support/TempResources.h"

namespace xq::board {
namespace {

using framework::LanguageEnum;
using framework::Localization;
using framework::LocalizedDict;

// Squares are written column then row, both from 0 with row 0 at the top. "82-80" therefore takes
// the rook from column 8, row 2 up to the king's row, while the other rook holds row 1.
constexpr const char* kMateIn1 = "4k4/R8/8R/9/9/9/9/9/9/3K5 w";
constexpr const char* kMateIn2 = "3aka3/9/9/9/3N5/9/9/9/1R7/5K3 w";

// Answers unlock requests as the test says and remembers them.
class FakeServer : public EndGameServer {
 public:
  // Replies before returning, so a test can check the outcome right after the call that caused the
  // request, with no waiting.
  void UnlockChapter(int chapter, UnlockReply reply) override {
    requests.push_back(chapter);
    auto result = json::JToken::Parse(R"({"1": 80, "5": 2})");
    // The raw pointer is valid only during this call, since result is released on return. A failed
    // request passes nullptr instead.
    reply(succeed, succeed ? result.get() : nullptr);
  }
  bool succeed = true;
  std::vector<int> requests;
};

// Three small chapters in a throw-away assets folder, the book wired to a
// fake server, an upload counter and an item recorder.
class EndGameBookTest : public ::testing::Test {
 protected:
  // Chapters 1, 2 and 3 get 3, 2 and 2 levels, and the expected states and win results depend on
  // these sizes. The second level of chapter 2 has neither name nor move list, to exercise the
  // fallbacks.
  void SetUp() override {
    res_.emplace("xq_endgame");
    res_->Install();
    Asset("Book/EndGame/index.json", R"([{"name": "一"}, {"name": "二"}, {"name": "三"}])");
    std::string level = std::string(R"({"name": "杀", "FEN": ")") + kMateIn1 +
                        R"(", "moveList": [{"v": "82-80"}]})";
    Asset("Book/EndGame/1.json", "[" + level + "," + level + "," + level + "]");
    Asset("Book/EndGame/2.json", "[" + level + R"(, {"FEN": ")" + kMateIn2 + R"("}])");
    Asset("Book/EndGame/3.json", "[" + level + "," + level + "]");
    LocalizedDict::Ins().UnLoad();
    ASSERT_TRUE(LocalizedDict::Ins().LoadText(
        "t", R"({"ChapterIndex": "Chapter {0}", "END_GAME_LEVEL_SUPER": "Level "})"));
    Localization::Init(LanguageEnum::zh);
    server_ = std::make_shared<FakeServer>();
    book_.SetServer(server_);
    book_.SetUploadProgress([this](const json::JObject&) { ++uploads_; });
    // Kept as text because the token arrives by reference and may not outlive the call.
    book_.SetApplyItems([this](const json::JToken& amounts) { items_ = amounts.ToString(); });
  }
  void TearDown() override {
    LocalizedDict::Ins().UnLoad();
    Localization::Init(LanguageEnum::unkonwn);
    res_.reset();
  }
  void Asset(const std::string& rel, const std::string& content) {
    res_->Write("assets/" + rel, content);
  }
  // Replaces the book's whole progress, so chapters not named in the text lose any earlier entry.
  void Progress(const std::string& json) { book_.SetProgress(json::JObject::Parse(json)); }

  std::optional<test::TempResources> res_;
  std::shared_ptr<FakeServer> server_;
  EndGameBook book_;
  int uploads_ = 0;
  std::string items_;
};

TEST_F(EndGameBookTest, ChapterListIsNamedInChineseAndNumberedElsewhere) {
  auto zh = book_.LoadChapters();
  ASSERT_EQ(zh.size(), 3u);
  EXPECT_EQ(zh[1].Index, 2);
  EXPECT_EQ(zh[1].Name, "二");
  EXPECT_EQ(zh[1].Img, "");  // no picture set shipped
  Localization::Init(LanguageEnum::en);
  // An empty object is enough: once this file exists, entries get a picture name made from their
  // number.
  Asset("Book/EndGame/EndGame.json", "{}");
  auto en = book_.LoadChapters();
  ASSERT_EQ(en.size(), 3u);
  EXPECT_EQ(en[2].Name, "Chapter 3");
  EXPECT_EQ(en[2].Img, "Img3");
}

// One nameless entry empties the whole list instead of dropping just that chapter.
TEST_F(EndGameBookTest, ChineseChapterListNeedsEveryName) {
  Asset("Book/EndGame/index.json", R"([{"name": "一"}, {}])");
  EXPECT_TRUE(book_.LoadChapters().empty());
}

TEST_F(EndGameBookTest, ChapterReadsLevelsInFileOrder) {
  auto chapter = book_.LoadChapter(2);
  ASSERT_TRUE(chapter);
  EXPECT_EQ(chapter->MaxIndex(), 2);
  EndGameLevel* first = chapter->GetLevel(1);
  EndGameLevel* second = chapter->GetLevel(2);
  ASSERT_TRUE(first && second);
  // Levels count from 1, so 0 and MaxIndex() + 1 are the nearest invalid numbers; both give
  // nullptr.
  EXPECT_EQ(chapter->GetLevel(0), nullptr);
  EXPECT_EQ(chapter->GetLevel(3), nullptr);
  EXPECT_EQ(first->NextLevel(), second);
  EXPECT_EQ(second->NextLevel(), nullptr);
  EXPECT_EQ(first->Result, engine::GameResult::Mate);
  EXPECT_EQ(first->Winner, 0);
  EXPECT_EQ(first->MoveList, std::vector<int>{CChessRecord::DecodeMove("82-80")});
  EXPECT_EQ(second->MoveList, std::nullopt);
  EXPECT_EQ(first->DisplayName(), "1 杀");
  EXPECT_EQ(second->DisplayName(), "Level 2");  // no name
  Localization::Init(LanguageEnum::en);
  // The same loaded level changes its text, so the language is looked up at each call. The stored
  // name is used only for Chinese here.
  EXPECT_EQ(first->DisplayName(), "Level 1");
}

TEST_F(EndGameBookTest, BrokenChapterIsRefusedWhole) {
  // The move cases fail at different stages: "8280" has no separator, "82-90" names column 9 where
  // the last is 8, and "82-71" stays on the board but moves a rook diagonally.
  const std::pair<const char*, std::string> cases[] = {
      {"no JSON", "[{"},
      {"no FEN", R"([{"name": "a"}])"},
      {"move text of one part",
       std::string(R"([{"FEN": ")") + kMateIn1 + R"(", "moveList": [{"v": "8280"}]}])"},
      {"move off the board",
       std::string(R"([{"FEN": ")") + kMateIn1 + R"(", "moveList": [{"v": "82-90"}]}])"},
      {"illegal move",
       std::string(R"([{"FEN": ")") + kMateIn1 + R"(", "moveList": [{"v": "82-71"}]}])"},
      {"move without text",
       std::string(R"([{"FEN": ")") + kMateIn1 + R"(", "moveList": [{"w": "82-80"}]}])"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    Asset("Book/EndGame/3.json", text);
    EXPECT_EQ(book_.LoadChapter(3), nullptr);
  }
  EXPECT_EQ(book_.LoadChapter(9), nullptr);
}

// States are 0 locked, 1 open and 2 completed. The stored number is the level to play next, so
// with two levels in chapter 2 a stored 2 is still open and 3 means completed.
TEST_F(EndGameBookTest, ChapterStatesFollowTheProgress) {
  struct Case {
    const char* progress;
    int chapter;
    int state;
  };
  const Case cases[] = {
      {"{}", 1, 1},             // chapter 1 is open without progress
      {"{}", 2, 0},             // the others are locked
      {R"({"2": 1})", 2, 1},    //
      {R"({"2": 2})", 2, 1},    // on its last level
      {R"({"2": 3})", 2, 2},    // past its last level: completed
      {R"({"1": 4})", 1, 2},    //
      {R"({"3": 91})", 3, 2},   // stored by an older version
      {R"({"3": 90})", 3, 2},   // imported progress of 90 levels
      {R"({"2": 0})", 2, 0},    //
      {R"({"1": "x"})", 1, 1},  // not a number reads as no entry
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.progress) + " chapter " + std::to_string(c.chapter));
    Progress(c.progress);
    EXPECT_EQ(book_.GetState(c.chapter), c.state);
  }
  Progress(R"({"2": 1})");
  auto list = book_.LoadChapters();
  EXPECT_EQ(list[1].GetState(), 1);
  EXPECT_EQ(list[2].GetState(), 0);
}

// Win reports whether progress moved on. Only the level equal to the current one does that, so
// replaying an old level or winning one too far ahead changes nothing and uploads nothing.
TEST_F(EndGameBookTest, WinAdvancesOnlyTheCurrentLevel) {
  struct Case {
    const char* name;
    const char* progress;
    int chapter;
    int level;
    bool advanced;
    int current;               // the chapter's current level afterwards
    std::vector<int> unlocks;  // chapters asked of the server
  };
  const Case cases[] = {
      {"at the current level", R"({"1": 2})", 1, 2, true, 3, {}},
      {"below the current level", R"({"1": 3})", 1, 2, false, 3, {}},
      {"past the current level", "{}", 1, 2, false, 1, {}},
      {"last level unlocks the next chapter", R"({"1": 3})", 1, 3, true, 4, {2}},
      {"next chapter already open", R"({"1": 3, "2": 1})", 1, 3, true, 4, {}},
      {"last level of the last chapter", R"({"3": 2})", 3, 2, true, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Progress(c.progress);
    // The server and the upload counter are shared by all cases, so leftovers from the previous
    // one must go first.
    server_->requests.clear();
    uploads_ = 0;
    auto chapter = book_.LoadChapter(c.chapter);
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->GetLevel(c.level)->Win(), c.advanced);
    EXPECT_EQ(chapter->CurrentIndex(), c.current);
    EXPECT_EQ(server_->requests, c.unlocks);
    if (c.advanced) {
      // Not an exact count, because a win that also unlocks the next chapter can upload again when
      // the unlock is stored.
      EXPECT_GE(uploads_, 1);
    } else {
      EXPECT_EQ(uploads_, 0);
    }
  }
  // After the last level the entry becomes 3, one past the chapter's two levels, which reads as
  // completed. No entry for a fourth chapter may appear.
  Progress(R"({"3": 2})");
  auto last = book_.LoadChapter(3);
  last->GetLevel(2)->Win();
  EXPECT_EQ(book_.GetState(3), 2);
  EXPECT_EQ(book_.Progress()->Find("4"), nullptr);
}

TEST_F(EndGameBookTest, ProgressFollowsTheRecordEvenWhenALoginReplacesIt) {
  auto record = json::JObject::Parse(R"({"1": 2})");
  // Captures the variable by reference, so assigning a new object to record below acts like a
  // login. The book has to ask the source again each time; a cached pointer would keep returning 2
  // for chapter 1.
  book_.SetProgressSource([&] { return record; });
  EXPECT_EQ(book_.CurrentIndex(1), 2);
  book_.SetCurrentIndex(2, 1);
  EXPECT_EQ(record->ToString(), R"({"1":2,"2":1})");
  record = json::JObject::Parse(R"({"3": 1})");  // the next login's progress
  EXPECT_EQ(book_.CurrentIndex(1), 1);
  EXPECT_EQ(book_.GetState(3), 1);
  book_.SetProgressSource([] { return json::JObjectPtr(); });
  EXPECT_EQ(book_.CurrentIndex(1), 1);  // no record: an empty progress of the book's own
}

TEST_F(EndGameBookTest, UnlockOfAnOpenChapterSendsNothing) {
  // Loaded before the progress is set on purpose: the entries must consult the book when UnLock is
  // called, not a state copied at load time.
  auto list = book_.LoadChapters();
  Progress(R"({"2": 1})");
  bool done = false;
  list[0].UnLock([&] { done = true; });
  list[1].UnLock([&] { done = true; });
  EXPECT_TRUE(server_->requests.empty());
  // The callback marks a completed purchase, not an open chapter, so callers must not wait for it
  // when the chapter is already open.
  EXPECT_FALSE(done);
  EXPECT_EQ(uploads_, 0);
}

// A successful reply stores level 1 for the chapter, uploads once, hands the server's amounts on
// unchanged and runs the callback.
TEST_F(EndGameBookTest, PaidUnlockStoresTheChapterAndAppliesItems) {
  auto list = book_.LoadChapters();
  bool done = false;
  list[2].UnLock([&] { done = true; });
  EXPECT_EQ(server_->requests, std::vector<int>{3});
  EXPECT_TRUE(done);
  EXPECT_EQ(book_.CurrentIndex(3), 1);
  EXPECT_EQ(book_.GetState(3), 1);
  EXPECT_EQ(uploads_, 1);
  EXPECT_EQ(items_, R"({"1":80,"5":2})");
}

// The request still goes out, but nothing is stored, uploaded or applied, so the player can try
// again from the same state.
TEST_F(EndGameBookTest, FailedUnlockLeavesTheChapterLocked) {
  server_->succeed = false;
  bool done = false;
  book_.UnLock(2, [&] { done = true; });
  EXPECT_EQ(server_->requests, std::vector<int>{2});
  EXPECT_FALSE(done);
  EXPECT_EQ(book_.GetState(2), 0);
  EXPECT_TRUE(items_.empty());
  EXPECT_EQ(uploads_, 0);
}

// With three chapters, 4 and 0 lie just outside the range. LoadChapters is not called first, so
// the check cannot rely on a list loaded earlier.
TEST_F(EndGameBookTest, UnlockOfAChapterThatDoesNotExistSendsNothing) {
  book_.UnLock(4, {});
  book_.UnLock(0, {});
  EXPECT_TRUE(server_->requests.empty());
}

}  // namespace
}  // namespace xq::board
