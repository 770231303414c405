/*
 * Checks the resource manager against real files in a temporary folder tree made afresh for each
 * test. A test writes built-in files below assets/ and downloads below data/Update, calls
 * Manager() to start a manager on those paths, and then compares what the load calls return with
 * what it wrote. Tests that depend on frames also create a TestDriver and step it, because
 * asynchronous callbacks and the cache clear after a scene load happen on a later frame.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Scene.h"
#include "support/TempResources.h"

namespace fs = std::filesystem;
using namespace xq::runtime;

namespace {

// A throw-away assets folder and data folder per test.
class ResFolders : public ::testing::Test {
 protected:
  // The folder tree has to exist first, since root_ and paths_ are read from it and Write goes
  // through it. The layout written last is the built-in version that downloads in later tests
  // compete with.
  void SetUp() override {
    tmp_.emplace("xq_res");
    root_ = tmp_->root();
    paths_ = tmp_->paths();
    Write("assets/UI/MainBoard.json", "builtin");
  }
  void TearDown() override { tmp_.reset(); }

  void Write(const std::string& rel, const std::string& content) { tmp_->Write(rel, content); }
  // Download names are flat: each slash of the resource path becomes "_!_" and the extension is
  // left off, so "UI_!_MainBoard" stands in for "UI/MainBoard".
  void Download(const std::string& name, const std::string& content) {
    Write("data/Update/" + name, content);
  }
  ResManager& Manager() { return ResManager::Reset(paths_); }

  std::optional<xq::test::TempResources> tmp_;
  fs::path root_;
  ResPaths paths_;
};

}  // namespace

TEST_F(ResFolders, BuiltInAssetIsFoundByPathWithTheTypesExtension) {
  Write("assets/book_data.txt", "1,2,3");
  Write("assets/Fonts/Main.ttf", "font bytes");
  auto& rm = Manager();
  auto text = rm.Load("book_data");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "1,2,3");
  EXPECT_FALSE(text->downloaded());
  EXPECT_EQ(rm.Load("UI/MainBoard", AssetType::Layout)->text(), "builtin");

  auto font = rm.Load("Fonts/Main", AssetType::Font);
  ASSERT_TRUE(font);
  // For a font the asset carries the full path, with .ttf added because of the asset type, and no
  // bytes.
  EXPECT_EQ(font->file(), paths_.assetsDir + "/Fonts/Main.ttf");
  EXPECT_TRUE(font->bytes().empty()) << "fonts are opened from their file";

  EXPECT_EQ(rm.Load("UI/Nothing"), nullptr);
  EXPECT_EQ(rm.CachedCount(), 0u) << "built-in assets are not cached by the manager";
}

TEST_F(ResFolders, DownloadedReplacementIsPreferredAndCachedUntilTheNextScene) {
  Download("UI_!_MainBoard", "downloaded");
  TestDriver d;
  auto& rm = Manager();
  EXPECT_EQ(rm.ReqFile("UI/MainBoard"), paths_.persistentDataDir + "/Update/UI_!_MainBoard");
  auto a = rm.Load("UI/MainBoard", AssetType::Layout);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text(), "downloaded");
  EXPECT_TRUE(a->downloaded());
  // Comparing the pointers shows that the second load came from the cache and did not read the
  // file again.
  EXPECT_EQ(rm.Load("UI/MainBoard", AssetType::Layout), a);

  // The call alone leaves the cached asset in place; the clear is carried out by the next Step.
  rm.OnSceneLoaded();
  EXPECT_EQ(rm.CachedCount(), 1u);
  d.Step();
  EXPECT_EQ(rm.CachedCount(), 0u);
}

TEST_F(ResFolders, DownloadFolderIsCreatedWhenMissing) {
  Manager();
  EXPECT_TRUE(fs::is_directory(root_ / "data/Update"));
}

TEST_F(ResFolders, PathsLeavingTheirFolderAreRefused) {
  // The file sits beside the assets folder, exactly where "../secret" would lead with the text
  // extension added. A null result therefore comes from the refusal and not from a missing file.
  Write("secret.txt", "no");
  auto& rm = Manager();
  for (const char* bad : {"../secret", "UI/../../secret", "/etc/passwd", "UI\\x", ""}) {
    // A new capture for each path keeps the expected count at one.
    LogCapture cap;
    EXPECT_EQ(rm.Load(bad), nullptr) << bad;
    EXPECT_EQ(cap.Count(LogLevel::Error, "refused"), 1) << bad;
  }
  // Two dots are refused only as a whole path segment; "..x" and "a..b" are ordinary names.
  EXPECT_TRUE(ResManager::IsSafeResourcePath("UI/..x/a..b"));
  EXPECT_TRUE(ResManager::IsSafeResourcePath("Activity/en/Index"));
}

TEST_F(ResFolders, AsyncLoadCompletesOnALaterFrameAndSharesOneLoad) {
  TestDriver d;
  auto& rm = Manager();
  AssetPtr first, second;
  int calls = 0;
  rm.LoadAsync("UI/MainBoard", AssetType::Layout, [&](AssetPtr a) {
    first = a;
    calls++;
  });
  rm.LoadAsync("UI/MainBoard", AssetType::Layout, [&](AssetPtr a) {
    second = a;
    calls++;
  });
  bool missingDone = false;
  // Starts as a real asset so that the null seen at the end must have been passed in by the
  // callback.
  AssetPtr missing = std::make_shared<Asset>(AssetType::Text, "x", "", "");
  rm.LoadAsync("UI/None", AssetType::Text, [&](AssetPtr a) {
    missing = a;
    missingDone = true;
  });
  // No callback runs inside LoadAsync itself, so a caller can finish its own setup first.
  EXPECT_EQ(calls, 0);
  d.Steps(2);
  EXPECT_EQ(calls, 2);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second) << "both waiters get the one loaded asset";
  EXPECT_TRUE(missingDone);
  EXPECT_EQ(missing, nullptr);
}

TEST_F(ResFolders, AsyncLoadSkipsAWaiterWhoseOwnerDied) {
  TestDriver d;
  auto& rm = Manager();
  int calls = 0;
  {
    // The owner dies at the closing brace, after the request but before any frame, so its token
    // has expired when the load completes.
    Lifetime owner;
    rm.LoadAsync(
        "UI/MainBoard", AssetType::Layout, [&](AssetPtr) { calls++; }, owner.Token());
  }
  d.Steps(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(ResFolders, PictureIsDecodedOnlyWhenAskedFor) {
  // Width and height differ so that swapping them would show.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(s);
  fs::create_directories(root_ / "assets/Pics");
  ASSERT_EQ(IMG_SavePNG(s, (root_ / "assets/Pics/dot.png").c_str()), 0);
  SDL_FreeSurface(s);
  Write("assets/Pics/broken.png", "not a png");

  auto& rm = Manager();
  auto pic = rm.Load("Pics/dot", AssetType::Picture);
  ASSERT_TRUE(pic);
  SDL_Surface* decoded = pic->Picture();
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->w, 3);
  EXPECT_EQ(decoded->h, 2);

  auto broken = rm.Load("Pics/broken", AssetType::Picture);
  ASSERT_TRUE(broken) << "the file exists; decoding is a separate step";
  LogCapture cap;
  EXPECT_EQ(broken->Picture(), nullptr);
  // The second attempt returns null again but adds no second error, as the count below shows.
  EXPECT_EQ(broken->Picture(), nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error, "cannot be decoded"), 1);
}

TEST_F(ResFolders, StreamingAssetPrefersADownloadNamedAfterTheFileStem) {
  Write("assets/StreamingAssets/language.txt", "zh");
  auto& rm = Manager();
  auto req = rm.LoadStreamingAsset("language.txt");
  EXPECT_TRUE(req.error.empty());
  EXPECT_EQ(req.text(), "zh");
  EXPECT_EQ(req.url, "file://" + paths_.streamingAssetsDir + "/language.txt");

  auto missing = rm.LoadStreamingAsset("nothing.txt");
  EXPECT_FALSE(missing.error.empty());

  Download("language", "en");
  // The download is named "language", the stem without ".txt". The manager is started again after
  // the file is written, and the download then wins over the built-in "zh".
  EXPECT_EQ(Manager().LoadStreamingAsset("language.txt").text(), "en");
}

TEST_F(ResFolders, WebAssetIsSavedOnceAndRead) {
  auto& rm = Manager();
  // The trailing slash matters: the cache file name is the folder string with the hash of the URL
  // appended directly.
  const std::string dir = (root_ / "data/web/").string();
  const std::string url = "http://example.invalid/a.png";
  EXPECT_EQ(rm.LoadCachedAsset(dir, url).error, "not cached");
  EXPECT_TRUE(rm.SaveAsset(dir, url, "first"));
  EXPECT_TRUE(rm.SaveAsset(dir, url, "second")) << "an existing copy counts as saved";
  auto req = rm.LoadCachedAsset(dir, url);
  EXPECT_TRUE(req.error.empty());
  EXPECT_EQ(req.text(), "first");
  EXPECT_EQ(ResManager::WebCacheFile(dir, url), dir + std::to_string(ResManager::UrlHash(url)));
  EXPECT_TRUE(rm.RemoveAsset(dir, url));
  EXPECT_EQ(rm.LoadCachedAsset(dir, url).error, "not cached");
}

TEST_F(ResFolders, ASceneLoadClearsTheCacheOneFrameLater) {
  Download("UI_!_MainBoard", "downloaded");
  TestDriver d;
  Scene& scene = Scene::Reset();
  scene.RegisterScene("Menu", [] {});
  // Connects the scene's load event to the cache clear. It comes after Scene::Reset so that it
  // follows the scene used below.
  ResManager::FollowSceneLoads(scene);
  auto& rm = Manager();
  ASSERT_TRUE(rm.Load("UI/MainBoard", AssetType::Layout));
  d.Step();
  EXPECT_EQ(rm.CachedCount(), 1u) << "frames without a scene load keep the cache";

  scene.LoadScene("Menu");
  scene.FlushDestroys();
  EXPECT_EQ(rm.CachedCount(), 1u) << "the new scene's first frame may still use it";
  d.Step();
  EXPECT_EQ(rm.CachedCount(), 0u);
}
