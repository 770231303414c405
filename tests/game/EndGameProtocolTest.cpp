// The daily endgame's requests and how each reply changes the value object:
// what is kept, what is announced, and what a bad or failed reply leaves.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client/EventManager.h"
#include "core/links/ClientLink.h"
#include "core/support/RecordingNetwork.h"
#include "game/endgame/EndGameModel.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"

namespace xq::game {
namespace {

using core::ClientEvent;
using core::EventManager;
using framework::RPCResp;
using json::JToken;

// A full query result around a chessboard text.
std::string Query(int day, const std::string& chessboard, const std::string& extra = "") {
  json::JObjectPtr r = json::JObject::New();
  r->Add("day", day);
  // The board goes in as a string, so the reply holds JSON text inside a JSON string. That lets a
  // test wrap an unreadable board in a readable reply.
  r->Add("chessboard", chessboard);
  r->Add("dailyTotal", 3);
  r->Add("dailyTimes", 1);
  r->Add("joinCount", 40);
  r->Add("passCount", 10);
  r->Add("local", "广东");
  r->Add("localPass", 2);
  std::string text = r->ToString();
  // Splices extra members in before the closing brace: {"day":5} with the extra "x":1 becomes
  // {"day":5,"x":1}. The extra text must be bare members without braces or a leading comma.
  if (!extra.empty()) text = text.substr(0, text.size() - 1) + "," + extra + "}";
  return text;
}

const char* kBoard = R"({"FEN":"3k5/9/9/9/9/9/9/9/4R4/4K4 w","moveList":[{"v":"41-40"}]})";

// Counts the triggers of the six events and keeps their arguments.
struct Events {
  explicit Events(runtime::OwnerToken owner) {
    for (const ClientEvent* e :
         {&EventManager::EndGame_GetEndInfoEvent, &EventManager::EndGame_OnStartGameEvent,
          &EventManager::EndGame_OnRefreshInfoEvent, &EventManager::EndGame_OnGetDayRankEvent,
          &EventManager::EndGame_OnGetTotalRankEvent}) {
      // The handler captures this, so the object must stay at its address while it is registered;
      // the fixture holds it behind a pointer.
      e->Register(
          [this](const ClientEvent& ev, const core::EventArgs& args) {
            fired.push_back(ev.Name());
            // boolArg keeps the last single argument and is not cleared together with fired. A
            // lone argument that is not a bool would make any_cast throw.
            if (args.size() == 1) boolArg = std::any_cast<bool>(args[0]);
          },
          owner);
    }
  }
  std::vector<std::string> fired;
  std::optional<bool> boolArg;
};

class EndGameProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag belongs to the class and not to this fixture, so TearDown has to set it back to
    // false.
    core::ClientLink::SetClientExists(true);
    events_ = std::make_unique<Events>(life_.Token());
  }
  void TearDown() override { core::ClientLink::SetClientExists(false); }

  // Runs one request to its end; the error text when the request threw.
  std::optional<std::string> Run(std::function<runtime::Task<RPCResp>()> make) {
    std::optional<std::string> error;
    bool done = false;
    // The coroutine reaches its captures through the lambda object and writes to locals of Run.
    // Both body and the locals must therefore outlive it, which is why the lambda has a name and
    // the request has to finish before Run returns.
    auto body = [&]() -> runtime::Task<void> {
      try {
        // When the request throws, this assignment does not happen and last_ still holds the reply
        // of an earlier request.
        last_ = co_await make();
      } catch (const std::exception& e) {
        error = e.what();
      }
      done = true;
    };
    runtime::Spawn(body());
    driver_.Steps(2);
    // Catches a request that needs more than the two steps. It is EXPECT and not ASSERT because
    // gtest's ASSERT macros return without a value, which this function cannot do.
    EXPECT_TRUE(done);
    return error;
  }
  void Answer(const std::string& action, const std::string& result) {
    // Removes an earlier Refuse of the same action, since a stored error takes precedence over a
    // stored result.
    net_.errors.erase(action);
    net_.results[action] = JToken::Parse(result);
  }
  // Leaves a result stored by Answer in place; the error still wins, so a test can answer an
  // action first and refuse it later.
  void Refuse(const std::string& action) { net_.errors[action] = "busy"; }
  std::optional<std::string> RunQuery() {
    return Run([&] { return model_.Proxy().OnQuery(); });
  }
  EndGameVo& Vo() { return model_.Vo(); }

  // Members are built in this order and destroyed in reverse, so the driver exists before the
  // network and the model and outlasts both.
  runtime::TestDriver driver_;
  RecordingNetwork net_;
  EndGameModel model_;
  runtime::Lifetime life_;
  std::unique_ptr<Events> events_;
  RPCResp last_;
};

TEST_F(EndGameProtocol, EachOperationSendsItsActionParametersAndBlocking) {
  struct Case {
    std::function<runtime::Task<RPCResp>(EndGameProxy&)> send;
    const char* action;
    const char* param;  // "" for none
    bool block;
  };
  // The OnLike case captures this by reference, so it has to live as long as the table.
  core::PlayerInfo liked;
  liked.ID = 7001;
  const Case cases[] = {
      {[](EndGameProxy& p) { return p.OnQuery(); }, "EndGame.Query", "", false},
      {[](EndGameProxy& p) { return p.OnGetDayRank(); }, "EndGame.GetDayRank", "", true},
      {[](EndGameProxy& p) { return p.OnGetTotalRank(); }, "EndGame.GetTotalRank", "", true},
      {[&](EndGameProxy& p) { return p.OnLike(liked); }, "EndGame.Like", R"({"id":7001})", true},
      {[](EndGameProxy& p) { return p.OnStartGame(20450); }, "EndGame.StartGame",
       R"({"day":20450})", true},
      {[](EndGameProxy& p) { return p.OnSuccess(20450, 123456789012); }, "EndGame.Success",
       R"({"day":20450,"time":123456789012})", true},
      {[](EndGameProxy& p) { return p.OnFail(20450); }, "EndGame.Fail", R"({"day":20450})", true},
      {[](EndGameProxy& p) { return p.OnBuyTimes(); }, "EndGame.BuyTicket", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    net_.calls.clear();
    Refuse(c.action);  // the effect of the reply is not under test here
    // No error text is expected although the request is refused: a refusal comes back as an
    // unsuccessful reply and is not thrown.
    EXPECT_FALSE(Run([&] { return c.send(model_.Proxy()); }));
    ASSERT_EQ(net_.calls.size(), 1u);
    EXPECT_EQ(net_.calls[0].action, c.action);
    // A request without parameters carries a null param, which is compared here as the empty text.
    EXPECT_EQ(net_.calls[0].param ? net_.calls[0].param->ToString() : "", c.param);
    EXPECT_EQ(net_.calls[0].block, c.block);
  }
  EXPECT_TRUE(events_->fired.empty());
}

TEST_F(EndGameProtocol, QueryFillsEveryFieldAndAnnouncesIt) {
  Answer("EndGame.Query", Query(20450, kBoard));
  ASSERT_FALSE(RunQuery());
  EXPECT_EQ(Vo().Day, 20450);
  EXPECT_EQ(Vo().Chessboard, "3k5/9/9/9/9/9/9/9/4R4/4K4 w");
  EXPECT_EQ(Vo().MoveList.size(), 1u);
  EXPECT_EQ(Vo().DailyTotal, 3);
  EXPECT_EQ(Vo().DailyTimes, 1);
  EXPECT_EQ(Vo().JoinCount, 40);
  EXPECT_EQ(Vo().PassCount, 10);
  EXPECT_EQ(Vo().Location, "广东");
  EXPECT_EQ(Vo().LocalPass, 2);
  // 10 passes out of 40 joins give 25 percent.
  EXPECT_EQ(Vo().PassRate(), 25);
  EXPECT_EQ(events_->fired, std::vector<std::string>{"EndGame_GetEndInfoEvent"});
}

TEST_F(EndGameProtocol, QueryWithoutMovesOrRegionGivesEmptyOnes) {
  json::JObjectPtr r =
      JToken::Parse(Query(5, R"({"FEN":"4k4/9/9/9/9/9/9/9/9/4K4 w"})"))->AsObject();
  r->Remove("local");
  Answer("EndGame.Query", r->ToString());
  // Old values are planted first, so the empty ones checked below must have been written by the
  // query and cannot be mere defaults.
  Vo().Location = "old";
  Vo().MoveList = {1, 2};
  ASSERT_FALSE(RunQuery());
  EXPECT_EQ(Vo().Day, 5);
  EXPECT_TRUE(Vo().MoveList.empty());
  EXPECT_EQ(Vo().Location, "");
}

TEST_F(EndGameProtocol, UnreadableQueryIsRefusedWholeAndTheCallerGetsTheError) {
  // A good query sets the state to compare with. The bad replies carry day 20451, so a partly
  // applied one would show up as a changed Day.
  Answer("EndGame.Query", Query(20450, kBoard));
  ASSERT_FALSE(RunQuery());
  events_->fired.clear();
  struct Case {
    const char* name;
    std::string reply;
    const char* error;  // part of the error the caller gets
  };
  const Case cases[] = {
      {"board text is no JSON", Query(20451, "not json"), "chessboard"},
      {"board text is an array", Query(20451, "[1,2]"), "chessboard"},
      {"move text without a hyphen", Query(20451, R"({"FEN":"x","moveList":[{"v":"4140"}]})"),
       "Move list format error: 4140"},
      {"move text of letters", Query(20451, R"({"FEN":"x","moveList":[{"v":"ab-cd"}]})"), "ab-cd"},
      {"a count missing", R"({"day":20451,"chessboard":")" + std::string("{}") + R"("})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer("EndGame.Query", c.reply);
    std::optional<std::string> error = RunQuery();
    ASSERT_TRUE(error);
    // The empty error text of the last case is found in every string, so that case asks for some
    // error without fixing its wording.
    EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    EXPECT_EQ(Vo().Day, 20450);
    EXPECT_EQ(Vo().Chessboard, "3k5/9/9/9/9/9/9/9/4R4/4K4 w");
    EXPECT_EQ(Vo().MoveList.size(), 1u);
    EXPECT_EQ(Vo().DailyTimes, 1);
    EXPECT_TRUE(events_->fired.empty());
  }
}

TEST_F(EndGameProtocol, OpenQueryLogsARefusedReplyAndFinishes) {
  Answer("EndGame.Query", Query(9, "not json"));
  // Must exist before the request is spawned to catch its message. The request runs without Run
  // here, because _OpenQuery deals with the refusal itself: it logs one error and still sets
  // IsQueryFinish.
  runtime::LogCapture log;
  runtime::Spawn(model_.Proxy()._OpenQuery());
  driver_.Steps(2);
  EXPECT_TRUE(model_.Proxy().IsQueryFinish);
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, "query reply refused"), 1);
  // Still the initial 0 and not the 9 of the refused reply.
  EXPECT_EQ(Vo().Day, 0);
}

TEST_F(EndGameProtocol, StartKeepsTheFastestAndDefaultsWhatIsAbsent) {
  struct Case {
    const char* reply;
    const char* name;
    int64_t fast;
  };
  const Case cases[] = {
      {R"({"nickname":"快手","fastTime":123456789})", "快手", 123456789},
      {R"({"nickname":"快手"})", "快手", 0},
      {R"({"fastTime":5})", "", 5},
  };
  // The cases share one value object, so each starts with what the one before left. The second has
  // to bring FastTime from 123456789 back to 0, and the third has to empty NickName.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    events_->fired.clear();
    Answer("EndGame.StartGame", c.reply);
    ASSERT_FALSE(Run([&] { return model_.Proxy().OnStartGame(1); }));
    EXPECT_EQ(Vo().NickName, c.name);
    EXPECT_EQ(Vo().FastTime, c.fast);
    EXPECT_EQ(events_->fired, std::vector<std::string>{"EndGame_OnStartGameEvent"});
  }
}

TEST_F(EndGameProtocol, FailedRepliesChangeNothingAndFireNothing) {
  Answer("EndGame.Query", Query(20450, kBoard));
  Answer("EndGame.StartGame", R"({"nickname":"快手","fastTime":99})");
  ASSERT_FALSE(RunQuery());
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnStartGame(20450); }));
  events_->fired.clear();
  for (const char* action : {"EndGame.Query", "EndGame.StartGame", "EndGame.BuyTicket"}) {
    SCOPED_TRACE(action);
    Refuse(action);
  }
  // The request itself ends without throwing; the failure is visible in last_, which the next line
  // checks.
  ASSERT_FALSE(RunQuery());
  EXPECT_FALSE(last_.Success());
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnStartGame(20450); }));
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnBuyTimes(); }));
  EXPECT_EQ(Vo().Day, 20450);
  EXPECT_EQ(Vo().DailyTotal, 3);
  EXPECT_EQ(Vo().NickName, "快手");
  EXPECT_EQ(Vo().FastTime, 99);
  EXPECT_TRUE(events_->fired.empty());
}

TEST_F(EndGameProtocol, PassAndFailureRepliesLeaveTheValueObjectAlone) {
  Answer("EndGame.Query", Query(20450, kBoard));
  ASSERT_FALSE(RunQuery());
  events_->fired.clear();
  // Replies that carry members the query and the purchase also use.
  Answer("EndGame.Success", R"({"rank":1,"passRate":50,"firstToday":true,"dailyTotal":9})");
  Answer("EndGame.Fail", R"({"passRate":50,"friendPass":2,"day":1})");
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnSuccess(20450, 10); }));
  EXPECT_TRUE(last_.Success());
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnFail(20450); }));
  // The replies above offer day 1 and dailyTotal 9, so the unchanged 20450 and 3 show that neither
  // was copied.
  EXPECT_EQ(Vo().Day, 20450);
  EXPECT_EQ(Vo().DailyTotal, 3);
  // Still the 10 from the query: a success does not count the player's own pass locally.
  EXPECT_EQ(Vo().PassCount, 10);
  EXPECT_TRUE(events_->fired.empty());
}

// The two days are 86400 seconds apart, newest first. The second has no list and no own entry,
// which must yield an empty player list and not an error.
const char* kDays = R"([
  {"day": 1767225600, "list": [{"id": 11, "name": "甲", "index": 1, "time": 90000000,
                                "finish": true},
                               {"id": 12, "name": "乙", "index": 2, "time": 123456789}],
   "my": {"index": 0}},
  {"day": 1767139200}
])";

TEST_F(EndGameProtocol, DayRankIsBuiltInOrderAndAFailedOneLeavesNone) {
  Answer("EndGame.GetDayRank", kDays);
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnGetDayRank(); }));
  ASSERT_TRUE(Vo().TimeRankInfosList);
  // Refers into the value object, so it must not be read after the refused request below, which
  // drops the list.
  const auto& days = *Vo().TimeRankInfosList;
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].Date, 1767225600);
  ASSERT_EQ(days[0].TimeRankPlayerInfoList.size(), 2u);
  EXPECT_EQ(days[0].TimeRankPlayerInfoList[1].PlayerInfo.Name, "乙");
  EXPECT_EQ(days[0].TimeRankPlayerInfoList[1].SpendTime, 123456789);
  EXPECT_TRUE(days[1].TimeRankPlayerInfoList.empty());
  EXPECT_EQ(events_->fired, std::vector<std::string>{"EndGame_OnGetDayRankEvent"});
  EXPECT_EQ(events_->boolArg, true);

  events_->fired.clear();
  Refuse("EndGame.GetDayRank");
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnGetDayRank(); }));
  // The list is absent here, not empty, so a reader can tell a failed request from a ranking
  // without days.
  EXPECT_FALSE(Vo().TimeRankInfosList);
  EXPECT_TRUE(events_->fired.empty());
}

// The second player has no endGameLike, which reads as 0 likes, and a record of -1, which has to
// be kept as it is.
const char* kTotal = R"({"me": {"index": 3, "maxEndGameWin": 5, "endGameLike": 2},
  "list": [{"id": 21, "name": "甲", "index": 1, "maxEndGameWin": 30, "liked": true,
            "endGameLike": 8},
           {"id": 22, "name": "乙", "index": 2, "maxEndGameWin": -1}]})";

TEST_F(EndGameProtocol, TotalRankFillsListAndOwnEntryAndAFailedOneClearsOnlyTheOwn) {
  Answer("EndGame.GetTotalRank", kTotal);
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnGetTotalRank(); }));
  ASSERT_TRUE(Vo().me);
  EXPECT_EQ(Vo().me->Rank, 3);
  EXPECT_EQ(Vo().me->Likes, 2);
  ASSERT_EQ(Vo().TotalRankInfosList.size(), 2u);
  EXPECT_TRUE(Vo().TotalRankInfosList[0].Liked);
  EXPECT_EQ(Vo().TotalRankInfosList[1].MaxEndGameWin, -1);
  EXPECT_EQ(Vo().TotalRankInfosList[1].Likes, 0);
  EXPECT_EQ(events_->fired, std::vector<std::string>{"EndGame_OnGetTotalRankEvent"});
  EXPECT_EQ(events_->boolArg, true);

  events_->fired.clear();
  Refuse("EndGame.GetTotalRank");
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnGetTotalRank(); }));
  EXPECT_FALSE(Vo().me);
  EXPECT_EQ(Vo().TotalRankInfosList.size(), 2u);
  EXPECT_TRUE(events_->fired.empty());
}

TEST_F(EndGameProtocol, LikeSetsTheCountOfTheListedPlayerOnly) {
  Answer("EndGame.GetTotalRank", kTotal);
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnGetTotalRank(); }));
  events_->fired.clear();
  struct Case {
    int id;
    bool ok;
    int first, second;  // the two entries' likes afterwards
  };
  // The steps build on each other. The likes start at 8 and 0; the first step makes them 8 and 1,
  // the next two leave them so, and the last one gives 9 and 1.
  const Case cases[] = {
      {22, true, 8, 1},   // listed: takes the reply's count
      {99, true, 8, 1},   // not listed: nothing changes
      {21, false, 8, 1},  // a failed like: nothing changes
      {21, true, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    if (c.ok) {
      net_.errors.erase("EndGame.Like");
      // The reply to a like is a bare number, the new count, and not an object.
      net_.results["EndGame.Like"] = json::JInt::New(c.id == 21 ? 9 : 1);
    } else {
      Refuse("EndGame.Like");
    }
    core::PlayerInfo who;
    who.ID = c.id;
    ASSERT_FALSE(Run([&] { return model_.Proxy().OnLike(who); }));
    EXPECT_EQ(Vo().TotalRankInfosList[0].Likes, c.first);
    EXPECT_EQ(Vo().TotalRankInfosList[1].Likes, c.second);
  }
  EXPECT_TRUE(events_->fired.empty());
}

TEST_F(EndGameProtocol, PurchaseSetsTheAttemptsAndAnnouncesIt) {
  Answer("EndGame.BuyTicket", R"({"dailyTotal": 6, "coin": 550})");
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnBuyTimes(); }));
  EXPECT_EQ(Vo().DailyTotal, 6);
  EXPECT_EQ(events_->fired, std::vector<std::string>{"EndGame_OnRefreshInfoEvent"});
}

TEST_F(EndGameProtocol, StartBeforeAnyPositionOpensNothing) {
  std::vector<std::string> opened;
  // The opener is held by the class and refers to a local list, so it is cleared again at the end
  // of the test.
  EndGameModel::SetDailyBoard([&](const std::string& fen) { opened.push_back(fen); });
  Answer("EndGame.StartGame", R"({"nickname":"快手","fastTime":5})");
  ASSERT_FALSE(Run([&] { return model_.Proxy().OnStartGame(0); }));
  {
    runtime::LogCapture log;
    // A successful start reply is not enough: without a position from a query nothing opens and
    // one error is logged.
    EXPECT_FALSE(model_.OpenDailyGame());
    EXPECT_EQ(log.Count(runtime::LogLevel::Error, "before any daily position"), 1);
  }
  EXPECT_TRUE(opened.empty());

  Answer("EndGame.Query", Query(20450, kBoard));
  ASSERT_FALSE(RunQuery());
  // The query alone makes the game ready to open, and the opener gets the FEN text without the
  // moves.
  EXPECT_TRUE(model_.OpenDailyGame());
  EXPECT_EQ(opened, std::vector<std::string>{"3k5/9/9/9/9/9/9/9/4R4/4K4 w"});
  EndGameModel::SetDailyBoard(nullptr);
}

}  // namespace
}  // namespace xq::game
