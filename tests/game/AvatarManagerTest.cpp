// Avatar pictures on images: built-in pictures at once, pictures from other
// players' addresses over a loopback HTTP server, and everything that must
// leave the placeholder instead.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/platform/DownloadTexture.h"
#include "framework/platform/HttpManager.h"
#include "game/board/AvatarManager.h"
#include "game/support/BoardPartsFixture.h"
#include "runtime/core/Log.h"
#include "support/HttpTestServer.h"
#include "support/LoopWait.h"

namespace xq::game {
namespace {

using runtime::Image;
using test::HttpTestResponse;

// Read in binary so the picture's bytes arrive unchanged. A file that cannot be opened yields an
// empty string, which SetUp checks for.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins the avatar cache to a real HTTP server on the loopback. Members are destroyed in reverse
// order: the HTTP manager goes first, then the server, and last the picture bytes its handlers
// read.
class Avatars : public testing::BoardPartsFixture {
 protected:
  void SetUp() override {
    png = ReadFile(std::string(XQ_SOURCE_DIR) + "/assets/art/Menu.png");
    ASSERT_FALSE(png.empty());
    // These paths serve the same picture under different addresses, so each counts as a separate
    // cache entry. The slow and gone paths answer like the rest until a test holds them.
    for (const char* path : {"/a.png", "/b.png", "/c.png", "/d.png", "/e.png", "/f.png", "/g.png",
                             "/slow.png", "/gone.png"})
      server.Route(path, [this](const test::HttpTestRequest&) {
        return HttpTestResponse{200, "image/png", png};
      });
    // A real picture followed by kMaxBytes zeros: over the cap by the length of the picture, yet
    // with a valid beginning, so its size is the reason to refuse it.
    server.Route("/big.png", [this](const test::HttpTestRequest&) {
      return HttpTestResponse{200, "image/png",
                              png + std::string(framework::DownloadTexture::kMaxBytes, '\0')};
    });
    // Status and content type look right here, which leaves the decoding as the step that fails.
    server.Route("/junk.png", [](const test::HttpTestRequest&) {
      return HttpTestResponse{200, "image/png", "these bytes are no picture"};
    });
  }
  Image* NewImage(const std::string& name = "Avatar") { return Node(name)->AddComponent<Image>(); }
  json::JTokenPtr Url(const std::string& path) { return json::JToken::Create(server.Url(path)); }
  size_t Fetches(const std::string& path) const { return server.RequestsTo(path).size(); }
  // Steps until the address's download has answered (its picture cached or
  // the placeholder delivered).
  bool Settled(const json::JTokenPtr& value) {
    bool done = false;
    // Asks for the address again with its own callback instead of watching an image, because a
    // failed download leaves no change on the image to wait for.
    AvatarManager::GetAvatar(
        value, [&](const AvatarPicture&) { done = true; }, false);
    return xq::test::StepUntil(driver, [&] { return done; });
  }

  // Before the server: its thread answers held requests while it stops.
  std::string png;
  test::HttpTestServer server;
  std::unique_ptr<framework::HttpManager> http = std::make_unique<framework::HttpManager>();
};

// No frame is stepped, so the sprite must be set within the call. A built-in picture does not
// count as downloaded.
TEST_F(Avatars, ANumberShowsItsBuiltInPictureAtOnce) {
  Image* img = NewImage();
  AvatarManager::SetAvatarForImage(img, json::JToken::Create(7), nullptr, false);
  EXPECT_EQ(img->sprite().name, "7");
  EXPECT_TRUE(img->sprite().valid());
  EXPECT_FALSE(AvatarManager::ShowsDownloaded(*img));
  EXPECT_TRUE(AvatarManager::cleanableAvatars.empty()) << "numbers are not cached";
}

TEST_F(Avatars, AnAddressShowsThePlaceholderThenThePictureAndComesFromTheCacheAfter) {
  Image* img = NewImage();
  AvatarManager::SetAvatarForImage(img, Url("/a.png"), nullptr, false);
  // Checked before any step: the placeholder is set by the call itself, and the download can
  // replace it once the loop runs.
  EXPECT_EQ(img->sprite().name, AvatarManager::kPlaceholder);
  EXPECT_FALSE(AvatarManager::ShowsDownloaded(*img));
  ASSERT_TRUE(xq::test::StepUntil(driver, [&] { return AvatarManager::ShowsDownloaded(*img); }));
  const AvatarPicture* cached = AvatarManager::TryGetAvatar(server.Url("/a.png"));
  ASSERT_NE(cached, nullptr);
  EXPECT_TRUE(cached->IsDownloaded());
  EXPECT_EQ(Fetches("/a.png"), 1u);

  Image* other = NewImage("Other");
  AvatarManager::SetAvatarForImage(other, Url("/a.png"), nullptr, false);
  EXPECT_TRUE(AvatarManager::ShowsDownloaded(*other)) << "a cached address shows at once";
  // Five more frames give a second download the chance to start, so the unchanged request count
  // means something.
  driver.Steps(5);
  EXPECT_EQ(Fetches("/a.png"), 1u) << "no second download";
}

TEST_F(Avatars, SevenPlatesLoadingAtOnceEachGetTheirPicture) {
  std::vector<Image*> images;
  const char* paths[] = {"/a.png", "/b.png", "/c.png", "/d.png", "/e.png", "/f.png", "/g.png"};
  for (const char* path : paths) {
    images.push_back(NewImage(path));
    AvatarManager::SetAvatarForImage(images.back(), Url(path), nullptr, false);
  }
  // The downloads may finish in any order, so the wait ends when all seven images show theirs.
  // Seven addresses loaded without keep then make seven cleanable entries.
  ASSERT_TRUE(xq::test::StepUntil(driver, [&] {
    for (Image* img : images)
      if (!AvatarManager::ShowsDownloaded(*img)) return false;
    return true;
  }));
  EXPECT_EQ(AvatarManager::cleanableAvatars.size(), 7u);
}

TEST_F(Avatars, FailedRefusedOversizedAndUndecodableAddressesLeaveThePlaceholder) {
  struct Case {
    const char* what;
    std::string url;
    const char* path;  // fetched from the test server, or null when never asked
  } cases[] = {
      {"HTTP error", server.Url("/status/404"), "/status/404"},
      {"not http", "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/a.png", nullptr},
      {"a local file", "file:///etc/passwd", nullptr},
      {"no scheme", "127.0.0.1/a.png", nullptr},
      {"over the size cap", server.Url("/big.png"), "/big.png"},
      {"no picture", server.Url("/junk.png"), "/junk.png"},
  };
  for (const Case& c : cases) {
    Image* img = NewImage(c.what);
    json::JTokenPtr value = json::JToken::Create(c.url);
    AvatarManager::SetAvatarForImage(img, value, nullptr, false);
    if (!c.path) {
      // Running() counts all transfers, so the case before must be finished by now; Settled and
      // the two steps at the end of each round see to that.
      EXPECT_EQ(http->Running(), 0u) << c.what << ": refused before any transfer";
    }
    ASSERT_TRUE(Settled(value)) << c.what;
    driver.Steps(2);
    EXPECT_EQ(img->sprite().name, AvatarManager::kPlaceholder) << c.what;
    EXPECT_FALSE(AvatarManager::ShowsDownloaded(*img)) << c.what;
    // A failure is not cached, so a later request for the same address tries again.
    EXPECT_EQ(AvatarManager::TryGetAvatar(c.url), nullptr) << c.what;
    if (c.path) {
      EXPECT_GE(Fetches(c.path), 1u) << c.what;
    }
  }
  // Each of the three fetchable addresses is asked for twice, once for the image and once by
  // Settled, which makes 6. The other three add none.
  EXPECT_EQ(server.Requests().size(), 6u) << "refused addresses are never fetched";
}

TEST_F(Avatars, AnAnswerThatNeverComesTimesOutToThePlaceholder) {
  server.Hold("/slow.png");
  std::vector<AvatarPicture> answers;
  AvatarManager::GetAvatar(
      Url("/slow.png"), [&](const AvatarPicture& p) { answers.push_back(p); }, false);
  // This wait takes no driver, so the loop's clock stands still while the request travels, and the
  // timeout below is measured in stepped time alone.
  ASSERT_TRUE(xq::test::WaitUntil([&] { return server.Held() == 1; }));
  // Stops one second short of the limit, where no answer may have come yet; the two seconds after
  // it end one second past the limit.
  driver.Run(framework::DownloadTexture::kTimeoutSeconds - 1);
  EXPECT_TRUE(answers.empty());
  driver.Run(2);
  // Exactly one answer is wanted, and the size must be asserted before the first element is read.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].IsDownloaded());
  EXPECT_EQ(answers[0].sprite.name, AvatarManager::kPlaceholder);
  server.ReleaseHeld();
}

// The first request is still held at the server when the image gets a new value. The late picture
// still goes into the cache under its address, but the image keeps what it was given last.
TEST_F(Avatars, ALatePictureForARecycledImageIsDropped) {
  server.Hold("/slow.png");
  Image* cell = NewImage("Cell");
  AvatarManager::SetAvatarForImage(cell, Url("/slow.png"), nullptr, false);
  ASSERT_TRUE(xq::test::WaitUntil([&] { return server.Held() == 1; }));
  // The list cell now shows another player.
  AvatarManager::SetAvatarForImage(cell, json::JToken::Create(3), nullptr, false);
  EXPECT_EQ(cell->sprite().name, "3");
  server.ReleaseHeld();
  // Waits on the cache, since the image itself must give no sign of the arrival. The three steps
  // after it leave time for a stray delivery to overwrite the sprite.
  ASSERT_TRUE(xq::test::StepUntil(
      driver, [&] { return AvatarManager::TryGetAvatar(server.Url("/slow.png")) != nullptr; }));
  driver.Steps(3);
  EXPECT_EQ(cell->sprite().name, "3");
  EXPECT_FALSE(AvatarManager::ShowsDownloaded(*cell));
}

TEST_F(Avatars, APictureForAnImageThatIsGoneIsLeftAlone) {
  server.Hold("/gone.png");
  Image* img = NewImage("Gone");
  AvatarManager::SetAvatarForImage(img, Url("/gone.png"), nullptr, true);
  ASSERT_TRUE(xq::test::WaitUntil([&] { return server.Held() == 1; }));
  runtime::GameObject::Destroy(&img->gameObject());
  // The image is destroyed at the end of this frame, while its request is still held, so the
  // answer finds no image to fill.
  driver.Step();
  server.ReleaseHeld();
  ASSERT_TRUE(xq::test::StepUntil(
      driver, [&] { return AvatarManager::TryGetAvatar(server.Url("/gone.png")) != nullptr; }));
  // The download outlives its image: the picture is cached, and the keep flag given with the
  // request decides which cache it enters.
  EXPECT_EQ(AvatarManager::keepAvatars.size(), 1u) << "kept: it was loaded with keep";
}

TEST_F(Avatars, KeptPicturesOutliveTheCleanUpAndOthersDoNot) {
  Image* mine = NewImage("Mine");
  Image* theirs = NewImage("Theirs");
  AvatarManager::SetAvatarForImage(mine, Url("/a.png"), nullptr, true);
  AvatarManager::SetAvatarForImage(theirs, Url("/b.png"), nullptr, false);
  ASSERT_TRUE(xq::test::StepUntil(driver, [&] {
    return AvatarManager::ShowsDownloaded(*mine) && AvatarManager::ShowsDownloaded(*theirs);
  }));
  // Both pictures are loaded and on show before the clean-up. The keep flag makes the difference:
  // /a.png stays and /b.png is dropped, even though an image still shows it.
  AvatarManager::cleanAvatars();
  EXPECT_NE(AvatarManager::TryGetAvatar(server.Url("/a.png")), nullptr);
  EXPECT_EQ(AvatarManager::TryGetAvatar(server.Url("/b.png")), nullptr);
}

TEST_F(Avatars, AValueNeitherNumberNorTextIsLoggedAndNeverAnswered) {
  runtime::LogCapture log;
  int answers = 0;
  // A boolean, a JSON null, an object and a null pointer: four values, one logged error for each
  // and no callback.
  for (json::JTokenPtr v : {json::JToken::Create(true), json::JTokenPtr(json::JNull::New()),
                            json::JTokenPtr(json::JObject::New()), json::JTokenPtr()})
    AvatarManager::GetAvatar(
        v, [&](const AvatarPicture&) { answers++; }, false);
  driver.Steps(3);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, AvatarManager::kBadValue), 4);

  Image* img = NewImage();
  // GetAvatar gives no answer for such a value, so the placeholder has to come from
  // SetAvatarForImage itself.
  AvatarManager::SetAvatarForImage(img, json::JToken::Create(false), nullptr, false);
  EXPECT_EQ(img->sprite().name, AvatarManager::kPlaceholder);
}

}  // namespace
}  // namespace xq::game
