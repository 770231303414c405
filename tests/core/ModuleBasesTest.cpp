/*
 * Covers the base classes that feature modules are built from: the module's one-time done
 * callback, the model that joins value object, proxy and config, and the proxy's request path. A
 * reply goes to the value object first, then raises its change event, and after that resumes the
 * coroutine awaiting the request. The recording classes write each stage into one shared trace, so
 * a test compares the order as a list. ScriptedNetwork holds requests until Answer is called,
 * which separates sending from replying. The last test covers the red point registry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/client/RedPointSystem.h"
#include "core/links/BaseModel.h"
#include "core/links/INetworkReq.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCRouter.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"

using namespace xq::core;
using xq::framework::JsonLiteDB;
using xq::framework::LocalizedUtil;
using xq::framework::RPCReq;
using xq::framework::RPCResp;
using xq::framework::RPCRouter;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::Spawn;
using xq::runtime::Task;
using xq::runtime::TestDriver;

namespace {

using Trace = std::vector<std::string>;

class RecordingVo : public BaseVO {
 public:
  using BaseVO::DispatchReq;
  explicit RecordingVo(Trace& trace) : trace_(trace) {}
  void DispatchReq(const std::string& action, const RPCResp& resp) override {
    // Recorded before the throw, so the trace shows that the reply got here even when handling it
    // fails.
    trace_.push_back("dispatch " + action + (resp.Success() ? " ok" : " failed"));
    if (throwOnDispatch) throw std::runtime_error("bad reply");
  }
  void OnDataChangeEvent() override { trace_.push_back("changed"); }
  bool throwOnDispatch = false;

 private:
  Trace& trace_;
};

class RecordingProxy : public BaseProxy {
 public:
  RecordingProxy(Trace& trace, BaseVO* vo) : trace_(trace), vo_(vo) {}
  BaseVO* GetVo() override { return vo_; }
  void RPCRouterRegister() override { trace_.push_back("router"); }

 private:
  Trace& trace_;
  // Not owned: the value object must outlive this proxy's use of it, and may be null.
  BaseVO* vo_;
};

class RecordingConfig : public BaseConfig {
 public:
  explicit RecordingConfig(Trace& trace) : trace_(trace) {}
  void InitConfig(const JsonLiteDB&) override { trace_.push_back("config"); }

 private:
  Trace& trace_;
};

class PlainModel : public BaseModel {};

// A network that answers a frame later with a scripted reply.
class ScriptedNetwork : public INetworkReq {
 public:
  // Installing in the constructor and removing in the destructor makes a local variable enough to
  // log a test in; with none installed, requests count as offline.
  ScriptedNetwork() { INetworkReq::Install(this); }
  ~ScriptedNetwork() override { INetworkReq::Install(nullptr); }
  void Req(const std::string& action, xq::json::JObjectPtr param, bool block, OnDone onDone, bool,
           bool) override {
    lastBlock = block;
    // The closure reads error when it is answered, not when the request is made, so a test may set
    // it in between.
    pending.push_back([action, param, onDone, this] {
      RPCResp resp(RPCReq::Make(1, action, param), error, xq::json::JNull::New(), nullptr);
      onDone(resp);
    });
  }
  RPCRouter& Router() override { return router; }
  void Answer() {
    // The list is moved out before it is run, so a callback that sends another request adds to a
    // fresh list and waits for the next Answer.
    auto all = std::move(pending);
    pending.clear();
    for (auto& f : all) f();
  }
  std::vector<std::function<void()>> pending;
  std::optional<std::string> error;
  bool lastBlock = false;
  RPCRouter router;
};

// The action is taken by value because the coroutine may outlive the caller's string; the proxy
// and trace are references and must live until it ends.
Task<void> CallAndRecord(BaseProxy& proxy, Trace& trace, std::string action) {
  try {
    RPCResp resp = co_await proxy.Req(action, nullptr, true);
    trace.push_back(std::string("caller ") + (resp.Success() ? "ok" : *resp.Error));
  } catch (const std::exception& e) {
    trace.push_back(std::string("caller error ") + e.what());
  }
}

}  // namespace

TEST(BaseModule, SecondDoneIsLoggedAndIgnored) {
  LogCapture log;
  int calls = 0;
  auto done = BaseModule::OnceOnly([&] { calls++; }, "Sign");
  done();
  done();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Sign"), 1);
}

TEST(BaseModel, InitReadsConfigBeforeDoneAndReadyRegistersProxyRoutes) {
  Trace trace;
  PlainModel model;
  auto vo = std::make_unique<RecordingVo>(trace);
  // The raw pointer is taken before ownership moves to the model, and it stays valid because
  // moving a unique_ptr does not move the object.
  auto proxy = std::make_unique<RecordingProxy>(trace, vo.get());
  model.RegisterVPC(std::move(vo), std::move(proxy), std::make_unique<RecordingConfig>(trace));
  JsonLiteDB db;
  model.Init(db, [&] { trace.push_back("done"); });
  model.Ready();
  EXPECT_EQ(trace, (Trace{"config", "done", "router"}));
}

TEST(BaseModel, WithoutConfigOrProxyInitStillCallsDoneAndReadyDoesNothing) {
  PlainModel model;
  JsonLiteDB db;
  int done = 0;
  model.Init(db, [&] { done++; });
  model.Ready();
  model.RedSysRegister();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(model.Proxy(), nullptr);
}

TEST(BaseProxy, LoggedOutRequestFailsAtOnceThroughTheValueObjectFirst) {
  TestDriver driver;
  ASSERT_FALSE(INetworkReq::Installed());
  Trace trace;
  RecordingVo vo(trace);
  RecordingProxy proxy(trace, &vo);
  // No network is installed, so the proxy makes up a failed reply itself and sends it along the
  // same path as a real one, giving the value object the failure before the caller.
  Spawn(CallAndRecord(proxy, trace, "SignIn.GetState"));
  driver.Steps(2);
  const std::string offline = LocalizedUtil::t("MOD_NETWORK_START_4");
  EXPECT_EQ(trace, (Trace{"dispatch SignIn.GetState failed", "changed", "caller " + offline}));
}

TEST(BaseProxy, ReplyReachesValueObjectBeforeTheAwaitingCaller) {
  TestDriver driver;
  ScriptedNetwork net;
  Trace trace;
  RecordingVo vo(trace);
  RecordingProxy proxy(trace, &vo);
  Spawn(CallAndRecord(proxy, trace, "TimeBox.Query"));
  driver.Step();
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(net.lastBlock);
  net.Answer();
  // The value object has its reply at once; the caller resumes from the loop.
  EXPECT_EQ(trace, (Trace{"dispatch TimeBox.Query ok", "changed"}));
  driver.Step();
  EXPECT_EQ(trace, (Trace{"dispatch TimeBox.Query ok", "changed", "caller ok"}));
}

TEST(BaseProxy, FailedReplyStillGoesThroughDispatchAndChangeEvent) {
  TestDriver driver;
  ScriptedNetwork net;
  net.error = "no luck";
  Trace trace;
  RecordingVo vo(trace);
  RecordingProxy proxy(trace, &vo);
  Spawn(CallAndRecord(proxy, trace, "Turn.Query"));
  net.Answer();
  driver.Step();
  EXPECT_EQ(trace, (Trace{"dispatch Turn.Query failed", "changed", "caller no luck"}));
}

TEST(BaseProxy, WithoutValueObjectTheCallerStillGetsTheReply) {
  TestDriver driver;
  ScriptedNetwork net;
  Trace trace;
  RecordingProxy proxy(trace, nullptr);
  Spawn(CallAndRecord(proxy, trace, "Rank.List"));
  net.Answer();
  driver.Step();
  EXPECT_EQ(trace, (Trace{"caller ok"}));
}

TEST(BaseProxy, ValueObjectFailureReachesTheCallerInsteadOfTheReply) {
  TestDriver driver;
  ScriptedNetwork net;
  Trace trace;
  RecordingVo vo(trace);
  vo.throwOnDispatch = true;
  RecordingProxy proxy(trace, &vo);
  Spawn(CallAndRecord(proxy, trace, "Sign.Get"));
  net.Answer();
  driver.Step();
  // "changed" is missing because the exception leaves the value object before the change event is
  // raised, and the await then throws it to the caller.
  EXPECT_EQ(trace, (Trace{"dispatch Sign.Get ok", "caller error bad reply"}));
}

TEST(BaseProxy, ReplyAfterTheProxyDiedUpdatesNothing) {
  TestDriver driver;
  ScriptedNetwork net;
  Trace trace;
  RecordingVo vo(trace);
  auto proxy = std::make_unique<RecordingProxy>(trace, &vo);
  auto call = [](BaseProxy& p) -> Task<void> { (void)co_await p.Req("A.B", nullptr); };
  // The token ties the coroutine to the proxy's lifetime. Once the proxy is reset, the late answer
  // neither dispatches to the value object, which is still alive, nor resumes the call.
  Spawn(call(*proxy), proxy->Token());
  proxy.reset();
  net.Answer();
  driver.Steps(2);
  EXPECT_TRUE(trace.empty());
}

TEST(BaseProxy, DefaultOpenQueryFinishesAndSignalsOnce) {
  TestDriver driver;
  Trace trace;
  RecordingProxy proxy(trace, nullptr);
  EXPECT_FALSE(proxy.IsQueryFinish);
  Spawn(proxy._OpenQuery());
  EXPECT_TRUE(proxy.IsQueryFinish);
  EXPECT_TRUE(proxy.OpenQuery_ARE.IsSet());
  int woken = 0;
  // The coroutines read their captures through this lambda object, so it has to stay alive while
  // they are suspended.
  auto wait = [&]() -> Task<void> {
    co_await proxy.OpenQuery_ARE.WaitOne();
    woken++;
  };
  Spawn(wait());
  Spawn(wait());
  driver.Steps(2);
  // Auto-reset: one signal lets one waiter through.
  EXPECT_EQ(woken, 1);
  EXPECT_FALSE(proxy.OpenQuery_ARE.IsSet());
  // A second signal lets the remaining waiter through, which brings the count to 2.
  Spawn(proxy._OpenQuery());
  driver.Steps(2);
  EXPECT_EQ(woken, 2);
}

TEST(BaseProxy, FailingOpenQueryLeavesTheFlagAndEventUnchanged) {
  TestDriver driver;
  class Failing : public BaseProxy {
   public:
    BaseVO* GetVo() override { return nullptr; }
    Task<void> OpenQuery() override {
      throw std::runtime_error("down");
      // Never reached, but it makes the function a coroutine, so the exception is raised when the
      // task runs and not kept out of _OpenQuery's reach.
      co_return;
    }
  } proxy;
  LogCapture log;
  Spawn(proxy._OpenQuery());
  driver.Step();
  EXPECT_FALSE(proxy.IsQueryFinish);
  EXPECT_FALSE(proxy.OpenQuery_ARE.IsSet());
}

TEST(RedPointSystem, OneTestPerKindLaterReplacesEarlier) {
  RedPointSystem::RedPointRegister(RedPointEnum::Sign, [] { return false; });
  RedPointSystem::RedPointRegister(RedPointEnum::Sign, [] { return true; });
  // The None kind is refused, so HasTest stays false for it even after this call.
  RedPointSystem::RedPointRegister(RedPointEnum::None, [] { return true; });
  EXPECT_TRUE(RedPointSystem::Evaluate(RedPointEnum::Sign));
  EXPECT_FALSE(RedPointSystem::HasTest(RedPointEnum::None));
  RedPointSystem::RedPointRegister(RedPointEnum::TimeGift,
                                   []() -> bool { throw std::runtime_error("x"); });
  LogCapture log;
  // A test that throws counts as not lit, and its exception ends up as one logged error instead of
  // reaching the caller.
  EXPECT_FALSE(RedPointSystem::Evaluate(RedPointEnum::TimeGift));
  EXPECT_EQ(log.Count(LogLevel::Error, "red point"), 1);
}
