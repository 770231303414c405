/*
 * These tests drive the once-a-day coin gift of SarroModule against an in-memory prefs store and a
 * clock the test sets. A claim leaves the module through LoginLinks::RequestCoinReward, is parked
 * in the fixture's requests list, and goes on only when the test calls the parked callback. A true
 * answer stores the claim time in the encrypted prefs, and CanGet compares that time with the
 * current day. Modules made by Started() in one test share the same prefs, so making another one
 * plays the part of an app restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/client/Defines.h"
#include "core/login/SarroModule.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/util/DateTimeExt.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/PlayerPrefs.h"

using namespace xq::core;
using xq::framework::DateTime;
using xq::framework::DateTimeExt;
using xq::framework::PlayerPrefsAES;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;

namespace {

// A UTC+8 wall-clock time.
int64_t Beijing(int y, int mo, int d, int h, int mi, int s = 0) {
  return DateTimeExt::ToTimeStamp(DateTime{y, mo, d, h, mi, s});
}

class SarroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xq::framework::ResetSecurityKeys();
    // Key and IV are 16 bytes each, the AES-128 key size and the AES block size. They are set here
    // because test bodies store claim times through PlayerPrefsAES before any module exists.
    xq::framework::AESKey::Set(xq::framework::AESKey::DEFAULT_NAME,
                               {"test-aes-key-16b", "test-aes-iv-16by"});
    // The player module's side: every request is held until the test answers it.
    LoginLinks::Ins().RequestCoinReward = [this](int amount, bool showTip,
                                                 SarroModule::OnDone done) {
      requests.push_back({amount, showTip, std::move(done)});
    };
  }
  void TearDown() override {
    // The lambda captures the fixture, so it has to be unhooked before the fixture is destroyed.
    LoginLinks::Ins().RequestCoinReward = nullptr;
    xq::framework::ResetSecurityKeys();
  }
  void SetNow(int64_t unixSeconds) { driver.clock().SetUnixMillis(unixSeconds * 1000); }
  // Init has to call its callback before it returns, since the flag is checked on the next line.
  // Init also loads the stored claim time, so a test that wants an earlier claim must write it
  // before calling this.
  std::unique_ptr<SarroModule> Started() {
    auto m = std::make_unique<SarroModule>();
    bool done = false;
    m->Init(db, [&] { done = true; });
    EXPECT_TRUE(done);
    return m;
  }
  // The default of -1 tells "nothing stored" apart from a real claim time.
  int64_t Stored() { return PlayerPrefsAES::GetLong(Defines::TodaySarroGetTime, -1); }

  struct Request {
    int amount;
    bool showTip;
    SarroModule::OnDone done;
  };
  xq::runtime::TestDriver driver;
  xq::runtime::ScopedMemoryPrefs prefs;
  xq::framework::JsonLiteDB db;
  std::vector<Request> requests;
};

}  // namespace

TEST_F(SarroTest, CanGetOnceADayWithDaysStartingAtMidnightUtc8) {
  SetNow(Beijing(2026, 5, 1, 12, 0));
  EXPECT_TRUE(Started()->CanGet()) << "no stored claim";

  struct Row {
    int64_t claimed, now;
    bool canGet;
    const char* what;
  };
  // Calendar days decide, not elapsed time: 23:59 to 00:01 is two minutes and opens the gift,
  // while 00:00 to 23:59:59 on one date is almost 24 hours and does not.
  const int64_t lateEvening = Beijing(2026, 5, 1, 23, 59);
  const std::vector<Row> rows = {
      {lateEvening, Beijing(2026, 5, 2, 0, 1), true, "two minutes later, the next day"},
      {lateEvening, Beijing(2026, 5, 2, 0, 0, 0), true, "the first second of the next day"},
      {lateEvening, Beijing(2026, 5, 1, 23, 59, 59), false, "the last second of the same day"},
      {Beijing(2026, 5, 1, 0, 0), Beijing(2026, 5, 1, 23, 59, 59), false, "all of the same day"},
      {Beijing(2026, 4, 20, 9, 0), Beijing(2026, 5, 1, 8, 0), true, "days later"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PlayerPrefsAES::SetLong(Defines::TodaySarroGetTime, r.claimed);
    SetNow(r.now);
    auto m = Started();
    EXPECT_EQ(m->todayClickTime, r.claimed);
    EXPECT_EQ(m->CanGet(), r.canGet);
  }
}

TEST_F(SarroTest, ASuccessfulClaimIsRecordedAndClosesTheDay) {
  SetNow(Beijing(2026, 5, 1, 20, 0));
  auto m = Started();
  std::vector<bool> outcome;
  m->GetReward([&](bool ok) { outcome.push_back(ok); });
  ASSERT_EQ(requests.size(), 1u);
  // The amount is drawn from a half-open range, 500 up to and including 1499.
  EXPECT_GE(requests[0].amount, 500);
  EXPECT_LT(requests[0].amount, 1500);
  EXPECT_TRUE(requests[0].showTip);
  EXPECT_TRUE(outcome.empty()) << "waits for the server";
  EXPECT_TRUE(m->CanGet());
  EXPECT_EQ(Stored(), -1);

  // The clock moves between asking and answering, yet the recorded time stays 20:00:00: the module
  // keeps the moment of the request, not that of the answer.
  driver.clock().Advance(3);
  requests[0].done(true);
  EXPECT_EQ(outcome, std::vector<bool>{true});
  EXPECT_EQ(m->todayClickTime, Beijing(2026, 5, 1, 20, 0));
  EXPECT_EQ(Stored(), m->todayClickTime);
  EXPECT_FALSE(m->CanGet());
  EXPECT_FALSE(Started()->CanGet()) << "kept across restarts";
}

TEST_F(SarroTest, AFailedClaimLeavesTheGiftOpenAndSaysSo) {
  SetNow(Beijing(2026, 5, 1, 20, 0));
  // An older claim is stored first, so the test can see that a failure leaves the old time in
  // place, both in the module and in the prefs.
  PlayerPrefsAES::SetLong(Defines::TodaySarroGetTime, Beijing(2026, 4, 30, 9, 0));
  auto m = Started();
  std::vector<bool> outcome;
  m->GetReward([&](bool ok) { outcome.push_back(ok); });
  ASSERT_EQ(requests.size(), 1u);
  requests[0].done(false);
  EXPECT_EQ(outcome, std::vector<bool>{false});
  EXPECT_TRUE(m->CanGet());
  EXPECT_EQ(m->todayClickTime, Beijing(2026, 4, 30, 9, 0));
  EXPECT_EQ(Stored(), Beijing(2026, 4, 30, 9, 0));

  m->GetReward([&](bool ok) { outcome.push_back(ok); });
  ASSERT_EQ(requests.size(), 2u) << "the player may try again";
  requests[1].done(true);
  EXPECT_EQ(outcome, (std::vector<bool>{false, true}));
  EXPECT_FALSE(m->CanGet());
}

TEST_F(SarroTest, ASecondClaimWhileOneIsOnItsWayIsRefused) {
  SetNow(Beijing(2026, 5, 1, 20, 0));
  auto m = Started();
  LogCapture log;
  std::vector<std::string> trace;
  m->GetReward([&](bool ok) { trace.push_back(std::string("first ") + (ok ? "true" : "false")); });
  // The refusal arrives inside this call, so "second false" is in the trace while the first claim
  // is still waiting.
  m->GetReward([&](bool ok) { trace.push_back(std::string("second ") + (ok ? "true" : "false")); });
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(trace, std::vector<std::string>{"second false"});
  EXPECT_TRUE(m->Claiming());
  EXPECT_EQ(log.Count(LogLevel::Warning, "already on its way"), 1);

  requests[0].done(true);
  requests[0].done(true);  // a request layer that answers twice
  EXPECT_EQ(trace, (std::vector<std::string>{"second false", "first true"}));
  EXPECT_FALSE(m->Claiming());
  // The day's gift is already recorded here, yet this claim is sent: the daily limit is CanGet's
  // answer, and GetReward does not apply it.
  m->GetReward([&](bool ok) { trace.push_back(std::string("third ") + (ok ? "true" : "false")); });
  EXPECT_EQ(requests.size(), 2u) << "once answered, the module takes claims again";
}

TEST_F(SarroTest, AClaimAnsweredAfterMidnightCountsForTheDayItWasAskedOn) {
  SetNow(Beijing(2026, 5, 1, 23, 59, 58));
  auto m = Started();
  // An empty callback is accepted. The claim is asked at 23:59:58 on 1 May and answered at
  // 00:00:03 on 2 May; recording the answer time would use up the gift of 2 May.
  m->GetReward({});
  SetNow(Beijing(2026, 5, 2, 0, 0, 3));
  requests[0].done(true);
  EXPECT_TRUE(m->CanGet()) << "the new day's gift is still open";
}

TEST_F(SarroTest, WithoutAConnectedRequestOrAfterTheModuleIsGoneNothingBreaks) {
  auto m = Started();
  {
    LogCapture log;
    // With no request function connected, the caller hears false at once instead of waiting for an
    // answer that cannot come.
    LoginLinks::Ins().RequestCoinReward = nullptr;
    std::optional<bool> outcome;
    m->GetReward([&](bool ok) { outcome = ok; });
    EXPECT_EQ(outcome, false);
    EXPECT_EQ(log.Count(LogLevel::Error, "no coin reward request"), 1);
    EXPECT_TRUE(m->CanGet());
  }
  // Calling SetUp by hand reconnects the request function that the block above cleared; the module
  // itself carries on.
  SetUp();
  std::optional<bool> outcome;
  m->GetReward([&](bool ok) { outcome = ok; });
  // The parked callback outlives the module, so answering it must neither reach the caller nor
  // write a claim time.
  m.reset();
  requests[0].done(true);
  EXPECT_FALSE(outcome) << "a module that is gone calls nobody";
  EXPECT_EQ(Stored(), -1);
}

TEST_F(SarroTest, AmountsSpanTheirRange) {
  auto m = Started();
  std::set<int> amounts;
  for (int i = 0; i < 400; i++) {
    m->GetReward({});
    amounts.insert(requests.back().amount);
    // Each claim has to be answered before the next round, or the next one would be refused as
    // already under way and requests.back() would repeat the old amount. Answering false records
    // no claim.
    requests.back().done(false);
  }
  EXPECT_GE(*amounts.begin(), 500);
  EXPECT_LE(*amounts.rbegin(), 1499);
  // An even draw of 400 from 1000 values gives about 330 different ones, so a bound of 100 leaves
  // ample room for chance.
  EXPECT_GT(amounts.size(), 100u);
}

TEST_F(SarroTest, IsSarroOnlyOnTheChannelsBuildWithItsSwitchOn) {
  SarroModule m;
  EXPECT_FALSE(m.IsSarro()) << "no client";
  Client* client = Client::Create(CoreModules({}));
  ASSERT_TRUE(client);
  struct Row {
    const char* typeName;
    bool support, isSarro;
  };
  // Both conditions must hold, and the name is compared with regard to case. One module object
  // serves all rows, so the config is read at each call and not remembered.
  for (const Row& r : std::vector<Row>{{"sarro", true, true},
                                       {"sarro", false, false},
                                       {"test", true, false},
                                       {"Sarro", true, false}}) {
    client->Config->TypeName = r.typeName;
    client->Config->SupportSarro = r.support;
    EXPECT_EQ(m.IsSarro(), r.isSarro) << r.typeName << " " << r.support;
  }
  Client::Destroy();
}
