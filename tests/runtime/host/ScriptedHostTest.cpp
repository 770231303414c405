/*
 * Checks a scripted host: its call log, its method names by number, the modes in which it answers
 * and how it picks the callback id. The fixture registers a RecordingReceiver through setCallback,
 * so answers set off by Invoke or EventFromThread land there as text with a thread id, and the
 * tests read them back as copies. That registration is itself an Invoke, so it takes the first
 * place in the fixture host's call log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/host/ScriptedHost.h"

using namespace xq::runtime;

namespace {

// Notes every answer with the thread it came on.
class RecordingReceiver : public IHostReceiver {
 public:
  struct Got {
    std::string what;
    std::thread::id thread;
  };
  void onCallback(int id, const std::string& content) override {
    add("cb " + std::to_string(id) + " " + content);
  }
  void onEvent(const std::string& evt, const std::string& content) override {
    add("evt " + evt + " " + content);
  }
  // Returns a copy made under the lock, since answers can arrive on another thread.
  std::vector<Got> got() {
    std::lock_guard lock(m_);
    return got_;
  }
  // Must not lock m_ here: got() already takes it, and a std::mutex cannot be locked twice by one
  // thread.
  std::vector<std::string> texts() {
    std::vector<std::string> t;
    for (auto& g : got()) t.push_back(g.what);
    return t;
  }

 private:
  // Runs on the delivering thread, so get_id() tells where the answer came from.
  void add(std::string s) {
    std::lock_guard lock(m_);
    got_.push_back({std::move(s), std::this_thread::get_id()});
  }
  std::mutex m_;
  std::vector<Got> got_;
};

class ScriptedHostTest : public ::testing::Test {
 protected:
  void SetUp() override { host.Invoke("setCallback", {HostArg::Receiver(receiver)}); }
  ScriptedHost host;
  std::shared_ptr<RecordingReceiver> receiver = std::make_shared<RecordingReceiver>();
};

}  // namespace

TEST_F(ScriptedHostTest, RecordsEveryCallWithItsArguments) {
  host.SetResult("getPkgType", "tv");
  EXPECT_EQ(host.Invoke("getPkgType", {}), "tv");
  host.Invoke("localNotification", {HostArg::String("t"), HostArg::String("m"),
                                    HostArg::Long(1767225600123LL), HostArg::Bool(true)});
  host.Invoke("reportEvent", {HostArg::String("e1"),
                              HostArg::Map({{"a", HostArg::Int(3)}, {"b", HostArg::Bool(false)}})});
  auto calls = host.Calls();
  // setCallback from SetUp, then getPkgType, localNotification and reportEvent, at indexes 0 to 3.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].method, "setCallback");
  EXPECT_EQ(calls[0].Arg(0), "<receiver>");
  EXPECT_EQ(calls[2].method, "localNotification");
  EXPECT_EQ(calls[2].Arg(2), "1767225600123");
  // The text form cannot tell a Long from an Int, so the kind is checked apart.
  EXPECT_EQ(calls[2].args[2].kind, HostArg::Kind::Long);
  EXPECT_EQ(calls[2].Arg(3), "true");
  EXPECT_EQ(calls[3].Arg(1), "{a=3, b=false}");
  EXPECT_EQ(host.CallCount("reportEvent"), 1);
}

TEST_F(ScriptedHostTest, MethodNamesFollowTheOperationTableUnlessSet) {
  EXPECT_EQ(host.GetFunc(13), "order");
  EXPECT_EQ(host.GetFunc(8), "");
  // A name set to empty still wins over the table: 13 gives "" here, not "order".
  host.SetFunc(13, "");
  EXPECT_EQ(host.GetFunc(13), "");
  host.SetFunc(13, "payNow");
  EXPECT_EQ(host.GetFunc(13), "payNow");
  EXPECT_EQ(host.GetV(2), ScriptedHost::kBridgeClass);
  EXPECT_EQ(host.Lookups().back(), "getV(2)");
}

TEST_F(ScriptedHostTest, EachReplyModeAnswersAsScripted) {
  // Both lists hold everything received so far, so a mode that answers during the call shows the
  // same list twice.
  struct Case {
    ScriptedHost::Reply mode;
    std::vector<std::string> afterCall;
    std::vector<std::string> afterRelease;
  };
  const Case cases[] = {
      {ScriptedHost::Reply::None, {}, {}},
      {ScriptedHost::Reply::AtOnce, {"cb 7 {}"}, {"cb 7 {}"}},
      {ScriptedHost::Reply::Late, {}, {"cb 7 {}"}},
      {ScriptedHost::Reply::Twice, {"cb 7 {}", "cb 7 {}"}, {"cb 7 {}", "cb 7 {}"}},
      {ScriptedHost::Reply::FromThread, {"cb 7 {}"}, {"cb 7 {}"}},
  };
  for (const Case& c : cases) {
    // A fresh host and receiver for each case keep answers from piling up across modes.
    ScriptedHost h;
    auto r = std::make_shared<RecordingReceiver>();
    h.Invoke("setCallback", {HostArg::Receiver(r)});
    h.SetReply("order", c.mode, "{}");
    h.Invoke("order", {HostArg::String("{}"), HostArg::Int(7)});
    // Nothing waits here, so in FromThread mode Invoke may return only after the other thread has
    // delivered.
    EXPECT_EQ(r->texts(), c.afterCall) << static_cast<int>(c.mode);
    h.ReleaseLate();
    EXPECT_EQ(r->texts(), c.afterRelease) << static_cast<int>(c.mode);
  }
}

TEST_F(ScriptedHostTest, ThreadedAnswersComeFromAnotherThread) {
  host.SetReply("init", ScriptedHost::Reply::FromThread, "{\"a\":1}");
  host.Invoke("init", {HostArg::Int(1)});
  host.EventFromThread("User.Logout", "");
  auto got = receiver->got();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].what, "cb 1 {\"a\":1}");
  // The trailing space is the separator before the empty content.
  EXPECT_EQ(got[1].what, "evt User.Logout ");
  EXPECT_NE(got[0].thread, std::this_thread::get_id());
  EXPECT_NE(got[1].thread, std::this_thread::get_id());
}

TEST_F(ScriptedHostTest, TheCallbackIdIsTheLastIntegerUnlessAnArgumentIsNamed) {
  host.SetReply("showBannerAds", ScriptedHost::Reply::AtOnce, "x");
  // The integers are 4 and 5; the Bool after them does not count, so the id is 5.
  host.Invoke("showBannerAds",
              {HostArg::String("p"), HostArg::Int(4), HostArg::Int(5), HostArg::Bool(true)});
  // The last argument names index 1, so the answer goes to 8 and not to the later 9.
  host.SetReply("showVideoAds", ScriptedHost::Reply::AtOnce, "y", 1);
  host.Invoke("showVideoAds", {HostArg::String("p"), HostArg::Int(8), HostArg::Int(9)});
  EXPECT_EQ(receiver->texts(), (std::vector<std::string>{"cb 5 x", "cb 8 y"}));
  // The index given to SetReply does not carry over: without its own index this falls back to the
  // last integer.
  EXPECT_EQ(host.LastCallbackId("showVideoAds"), 9);
  EXPECT_EQ(host.LastCallbackId("showVideoAds", 1), 8);
  // A method that was not called has no id and gives -1.
  EXPECT_EQ(host.LastCallbackId("order"), -1);
}
