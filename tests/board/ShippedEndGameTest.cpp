#include <gtest/gtest.h>

#include <optional>

#include "board/endgame/EndGameBook.h"
#include "board/endgame/EndGameValidator.h"
#include "framework/localisation/Localization.h"
#include "runtime/res/ResManager.h"

namespace xq::board {
namespace {

// The puzzles the app ships: enough of them, each named, some with a solution
// and some left to the solver, and every one proven by the validator.
TEST(ShippedEndGameTest, EveryLevelIsAValidForcedMate) {
  runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  runtime::ResManager::Reset(paths);
  framework::Localization::Init(framework::LanguageEnum::zh);
  EndGameBook book;
  auto chapters = book.LoadChapters();
  ASSERT_GE(chapters.size(), 3u);
  int withList = 0;
  int withoutList = 0;
  for (const auto& info : chapters) {
    SCOPED_TRACE("chapter " + std::to_string(info.Index));
    EXPECT_FALSE(info.Name.empty());
    auto chapter = book.LoadChapter(info.Index);
    ASSERT_TRUE(chapter);
    EXPECT_GE(chapter->MaxIndex(), 8);
    for (const auto& level : chapter->Levels()) {
      SCOPED_TRACE("level " + std::to_string(level->Index()) + " " + level->Name());
      EXPECT_FALSE(level->Name().empty());
      (level->MoveList ? withList : withoutList)++;
      EXPECT_EQ(EndGameValidator::CheckLevel(level->FEN, level->MoveList, book.SolveLimits()), "");
    }
  }
  EXPECT_GT(withList, 0);
  EXPECT_GT(withoutList, 0);
  framework::Localization::Init(framework::LanguageEnum::unkonwn);
  runtime::ResManager::Drop();
}

}  // namespace
}  // namespace xq::board
