/*
 * Checks that a web asset can be fetched, saved and then answered from disk, and that the update
 * manager stays off whatever it is asked. Each cache test runs in its own temporary data folder,
 * which is installed before the test and dropped after it. The caller hands a finished download to
 * SaveAsset itself, and the next load of the same address is expected to find that copy.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "framework/platform/UResources.h"
#include "framework/platform/UpdateManager.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "support/HttpTestServer.h"
#include "support/LoopWait.h"
#include "support/TempResources.h"

namespace fs = std::filesystem;
using namespace xq::framework;
using xq::runtime::FileRequest;
using xq::runtime::ResManager;

namespace {

class WebAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_.emplace("xq_webasset");
    root_ = tmp_->root();
    tmp_->Install();
    dir_ = (root_ / "data/WebCache/").string();
  }
  void TearDown() override { tmp_.reset(); }
  std::optional<xq::test::TempResources> tmp_;
  fs::path root_;
  std::string dir_;
};

}  // namespace

TEST_F(WebAssets, AMissIsFetchedThenServedFromTheCache) {
  xq::runtime::TestDriver d;
  xq::test::HttpTestServer server;
  server.Route("/pic.png", [](const xq::test::HttpTestRequest&) {
    return xq::test::HttpTestResponse{200, "image/png", "picture bytes"};
  });
  const std::string url = server.Url("/pic.png");
  EXPECT_EQ(UResources::LoadAsset(dir_, url).error, "not cached");

  std::optional<FileRequest> got;
  // The callback writes into got by reference, so got has to outlive the request, and the loop
  // must be stepped until it is filled.
  UResources::LoadAssetAsync(dir_, url, [&](const FileRequest& r) { got = r; });
  ASSERT_TRUE(xq::test::StepUntil(d, [&] { return got.has_value(); }));
  ASSERT_TRUE(got->error.empty()) << got->error;
  EXPECT_EQ(got->bytes, "picture bytes");
  EXPECT_TRUE(UResources::SaveAsset(dir_, url, *got));
  EXPECT_EQ(server.RequestsTo("/pic.png").size(), 1u);

  // Emptied so that the check right after the next call can tell a deferred callback from one run
  // inside the call.
  got.reset();
  UResources::LoadAssetAsync(dir_, url, [&](const FileRequest& r) { got = r; });
  EXPECT_FALSE(got) << "delivered on a later frame";
  d.Steps(2);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->bytes, "picture bytes");
  EXPECT_EQ(got->url.rfind("file:///", 0), 0u);
  EXPECT_EQ(server.RequestsTo("/pic.png").size(), 1u) << "the cache answered";
}

TEST_F(WebAssets, AFailedDownloadIsNotCached) {
  FileRequest failed;
  failed.error = "HTTP error 404";
  xq::runtime::LogCapture cap;
  EXPECT_FALSE(UResources::SaveAsset(dir_, "http://x.invalid/a", failed));
  EXPECT_EQ(cap.Count(xq::runtime::LogLevel::Error, "not caching"), 1);
  EXPECT_EQ(UResources::LoadAsset(dir_, "http://x.invalid/a").error, "not cached");
}

TEST(UpdateManager, StaysOffAndHasNoPatchIndex) {
  auto& um = UpdateManager::Ins();
  um.Init(12, false);
  EXPECT_FALSE(um.isEnable());
  EXPECT_EQ(um.VersionCode(), 12);
  EXPECT_EQ(um.PatchVersionCode(), -1);
  um.CheckUpdate("http://x.invalid/check", nullptr, nullptr);
  um.GotoPatchUpdate();
  um.GoToMainUpdate();
  // The capture starts after the first Init, so the single warning counted below belongs to
  // Init(12, true).
  xq::runtime::LogCapture cap;
  um.Init(12, true);
  EXPECT_FALSE(um.isEnable()) << "the update flow is not part of this client";
  EXPECT_EQ(cap.Count(xq::runtime::LogLevel::Warning, "updates are not available"), 1);
}
