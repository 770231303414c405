/*
 * Checks the EndGame and WatchGame models without a screen: how they start, what they send and how
 * the factories hand them out. A table drives the shared start-up test, in which each model is
 * initialised, made ready and asked for its queries over a recording network. The other tests
 * follow one query through success and failure, and look at which factory slots the layer fills.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client/EventManager.h"
#include "core/links/ClientLink.h"
#include "core/support/RecordingNetwork.h"
#include "framework/configdb/JsonLiteDB.h"
#include "game/GameModules.h"
#include "game/endgame/EndGameModel.h"
#include "game/watch/WatchGameModel.h"

using namespace xq::game;
using xq::core::BaseModel;
using xq::core::ClientLink;
using xq::core::EventManager;
using xq::core::NeighbourFactories;
using xq::framework::JsonLiteDB;
using xq::json::JToken;
using xq::runtime::TestDriver;
using Actions = std::vector<std::string>;

namespace {

struct ModelCase {
  const char* name;
  std::unique_ptr<BaseModel> (*make)();
  bool hasConfig;
  Actions login;
  Actions open;
};

const ModelCase kModels[] = {
    {"EndGame",
     []() -> std::unique_ptr<BaseModel> { return std::make_unique<EndGameModel>(); },
     true,
     {},
     {"EndGame.Query"}},
    {"WatchGame",
     []() -> std::unique_ptr<BaseModel> { return std::make_unique<WatchGameModel>(); },
     true,
     {},
     {}},
};

// Event calls pass only while a client exists.
struct ClientScope {
  ClientScope() { ClientLink::SetClientExists(true); }
  ~ClientScope() { ClientLink::SetClientExists(false); }
};

}  // namespace

TEST(GameModules, EachModelInitsAtOnceAndSendsOnlyItsOwnQueries) {
  TestDriver driver;
  RecordingNetwork net;
  JsonLiteDB db;
  for (const auto& c : kModels) {
    SCOPED_TRACE(c.name);
    auto model = c.make();
    ASSERT_NE(model->Vo(), nullptr);
    ASSERT_NE(model->Proxy(), nullptr);
    EXPECT_EQ(model->Config() != nullptr, c.hasConfig);
    EXPECT_EQ(model->Proxy()->GetVo(), model->Vo());
    int done = 0;
    model->Init(db, [&] { done++; });
    // Init calls back before it returns: no driver step has run yet, so a model that put its work
    // off would leave done at 0.
    EXPECT_EQ(done, 1);
    model->Ready();
    auto q = RunQueries(*model->Proxy(), net, driver);
    EXPECT_EQ(q.login, c.login);
    EXPECT_EQ(q.open, c.open);
    EXPECT_TRUE(q.openFinished);
  }
}

TEST(GameModules, EndGameQueryResultIsKeptAndAnnouncedOnlyOnSuccess) {
  TestDriver driver;
  ClientScope client;
  RecordingNetwork net;
  EndGameModel model;
  int announced = 0;
  // The handler only counts, so after one good and one failed query the total must be 1.
  EventManager::EndGame_GetEndInfoEvent.Register([&](auto&, auto&) { announced++; });

  net.results["EndGame.Query"] = JToken::Parse(
      R"({"day":3,"chessboard":"{\"FEN\":\"4k4/9/9/9/9/9/9/9/9/4K4 w\"}","dailyTotal":3,)"
      R"("dailyTimes":0,"joinCount":1,"passCount":0,"localPass":0})");
  xq::runtime::Spawn(model.Proxy()._OpenQuery());
  driver.Steps(2);
  EXPECT_EQ(model.Vo().Day, 3);

  // The same query now fails. Day must stay 3 from the first answer, and the handler must not run
  // again.
  net.errors["EndGame.Query"] = "busy";
  xq::runtime::Spawn(model.Proxy()._OpenQuery());
  driver.Steps(2);
  EXPECT_EQ(model.Vo().Day, 3);
  EXPECT_EQ(announced, 1);
}

TEST(GameModules, LayerFillsItsFactoriesWithTheRightModels) {
  NeighbourFactories f;
  AddGameModules(f);
  ASSERT_TRUE(f.EndGame && f.WatchGame);
  EXPECT_NE(dynamic_cast<EndGameModel*>(f.EndGame().get()), nullptr);
  EXPECT_NE(dynamic_cast<WatchGameModel*>(f.WatchGame().get()), nullptr);
  // The layer fills its own two slots and leaves these empty.
  EXPECT_FALSE(f.Stall || f.VIP || f.Season);
}
