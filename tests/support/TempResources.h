#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/res/ResManager.h"

namespace xq::test {

// A throw-away folder for one test, named after it, holding assets/, data/ and
// assets/StreamingAssets/. Install points the resource manager at it; the
// manager is dropped and the folder deleted when this goes.
class TempResources {
 public:
  explicit TempResources(const std::string& prefix) {
    root_ = std::filesystem::temp_directory_path() /
            (prefix + "_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    paths_.assetsDir = (root_ / "assets").string();
    paths_.persistentDataDir = (root_ / "data").string();
    paths_.streamingAssetsDir = (root_ / "assets/StreamingAssets").string();
  }
  ~TempResources() {
    runtime::ResManager::Drop();
    std::filesystem::remove_all(root_);
  }
  TempResources(const TempResources&) = delete;
  TempResources& operator=(const TempResources&) = delete;

  runtime::ResManager& Install() const { return runtime::ResManager::Reset(paths_); }

  const std::filesystem::path& root() const { return root_; }
  const runtime::ResPaths& paths() const { return paths_; }

  // Writes a file below the folder, making its parents.
  void Write(const std::string& rel, const std::string& content) const {
    std::filesystem::path p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }

 private:
  std::filesystem::path root_;
  runtime::ResPaths paths_;
};

}  // namespace xq::test
