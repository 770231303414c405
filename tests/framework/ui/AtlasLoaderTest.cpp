/*
 * Writes a small atlas description under an English asset folder, installs the atlas loader and
 * asks the sprite sheet library for the sheet by its path without language or extension. A present
 * atlas yields its sprite and a log entry, a missing one yields null.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/localisation/Localization.h"
#include "framework/ui/Atlas.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Graphic.h"

namespace xq::framework::testing {
namespace {

// Atlases are answered from the current language's folder.
TEST(AtlasLoader, LoadsTheRequestedAtlasFromTheLanguageFolder) {
  // The process id in the name keeps test runs in parallel processes out of each other's folder.
  auto root = std::filesystem::temp_directory_path() / ("xq_ui_atlas_" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "assets/en/UI/Atlas");
  std::ofstream(root / "assets/en/UI/Atlas/Badges.json")
      << R"({"image": "Badges.png", "sprites": {"red": {"x": 0, "y": 0, "w": 16, "h": 16}}})";
  runtime::ResPaths p;
  p.assetsDir = (root / "assets").string();
  p.persistentDataDir = (root / "data").string();
  runtime::ResManager::Reset(p);
  Localization::Init(LanguageEnum::en);
  runtime::SpriteSheetLibrary::Clear();
  AtlasLoader::Init();

  runtime::LogCapture cap;
  auto atlas = runtime::SpriteSheetLibrary::Get("UI/Atlas/Badges");
  ASSERT_NE(atlas, nullptr);
  EXPECT_NE(atlas->Find("red"), nullptr);
  EXPECT_TRUE(cap.Contains("请求图集UI/Atlas/Badges"));
  EXPECT_EQ(runtime::SpriteSheetLibrary::Get("UI/Atlas/Missing"), nullptr);
  EXPECT_EQ(Atlas::FromAtlas(atlas).GetSprite("red")->name, "red");

  // Loader, language and resource manager are shared by the whole process, so they are put back
  // before the folder goes.
  runtime::SpriteSheetLibrary::SetLoader(nullptr);
  runtime::SpriteSheetLibrary::Clear();
  Localization::Init(LanguageEnum::unkonwn);
  runtime::ResManager::Drop();
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace xq::framework::testing
