#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "runtime/res/ResManager.h"

// A throw-away assets folder with per-language text tables; the language, the
// dictionary and the device language are reset around each test.
class LocalisationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("xq_l10n_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    xq::runtime::ResPaths p;
    p.assetsDir = (root_ / "assets").string();
    p.persistentDataDir = (root_ / "data").string();
    p.streamingAssetsDir = (root_ / "assets/StreamingAssets").string();
    xq::runtime::ResManager::Reset(p);
    xq::framework::LocalizedDict::Ins().UnLoad();
    xq::framework::Localization::SetOperatingSystemLanguageSource([this] { return osLanguage_; });
    xq::framework::Localization::Init(xq::framework::LanguageEnum::zh);
  }
  void TearDown() override {
    xq::framework::LocalizedDict::Ins().UnLoad();
    xq::framework::Localization::SetOperatingSystemLanguageSource(nullptr);
    xq::framework::Localization::Init(xq::framework::LanguageEnum::unkonwn);
    xq::runtime::ResManager::Drop();
    std::filesystem::remove_all(root_);
  }

  void Asset(const std::string& rel, const std::string& content) {
    auto p = root_ / "assets" / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }

  std::filesystem::path root_;
  std::string osLanguage_ = "English";
};
