// The VIP module: the time left on the test clock, the videos still needed,
// the packages of the "VIP" table and the grant's reply.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ShopTestSupport.h"
#include "core/client/SystemModule.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/core/Log.h"
#include "shop/vip/VipModel.h"

namespace xq::shop {
namespace {

using framework::RPCReq;
using framework::RPCResp;
using json::JToken;

// Builds a reply as if it had come from the server. A refused one still carries its result, so
// code that ignored the error would be caught applying it.
RPCResp Reply(const char* action, const char* result, bool ok = true) {
  return RPCResp(RPCReq::Make(1, action, nullptr),
                 ok ? std::nullopt : std::optional<std::string>("refused"), JToken::Parse(result),
                 nullptr);
}

// Writes rewards as "IDxAmount", such as "10x1000", so a whole list compares in one line. An item
// without data shows the id 0.
std::vector<std::string> Rewards(const RewardList& list) {
  std::vector<std::string> out;
  for (const auto& r : list) {
    out.push_back(std::to_string(r->Data ? r->Data->ID : 0) + "x" + std::to_string(r->Amount()));
  }
  return out;
}

class Vip : public core::test::ShopFixture {
 protected:
  void SetUp() override {
    // Must be set before Start, which builds the client's modules from these factories.
    moreModules = [](core::NeighbourFactories& n) {
      n.VIP = [] { return std::make_unique<VipModel>(); };
    };
    Start();
    vip = dynamic_cast<VipModel*>(client->VIP);
    ASSERT_NE(vip, nullptr);
  }
  VipModel* vip = nullptr;
};

// Days are cut, not rounded: 2591999 seconds is one second short of 30 days and gives "29". At
// 86399 seconds the text is "0" while VIP still runs, so the day text must not be used to tell
// whether VIP is active.
TEST_F(Vip, DaysLeftAreWholeDaysOfTheTimeLeft) {
  struct Case {
    int64_t seconds;
    const char* days;
  };
  for (const Case& c : {Case{2591999, "29"}, Case{86400, "1"}, Case{86399, "0"}, Case{0, "0"}}) {
    SCOPED_TRACE(c.seconds);
    vip->Vo().RefreshInfo(c.seconds);
    EXPECT_EQ(vip->RemainDayTime(), c.days);
    EXPECT_EQ(vip->IsVip(), c.seconds > 0);
  }
  // The time runs on the device clock from the report.
  vip->Vo().RefreshInfo(3600);
  driver.clock().Advance(3599);
  EXPECT_TRUE(vip->IsVip());
  driver.clock().Advance(1);
  EXPECT_FALSE(vip->IsVip());
  EXPECT_EQ(vip->GetCurTime(), 0);
}

// The number needed is the required videos minus those watched, but at least 1: 5 and 3 leave 2,
// while 5 and 7 would give -2 and leave 1. That last 1 stands for the claim, so with a requirement
// of 1 or 0 the claim is due at once.
TEST_F(Vip, VideosStillNeededStopAtOneAndThenTheClaimIsDue) {
  struct Case {
    int adTimes;
    int watched;
    int remain;
  };
  const Case cases[] = {{5, 0, 5}, {5, 3, 2}, {5, 4, 1}, {5, 7, 1},
                        {1, 0, 1}, {0, 0, 1}, {3, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.adTimes) + "/" + std::to_string(c.watched));
    client->System->VipAdTimes = c.adTimes;
    vip->Config().VipWatchAdTimes = c.watched;
    EXPECT_EQ(vip->RemainTimes(), c.remain);
    EXPECT_EQ(vip->CanGetVip(), c.remain == 1);
  }
}

TEST_F(Vip, WatchedCountSurvivesARestartAndTheResetClearsTheStore) {
  EXPECT_EQ(vip->Config().VipWatchAdTimes, 0);
  vip->Config().VipWatchAdTimes = 3;
  vip->Config().Save();
  // A second config object takes the place of a restarted client: it knows nothing but what Save
  // wrote to the store.
  VipConfig restarted;
  restarted.Load();
  EXPECT_EQ(restarted.VipWatchAdTimes, 3);
  restarted.Reset();
  EXPECT_EQ(restarted.VipWatchAdTimes, 0);
  // Reading with -1 as the default shows that Reset wrote a 0.
  EXPECT_EQ(framework::PlayerPrefsAES::GetInt("VipWatchAdTimes", -1), 0);
}

// Numbers are cut towards zero: 1000.9 becomes 1000, -3.9 becomes -3 and the ID 2.7 becomes 2. The
// last row repeats ID 1; it is logged and dropped, and the first row with that ID stays in force.
TEST_F(Vip, RowsHoldThreeTruncatedRewardsAndBadRowsAreLoggedNotFatal) {
  framework::JsonLiteDB db;
  ASSERT_TRUE(db.Load(R"({"VIP": {"Columns": ["ID", "RewardID1", "RewardAmount1", "RewardID2",
      "RewardAmount2", "RewardID3", "RewardAmount3"], "Values": [
      [1, 10, 1000.9, 20, 2, 21, 2.5],
      [2.7, 11, 5, 22, 1, 10, -3.9],
      [1, 11, 99, 11, 99, 11, 99]]}})"));
  runtime::LogCapture log;
  VipConfig config;
  config.InitConfig(db);
  EXPECT_TRUE(log.Contains("repeats ID 1"));
  ASSERT_EQ(config.Rows().size(), 2u);
  ASSERT_TRUE(config.Rewards(1));
  EXPECT_EQ(Rewards(*config.Rewards(1)), (std::vector<std::string>{"10x1000", "20x2", "21x2"}));
  ASSERT_TRUE(config.Rewards(2));
  EXPECT_EQ(Rewards(*config.Rewards(2)), (std::vector<std::string>{"11x5", "22x1", "10x-3"}));

  // The shipped table's row 1, and a row it lacks: logged, no rewards.
  EXPECT_EQ(Rewards(vip->GerReward(1)), (std::vector<std::string>{"10x1000", "20x2", "21x2"}));
  EXPECT_TRUE(vip->GerReward(99).empty());
  EXPECT_TRUE(log.Contains("VIP has no row 99"));
}

// The amounts in a grant are new totals, not additions: 1500 of item 10 becomes 2500, not 4000.
// The reply goes straight to the record, without the network.
TEST_F(Vip, GrantSetsEachRewardsTotalThenTheTime) {
  LoginBag(R"({"a":{"id":10,"amount":1500},"b":{"id":20,"amount":1}})");
  vip->Proxy().GetVo()->DispatchReq(
      Reply("Business.BuyVipPay", R"({"rewards":[{"id":10,"amount":2500},{"id":20,"amount":3}],)"
                                  R"("vip":259200})"));
  EXPECT_EQ(Amount(10), 2500);
  EXPECT_EQ(Amount(20), 3);
  EXPECT_EQ(vip->GetCurTime(), 259200);

  // A refusal changes neither the items nor the time.
  vip->Proxy().GetVo()->DispatchReq(
      Reply("Business.BuyVipPay", R"({"rewards":[{"id":10,"amount":1}],"vip":0})", /*ok=*/false));
  EXPECT_EQ(Amount(10), 2500);
  EXPECT_EQ(vip->GetCurTime(), 259200);
  // Other actions are not this module's.
  vip->Proxy().GetVo()->DispatchReq(Reply("Business.Buy", R"({"vip":5})"));
  EXPECT_EQ(vip->GetCurTime(), 259200);
  // A granted reply without "vip" ends VIP.
  vip->Proxy().GetVo()->DispatchReq(Reply("Business.BuyVipPay", R"({"rewards":[]})"));
  EXPECT_FALSE(vip->IsVip());
}

}  // namespace
}  // namespace xq::shop
