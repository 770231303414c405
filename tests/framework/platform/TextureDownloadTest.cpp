/*
 * Takes DownloadTexture from an address to a decoded picture, through the disk cache, refused
 * answers, shared downloads, timeouts and damaged files. LoadAsync needs the frame loop to be
 * stepped when it has something to fetch or read, while Load finishes inside the call using only
 * what is cached. Results are judged by Pic, which stays null on failure, by the captured log, by
 * the files in the cache folder and by how many requests reached the server. Held answers keep a
 * download open while a test arranges what should overlap it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "framework/platform/DownloadTexture.h"
#include "framework/platform/HttpManager.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "support/HttpTestServer.h"
#include "support/LoopWait.h"
#include "support/TempResources.h"

namespace fs = std::filesystem;
using namespace xq::framework;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::ResManager;
using xq::test::HttpTestRequest;
using xq::test::HttpTestResponse;

namespace {

// A throw-away data folder, a loopback server that serves one small PNG at
// /pic.png, and the frame loop on a test clock.
class TextureDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_.emplace("xq_texture");
    root_ = tmp_->root();
    // MakePng saves a scratch file under root_, so the folder has to exist before it is called.
    fs::create_directories(root_);
    tmp_->Install();
    dir_ = (root_ / "data/Web/").string();
    png_ = MakePng(3, 2);
    server_.Route("/pic.png", [this](const HttpTestRequest&) {
      return HttpTestResponse{200, "image/png", png_};
    });
  }
  void TearDown() override {
    // The order matters: answers still held are let go, then the HTTP manager is destroyed, and
    // the temporary resources it worked with go last.
    server_.ReleaseHeld();
    HttpManager::DestroyAuto();
    tmp_.reset();
  }

  std::string MakePng(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // The scratch file lies directly in root_ and not in dir_, so CacheFiles does not count it.
    const fs::path file = root_ / "fixture.png";
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Starts a load and steps the loop until its completion ran.
  bool LoadUntilDone(DownloadTexture& t) {
    bool done = false;
    t.LoadAsync([&] { done = true; });
    // True means only that the completion ran. A failed load completes too, so callers still have
    // to check Pic.
    return xq::test::StepUntil(d_, [&] { return done; });
  }

  std::vector<fs::path> CacheFiles() const {
    std::vector<fs::path> out;
    // SetUp does not create dir_, and directory_iterator throws on a missing folder, so a folder
    // that is not there yet counts as an empty cache.
    if (fs::exists(dir_))
      for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
    return out;
  }

  // Plants bytes under the name the loader looks up for this address, so a test can pretend that
  // an earlier download left any content it likes.
  void WriteCache(const std::string& url, const std::string& bytes) {
    fs::create_directories(dir_);
    std::ofstream(ResManager::WebCacheFile(dir_, url), std::ios::binary) << bytes;
  }

  xq::runtime::TestDriver d_;
  xq::test::HttpTestServer server_;
  std::optional<xq::test::TempResources> tmp_;
  fs::path root_;
  std::string dir_;
  std::string png_;
};

}  // namespace

TEST_F(TextureDownload, SecondUseOfAnAddressComesFromTheCache) {
  const std::string url = server_.Url("/pic.png");
  DownloadTexture first(dir_, url);
  ASSERT_TRUE(LoadUntilDone(first));
  ASSERT_TRUE(first.Pic);
  ASSERT_TRUE(first.Pic->Picture());
  EXPECT_EQ(first.Pic->Picture()->w, 3);
  EXPECT_EQ(first.Pic->Picture()->h, 2);

  auto files = CacheFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].string(), ResManager::WebCacheFile(dir_, url));
  EXPECT_EQ(files[0].filename().string().find("pic"), std::string::npos)
      << "the file is named by a hash, not by the address";

  DownloadTexture second(dir_, url);
  bool done = false;
  second.LoadAsync([&] { done = true; });
  EXPECT_FALSE(done) << "even a cached copy completes on a later frame";
  ASSERT_TRUE(xq::test::StepUntil(d_, [&] { return done; }));
  ASSERT_TRUE(second.Pic);
  // bytes() gives the encoded file, so it is compared with the PNG that was served and not with
  // pixels.
  EXPECT_EQ(second.Pic->bytes(), png_);
  EXPECT_EQ(server_.RequestsTo("/pic.png").size(), 1u);

  // Loaded already: the completion runs at once and nothing is asked for.
  done = false;
  second.LoadAsync([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(server_.RequestsTo("/pic.png").size(), 1u);

  DownloadTexture sync(dir_, url);
  sync.Load();
  EXPECT_TRUE(sync.Pic) << "the synchronous load reads the cache";
}

TEST_F(TextureDownload, RefusedAnswersLeaveThePlaceholderAndNoCacheFile) {
  server_.Route("/big.png", [this](const HttpTestRequest&) {
    std::string body = png_;
    // One byte over the limit. The body still starts with a complete PNG, so its size is the only
    // ground for refusing it.
    body.resize(DownloadTexture::kMaxBytes + 1, '\0');
    return HttpTestResponse{200, "image/png", body};
  });
  server_.Route("/junk.png", [](const HttpTestRequest&) {
    return HttpTestResponse{200, "image/png", "<html>not a picture</html>"};
  });
  struct Case {
    const char* path;
    const char* reason;
  };
  // The first two cases answer with status 200 and an image type, so the refusal has to come from
  // the body. No route exists for /gone.png, which is what produces the 404.
  for (const Case& c : {Case{"/big.png", "Response too large"}, Case{"/junk.png", "not a picture"},
                        Case{"/gone.png", "HTTP error 404"}}) {
    SCOPED_TRACE(c.path);
    DownloadTexture t(dir_, server_.Url(c.path));
    LogCapture cap;
    ASSERT_TRUE(LoadUntilDone(t));
    EXPECT_FALSE(t.Pic);
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(cap.Contains(server_.Url(c.path)));
    EXPECT_EQ(cap.Count(LogLevel::Error, "Download Texture Fail! Error:"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, c.reason), 1);
  }
}

TEST_F(TextureDownload, OnlyHttpAndHttpsAddressesAreFetched) {
  const std::string port = std::to_string(server_.Port());
  // The list mixes letter case, other schemes, an address with no scheme, and httpx, which begins
  // with http but is a different scheme. The entries carrying the real port name this server, so
  // its empty request list is a meaningful check.
  const std::vector<std::string> refused = {"file:///etc/passwd",
                                            "FILE:///etc/hosts",
                                            "ftp://127.0.0.1:" + port + "/pic.png",
                                            "gopher://127.0.0.1/",
                                            "127.0.0.1:" + port + "/pic.png",
                                            "httpx://127.0.0.1/pic.png"};
  for (const std::string& url : refused) {
    SCOPED_TRACE(url);
    DownloadTexture t(dir_, url);
    LogCapture cap;
    bool done = false;
    t.LoadAsync([&] { done = true; });
    EXPECT_TRUE(done) << "refused at once";
    t.Load();
    EXPECT_FALSE(t.Pic);
    // One error comes from LoadAsync and one from Load, as both refuse the address.
    EXPECT_EQ(cap.Count(LogLevel::Error, "only http and https"), 2);
  }
  // A few frames give a request that was started by mistake the time to show up before the
  // server's list is checked.
  d_.Steps(3);
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(DownloadTexture::InFlight(), 0u);

  // The scheme is matched without regard to case.
  std::string upper = server_.Url("/pic.png");
  upper.replace(0, 4, "HTTP");
  DownloadTexture t(dir_, upper);
  ASSERT_TRUE(LoadUntilDone(t));
  EXPECT_TRUE(t.Pic);
}

TEST_F(TextureDownload, OverlappingRequestsForAnAddressShareOneDownload) {
  // With the answer held, the first download cannot finish before the other requests have joined
  // it.
  server_.Hold("/pic.png");
  const std::string url = server_.Url("/pic.png");
  const std::string otherDir = (root_ / "data/Other/").string();
  DownloadTexture a(dir_, url), b(otherDir, url);
  auto gone = std::make_unique<DownloadTexture>(dir_, url);
  int doneA = 0, doneB = 0, doneGone = 0;
  a.LoadAsync([&] { doneA++; });
  b.LoadAsync([&] { doneB++; });
  gone->LoadAsync([&] { doneGone++; });
  // Downloads are shared by address and not by folder: three loads into two cache folders still
  // count as 1.
  EXPECT_EQ(DownloadTexture::InFlight(), 1u);
  // Waiting until the server holds the request makes sure that the third requester is destroyed in
  // the middle of the download and not before it began.
  ASSERT_TRUE(xq::test::StepUntil(d_, [&] { return server_.Held() == 1; }));
  gone.reset();

  server_.ReleaseHeld();
  ASSERT_TRUE(xq::test::StepUntil(d_, [&] { return doneA == 1 && doneB == 1; }));
  // Extra frames, so that a late call to the destroyed requester's completion would still be
  // counted.
  d_.Steps(2);
  EXPECT_EQ(doneGone, 0) << "a requester that went away is not called";
  EXPECT_EQ(server_.RequestsTo("/pic.png").size(), 1u);
  ASSERT_TRUE(a.Pic);
  EXPECT_EQ(a.Pic, b.Pic) << "one decoded picture for both";
  EXPECT_TRUE(fs::exists(ResManager::WebCacheFile(dir_, url)));
  EXPECT_TRUE(fs::exists(ResManager::WebCacheFile(otherDir, url)))
      << "each requester's cache folder gets its copy";
  EXPECT_EQ(DownloadTexture::InFlight(), 0u);
}

// Several waiters on one download with one cache folder: the file is written
// once, before any of them runs, and never again by a later waiter (here the
// first one's completion drops the copy, and it stays dropped).
TEST_F(TextureDownload, SharedDownloadWritesTheCacheFileOnce) {
  server_.Hold("/pic.png");
  const std::string url = server_.Url("/pic.png");
  DownloadTexture a(dir_, url), b(dir_, url), c(dir_, url);
  const std::string file = ResManager::WebCacheFile(dir_, url);
  int done = 0;
  bool cachedAtFirst = false;
  // The existence check has to come before the removal. Only this completion removes the file, so
  // if it is there at the end, something wrote it after this point.
  a.LoadAsync([&] {
    done++;
    cachedAtFirst = fs::exists(file);
    fs::remove(file);
  });
  b.LoadAsync([&] { done++; });
  c.LoadAsync([&] { done++; });
  ASSERT_TRUE(xq::test::StepUntil(d_, [&] { return server_.Held() == 1; }));
  server_.ReleaseHeld();
  ASSERT_TRUE(xq::test::StepUntil(d_, [&] { return done == 3; }));
  EXPECT_TRUE(cachedAtFirst);
  EXPECT_FALSE(fs::exists(file)) << "a later waiter wrote the cache file again";
  EXPECT_TRUE(a.Pic && a.Pic == c.Pic);
}

TEST_F(TextureDownload, TimedOutDownloadFailsAndALaterLoadTriesAgain) {
  server_.Hold("/pic.png");
  const std::string url = server_.Url("/pic.png");
  DownloadTexture t(dir_, url);
  bool done = false;
  LogCapture cap;
  t.LoadAsync([&] { done = true; });
  ASSERT_TRUE(xq::test::StepUntil(d_, [&] { return server_.Held() == 1; }));
  // The test clock is moved by hand, so nothing really waits. This step stops short of the limit,
  // and the next one adds 2 seconds, which brings the time since the load to at least
  // kTimeoutSeconds + 1.
  d_.Step(DownloadTexture::kTimeoutSeconds - 1);
  EXPECT_FALSE(done);
  d_.Step(2);
  ASSERT_TRUE(done);
  EXPECT_FALSE(t.Pic);
  EXPECT_EQ(cap.Count(LogLevel::Error, "Download Texture Fail! Error:TimeOut"), 1);
  EXPECT_TRUE(CacheFiles().empty());

  // Two calls are needed: the first stops holding new requests for this path, and the second lets
  // go of the one left over from the attempt that timed out.
  server_.Hold("/pic.png", false);
  server_.ReleaseHeld();
  // The same object loads again, so a timeout must not leave it marked as loaded or still busy.
  ASSERT_TRUE(LoadUntilDone(t));
  EXPECT_TRUE(t.Pic);
  EXPECT_EQ(CacheFiles().size(), 1u);
}

TEST_F(TextureDownload, DamagedCachedCopyIsDeletedAndFetchedAgain) {
  const std::string url = server_.Url("/pic.png");
  WriteCache(url, "half a pict");
  DownloadTexture sync(dir_, url);
  sync.Load();
  EXPECT_FALSE(sync.Pic);
  EXPECT_TRUE(CacheFiles().empty()) << "the synchronous load drops the damaged copy";

  // The synchronous load deleted the first planted file, so it is written again to give LoadAsync
  // the same starting point.
  WriteCache(url, "half a pict");
  DownloadTexture t(dir_, url);
  ASSERT_TRUE(LoadUntilDone(t));
  ASSERT_TRUE(t.Pic);
  // One request for both loads: Load only dropped the bad copy, and LoadAsync fetched once after
  // finding it unusable.
  EXPECT_EQ(server_.RequestsTo("/pic.png").size(), 1u);
  std::ifstream in(ResManager::WebCacheFile(dir_, url), std::ios::binary);
  // Comparing the whole file shows that the new download replaced the damaged bytes on disk.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), png_);
}

TEST_F(TextureDownload, SynchronousLoadOfAnUncachedAddressFailsWithoutWaiting) {
  DownloadTexture t(dir_, server_.Url("/pic.png"));
  LogCapture cap;
  t.Load();
  EXPECT_FALSE(t.Pic);
  EXPECT_EQ(cap.Count(LogLevel::Error, "Download Texture Fail! Error:not cached"), 1);
  EXPECT_TRUE(server_.Requests().empty());

  DownloadTexture empty(dir_, "");
  bool done = false;
  empty.LoadAsync([&] { done = true; });
  EXPECT_TRUE(done) << "no address: nothing to load";
}
