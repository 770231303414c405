/*
 * Checks the whole set of DesktopHost operations: direct return values, callbacks by id, events,
 * the host.json overrides, notifications, quitting, web addresses, and the device id taken from a
 * machine-id file. Make builds a host inside a temporary folder, with hooks that count quits and
 * hold back posted functions. A test invokes operations and then calls Deliver, which runs the
 * held functions and hands back what the receiver got, in order.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/host/DesktopHost.h"
#include "runtime/host/DeviceIdentity.h"

using namespace xq::runtime;
namespace fs = std::filesystem;

namespace {

// Callbacks and events share one list, with a prefix for the kind, so a comparison also covers the
// order between them.
class Receiver : public IHostReceiver {
 public:
  void onCallback(int id, const std::string& content) override {
    got.push_back("cb " + std::to_string(id) + " " + content);
  }
  void onEvent(const std::string& evt, const std::string& content) override {
    got.push_back("evt " + evt + " " + content);
  }
  std::vector<std::string> got;
};

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "xq_host_XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    // A fixed machine id makes the device ids the same on whatever machine runs the test.
    Write(dir / "machine-id", "0123456789abcdef0123456789abcdef\n");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::unique_ptr<DesktopHost> Make() {
    DesktopHostOptions o;
    o.configFile = dir / "host.json";
    o.machineIdFile = dir / "machine-id";
    // This program does not exist, so a test cannot start a real browser.
    o.opener = (dir / "no-such-opener").string();
    o.onQuit = [this] { quits++; };
    // Held back and not run at once, so a test can see that answers come through the post hook and
    // not from inside Invoke.
    o.post = [this](std::function<void()> fn) { posted.push_back(std::move(fn)); };
    auto h = std::make_unique<DesktopHost>(std::move(o));
    h->Invoke("setCallback", {HostArg::Receiver(receiver)});
    return h;
  }
  // Runs what the host posted, as the main loop would.
  std::vector<std::string> Deliver() {
    // The list is moved out before it runs, so a function that posts again adds to a fresh list
    // and not to the one being walked. The clear is needed because a moved-from vector has no
    // promised content.
    auto fns = std::move(posted);
    posted.clear();
    for (auto& f : fns) f();
    auto got = std::move(receiver->got);
    receiver->got.clear();
    return got;
  }

  fs::path dir;
  int quits = 0;
  std::vector<std::function<void()>> posted;
  std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

}  // namespace

TEST_F(DesktopHostTest, WithoutAnAnswersFileEveryOperationGetsItsDesktopAnswer) {
  auto host = Make();
  EXPECT_EQ(host->Invoke("getChannelName", {}), XQ_TEST_HOST_CHANNEL);
  EXPECT_EQ(host->Invoke("getPkgType", {}), XQ_TEST_HOST_PKG_TYPE);
  std::string id = host->Invoke("getDeviceID", {});
  EXPECT_EQ(id.size(), 36u);
  // Ties the host's id to this salt: a change of the text in the host would give every machine a
  // new id, and the login's fallback openid with it.
  EXPECT_EQ(id, MachineDeviceId("xiangqi desktop host", dir / "machine-id"));
  auto info = xq::json::JObject::OptParse(host->Invoke("getDeviceInfo", {}));
  EXPECT_EQ(info->Item("platform")->OptString(), "desktop");
  EXPECT_EQ(host->Invoke("isVideoAdsReady", {HostArg::String("")}), "false");
  // The calls so far answer by return value and must not post anything as well.
  EXPECT_TRUE(Deliver().empty());

  struct Case {
    std::string method;
    std::vector<HostArg> args;
    std::vector<std::string> answers;
  };
  const std::string channel = XQ_TEST_HOST_CHANNEL;
  // The Int arguments carry the callback ids. A login uses the deviceid it is given and falls back
  // on the host's own id; logout answers with an event, as it has no id. The video answers its
  // finish id 9 and leaves its start id 8 alone. The last two operations answer nothing.
  const Case cases[] = {
      {"init", {HostArg::Int(1)}, {"cb 1 {\"Config\":{\"TypeName\":\"" + channel + "\"}}"}},
      {"login",
       {HostArg::String("{\"autoVisitor\":true,\"deviceid\":\"dev-1\"}"), HostArg::Int(2)},
       {"cb 2 {\"openid\":\"desktop-dev-1\",\"platform\":\"desktop\"}"}},
      {"login",
       {HostArg::String("{}"), HostArg::Int(3)},
       {"cb 3 {\"openid\":\"desktop-" + id + "\",\"platform\":\"desktop\"}"}},
      {"logout", {}, {"evt User.Logout {}"}},
      {"order", {HostArg::String("{}"), HostArg::Int(4)}, {"cb 4 null"}},
      {"restore", {HostArg::String("{}"), HostArg::Int(5)}, {"cb 5 null"}},
      {"checkSubscription", {HostArg::String("{}"), HostArg::Int(6)}, {"cb 6 null"}},
      {"connectSNS", {HostArg::String("sarro"), HostArg::Int(7)}, {"cb 7 null"}},
      {"showVideoAds",
       {HostArg::String(""), HostArg::Int(8), HostArg::Int(9)},
       {"cb 9 {\"Status\":false}"}},
      {"showInterAds", {HostArg::String("p"), HostArg::Int(10), HostArg::Int(11)}, {"cb 11 null"}},
      {"savePhoto",
       {HostArg::Int(12), HostArg::String("a.png"), HostArg::Bytes("xy")},
       {"cb 12 null"}},
      {"updatePrice", {HostArg::String("{\"gold\":1}")}, {}},
      {"vibrator", {HostArg::Int(10), HostArg::Int(1)}, {}},
  };
  for (const Case& c : cases) {
    host->Invoke(c.method, c.args);
    // Deliver also empties the list, so each case is compared with its own answers alone.
    EXPECT_EQ(Deliver(), c.answers) << c.method;
  }
}

TEST_F(DesktopHostTest, AnswersFileOverridesOperationsByName) {
  // Each key is the name of an operation and its value is that operation's answer. It replaces the
  // default whole: the init answer below has no TypeName left in its Config.
  Write(dir / "host.json", R"({
    "getDeviceID": "my-desk",
    "getPkgType": "tvbox",
    "init": {"Config": {"SupportQuit": true}, "LoginData": {"openid": "o1"}},
    "order": {"orderId": "A1"},
    "isVideoAdsReady": true,
    "showVideoAds": {"Status": true},
    "updatePrice": {"gold": "6.00"}
  })");
  LogCapture log;
  auto host = Make();
  EXPECT_EQ(host->Invoke("getDeviceID", {}), "my-desk");
  EXPECT_EQ(host->Invoke("getPkgType", {}), "tvbox");
  EXPECT_EQ(host->Invoke("isVideoAdsReady", {HostArg::String("")}), "true");
  host->Invoke("init", {HostArg::Int(1)});
  host->Invoke("order", {HostArg::String("{}"), HostArg::Int(2)});
  host->Invoke("showVideoAds", {HostArg::String(""), HostArg::Int(3), HostArg::Int(4)});
  host->Invoke("updatePrice", {HostArg::String("{\"gold\":1}")});
  // The video's status of true brings the start callback 3 before the finish 4. updatePrice has no
  // callback id, so its answer goes out as an event.
  EXPECT_EQ(Deliver(),
            (std::vector<std::string>{
                "cb 1 {\"Config\":{\"SupportQuit\":true},\"LoginData\":{\"openid\":\"o1\"}}",
                "cb 2 {\"orderId\":\"A1\"}", "cb 3 {}", "cb 4 {\"Status\":true}",
                "evt IAP.Update {\"gold\":\"6.00\"}"}));
}

TEST_F(DesktopHostTest, AnUnreadableAnswersFileLeavesTheDefaults) {
  // One text that does not parse and two that are valid JSON but not an object; all must be
  // treated alike.
  for (const char* text : {"{not json", "[1,2]", "\"text\""}) {
    Write(dir / "host.json", text);
    // The capture has to exist before Make, as the warning is counted right after it.
    LogCapture log;
    auto host = Make();
    EXPECT_EQ(log.Count(LogLevel::Warning, "using the default answers"), 1) << text;
    EXPECT_EQ(host->Invoke("getPkgType", {}), XQ_TEST_HOST_PKG_TYPE) << text;
  }
}

TEST_F(DesktopHostTest, NotificationsAreKeptUntilCleanedAndQuitRunsTheHook) {
  LogCapture log;
  auto host = Make();
  // The time does not fit in 32 bits, so it is passed as a Long and must come back unchanged.
  host->Invoke("localNotification", {HostArg::String("Daily"), HostArg::String("Come back"),
                                     HostArg::Long(1767225600000LL), HostArg::Bool(true)});
  host->Invoke("localNotification", {HostArg::String("B"), HostArg::String("b"), HostArg::Long(5),
                                     HostArg::Bool(false)});
  auto kept = host->Notifications();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].title, "Daily");
  EXPECT_EQ(kept[0].message, "Come back");
  EXPECT_EQ(kept[0].time, 1767225600000LL);
  EXPECT_TRUE(kept[0].repeatDay);
  EXPECT_FALSE(kept[1].repeatDay);
  host->Invoke("cleanNotification", {});
  EXPECT_TRUE(host->Notifications().empty());

  EXPECT_EQ(quits, 0);
  // The quit hook runs inside Invoke and not through post, so the count changes without a Deliver.
  host->Invoke("quit", {});
  EXPECT_EQ(quits, 1);
}

TEST_F(DesktopHostTest, WebViewRefusesAnythingButWebAddresses) {
  auto host = Make();
  LogCapture log;
  // The address must be refused for its scheme; the warning is what shows it, since the opener
  // could not have started anyway.
  host->Invoke("openWebView", {HostArg::String("file:///etc/passwd")});
  EXPECT_EQ(log.Count(LogLevel::Warning, "refused to open"), 1);
  host->Invoke("openUserCenter", {});
  EXPECT_TRUE(log.Contains("no platform user centre"));
}

TEST_F(DesktopHostTest, TheAnswersFileLivesInTheUsersConfigurationFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // XDG_CONFIG_HOME counts when it is an absolute path; unset or relative, it gives way to .config
  // under HOME. With neither variable there is no folder to name, and the path is empty.
  const Case cases[] = {
      {"/cfg", "/home/p", "/cfg/xiangqi/host.json"},
      {nullptr, "/home/p", "/home/p/.config/xiangqi/host.json"},
      {"relative/dir", "/home/p", "/home/p/.config/xiangqi/host.json"},
      {nullptr, nullptr, ""},
  };
  // The values are copied because setenv may invalidate the pointers getenv returned. The two
  // flags keep a variable that was unset apart from one that was empty.
  std::string oldXdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  bool hadXdg = getenv("XDG_CONFIG_HOME") != nullptr, hadHome = getenv("HOME") != nullptr;
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(DesktopHost::DefaultConfigFile().string(), c.expected);
  }
  // The environment belongs to the whole process, so later tests would see the changes. The loop
  // uses EXPECT and not ASSERT, so a failed case still reaches this point.
  hadXdg ? setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  hadHome ? setenv("HOME", oldHome.c_str(), 1) : unsetenv("HOME");
}

TEST_F(DesktopHostTest, DeviceIdsAreSaltedHashesOfTheMachineId) {
  fs::path file = dir / "machine-id";
  std::string a = MachineDeviceId("salt a", file);
  EXPECT_EQ(a, MachineDeviceId("salt a", file));
  EXPECT_NE(a, MachineDeviceId("salt b", file));
  // The id must not carry the machine id in readable form.
  EXPECT_EQ(a.find("0123456789abcdef"), std::string::npos);
  ASSERT_EQ(a.size(), 36u);
  // Dashes at these places split 32 digits into groups of 8, 4, 4, 4 and 12, which makes the 36
  // characters.
  for (size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(a[dash], '-');

  // Just the first line counts, and a blank one is no id: the result is empty, not the hash of an
  // empty text, which would be the same on all such machines.
  for (const char* text : {"", "  \n", "\nsecond-line"}) {
    Write(file, text);
    EXPECT_EQ(MachineDeviceId("salt a", file), "") << text;
  }
  EXPECT_EQ(MachineDeviceId("salt a", dir / "missing"), "");
  // This call takes neither salt nor file, so what can be checked is the shape and that a repeat
  // gives the same id.
  EXPECT_EQ(PlatformDeviceId().size(), 36u);
  EXPECT_EQ(PlatformDeviceId(), PlatformDeviceId());
}
