#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ClientLink.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/IStallModel.h"
#include "core/support/RecordingNetwork.h"
#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"
#include "stall/StallModel.h"
#include "stall/StallModules.h"

using namespace xq::stall;
using xq::core::ClientEvent;
using xq::core::ClientLink;
using xq::core::EventManager;
using xq::core::IStallModel;
using xq::core::NeighbourFactories;
using xq::framework::JsonLiteDB;
using xq::framework::RPCResp;
using xq::json::JToken;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::Spawn;
using xq::runtime::Task;
using xq::runtime::TestDriver;
using Actions = std::vector<std::string>;

namespace {

// Stands in for the network module's event after every successful login.
const ClientEvent kEvtConnect{"EvtConnect"};

const char* kStall = R"({"id": 7, "title": "t",
  "desks": [{"id": 5, "passwd": "abc"}, {"id": 6}, {"id": 5, "passwd": "later"}]})";

// Event calls pass only while a client exists; its end empties the registry.
struct ClientScope {
  ClientScope() { ClientLink::SetClientExists(true); }
  ~ClientScope() { ClientLink::SetClientExists(false); }
};

Task<void> Keep(Task<RPCResp> call, RPCResp& out) { out = co_await std::move(call); }

}  // namespace

TEST(StallModel, InitIsAtOnceAndThereAreNoLoginOrOpenQueries) {
  TestDriver driver;
  RecordingNetwork net;
  StallModel model;
  ASSERT_NE(model.BaseModel::Config(), nullptr);
  int done = 0;
  model.Init(JsonLiteDB(), [&] { done++; });
  EXPECT_EQ(done, 1);
  auto q = RunQueries(model.Proxy(), net, driver);
  EXPECT_TRUE(q.login.empty());
  EXPECT_TRUE(q.open.empty());
}

TEST(StallModel, EnteringAStallMakesItCurrentAndItsDesksFindable) {
  TestDriver driver;
  RecordingNetwork net;
  StallModel model;
  net.results["ChessStall.Enter"] = JToken::Parse(kStall);
  RPCResp resp;
  Spawn(Keep(model.EnterStall(7), resp));
  driver.Steps(2);
  ASSERT_EQ(net.calls.size(), 1u);
  EXPECT_EQ(net.calls[0].action, "ChessStall.Enter");
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"id":7})");
  EXPECT_TRUE(resp.Success());
  ASSERT_TRUE(model.Vo().NowStall);
  EXPECT_EQ(model.NowStallID(), 7);

  struct Case {
    int32_t desk;
    bool found;
    const char* passwd;
  };
  const Case cases[] = {{5, true, "abc"}, {6, true, nullptr}, {4, false, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desk);
    auto desk = model.DeskByID(c.desk);
    EXPECT_EQ(desk != nullptr, c.found);
    EXPECT_EQ(model.HasDesk(c.desk), c.found);
    if (!desk) continue;
    EXPECT_EQ(desk->ID, c.desk);
    EXPECT_EQ(desk->Passwd.has_value(), c.passwd != nullptr);
    if (c.passwd) {
      EXPECT_EQ(*desk->Passwd, c.passwd);
    }
  }
}

TEST(StallModel, FailedOrUnreadableEnterKeepsTheCurrentStall) {
  TestDriver driver;
  RecordingNetwork net;
  StallModel model;
  EXPECT_EQ(model.DeskByID(5), nullptr);  // no stall entered yet
  net.results["ChessStall.Enter"] = JToken::Parse(kStall);
  RPCResp resp;
  Spawn(Keep(model.EnterStall(7), resp));
  driver.Steps(2);

  LogCapture log;
  net.results["ChessStall.Enter"] = JToken::Parse(R"({"id": 8, "desks": [{"passwd": "x"}]})");
  Spawn(Keep(model.EnterStall(8), resp));
  driver.Steps(2);
  EXPECT_EQ(model.NowStallID(), 7);
  EXPECT_EQ(log.Count(LogLevel::Error, "not a stall"), 1);

  net.errors["ChessStall.Enter"] = "no such stall";
  Spawn(Keep(model.EnterStall(9), resp));
  driver.Steps(2);
  EXPECT_FALSE(resp.Success());
  EXPECT_EQ(*resp.Error, "no such stall");
  EXPECT_EQ(model.NowStallID(), 7);
}

TEST(StallModel, JoinDeskSendsIdAndPasswordAndCompletesWithFailures) {
  TestDriver driver;
  RecordingNetwork net;
  StallModel model;
  net.errors["StallDesk.Enter"] = "wrong password";
  RPCResp resp;
  Spawn(Keep(model.JoinDesk(5, "abc"), resp));
  driver.Steps(2);
  ASSERT_EQ(net.calls.size(), 1u);
  EXPECT_EQ(net.calls[0].action, "StallDesk.Enter");
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"id":5,"passwd":"abc"})");
  EXPECT_TRUE(net.calls[0].block);
  ASSERT_FALSE(resp.Success());
  EXPECT_EQ(*resp.Error, "wrong password");
}

TEST(StallModel, EachConnectReEntersTheCurrentStallUntilDestroyed) {
  TestDriver driver;
  ClientScope client;
  RecordingNetwork net;
  StallModel model(&kEvtConnect);
  model.Ready();
  Actions trace;
  EventManager::EventOnMemberEnter.Register([&](auto&, auto&) { trace.push_back("redraw"); });

  kEvtConnect.Trigger();  // in no stall: nothing to re-enter
  driver.Steps(2);
  EXPECT_TRUE(net.calls.empty());
  EXPECT_TRUE(trace.empty());

  net.results["ChessStall.Enter"] = JToken::Parse(kStall);
  RPCResp resp;
  Spawn(Keep(model.EnterStall(7), resp));
  driver.Steps(2);
  net.calls.clear();

  net.errors["ChessStall.Enter"] = "server restarting";
  kEvtConnect.Trigger();
  driver.Steps(2);
  ASSERT_EQ(net.Actions(), (Actions{"ChessStall.Enter"}));
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"id":7})");
  EXPECT_EQ(trace, (Actions{"redraw"}));
  EXPECT_EQ(model.NowStallID(), 7);  // a refused re-entry is tried again next time

  model.Destroy();
  EXPECT_FALSE(model.Vo().NowStall);
  EXPECT_EQ(xq::core::Events::Ins().ListenerCount(kEvtConnect), 0u);
  net.calls.clear();
  kEvtConnect.Trigger();
  driver.Steps(2);
  EXPECT_TRUE(net.calls.empty());
}

TEST(StallModel, WithoutAConnectEventReadySaysSo) {
  LogCapture log;
  StallModel model;
  model.Ready();
  EXPECT_EQ(log.Count(LogLevel::Warning, "not re-entered"), 1);
}

TEST(StallModules, LayerFillsTheStallFactoryWithItsConnectEvent) {
  TestDriver driver;
  ClientScope client;
  NeighbourFactories f;
  AddStallModules(f, &kEvtConnect);
  ASSERT_TRUE(f.Stall);
  auto module = f.Stall();
  auto* stall = dynamic_cast<IStallModel*>(module.get());
  ASSERT_NE(stall, nullptr);
  stall->Ready();
  EXPECT_EQ(xq::core::Events::Ins().ListenerCount(kEvtConnect), 1u);
  module.reset();
  EXPECT_EQ(xq::core::Events::Ins().ListenerCount(kEvtConnect), 0u);
}
