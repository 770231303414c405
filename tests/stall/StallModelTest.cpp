/*
 * Runs StallModel against a RecordingNetwork, which keeps each call and answers it by action name
 * from the results or errors a test has set, so no server is needed. Most tests start a model call
 * through Keep, step the driver so the reply is applied, and then look at the recorded calls, the
 * reply and model.Vo(). An entry in errors wins over one in results for the same action. The
 * reconnect tests share one connect event and need a live ClientScope, declared before the model
 * so that it outlives it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameInfo.h"
#include "core/client/EventManager.h"
#include "core/links/ClientLink.h"
#include "core/links/Events.h"
#include "core/links/IStallModel.h"
#include "core/support/RecordingNetwork.h"
#include "engine/GameEnums.h"
#include "engine/TimeOption.h"
#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"
#include "stall/StallModel.h"
#include "stall/StallModules.h"

using namespace xq::stall;
using xq::board::GameInfo;
using xq::board::StallDeskInfo;
using xq::core::ClientEvent;
using xq::core::ClientLink;
using xq::core::EventManager;
using xq::core::IStallModel;
using xq::core::NeighbourFactories;
using xq::engine::TimeOption;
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

// Every desk carries its clock rule; desk 5 is being played.
const char* kStall = R"({"id": 7, "owner": 3, "title": "t", "ownerName": "m", "createTime": 1,
  "notice": "n", "desks": [
  {"index": 1, "id": 5, "stallId": 7, "validTime": 0, "passwd": "abc", "totalTime": 600,
   "stepTime": 60, "countDown": 30, "stepAdd": 5,
   "desk": {"id": 5, "state": 2, "mode": 3, "watcher": 2}},
  {"index": 2, "id": 6, "stallId": 7, "validTime": 0, "totalTime": 900, "stepTime": 120,
   "countDown": 60, "stepAdd": 0},
  {"index": 1, "id": 5, "stallId": 7, "validTime": 0, "passwd": "later", "totalTime": 1,
   "stepTime": 1, "countDown": 1, "stepAdd": 1}]})";

// Event calls pass only while a client exists; its end empties the registry.
struct ClientScope {
  ClientScope() { ClientLink::SetClientExists(true); }
  ~ClientScope() { ClientLink::SetClientExists(false); }
};

// Keeps the reply; a reply the stall state could not apply fails the call.
Task<void> Keep(Task<RPCResp> call, RPCResp& out, int* failed = nullptr) {
  // When the call throws, out keeps the value it had before. Without a counter the exception is
  // swallowed, so tests that expect one pass failed.
  try {
    out = co_await std::move(call);
  } catch (const std::exception&) {
    if (failed) ++*failed;
  }
}

}  // namespace

TEST(StallModel, InitIsAtOnceAndThereAreNoLoginOrOpenQueries) {
  TestDriver driver;
  RecordingNetwork net;
  StallModel model;
  ASSERT_NE(model.BaseModel::Config(), nullptr);
  int done = 0;
  // The callback must have run before Init returns: the count is checked with no driver step in
  // between.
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
    std::optional<std::string> passwd;
    TimeOption rule;
    bool playing;  // the record holds the desk's state
  };
  // Desk 5 is listed twice in kStall. Its password "abc" and rule 600/60/30/5, not "later" and
  // 1/1/1/1, show that the first entry wins. Desk 6 has no "passwd" field, which reads as no
  // password rather than an empty one.
  const Case cases[] = {{5, true, "abc", {600, 60, 30, 5}, true},
                        {6, true, std::nullopt, {900, 120, 60, 0}, false},
                        {4, false, std::nullopt, {}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desk);
    std::shared_ptr<StallDeskInfo> desk = model.DeskByID(c.desk);
    EXPECT_EQ(desk != nullptr, c.found);
    EXPECT_EQ(model.HasDesk(c.desk), c.found);
    // A desk that is not found comes back as null, so there is nothing more to compare.
    if (!desk) continue;
    EXPECT_EQ(desk->ID, c.desk);
    EXPECT_EQ(desk->Passwd, c.passwd);
    EXPECT_EQ(desk->TimeOption, c.rule);
    // An assertion that stops the test, because the next lines read through DeskInfo.
    ASSERT_EQ(desk->DeskInfo != nullptr, c.playing);
    if (c.playing) {
      EXPECT_EQ(desk->DeskInfo->id, c.desk);
      EXPECT_EQ(desk->DeskInfo->state, xq::engine::GameState::Playing);
    }
  }
}

TEST(StallModel, AStallGameKeepsTheStallsOwnDeskRecord) {
  TestDriver driver;
  RecordingNetwork net;
  StallModel model;
  net.results["ChessStall.Enter"] = JToken::Parse(kStall);
  RPCResp resp;
  Spawn(Keep(model.EnterStall(7), resp));
  driver.Steps(2);
  auto desk = model.DeskByID(6);
  ASSERT_TRUE(desk);
  EXPECT_EQ(model.DeskByID(6), desk);  // the same record each time
  // The game holds the stall's record itself, not a copy. It therefore shows the new rule
  // 300/30/20/0 at once, though it was made while the desk still had 900/120/60/0.
  GameInfo game = GameInfo::StallGame(desk);
  EXPECT_EQ(game.StallDeskInfo, desk);
  desk->TimeOption = TimeOption(300, 30, 20, 0);  // as the stall's setting push does
  EXPECT_EQ(game.TimeOption(), TimeOption(300, 30, 20, 0));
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

  const std::string head =
      R"({"id": 8, "owner": 3, "title": "t", "ownerName": "m", "createTime": 1, "notice": "n",)";
  // Each text breaks in one way, from a missing desk id to a game state outside the known range.
  // The last one has no desks to fail on, so the stall's own fields must be what stops it.
  const std::string unreadable[] = {
      head + R"("desks": [{"passwd": "x"}]})",                          // no desk id
      head + R"("desks": [{"index": 1, "id": 1, "stallId": 8, "validTime": 0,
          "totalTime": 600}]})",                                        // no full clock rule
      head + R"("desks": [{"index": 1, "id": 1, "stallId": 8, "validTime": 0, "totalTime": 600,
          "stepTime": 60, "countDown": 30, "stepAdd": 5,
          "desk": {"id": 1, "state": 9, "mode": 3, "watcher": 0}}]})",  // bad state
      R"({"id": 8, "desks": []})",                                      // no stall fields
  };
  for (const std::string& stall : unreadable) {
    SCOPED_TRACE(stall);
    net.results["ChessStall.Enter"] = JToken::Parse(stall);
    int failed = 0;
    Spawn(Keep(model.EnterStall(8), resp, &failed));
    driver.Steps(2);
    EXPECT_EQ(failed, 1);  // the call fails with the reading error
    // The whole reply is read before anything is stored. Stall 7 stays current and no half-read
    // stall 8 is left in the list.
    EXPECT_EQ(model.NowStallID(), 7);
    EXPECT_FALSE(model.Vo().Stalls.count(8));
  }

  // A refusal is not an exception: the reply comes back normally with its error text, and the
  // current stall stays as it was.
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
  // The failed join must still complete and hand its reply to the caller. The sent JSON is
  // compared as text, so the order of id and passwd counts too.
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
  // Stands in for a view and records each time the model asks for a redraw, with or without a
  // successful entry.
  EventManager::EventOnMemberEnter.Register([&](auto&, auto&) { trace.push_back("redraw"); });

  kEvtConnect.Trigger();  // in no stall: nothing to re-enter
  driver.Steps(2);
  EXPECT_TRUE(net.calls.empty());
  EXPECT_TRUE(trace.empty());

  net.results["ChessStall.Enter"] = JToken::Parse(kStall);
  RPCResp resp;
  Spawn(Keep(model.EnterStall(7), resp));
  driver.Steps(2);
  // Dropped so that the checks below see only the call caused by the connect event.
  net.calls.clear();

  // The good result for this action is still set, but the error takes its place, so this re-entry
  // is refused.
  net.errors["ChessStall.Enter"] = "server restarting";
  kEvtConnect.Trigger();
  driver.Steps(2);
  ASSERT_EQ(net.Actions(), (Actions{"ChessStall.Enter"}));
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"id":7})");
  // Once from the refused reply, once after it.
  EXPECT_EQ(trace, (Actions{"redraw", "redraw"}));
  EXPECT_EQ(model.Vo().LastStallId, 7);  // a refused re-entry is tried again next time

  // LastStallId survives Destroy. The silence after the next event therefore comes from the
  // removed listener and not from having no stall to enter.
  model.Destroy();
  EXPECT_FALSE(model.Vo().NowStall);
  EXPECT_EQ(model.Vo().LastStallId, 7);
  EXPECT_EQ(xq::core::Events::Ins().ListenerCount(kEvtConnect), 0u);
  net.calls.clear();
  kEvtConnect.Trigger();
  driver.Steps(2);
  EXPECT_TRUE(net.calls.empty());
}

TEST(StallModel, WithoutAConnectEventReadySaysSo) {
  LogCapture log;
  StallModel model;
  // Built without a connect event, the model has nothing to listen to; Ready goes on and logs one
  // warning.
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
  // The factory only builds the module; listening starts with Ready.
  stall->Ready();
  EXPECT_EQ(xq::core::Events::Ins().ListenerCount(kEvtConnect), 1u);
  // No Destroy call here: letting go of the module must remove its listener as well. The event
  // outlives each test, so a listener left behind would still be called in later ones.
  module.reset();
  EXPECT_EQ(xq::core::Events::Ins().ListenerCount(kEvtConnect), 0u);
}
