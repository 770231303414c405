/*
 * Exercises the asynchronous list walk, the singleton base's tracking of its live object, and text
 * helpers whose answers depend on the loaded texts and the language. None of it needs a frame
 * loop: callbacks run inside the call that triggers them. The numeral test works on the
 * process-wide dictionary and language, so it unloads the texts before and after and sets the
 * language again at its end.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/Utils.h"
#include "framework/util/AsyncExt.h"
#include "framework/util/Singleton.h"
#include "runtime/core/Log.h"

using namespace xq::framework;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;

TEST(ForEachAsync, EmptyListFinishesAtOnce) {
  bool done = false;
  AsyncExt::ForEachAsync<int>(
      {}, [](const int&, AsyncExt::Next) { FAIL(); }, [&] { done = true; });
  EXPECT_TRUE(done);
}

TEST(ForEachAsync, AStepStartsOnlyAfterThePreviousCalledNext) {
  std::vector<std::string> log;
  // Holding on to every next lets the test decide when the walk moves: pending[0] belongs to item
  // 1, pending[1] to item 2.
  std::vector<AsyncExt::Next> pending;
  bool done = false;
  AsyncExt::ForEachAsync<int>(
      {1, 2, 3},
      [&](const int& i, AsyncExt::Next next) {
        log.push_back("start " + std::to_string(i));
        pending.push_back(std::move(next));
      },
      [&] { done = true; });
  ASSERT_EQ(log, std::vector<std::string>{"start 1"});
  pending[0]();
  EXPECT_EQ(log.back(), "start 2");
  LogCapture cap;
  pending[0]();  // a second call of the same step's next
  // The repeated call is logged and otherwise ignored. If it moved the walk, item 3 would start
  // while item 2 is still open and the log would hold three entries.
  EXPECT_EQ(cap.Count(LogLevel::Error, "called next twice"), 1);
  EXPECT_EQ(log.size(), 2u);
  pending[1]();
  EXPECT_FALSE(done);
  pending[2]();
  EXPECT_TRUE(done);
  EXPECT_EQ(log, (std::vector<std::string>{"start 1", "start 2", "start 3"}));
}

TEST(ForEachAsync, LongSynchronousWalkKeepsOrderOnAFlatStack) {
  const int n = 100000;
  std::vector<int> items(n);
  for (int i = 0; i < n; i++) items[i] = i;
  int expected = 0;
  bool ordered = true;
  const char* firstFrame = nullptr;
  ptrdiff_t deepest = 0;
  bool done = false;
  AsyncExt::ForEachAsync<int>(
      std::move(items),
      [&](const int& i, AsyncExt::Next next) {
        // The address of a local shows how deep the stack is. If next() ran the following step
        // inside itself, the distance from the first step would grow with each of the 100000
        // items.
        char here;
        if (!firstFrame) firstFrame = &here;
        deepest = std::max(deepest, std::abs(firstFrame - &here));
        // Once an item is out of order, expected++ is no longer evaluated, so the count check
        // below fails as well.
        ordered = ordered && i == expected++;
        next();
      },
      [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(ordered);
  EXPECT_EQ(expected, n);
  EXPECT_LT(deepest, 4096) << "steps must not nest";
}

namespace {

struct Board : Singleton<Board> {
  // The derived type reports its own creation and destruction; Ins() follows these two calls.
  explicit Board(int n) : id(n) { OnCreated(); }
  ~Board() override { OnDestroyed(); }
  int id;
};

}  // namespace

TEST(Singleton, TheLastCreatedIsLiveAndOnlyItClearsIt) {
  EXPECT_EQ(Board::Ins(), nullptr);
  auto a = std::make_unique<Board>(1);
  auto b = std::make_unique<Board>(2);
  EXPECT_EQ(Board::Ins()->id, 2);
  // Destroying the older object must leave the pointer to the newer one alone.
  a.reset();
  ASSERT_NE(Board::Ins(), nullptr);
  EXPECT_EQ(Board::Ins()->id, 2);
  b.reset();
  EXPECT_EQ(Board::Ins(), nullptr);
}

TEST(Utils, ChineseNumeralsFollowTheLoadedTexts) {
  auto& dict = LocalizedDict::Ins();
  dict.UnLoad();
  ASSERT_TRUE(dict.LoadText("n", R"({"UI_UTILS": "零", "UI_UTILS_1": "一", "UI_UTILS_2": "二",
    "UI_UTILS_3": "三", "UI_UTILS_4": "四", "UI_UTILS_5": "五", "UI_UTILS_6": "六",
    "UI_UTILS_7": "七", "UI_UTILS_8": "八", "UI_UTILS_9": "九", "UI_UTILS_10": "十",
    "SeasonTitle": "S{0}"})"));
  EXPECT_EQ(Utils::GetChineseNumber(10), "十");
  EXPECT_EQ(Utils::GetChineseNumber(0), "零");
  // Numbers outside 0 to 10 have no text and come back as plain digits.
  EXPECT_EQ(Utils::GetChineseNumber(11), "11");
  EXPECT_EQ(Utils::GetChineseNumber(-1), "-1");

  Localization::Init(LanguageEnum::zh);
  EXPECT_EQ(Utils::SeasonTitle(10), "S十");
  Localization::Init(LanguageEnum::en);
  EXPECT_EQ(Utils::SeasonTitle(10), "S10");

  // A restart into another language loads new texts; the numerals follow.
  dict.UnLoad();
  ASSERT_TRUE(dict.LoadText("n", R"({"UI_UTILS_10": "10"})"));
  LogCapture cap;  // the other numerals are missing now
  EXPECT_EQ(Utils::GetChineseNumber(10), "10");
  dict.UnLoad();
  Localization::Init(LanguageEnum::unkonwn);
}

TEST(Utils, SplitsSeparatedText) {
  auto toInt = [](std::string_view s) {
    // An empty piece has no digits, so from_chars leaves v at 0. That is why "7," gives {7, 0}:
    // the trailing separator yields one more, empty piece.
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
  };
  EXPECT_EQ(Utils::Str2Arr<int>("1,22,3", toInt), (std::vector<int>{1, 22, 3}));
  EXPECT_EQ(Utils::Str2Arr<int>("4;5", toInt, ';'), (std::vector<int>{4, 5}));
  EXPECT_EQ(Utils::Str2Arr<int>("7,", toInt), (std::vector<int>{7, 0}));
}
