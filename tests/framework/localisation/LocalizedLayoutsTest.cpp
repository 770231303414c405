#include <gtest/gtest.h>

#include <string>

#include "LocalisationFixture.h"
#include "framework/localisation/LocalizedLayouts.h"
#include "runtime/core/Log.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"

namespace xq::framework {
namespace {

class LocalizedLayoutsTest : public LocalisationFixture {
 protected:
  void SetUp() override {
    LocalisationFixture::SetUp();
    runtime::Scene::Reset();
    LocalizedLayouts::Install();
    auto layout = [](const char* name) { return std::string("{\"name\": \"") + name + "\"}"; };
    Asset("zh/UI/Pane.json", layout("ZhPane"));
    Asset("zh/UI/OnlyZh.json", layout("OnlyZh"));
    Asset("zh/UI/AlphaBG.json", layout("Backdrop"));
    Asset("en/UI/Pane.json", layout("EnPane"));
  }
  void TearDown() override {
    runtime::LayoutLoader::SetSource(nullptr);
    runtime::Scene::Reset();
    LocalisationFixture::TearDown();
  }
  // The root name of the layout loaded at `path`, or "" when none loads.
  static std::string Loaded(const std::string& path) {
    runtime::LogCapture quiet;
    runtime::LayoutResult r = runtime::LayoutLoader::Load(path);
    return r.ok() ? r.root->name() : "";
  }
};

TEST_F(LocalizedLayoutsTest, EachLanguageReadsItsOwnFolderAndOnlyFolderlessOnesFallBack) {
  struct Case {
    LanguageEnum lang;
    const char* path;
    const char* root;
  } cases[] = {
      {LanguageEnum::zh, "UI/Pane", "ZhPane"},
      {LanguageEnum::en, "UI/Pane", "EnPane"},
      // No folder of their own: traditional Chinese reads zh, the rest en.
      {LanguageEnum::zht, "UI/Pane", "ZhPane"},
      {LanguageEnum::vi, "UI/Pane", "EnPane"},
      // A language with a folder never reads another one's.
      {LanguageEnum::en, "UI/OnlyZh", ""},
      {LanguageEnum::zh, "UI/OnlyZh", "OnlyZh"},
      // One file serves names differing in case only.
      {LanguageEnum::zh, "UI/AlphaBG", "Backdrop"},
      {LanguageEnum::zh, "UI/AlphaBg", "Backdrop"},
      {LanguageEnum::zh, "UI/Missing", ""},
      {LanguageEnum::zh, "../zh/UI/Pane", ""},  // outside input never leaves the folders
  };
  for (const Case& c : cases) {
    Localization::Init(c.lang);
    EXPECT_EQ(Loaded(c.path), c.root) << LanguageName(c.lang) << " " << c.path;
  }
}

TEST_F(LocalizedLayoutsTest, ShippedLayoutsLoadInEveryLanguage) {
  runtime::ResPaths p = runtime::ResPaths::FromEnvironment();
  p.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  p.persistentDataDir = (root_ / "data").string();
  runtime::ResManager::Reset(p);
  for (LanguageEnum lang :
       {LanguageEnum::zh, LanguageEnum::en, LanguageEnum::zht, LanguageEnum::vi}) {
    Localization::Init(lang);
    for (const char* name : {"UI/AlphaBG", "UI/AlphaBg", "UI/AlphaBGBlock"})
      EXPECT_NE(Loaded(name), "") << LanguageName(lang) << " " << name;
  }
}

}  // namespace
}  // namespace xq::framework
