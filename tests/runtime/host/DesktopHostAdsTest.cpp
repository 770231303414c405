/*
 * Checks what DesktopHost answers to ad and payment calls, with and without a host.json that
 * switches them on. The fixture writes that file, builds a host whose post hook runs functions in
 * place, and collects each callback as "id content" text, so answers can be read as soon as Invoke
 * returns. The last test gives the video a length and steps a test clock and the frame loop by
 * hand, because its finish comes later.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/host/DesktopHost.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/widgets/Button.h"

using namespace xq::runtime;
namespace fs = std::filesystem;

namespace {

// Callers choose the ids they pass in, so the id at the front of each entry tells which callback
// was answered. Events are ignored.
class Answers : public IHostReceiver {
 public:
  void onCallback(int id, const std::string& content) override {
    got.push_back(std::to_string(id) + " " + content);
  }
  void onEvent(const std::string&, const std::string&) override {}
  std::vector<std::string> got;
};

// The desktop host with an answers file, its answers run at once.
class DesktopAds : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "xq_hostads_XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a string of its own that it can
    // change.
    dir = ::mkdtemp(tmpl.data());
  }
  void TearDown() override {
    // With an error code, a failed clean-up does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::unique_ptr<DesktopHost> Make(const std::string& answersFile) {
    // Empty text writes no file at all, which is the case of a host without answers. The stream
    // closes with this statement, before the host is made.
    if (!answersFile.empty()) std::ofstream(dir / "host.json") << answersFile;
    DesktopHostOptions o;
    o.configFile = dir / "host.json";
    o.machineIdFile = dir / "machine-id";
    o.post = [](std::function<void()> fn) { fn(); };
    auto h = std::make_unique<DesktopHost>(std::move(o));
    h->Invoke("setCallback", {HostArg::Receiver(answers)});
    return h;
  }
  // The answers of one call of each ad and payment operation.
  std::vector<std::string> Run(DesktopHost& h) {
    // The ads get id 1 for the start and 2 for the finish, the payments 3. isVideoAdsReady answers
    // by its return value, so that goes in front as its own entry.
    answers->got.clear();
    std::vector<std::string> out;
    out.push_back("ready " + h.Invoke("isVideoAdsReady", {HostArg::String("")}));
    for (const char* ad : {"showVideoAds", "showInterAds", "showBannerAds"})
      h.Invoke(ad, {HostArg::String(""), HostArg::Int(1), HostArg::Int(2), HostArg::Bool(false)});
    for (const char* pay : {"order", "restore", "checkSubscription"})
      h.Invoke(pay, {HostArg::String("{}"), HostArg::Int(3)});
    out.insert(out.end(), answers->got.begin(), answers->got.end());
    return out;
  }

  fs::path dir;
  std::shared_ptr<Answers> answers = std::make_shared<Answers>();
};

TEST_F(DesktopAds, AdsAndPaymentsAreUnavailableUntilTheAnswersFileSwitchesThemOn) {
  struct Row {
    const char* file;
    std::vector<std::string> want;
  };
  // An ad that is off answers its finish id alone, with a false status for the video and null for
  // the other two. An ad that is on answers twice, start and then finish.
  const std::vector<Row> rows = {
      {"",
       {"ready false", "2 {\"Status\":false}", "2 null", "2 null", "3 null", "3 null", "3 null"}},
      {R"({"ads": true, "payments": true})",
       {"ready true", "1 {}", "2 {\"Status\":true}", "1 {}", "2 {\"Status\":true}", "1 {}",
        "2 {\"Status\":true}", "3 {\"Status\":true}", "3 {\"Status\":true}",
        "3 {\"IsAvailable\":true}"}},
      // An answer by name wins over the switch: a video that stops early, a
      // payment the store refuses.
      {R"({"ads": true, "showVideoAds": {"Status": false}, "payments": true, "order": null})",
       {"ready true", "1 {}", "2 {\"Status\":false}", "1 {}", "2 {\"Status\":true}", "1 {}",
        "2 {\"Status\":true}", "3 null", "3 {\"Status\":true}", "3 {\"IsAvailable\":true}"}},
      {R"({"ads": false, "payments": false})",
       {"ready false", "2 {\"Status\":false}", "2 null", "2 null", "3 null", "3 null", "3 null"}},
  };
  for (const Row& r : rows) {
    auto h = Make(r.file);
    EXPECT_EQ(Run(*h), r.want) << r.file;
    // Make leaves an existing file alone when its text is empty, so one row's file must not remain
    // for the next.
    fs::remove(dir / "host.json");
  }
}

}  // namespace

namespace {

// With the ads switched on and a video length, a rewarded video is a
// stand-in on the screen: watched when its seconds have run on the game
// clock, not watched when closed before; either way it leaves the screen.
TEST_F(DesktopAds, TheStandInVideoPlaysItsSecondsOrIsClosedEarly) {
  struct Case {
    const char* name;
    double closeAfter;  // seconds, or < 0: never closed
    std::string finish;
  } cases[] = {
      {"watched to the end", -1, "2 {\"Status\":true}"},
      {"closed early", 1.0, "2 {\"Status\":false}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clock = std::make_shared<TestClock>();
    // The loop gets the test clock before the video begins, so its 3 seconds pass through step
    // alone.
    FrameLoop::Reset(clock);
    Scene::Reset();
    std::ofstream(dir / "host.json") << R"({"ads": true})";
    DesktopHostOptions o;
    o.configFile = dir / "host.json";
    o.machineIdFile = dir / "machine-id";
    o.post = [](std::function<void()> fn) { fn(); };
    o.videoSeconds = 3;
    DesktopHost h(std::move(o));
    h.Invoke("setCallback", {HostArg::Receiver(answers)});
    answers->got.clear();
    h.Invoke("showVideoAds", {HostArg::String(""), HostArg::Int(1), HostArg::Int(2)});
    EXPECT_EQ(answers->got, std::vector<std::string>{"1 {}"}) << "started, not yet finished";
    auto step = [&](double seconds) {
      // The small margin absorbs rounding: ten additions of 0.1 come to just under 1.0, and a
      // plain comparison would run an eleventh frame.
      for (double t = 0; t < seconds - 1e-9; t += 0.1) {
        clock->Advance(0.1);
        FrameLoop::Ins().Frame(0.1);
      }
    };
    GameObject* video = GameObject::Find("StandInVideo");
    ASSERT_NE(video, nullptr);
    if (c.closeAfter >= 0) {
      step(c.closeAfter);
      EXPECT_EQ(answers->got.size(), 1u) << "still playing";
      RectTransform* close = video->transform().Find("Screen/BtnClose");
      ASSERT_NE(close, nullptr);
      close->gameObject().GetComponent<Button>()->onClick.Invoke();
    } else {
      // 2.5 s is still short of the 3 s length; the 0.6 s that follow take it to 3.1.
      step(2.5);
      EXPECT_EQ(answers->got.size(), 1u) << "still playing";
      step(0.6);
    }
    // An assert, because the next line reads the second entry.
    ASSERT_EQ(answers->got.size(), 2u);
    EXPECT_EQ(answers->got[1], c.finish);
    step(0.2);
    EXPECT_EQ(GameObject::Find("StandInVideo"), nullptr) << "the video has left the screen";
    // For the video closed at 1 s this runs well past the 3 s mark, where a timer left behind
    // would send a second finish.
    step(5);
    EXPECT_EQ(answers->got.size(), 2u) << "answered once";
    Scene::Reset();
    FrameLoop::Reset();
  }
}

}  // namespace
