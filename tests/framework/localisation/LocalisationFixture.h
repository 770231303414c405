/*
 * Gives each localisation test a temporary assets folder and a known start: empty dictionary,
 * language zh and an English device. Classes that derive from it have to call its SetUp first and
 * its TearDown last.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "runtime/res/ResManager.h"
#include "support/TempResources.h"

// A throw-away assets folder with per-language text tables; the language, the
// dictionary and the device language are reset around each test.
class LocalisationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_.emplace("xq_l10n");
    root_ = tmp_->root();
    tmp_->Install();
    xq::framework::LocalizedDict::Ins().UnLoad();
    // The lambda reads osLanguage_ at the time of the call, so a test can change the device
    // language later. It holds a pointer to this fixture, which is why TearDown has to remove it.
    xq::framework::Localization::SetOperatingSystemLanguageSource([this] { return osLanguage_; });
    xq::framework::Localization::Init(xq::framework::LanguageEnum::zh);
  }
  void TearDown() override {
    xq::framework::LocalizedDict::Ins().UnLoad();
    xq::framework::Localization::SetOperatingSystemLanguageSource(nullptr);
    xq::framework::Localization::Init(xq::framework::LanguageEnum::unkonwn);
    tmp_.reset();
  }

  void Asset(const std::string& rel, const std::string& content) {
    tmp_->Write("assets/" + rel, content);
  }

  // Optional so that the folder is made in SetUp and released in TearDown, not with the fixture
  // object.
  std::optional<xq::test::TempResources> tmp_;
  std::filesystem::path root_;
  std::string osLanguage_ = "English";
};
