/*
 * Tests the endgame module inside a started client, against a network that records requests and
 * answers them from results and errors keyed by action name. A typical test sets the player's
 * progress or bag, calls the book, the proxy or the model, and steps the driver so that the
 * answers are handled. It then compares the requests with the progress, the bag or the analytics
 * reports. The client, the login flag and the result dialog hook are shared by the whole process,
 * so they have to be cleared again after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameInfo.h"
#include "board/endgame/EndGameChapter.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/items/BagModule.h"
#include "core/links/ClientLink.h"
#include "core/links/INetworkReq.h"
#include "core/native/NativeModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "core/support/RecordingNetwork.h"
#include "core/support/TestClient.h"
#include "framework/localisation/Localization.h"
#include "framework/storage/SecurityKeys.h"
#include "game/GameModules.h"
#include "game/endgame/EndGameModel.h"
#include "runtime/core/Log.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"

namespace xq::game {
namespace {

using core::Client;
using core::ClientLink;
using json::JObject;
using json::JToken;
using Actions = std::vector<std::string>;

constexpr const char* kUnlock = "User.UnlockEndGameChapter";
constexpr const char* kUpload = "User.UploadEndGame";

// RecordingNetwork, also for requests sent without a reply handler (the
// progress upload).
class Network : public RecordingNetwork {
 public:
  void Req(const std::string& action, json::JObjectPtr param, bool block, OnDone onDone,
           bool allowRetry, bool autoClose) override {
    // The base class gets a handler in every case, so an upload sent without one is recorded like
    // the rest.
    if (!onDone) onDone = [](const framework::RPCResp&) {};
    RecordingNetwork::Req(action, std::move(param), block, std::move(onDone), allowRetry,
                          autoClose);
  }
};

// A started client over the shipped data and puzzles, with this layer's
// endgame module in its place, logged in, and a network that records every
// request and answers it at once.
class EndGameModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    framework::Localization::Init(framework::LanguageEnum::zh);
    core::NeighbourFactories n;
    AddGameModules(n);
    client_ = Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    ASSERT_TRUE(client_);
    core::test::InitClient(*client_, driver_);
    ASSERT_TRUE(client_->Inited());
    // A network module that installs itself at Init gives way to the fake.
    core::INetworkReq::Install(&net_);
    model_ = dynamic_cast<EndGameModel*>(client_->EndGame);
    ASSERT_TRUE(model_ && client_->Player && client_->Bag);
    player_ = client_->Player;
    ClientLink::SetLoggedIn(true);
  }
  // The client is destroyed before the resources it was started from are dropped. net_ was
  // installed by plain pointer, but as a member it is still alive here.
  void TearDown() override {
    ClientLink::SetLoggedIn(false);
    Client::Destroy();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
    runtime::ResManager::Drop();
    framework::ResetSecurityKeys();
  }

  // The login's progress.
  void Progress(const std::string& json) { player_->UnlockedEndGame = JObject::Parse(json); }
  // Gives -1 for an item without an entry, which tells it from an entry with amount 0.
  int Amount(int itemId) const {
    auto entry = client_->Bag->Item(itemId);
    return entry ? entry->Amount() : -1;
  }

  runtime::TestDriver driver_;
  runtime::ScopedMemoryPrefs prefs_;
  Network net_;
  Client* client_ = nullptr;
  EndGameModel* model_ = nullptr;
  core::PlayerModule* player_ = nullptr;
};

// The callback is not called for an open chapter either, so a caller cannot rely on it to learn
// that the chapter is open.
TEST_F(EndGameModelTest, UnlockOfAnOpenChapterSendsNothing) {
  Progress(R"({"2": 3})");
  bool done = false;
  model_->Book().UnLock(1, [&] { done = true; });  // chapter 1 is open without progress
  model_->Book().UnLock(2, [&] { done = true; });
  driver_.Steps(2);
  EXPECT_TRUE(net_.calls.empty());
  EXPECT_FALSE(done);
}

TEST_F(EndGameModelTest, PaidUnlockAsksTheServerStoresTheChapterAndAppliesItsItems) {
  struct Case {
    const char* name;
    const char* reply;
    int coins;  // the bag's coins afterwards
    int undo;   // the bag's undo cards afterwards (-1: no entry)
  };
  // The amounts in a reply are new balances, not differences: 5000 coins and a reply of 4000 leave
  // 4000.
  const Case cases[] = {
      {"object of item objects", R"({"10": {"id": 10, "amount": 4000},
                                     "20": {"id": 20, "amount": 5, "validTime": -1}})",
       4000, 5},
      {"one item object", R"({"id": 10, "amount": 3500})", 3500, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Progress(R"({"1": 9})");
    // Replaces the whole bag, which removes the undo cards the first case added; the second
    // expects no entry for them.
    client_->Bag->InitInfo(JToken::Parse(R"({"10": {"id": 10, "amount": 5000}})"));
    net_.calls.clear();
    net_.results[kUnlock] = JToken::Parse(c.reply);
    bool done = false;
    model_->Book().UnLock(3, [&] { done = true; });
    driver_.Steps(2);
    // The order counts: the chapter is stored once the unlock is answered, and the upload then
    // carries it.
    ASSERT_EQ(net_.Actions(), (Actions{kUnlock, kUpload}));
    EXPECT_EQ(net_.calls[0].param->ToString(), R"({"index":3})");
    EXPECT_TRUE(net_.calls[0].block);
    // A newly opened chapter is stored at level 1, and the entry of chapter 1 stays as it was.
    EXPECT_EQ(player_->UnlockedEndGame->ToString(), R"({"1":9,"3":1})");
    EXPECT_EQ(net_.calls[1].param->Item("info")->ToString(), R"({"1":9,"3":1})");
    EXPECT_EQ(model_->Book().GetState(3), 1);
    EXPECT_EQ(Amount(10), c.coins);
    EXPECT_EQ(Amount(20), c.undo);
    EXPECT_TRUE(done);
  }
}

TEST_F(EndGameModelTest, RefusedUnlockLeavesChapterAndBagAlone) {
  client_->Bag->InitInfo(JToken::Parse(R"({"10": {"id": 10, "amount": 50}})"));
  net_.errors[kUnlock] = "金币不足";
  bool done = false;
  model_->Book().UnLock(2, [&] { done = true; });
  driver_.Steps(2);
  // A single action means that no upload followed the refusal.
  EXPECT_EQ(net_.Actions(), (Actions{kUnlock}));
  EXPECT_EQ(model_->Book().GetState(2), 0);
  EXPECT_EQ(player_->UnlockedEndGame->Count(), 0);
  EXPECT_EQ(Amount(10), 50);
  EXPECT_FALSE(done);
}

TEST_F(EndGameModelTest, UnreadableItemAmountsAreRefusedAndTheRestApplied) {
  client_->Bag->InitInfo(JToken::Parse(R"({"10": {"id": 10, "amount": 50}})"));
  // One entry of three is usable: item 10 is applied, "x" is a bare number, and 20 has no id. The
  // last two make the two errors counted below.
  net_.results[kUnlock] =
      JToken::Parse(R"({"10": {"id": 10, "amount": 40}, "x": 3, "20": {"amount": 9}})");
  runtime::LogCapture log;
  model_->Book().UnLock(2, {});
  driver_.Steps(2);
  // The unlock stands even though parts of the reply were refused.
  EXPECT_EQ(model_->Book().GetState(2), 1);
  EXPECT_EQ(Amount(10), 40);
  EXPECT_EQ(Amount(20), -1);
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, "not an item object"), 1);
  EXPECT_EQ(log.Count(runtime::LogLevel::Error), 2);  // and the item module's refusal
}

TEST_F(EndGameModelTest, SolvingTheLastLevelUploadsAndUnlocksTheNextChapter) {
  Progress("{}");
  auto chapter = model_->Book().LoadChapter(1);
  ASSERT_TRUE(chapter && chapter->MaxIndex() > 1);
  const int last = chapter->MaxIndex();
  // The chapter had to be loaded first to learn its number of levels. With the progress on the
  // last one, a single win finishes the chapter.
  Progress(R"({"1": )" + std::to_string(last) + "}");
  net_.results[kUnlock] = JToken::Parse(R"({"10": {"id": 10, "amount": 1}})");
  EXPECT_TRUE(chapter->GetLevel(last)->Win());
  driver_.Steps(2);
  // The first upload carries the solved level. Finishing the chapter then unlocks chapter 2, which
  // stores its first level and uploads again.
  EXPECT_EQ(net_.Actions(), (Actions{kUpload, kUnlock, kUpload}));
  EXPECT_EQ(net_.calls[1].param->ToString(), R"({"index":2})");
  EXPECT_EQ(model_->Book().GetState(1), 2);
  EXPECT_EQ(model_->Book().GetState(2), 1);
}

TEST_F(EndGameModelTest, ProgressAndNewGamesFollowTheSignedInPlayer) {
  player_->ApplyLoginRecord(*JObject::Parse(R"({"id": 100007, "name": "棋手"})"));
  board::GameInfo info = board::GameInfo::LocalPvp();
  EXPECT_EQ(info.MyPlayer.ID, 100007);
  EXPECT_EQ(info.MyPlayer.Name, "棋手");

  Progress(R"({"2": 4})");
  EXPECT_EQ(model_->Book().CurrentIndex(2), 4);
  // This swaps in a new object, so the book has to reach the progress through the player each
  // time; a kept reference would still give 4.
  Progress(R"({"2": 1})");  // the next login's record
  EXPECT_EQ(model_->Book().CurrentIndex(2), 1);

  // TearDown calls Destroy again, so it has to bear being called without a client. A new game then
  // has no signed-in player and its ID is 0.
  Client::Destroy();
  EXPECT_EQ(board::GameInfo().MyPlayer.ID, 0);
}

// A scripted platform host for the analytics reports, until the end of the
// scope.
struct ReportHost {
  // ResetHost comes before the swap here and after it in the destructor, so that NativeModule does
  // not go on using the host that was replaced.
  ReportHost() {
    core::NativeModule::ResetHost();
    previous = runtime::InstallHost(host);
  }
  ~ReportHost() {
    runtime::InstallHost(previous);
    core::NativeModule::ResetHost();
  }
  // The first argument of a report call is the event's name; the names come back in the order
  // sent.
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const auto& call : host->Calls("reportEvent")) out.push_back(call.Arg(0));
    return out;
  }
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  std::shared_ptr<runtime::NativeHost> previous;
};

TEST_F(EndGameModelTest, PurchaseSetsTheOwnCoinsAndIsReported) {
  client_->Bag->InitInfo(JToken::Parse(R"({"10": {"id": 10, "amount": 900}})"));
  player_->ApplyLoginRecord(*JObject::Parse(R"({"id": 100007, "name": "棋手"})"));
  player_->Me()->InitInfo();
  ReportHost reports;
  // The coin field is the balance after the purchase, not the price, so 900 becomes 450.
  net_.results["EndGame.BuyTicket"] = JToken::Parse(R"({"dailyTotal": 6, "coin": 450})");
  // OnBuyTimes is a coroutine, so it is spawned and finishes during the steps that follow.
  runtime::Spawn([&]() -> runtime::Task<void> { (void)co_await model_->Proxy().OnBuyTimes(); }());
  driver_.Steps(2);
  EXPECT_EQ(model_->Vo().DailyTotal, 6);
  ASSERT_TRUE(player_->Me() && player_->Me()->Coin);
  // The balance is read both through the player and from the bag, and the purchase has to bring
  // both to 450.
  EXPECT_EQ(player_->Me()->Coin->Amount(), 450);
  EXPECT_EQ(Amount(10), 450);
  EXPECT_EQ(reports.Reports(), std::vector<std::string>{"每日残局_购买挑战"});
}

TEST_F(EndGameModelTest, GameEndOpensTheResultDialogAndReportsOnlyAPass) {
  ReportHost reports;
  struct Opened {
    int reward;
    engine::GameMode mode;
    int winSide;
    float time;
    std::string info;
  };
  std::vector<Opened> opened;
  // Takes the dialog's place and notes its arguments. It refers to the local list opened, so the
  // hook is removed at the end of the test.
  EndGameModel::SetResultDialog([&](int reward, engine::GameMode mode, int winSide, float time,
                                    const EndGameResultInfo& info) {
    std::string text = "none";
    if (auto* pass = std::get_if<EndGameSuccessResultInfo>(&info)) text = pass->ToString();
    if (auto* fail = std::get_if<EndGameFailResultInfo>(&info)) text = fail->ToString();
    opened.push_back({reward, mode, winSide, time, text});
  });
  struct Case {
    int winSide;
    EndGameResultInfo info;
    const char* text;
    size_t reports;  // reports sent so far
  };
  EndGameSuccessResultInfo pass;
  pass.Rank = 3;
  pass.Pct = 40;
  EndGameFailResultInfo fail;
  fail.Pct = 40;
  // Win side 0 comes with a pass and sends the one report. Sides 1 and -1 come with a failure and
  // add none, so the running total stays at 1.
  const Case cases[] = {
      {0, pass, "Rank: 3, Pct: 40, FirstToday: False", 1},
      {1, fail, "Pct: 40, PassCount: 0", 1},
      {-1, fail, "Pct: 40, PassCount: 0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winSide);
    // Only the dialogs are cleared for each case; the reports add up over all three.
    opened.clear();
    model_->GameEnd(50, engine::GameMode::DailyEndGame, c.winSide, 12.5f, c.info);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].reward, 50);
    EXPECT_EQ(opened[0].mode, engine::GameMode::DailyEndGame);
    EXPECT_EQ(opened[0].winSide, c.winSide);
    EXPECT_EQ(opened[0].time, 12.5f);
    EXPECT_EQ(opened[0].info, c.text);
    EXPECT_EQ(reports.Reports(), std::vector<std::string>(c.reports, "每日残局_挑战成功"));
  }
  EndGameModel::SetResultDialog(nullptr);
}

}  // namespace
}  // namespace xq::game
