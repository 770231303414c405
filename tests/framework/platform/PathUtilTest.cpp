/*
 * Checks how a file path is turned into a resource path by walking up to the nearest resources
 * folder, and how far up that walk goes.
 */
#include <gtest/gtest.h>

#include "framework/platform/PathUtil.h"

using xq::framework::PathUtil;

TEST(PathUtil, ResourcePathIsThePartBelowTheResourcesFolder) {
  struct Case {
    const char* path;
    bool withExt;
    std::optional<std::string> expected;
  };
  // A folder counts when its name ends in "Resources", so MyResources matches and ResourcesX does
  // not. Backslashes come back as forward slashes, and no match gives nullopt.
  const Case cases[] = {
      {"Assets/Resources/UI/Icon.png", false, "UI/Icon"},
      {"Assets/Resources/UI/Icon.png", true, "UI/Icon.png"},
      {"Assets\\Resources\\UI\\Icon.png", false, "UI/Icon"},
      {"/abs/Game/Resources/Fonts/Title.ttf", false, "Fonts/Title"},
      {"Assets/MyResources/Icon.png", false, "Icon"},
      {"Resources/Icon.png", false, "Icon"},
      // The nearest enclosing folder wins.
      {"Assets/Resources/Sub/Resources/Icon.png", false, "Icon"},
      // Only the file name's extension goes.
      {"Assets/Resources/UI.v2/Icon", false, "UI.v2/Icon"},
      {"Assets/Resources/UI/archive.tar.gz", false, "UI/archive.tar"},
      {"Assets/Resources/UI/Icon", false, "UI/Icon"},
      {"Assets/UI/Icon.png", false, std::nullopt},
      {"Assets/ResourcesX/Icon.png", false, std::nullopt},
      {"Icon.png", false, std::nullopt},
      {"/Icon.png", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathUtil::GetResourcePath(c.path, c.withExt), c.expected);
  }
}

TEST(PathUtil, WalkStopsAfterAHundredLevels) {
  std::string near = "Resources";
  // With 99 folders in between, Resources is the 100th level above the file and is still found;
  // one more folder makes it the 101st.
  for (int i = 0; i < 99; i++) near += "/d";
  // The fallback "?" turns a missing result into a plain mismatch instead of an exception.
  EXPECT_EQ(PathUtil::GetResourcePath(near + "/f.png", false).value_or("?").substr(0, 2), "d/");
  EXPECT_EQ(PathUtil::GetResourcePath(near + "/d/f.png", false), std::nullopt);
}
