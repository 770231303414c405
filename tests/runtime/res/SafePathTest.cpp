/*
 * Pins down two path rules: one accepts a single file name, the other a path that stays below its
 * folder. Tables of good and bad strings run through both predicates, and the last test covers the
 * Check variants, which give the same kind of answer and also log a refusal with the caller's
 * label.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "runtime/core/Log.h"
#include "runtime/res/SafePath.h"

using namespace xq::runtime;

namespace {

// The explicit length keeps the NUL byte and the "b" after it; built from the pointer alone, the
// string would end at "a", a valid name.
const std::string kWithNul("a\0b", 3);

// Refused by both rules: the ways out of a folder, and names no file has.
const std::string_view kRefusedByBoth[] = {
    "",  "..", "../x", "/etc/passwd", "a\\b", "..\\x", "C:x", "C:/x", std::string_view(kWithNul),
    ".",
};

}  // namespace

TEST(SafePath, BothRulesRefuseWaysOutOfTheFolder) {
  for (std::string_view bad : kRefusedByBoth) {
    EXPECT_FALSE(SafePath::IsFileName(bad)) << bad;
    EXPECT_FALSE(SafePath::IsRelativePath(bad)) << bad;
  }
}

TEST(SafePath, FileNameIsOnePlainName) {
  for (const char* ok : {"avatar_12.png", "UI_!_MainBoard", ".patchIndex", "a.b", "1700000000"})
    EXPECT_TRUE(SafePath::IsFileName(ok)) << ok;
  // No folder at all, and no ".." even inside a name.
  for (const char* bad : {"a/b", "orrin/event/pending", "x..y", "a/"})
    EXPECT_FALSE(SafePath::IsFileName(bad)) << bad;
}

TEST(SafePath, RelativePathStaysBelowItsFolder) {
  for (const char* ok : {"orrin/event/pending", "Activity/en/Index", "UI/..x/a..b", "in/./x.txt",
                         "a..b.txt", "config", "orrin/"})
    EXPECT_TRUE(SafePath::IsRelativePath(ok)) << ok;
  // Some of these never climb but still name nothing below the folder: "in/.." comes back to the
  // folder itself, and "./" and "//" hold no real name.
  for (const char* bad :
       {"in/../../escape.txt", "in/..", "UI/../../secret", "./", "a/./..", "UI\\x", "//", "./."})
    EXPECT_FALSE(SafePath::IsRelativePath(bad)) << bad;
}

TEST(SafePath, ChecksLogTheRefusalWithWhatItWasFor) {
  LogCapture cap;
  EXPECT_FALSE(SafePath::CheckFileName("../up", "avatar"));
  EXPECT_FALSE(SafePath::CheckRelativePath("a\\b", "cache"));
  EXPECT_TRUE(SafePath::CheckFileName("up.png", "avatar"));
  EXPECT_TRUE(SafePath::CheckRelativePath("a/b", "cache"));
  EXPECT_EQ(cap.Count(LogLevel::Error, "refused avatar file name \"../up\""), 1);
  EXPECT_EQ(cap.Count(LogLevel::Error, "refused cache path"), 1);
  // Two refusals in total proves that the two accepted calls logged nothing.
  EXPECT_EQ(cap.Count(LogLevel::Error, "refused"), 2);
}
