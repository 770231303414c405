/*
 * Takes the shop's models through their life against in-memory tables and a recording network, and
 * checks what they send, which change events they fire and what they report afterwards. A case
 * table states what is expected of a model, and one loop runs the cases through Init, Ready, the
 * queries, badge registration and Destroy, in that order. The other tests pin single rules:
 * reading table ids, counting down VIP time, a skin flag with three states, and the factories.
 * Events and badge tests are kept in static registries, so the tests register what they depend on
 * instead of assuming an empty start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client/EventManager.h"
#include "core/client/RedPointSystem.h"
#include "core/links/ClientEvent.h"
#include "core/links/ClientLink.h"
#include "core/links/IFirstPayModel.h"
#include "core/links/INewYearSignModel.h"
#include "core/links/IVipModel.h"
#include "core/support/RecordingNetwork.h"
#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"
#include "shop/IdTableConfig.h"
#include "shop/ShopModules.h"
#include "shop/events/AvatarFrameModel.h"
#include "shop/events/FirstPayModel.h"
#include "shop/events/FlashSalesModel.h"
#include "shop/events/LuckyTurnModel.h"
#include "shop/events/NewYearSignModel.h"
#include "shop/events/OnlineGiftModel.h"
#include "shop/events/OwnedRedPoint.h"
#include "shop/events/SignModel.h"
#include "shop/events/TimeBoxModel.h"
#include "shop/vip/VipModel.h"

using namespace xq::shop;
using xq::core::BaseModel;
using xq::core::ClientEvent;
using xq::core::ClientLink;
using xq::core::EventManager;
using xq::core::NeighbourFactories;
using xq::core::RedPointEnum;
using xq::core::RedPointSystem;
using xq::framework::JsonLiteDB;
using xq::json::JToken;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;
using xq::runtime::TestDriver;
using Actions = std::vector<std::string>;

namespace {

// Event calls pass only while a client exists; its end empties the registry.
struct ClientScope {
  ClientScope() { ClientLink::SetClientExists(true); }
  ~ClientScope() { ClientLink::SetClientExists(false); }
};

// Every table of the shop models, two rows each.
const char* kTables = R"({
  "VIP": {"Columns": ["ID"], "Values": [[1], [2]]},
  "FirstPay": {"Columns": ["ID"], "Values": [[1], [2]]},
  "TimeBox": {"Columns": ["ID"], "Values": [[1], [2]]},
  "LuckyTurn": {"Columns": ["ID"], "Values": [[1], [2]]},
  "FlashSales": {"Columns": ["ID"], "Values": [[1], [2]]},
  "Frame": {"Columns": ["ID", "Desc"], "Values": [[3001, "a"], [3002, "b"]]}
})";

// The loop evaluates these five kinds for every model. RedPointEnum::None is not among them, so a
// model whose badge is None must leave all five as they were.
const RedPointEnum kKinds[] = {RedPointEnum::Sign, RedPointEnum::TimeGift, RedPointEnum::LuckyTurn,
                               RedPointEnum::OnlineGift, RedPointEnum::NewYearSign};

// One row of expectations. The action lists are compared whole, so order and repeats count, and an
// empty list means that nothing may be sent at that moment.
struct ModelCase {
  const char* name;
  std::function<std::unique_ptr<BaseModel>()> make;
  const char* table;  // null: no config
  Actions login;
  Actions open;
  RedPointEnum badge;
  const ClientEvent* changed;  // fired after every reply, or null
};

// Wraps construction in a function, so a model comes into being only when the loop asks for it,
// with the test driver and the client already in place.
template <class M>
std::function<std::unique_ptr<BaseModel>()> Make() {
  return [] { return std::make_unique<M>(); };
}

// The list is built at the first call and then shared by reference. A new model is covered by
// adding a row here; a new badge kind also has to go into kKinds.
const std::vector<ModelCase>& Models() {
  static const std::vector<ModelCase> cases = {
      {"Sign",
       Make<SignModel>(),
       nullptr,
       {"SignIn.GetState"},
       {},
       RedPointEnum::Sign,
       &EventManager::Sign_DataChange},
      {"TimeBox",
       Make<TimeBoxModel>(),
       "TimeBox",
       {"TimeBox.Query"},
       {},
       RedPointEnum::TimeGift,
       nullptr},
      {"OnlineGift",
       Make<OnlineGiftModel>(),
       nullptr,
       {},
       {"OnlineGift.Query"},
       RedPointEnum::OnlineGift,
       &EventManager::OnlineGift_OnDataChanged},
      {"LuckyTurn",
       Make<LuckyTurnModel>(),
       "LuckyTurn",
       {"Turn.Query"},
       {},
       RedPointEnum::LuckyTurn,
       nullptr},
      {"FlashSales",
       Make<FlashSalesModel>(),
       "FlashSales",
       {},
       {"FlashSales.Query"},
       RedPointEnum::None,
       nullptr},
      {"FirstPay", Make<FirstPayModel>(), "FirstPay", {}, {}, RedPointEnum::None, nullptr},
      {"VIP", Make<VipModel>(), "VIP", {}, {}, RedPointEnum::None, nullptr},
      {"NewYearSign",
       Make<NewYearSignModel>(),
       nullptr,
       {"NewYearsSign.Query"},
       {},
       RedPointEnum::NewYearSign,
       &EventManager::newYearSign_RefreshNewYearsSign},
  };
  return cases;
}

}  // namespace

TEST(ShopModels, EachReadsItsTableSendsItsQueriesAndRegistersItsBadge) {
  TestDriver driver;
  ClientScope client;
  RecordingNetwork net;
  JsonLiteDB db;
  ASSERT_TRUE(db.Load(kTables));
  for (const auto& c : Models()) {
    SCOPED_TRACE(c.name);
    auto model = c.make();
    ASSERT_NE(model->Vo(), nullptr);
    ASSERT_NE(model->Proxy(), nullptr);
    // The proxy must hold the model's own record. With a second one, replies would be written
    // where the model never reads them.
    EXPECT_EQ(model->Proxy()->GetVo(), model->Vo());
    // Compared as two booleans, so a config that appears where none is expected fails just like a
    // missing one.
    ASSERT_EQ(model->Config() != nullptr, c.table != nullptr);
    int done = 0;
    model->Init(db, [&] { done++; });
    // Checked straight after Init with no driver step between, so done has to run before Init
    // returns, and exactly once.
    EXPECT_EQ(done, 1);
    if (c.table) {
      auto* config = dynamic_cast<IdTableConfig*>(model->Config());
      ASSERT_NE(config, nullptr);
      EXPECT_EQ(config->Table(), c.table);
      // The ids come from the two rows of kTables, in row order.
      EXPECT_EQ(config->IDs(), (std::vector<int32_t>{1, 2}));
    }
    model->Ready();

    int changed = 0;
    // The handler refers to this pass's counter and stays registered after the pass, so two cases
    // must not share an event. The end of ClientScope drops the handlers.
    if (c.changed) c.changed->Register([&](auto&, auto&) { changed++; });
    auto q = RunQueries(*model->Proxy(), net, driver);
    EXPECT_EQ(q.login, c.login);
    EXPECT_EQ(q.open, c.open);
    EXPECT_TRUE(q.openFinished);
    if (c.changed) {
      // The cases with an event send one query in all, either at login or on opening, so one reply
      // must give exactly one event.
      EXPECT_EQ(changed, 1);
    }

    // Stand-in tests that answer true show which kind the model replaces.
    for (auto kind : kKinds) RedPointSystem::RedPointRegister(kind, [] { return true; });
    model->RedSysRegister();
    model->RedSysRegister();  // after every login: replaces, never adds
    for (auto kind : kKinds) {
      SCOPED_TRACE(static_cast<int>(kind));
      EXPECT_EQ(RedPointSystem::Evaluate(kind), kind != c.badge);
    }
    model->Destroy();
    for (auto kind : kKinds) EXPECT_EQ(RedPointSystem::Evaluate(kind), kind != c.badge);
  }
}

TEST(ShopModels, BadgeTestOfAGoneModelAnswersFalse) {
  auto owner = std::make_shared<int>(0);
  // The inner test always answers true, so the later false can only come from the owner being
  // gone. The registration must not keep the owner alive, or the reset below would change nothing.
  RegisterOwnedRedPoint(RedPointEnum::Sign, owner, [] { return true; });
  EXPECT_TRUE(RedPointSystem::Evaluate(RedPointEnum::Sign));
  owner.reset();
  EXPECT_FALSE(RedPointSystem::Evaluate(RedPointEnum::Sign));
}

TEST(ShopModels, TableRowsWithoutANumericIdAreLeftOutAndLogged) {
  LogCapture log;
  JsonLiteDB db;
  ASSERT_TRUE(db.Load(R"({"VIP": {"Columns": ["ID"], "Values": [[1], ["x"], [], [3.0]]},
                          "TimeBox": {"Columns": ["StartTime"], "Values": [[12]]}})"));
  // 3.0 counts as the id 3. The text "x" and the empty row are the two that are dropped, and each
  // gives one error; the good rows around them are kept.
  EXPECT_EQ(IdTableConfig::ReadIds(db, "VIP"), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(log.Count(LogLevel::Error, "left out"), 2);
  // A table whose rows have no id of their own is keyed by row.
  EXPECT_EQ(IdTableConfig::ReadIds(db, "TimeBox"), (std::vector<int32_t>{1}));
  EXPECT_EQ(log.Count(LogLevel::Error, "TimeBox"), 0);
  // This database holds no "Frame" table. The result is an empty list and a single error, not a
  // failure.
  EXPECT_TRUE(IdTableConfig::ReadIds(db, "Frame").empty());
  EXPECT_EQ(log.Count(LogLevel::Error, "Frame is missing"), 1);
}

TEST(AvatarFrameModel, InitReadsTheFrameTableAndCallsDone) {
  JsonLiteDB db;
  ASSERT_TRUE(db.Load(kTables));
  AvatarFrameModel frames;
  int done = 0;
  frames.Init(db, [&] { done++; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(frames.FrameIDs(), (std::vector<int32_t>{3001, 3002}));

  LogCapture log;
  AvatarFrameModel none;
  // A database without the table still has to call done, so whoever waits for it can go on. The
  // counter is shared with the first model and therefore goes from 1 to 2.
  none.Init(JsonLiteDB(), [&] { done++; });
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(none.FrameIDs().empty());
}

// The time left is the reported seconds minus the device seconds since the report, held between 0
// and the largest int64. So 3600 after 3599 seconds leaves 1, and after 90000 seconds it leaves 0,
// not a negative number.
TEST(VipModel, TimeLeftIsTheReportMinusDeviceSecondsSinceIt) {
  TestDriver driver;
  struct Case {
    const char* result;
    double after;  // device seconds since the report
    int64_t left;
  };
  const int64_t top = std::numeric_limits<int64_t>::max();
  const Case cases[] = {
      {R"({"vip": 3600})", 0, 3600},
      {R"({"vip": 3600})", 3599, 1},
      {R"({"vip": 3600})", 3600, 0},
      {R"({"vip": 3600})", 90000, 0},
      {R"({"vip": 3600})", -100, 3700},  // the device clock was set back
      {R"({"vip": 0})", 0, 0},
      {R"({"coin": 5})", 0, 0},  // no "vip": no VIP time
      {"[]", 0, 0},              // a result that is not an object
      {R"({"vip": -50})", 0, 0},
      {R"({"vip": 9223372036854775807})", -10, top},  // saturates, never wraps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.result) + " after " + std::to_string(c.after));
    VipModel vip;
    EXPECT_FALSE(vip.IsVip());
    const int64_t at = driver.clock().UnixSeconds();
    // The reply carries neither a request nor an error, so the outcome depends on the result
    // alone.
    xq::framework::RPCResp resp(nullptr, std::nullopt, JToken::Parse(c.result), nullptr);
    vip.VipVo().RewardInfo(resp);
    EXPECT_EQ(vip.Vo().RefreshTime, at);
    driver.clock().Advance(c.after);
    EXPECT_EQ(vip.DurationTime(), c.left);
    EXPECT_EQ(vip.IsVip(), c.left > 0);
    // Undoes the advance, so every case starts from the same clock reading, including those that
    // moved it backwards.
    driver.clock().Advance(-c.after);
  }
}

// The answer has three states: none before the first granted reply, then true or false.
TEST(NewYearSignModel, ChangeSkinIsNoneUntilTheQueryAnswers) {
  TestDriver driver;
  RecordingNetwork net;
  NewYearSignModel model;
  EXPECT_FALSE(model.InfoChangeSkin().has_value());

  net.errors["NewYearsSign.Query"] = "later";
  RunQueries(model.Proxy(), net, driver);
  EXPECT_FALSE(model.InfoChangeSkin().has_value());

  net.errors.clear();
  net.results["NewYearsSign.Query"] = JToken::Parse(R"({"changeSkin": true})");
  RunQueries(model.Proxy(), net, driver);
  EXPECT_EQ(model.InfoChangeSkin(), true);

  net.errors["NewYearsSign.Query"] = "later";
  RunQueries(model.Proxy(), net, driver);
  EXPECT_EQ(model.InfoChangeSkin(), true);  // a failed reply keeps the record

  net.errors.clear();
  // A granted reply without the key counts as false. It overwrites the earlier true and does not
  // go back to none.
  net.results["NewYearsSign.Query"] = JToken::Parse("{}");
  RunQueries(model.Proxy(), net, driver);
  EXPECT_EQ(model.InfoChangeSkin(), false);
}

TEST(ShopModules, LayerFillsItsFactoriesWithTheRightModules) {
  NeighbourFactories f;
  AddShopModules(f);
  ASSERT_TRUE(f.Activity && f.TimeBox && f.OnlineGift && f.LuckyTurn && f.FlashSales && f.Sign &&
              f.FirstPay && f.VIP && f.NewYearSign && f.AvatarFrame);
  // These slots do not belong to the shop layer, so AddShopModules must leave them empty.
  EXPECT_FALSE(f.Stall || f.EndGame || f.Season || f.WatchGame || f.Rank);
  // The factories are called and their products cast to the expected type, which catches two slots
  // that were filled with each other's module.
  EXPECT_NE(dynamic_cast<xq::core::IVipModel*>(f.VIP().get()), nullptr);
  EXPECT_NE(dynamic_cast<xq::core::IFirstPayModel*>(f.FirstPay().get()), nullptr);
  EXPECT_NE(dynamic_cast<xq::core::INewYearSignModel*>(f.NewYearSign().get()), nullptr);
  EXPECT_NE(dynamic_cast<AvatarFrameModel*>(f.AvatarFrame().get()), nullptr);
  EXPECT_NE(dynamic_cast<SignModel*>(f.Sign().get()), nullptr);
  EXPECT_NE(dynamic_cast<LuckyTurnModel*>(f.LuckyTurn().get()), nullptr);
}
