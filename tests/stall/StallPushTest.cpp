// The server's "Stall" pushes, each with its condition met and not met, the
// black-list sequence in its board situations, and the model's lookups,
// orders and connect hook.

#include <functional>
#include <string>

#include "core/links/ClientLink.h"
#include "runtime/core/Log.h"
#include "stall/StallTestSupport.h"

namespace xq::stall::test {
namespace {

using runtime::LogCapture;
using runtime::LogLevel;

// Gives the push tests one common starting state and short access to it. Both accessors
// dereference the entered stall, so Prepare has to run before them.
class StallPushes : public StallFixture {
 protected:
  // Stall 7 entered with desk 5 (me and 4 seated), desk 6 (empty), member 3.
  void Prepare() {
    // The owner 4 and the stake 20 are values that the pushes below change, so a change can be
    // told from the default.
    Enter(DeskJson(5, R"("owner": 4, "coin": 20, "desk": )" + LiveJson(55, kMe, 4)) + "," +
          DeskJson(6));
    vo().NowStall->Members[3] = std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(3)));
    vo().NowStall->Members[kMe] =
        std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(kMe)));
    // Matches the two members added above. From here an enter gives 3 and a leave gives 1.
    vo().NowStall->OnlineCount = 2;
    // Drops what entering the stall recorded, so that the traces hold only the effects of the
    // push.
    ClearRecords();
  }
  // Refers to the stall entered at the time of the call, so it must not be used after a leave has
  // cleared NowStall.
  StallInfo& now() { return *vo().NowStall; }
  // Throws when the stall has no such desk.
  board::StallDeskInfo& desk(int id) { return *now().Desks.at(id); }
};

// Sends each push to a freshly prepared stall. Rows that miss the condition, by another stall, an
// unknown desk or an unusable key, must change nothing and raise nothing.
TEST_F(StallPushes, EachPushActsOnlyWhenItsConditionHolds) {
  // One push with its expected result. The event and screen traces are compared in each row,
  // whether or not it has a check.
  struct Row {
    const char* method;
    std::string param;
    // An empty function differs from null: it is for pushes that are accepted and raise an event
    // but leave nothing more to look at, so the unchanged-state comparison is skipped.
    std::function<void()> check;  // null: nothing may change
    Trace events;
    Trace ui = {};
  };
  const Row rows[] = {
      {"OnMemberEnter",
       MemberJson(8, 1, R"("stallId": 7)"),
       [&] {
         // Uid 8 is new, so the count goes from 2 to 3.
         EXPECT_TRUE(now().Members.count(8));
         EXPECT_EQ(now().OnlineCount, 3);
       },
       {"EventOnMemberEnter"}},
      {"OnMemberEnter",
       MemberJson(3, 9, R"("stallId": 7)"),
       [&] {
         // Uid 3 was already there. Its record is replaced by the pushed one, with duty 9, and the
         // count still goes up to 3.
         EXPECT_EQ(now().Members.at(3)->StallDuty, StallDuty::Manager);  // replaced
         EXPECT_EQ(now().OnlineCount, 3);
       },
       {"EventOnMemberEnter"}},
      {"OnMemberEnter", MemberJson(8, 1, R"("stallId": 99)"), nullptr, {}},
      {"OnMemberLeave",
       R"({"stallId": 7, "id": 3})",
       [&] {
         // The member stays in the list and is only marked as gone. The push carries no time, so
         // the offline time is set on this side.
         EXPECT_EQ(now().Members.at(3)->StallPlayerState, StallPlayerState::Leave);
         EXPECT_GT(now().Members.at(3)->OfflineTime, 5);
         // Down from 2 to 1. In the next row uid 77 is unknown: the count stays at 2, yet the
         // event is still raised.
         EXPECT_EQ(now().OnlineCount, 1);
       },
       {"EventOnMemberLeave"}},
      {"OnMemberLeave",
       R"({"stallId": 7, "id": 77})",
       [&] { EXPECT_EQ(now().OnlineCount, 2); },
       {"EventOnMemberLeave"}},
      {"OnMemberLeave", R"({"stallId": 99, "id": 3})", nullptr, {}},
      {"OnMemberStateChange",
       R"({"id": 7, "uid": 3, "state": 1})",
       [&] { EXPECT_EQ(now().Members.at(3)->StallPlayerState, StallPlayerState::Watch); },
       {"EventOnMemberStateChange"}},
      {"OnMemberStateChange", R"({"id": 7, "uid": 77, "state": 1})", nullptr, {}},
      {"OnMemberStateChange", R"({"id": 8, "uid": 3, "state": 1})", nullptr, {}},
      {"OnBuyDesk",
       R"({"id": 7, "desks": [)" + DeskJson(9) + "," + DeskJson(5, R"("desc": "x")") + "]}",
       [&] {
         // Only the unknown desk 9 is added. Desk 5 is already held and keeps its empty
         // description in spite of the pushed "x".
         EXPECT_TRUE(now().Desks.count(9));
         EXPECT_EQ(desk(5).Desc, "");
       },
       {"Stall_BuyStallDeskEvent"}},
      {"OnBuyDesk", R"({"id": 99, "desks": [)" + DeskJson(9) + "]}", nullptr, {}},
      {"OnStallTitleChange",
       R"({"title": "T"})",
       [&] {
         // The push names no stall and carries only a title, so the notice stays as it was.
         EXPECT_EQ(now().Title, "T");
         EXPECT_EQ(now().Notice, "");
       },
       {"Stall_SetTitleAndNoticeEvent"}},
      {"OnPlayerJoinDesk",
       R"({"stallDeskId": 6, "uid": 3, "owner": 3, "id": 66, "state": 1,)"
       R"( "mode": 7, "watcher": 0, "myPlayer": {"id": 3, "side": 0}})",
       [&] {
         // Desk 6 had no live desk before; the push brings the whole of it, along with the new
         // owner. A join without "owner" is dropped, as the last row shows.
         EXPECT_EQ(desk(6).OwnerID, 3);
         ASSERT_TRUE(desk(6).DeskInfo);
         EXPECT_EQ(desk(6).DeskInfo->myPlayer->ID, 3);
       },
       {"EventStallDeskPlayerJoin 6"}},
      {"OnPlayerJoinDesk",
       R"({"stallDeskId": 60, "uid": 3, "owner": 3, "id": 66, "state": 1,)"
       R"( "mode": 7, "watcher": 0})",
       nullptr,
       {}},
      {"OnPlayerLeaveDesk",
       R"({"uid": 4, "deskId": 5, "owner": 100001})",
       [&] {
         // Ownership passes to the player, which raises a second event. Without an "owner" key, as
         // in the next row, the owner becomes 0 and the second event is not raised.
         EXPECT_EQ(desk(5).OwnerID, kMe);
         EXPECT_FALSE(desk(5).DeskInfo->oppPlayer);
         // The player is still seated, so the live desk stays and waits for an opponent again.
         EXPECT_EQ(desk(5).DeskInfo->state, engine::GameState::Prepare);
       },
       {"EventStallDeskPlayerLeave 5", "EventChangeStallDeskMaster"}},
      {"OnPlayerLeaveDesk",
       R"({"uid": 4, "deskId": 5})",
       [&] { EXPECT_EQ(desk(5).OwnerID, 0); },
       {"EventStallDeskPlayerLeave 5"}},
      {"OnPlayerLeaveDesk", R"({"uid": 4, "deskId": 50})", nullptr, {}},
      {"OnStart",
       R"({"id": 7, "deskId": 5})",
       [&] { EXPECT_EQ(desk(5).DeskInfo->state, engine::GameState::Playing); },
       {"EventDeskRefresh 5"}},
      {"OnStart", R"({"id": 7, "deskId": 6})", nullptr, {}},  // no live desk
      {"OnStart", R"({"id": 8, "deskId": 5})", nullptr, {}},
      {"OnStallDeskChange",
       R"({"5": {"desc": "a", "passwd": "b"}})",
       [&] {
         // The desks are keyed by id in the push. Only desk 5 is listed, so desk 6 stays without a
         // password.
         EXPECT_EQ(desk(5).Desc, "a");
         EXPECT_EQ(desk(5).Passwd, std::optional<std::string>("b"));
         EXPECT_EQ(desk(6).Passwd, std::nullopt);
       },
       {"EventClearAllDesc"}},
      {"OnBlack", R"({"id": 7, "black": false})", [&] { EXPECT_FALSE(vo().blackDic.at(7)); }, {}},
      {"OnBlack",
       R"({"id": 8, "black": true})",
       [&] {
         // The mark is kept by stall id, even for a stall the player is not in. The question about
         // the own state looks at the entered stall 7 and therefore still gives false.
         EXPECT_TRUE(vo().blackDic.at(8));
         EXPECT_FALSE(model->GetMyBlackStateByStallId());
       },
       {}},
      {"OnChangeDuty",
       R"({"id": 7, "duty": 9, "uid": 3})",
       [&] { EXPECT_EQ(now().Members.at(3)->StallDuty, StallDuty::Manager); },
       {"EventChangeStallMemberDuty"},
       {"tip UI_STALLITEMMEMBERBOARD_SETMANAGER"}},
      {"OnChangeDuty",
       R"({"id": 7, "duty": 1, "uid": 3})",
       [] {},
       {"EventChangeStallMemberDuty"},
       {"tip UI_STALLMEMBERBOARD_NOSETMANAGER"}},
      {"OnChangeDuty", R"({"id": 7, "duty": 9, "uid": 77})", [] {}, {"EventChangeStallMemberDuty"}},
      {"OnChangeDuty", R"({"id": 8, "duty": 9, "uid": 3})", nullptr, {}},
      {"OnSpeak",
       R"({"id": 7, "banSpeak": true})",
       [&] { EXPECT_TRUE(now().Members.at(kMe)->BanSpeak); },
       {"EventOnBanSpeak"},
       {"tip UI_WATCHCHATPANEL_ONSENDCLICK"}},
      {"OnSpeak", R"({"id": 7, "banSpeak": false})", [] {}, {"EventOnBanSpeak"}},
      {"OnSpeak", R"({"id": 8, "banSpeak": true})", nullptr, {}},
      {"OnWatcherChange",
       R"({"id": 7, "stallDeskId": 5, "count": 4})",
       [&] { EXPECT_EQ(desk(5).DeskInfo->watcher, 4); },
       {"EventWatcherChange 5"}},
      {"OnWatcherChange", R"({"id": 7, "stallDeskId": 6, "count": 4})", nullptr, {}},
      {"OnChangeCoin",
       R"({"id": 7, "deskId": 5, "coin": 90})",
       [&] { EXPECT_EQ(desk(5).Coin, 90); },
       {"EventDeskChangeCoin 5"}},
      {"OnChangeCoin", R"({"id": 7, "deskId": 50, "coin": 90})", nullptr, {}},
      {"OnChangeSetting",
       R"({"id": 7, "deskId": 5, "totalTime": 1, "stepTime": 2, "countDown": 3, "stepAdd": 4})",
       [&] { EXPECT_EQ(desk(5).TimeOption, engine::TimeOption(1, 2, 3, 4)); },
       {"EventDeskChangeSetting 5"}},
      {"OnChangeSetting",
       R"({"id": 8, "deskId": 5, "totalTime": 1, "stepTime": 2, "countDown": 3, "stepAdd": 4})",
       nullptr,
       {}},
      // A missing or mistyped key drops the push.
      {"OnChangeSetting",
       R"({"id": 7, "deskId": 5, "totalTime": 1, "stepTime": 2, "countDown": 3})",
       nullptr,
       {}},
      {"OnChangeCoin", R"({"id": 7, "deskId": "5", "coin": 90})", nullptr, {}},
      {"OnMemberEnter", R"({"stallId": 7, "id": 8, "duty": 1})", nullptr, {}},
      {"OnPlayerJoinDesk",
       R"({"stallDeskId": 6, "uid": 3, "id": 66, "state": 1, "mode": 7,)"
       R"( "watcher": 0})",
       nullptr,
       {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.method) + " " + r.param);
    // A push may change desks and members for good, so each row gets its own model.
    model = std::make_unique<StallModel>();
    model->PlayerIdSource = [] { return kMe; };
    model->Vo().RegisterPushes(net.router);
    Prepare();
    // A text summary of what a rejected push could change: members, online count, desks, title,
    // the stake, owner, total time and state of desk 5, and whether desk 6 has a live desk. The
    // slashes keep neighbouring numbers apart, since 1 and 12 would otherwise read like 11 and 2.
    std::string before = std::to_string(now().Members.size()) + "/" +
                         std::to_string(now().OnlineCount) + "/" +
                         std::to_string(now().Desks.size()) + "/" + now().Title + "/" +
                         std::to_string(desk(5).Coin) + "/" + std::to_string(desk(5).OwnerID) +
                         "/" + std::to_string(desk(5).TimeOption.TotalTime) + "/" +
                         std::to_string(static_cast<int>(desk(5).DeskInfo->state)) + "/" +
                         std::to_string(desk(6).DeskInfo != nullptr);
    Push(r.method, r.param);
    // Must list the same fields in the same order as the summary above; a field added to one has
    // to be added to the other.
    std::string after = std::to_string(now().Members.size()) + "/" +
                        std::to_string(now().OnlineCount) + "/" +
                        std::to_string(now().Desks.size()) + "/" + now().Title + "/" +
                        std::to_string(desk(5).Coin) + "/" + std::to_string(desk(5).OwnerID) + "/" +
                        std::to_string(desk(5).TimeOption.TotalTime) + "/" +
                        std::to_string(static_cast<int>(desk(5).DeskInfo->state)) + "/" +
                        std::to_string(desk(6).DeskInfo != nullptr);
    if (r.check) {
      // Rows with a check do not use the summary, as they are meant to change the state.
      r.check();
    } else {
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(events, r.events);
    EXPECT_EQ(ui, r.ui);
  }
}

// The log lines are checked apart from the table, since they also come from pushes that change
// nothing.
TEST_F(StallPushes, PushesLogWhereTheyAreTold) {
  Prepare();
  LogCapture log;
  // This push is for stall 8 and is ignored, but it is logged all the same. With the accepted one
  // after it, the count is 2.
  Push("OnMemberStateChange", R"({"id": 8, "uid": 3, "state": 1})");
  Push("OnMemberStateChange", R"({"id": 7, "uid": 3, "state": 1})");
  EXPECT_EQ(log.Count(LogLevel::Info, "状态改变"), 2);
  // One payload serves both methods: it holds the keys each needs, and the "coin" that OnStart has
  // no use for does no harm.
  for (const char* method : {"OnStart", "OnChangeCoin"}) {
    // Each push must log exactly one error, so the count starts anew for each method.
    log.Clear();
    Push(method, R"({"id": 7, "deskId": 50, "coin": 1})");
    EXPECT_EQ(log.Count(LogLevel::Error, "棋摊桌ID 50 未找到！！"), 1) << method;
  }
  log.Clear();
  // Sent on its own because it needs all four time values. With one missing, the push would be
  // dropped before the desk is looked up.
  Push("OnChangeSetting",
       R"({"id": 7, "deskId": 50, "totalTime": 1, "stepTime": 2, "countDown": 3, "stepAdd": 4})");
  EXPECT_EQ(log.Count(LogLevel::Error, "棋摊桌ID 50 未找到！！"), 1);
}

// Two leaves in a row. After the first the player sits alone and owns the desk; the second takes
// the player out as well.
TEST_F(StallPushes, ALeaveThatEmptiesTheDeskClearsItsStateAndStake) {
  Prepare();
  Push("OnPlayerLeaveDesk", R"({"uid": 4, "deskId": 5, "owner": 100001})");
  Push("OnPlayerLeaveDesk", R"({"uid": 100001, "deskId": 5})");
  // An empty desk has no live desk, and the stake of 20 goes back to 0 with it.
  EXPECT_FALSE(desk(5).DeskInfo);
  EXPECT_EQ(desk(5).Coin, 0);
  // The second push did not make the player host: only one ownership change.
  EXPECT_EQ(std::count(events.begin(), events.end(), "EventChangeStallDeskMaster"), 1);
}

// Mended: a join at another desk leaves an open board on its own desk.
TEST_F(StallPushes, AJoinPointsTheOpenBoardOnlyAtItsOwnDesk) {
  Prepare();
  boardOpen = true;
  // Ties the open board to desk 5, which is how a join can be matched to the board.
  board.game = board::GameInfo::StallGame(now().Desks.at(5));
  // Keeps the earlier live desk alive until the end. The last comparison then cannot be fooled by
  // a new object at the same address.
  auto shown = desk(5).DeskInfo;
  board.desk = shown;
  Push("OnPlayerJoinDesk", R"({"stallDeskId": 6, "uid": 3, "owner": 3, "id": 66, "state": 1,)"
                           R"( "mode": 7, "watcher": 0, "myPlayer": {"id": 3, "side": 0}})");
  // The join was at desk 6, so the board goes on showing the live desk of desk 5.
  EXPECT_EQ(board.desk, shown);
  Push("OnPlayerJoinDesk", R"({"stallDeskId": 5, "uid": 4, "owner": 4, "id": 55, "state": 1,)"
                           R"( "mode": 7, "watcher": 0, "myPlayer": {"id": 4, "side": 0}})");
  // A join at the board's own desk puts a new live desk in place of the earlier one, so the board
  // has to be pointed at the new object or it would go on showing the old one.
  EXPECT_EQ(board.desk, desk(5).DeskInfo);
  EXPECT_NE(board.desk, shown);
}

// Sends the same push in six situations and compares the requests, the screen actions and the
// events, in order.
TEST_F(StallPushes, TheBlackListTakesThePlayerOutByBoardSituation) {
  // The flags describe what is open when the push arrives; the traces and stillInStall describe
  // the outcome.
  struct Case {
    const char* name;
    bool board;
    bool hall;
    bool stallMain;
    engine::GameMode mode;
    engine::GameState state;
    // Makes the server refuse both leave requests.
    bool failLeaves;
    Trace calls;
    Trace ui;
    Trace events;
    bool stillInStall;
  };
  using engine::GameMode;
  using engine::GameState;
  // With no board the player is sent back to the hall, if it is open, and told. During a game the
  // event is raised and nothing else happens. At a stall desk without a game, the desk is left
  // first and then the stall, and the alert follows even when both are refused. The board of
  // another mode causes not even the event.
  const Case cases[] = {
      {"no board, hall open",
       false,
       true,
       false,
       GameMode::StallGame,
       GameState::Prepare,
       false,
       {},
       {"back hall", "alert GAMECLIENT_STALLMODULE_ONBLACKLIST"},
       {"EventOnBlackList"},
       true},
      {"no board, no hall",
       false,
       false,
       false,
       GameMode::StallGame,
       GameState::Prepare,
       false,
       {},
       {"alert GAMECLIENT_STALLMODULE_ONBLACKLIST"},
       {"EventOnBlackList"},
       true},
      {"a game running",
       true,
       true,
       false,
       GameMode::StallGame,
       GameState::Playing,
       false,
       {},
       {},
       {"EventOnBlackList"},
       true},
      {"stall desk without a game",
       true,
       true,
       true,
       GameMode::StallGame,
       GameState::Prepare,
       false,
       {"Desk.Leave", "ChessStall.Leave"},
       {"back stall", "back hall", "alert GAMECLIENT_STALLMODULE_ONBLACKLIST"},
       {"EventOnBlackList"},
       false},
      {"stall desk, both leaves fail",
       true,
       false,
       false,
       GameMode::StallGame,
       GameState::Prepare,
       true,
       {"Desk.Leave", "ChessStall.Leave"},
       {"alert GAMECLIENT_STALLMODULE_ONBLACKLIST"},
       {"EventOnBlackList"},
       true},
      {"another game's board",
       true,
       true,
       false,
       GameMode::LocalAi,
       GameState::Prepare,
       false,
       {},
       {},
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The links are shared and would carry an open hall or main view from one case into the next.
    StallLinks::Ins().HallGroup = nullptr;
    StallLinks::Ins().StallMainGroup = nullptr;
    model = std::make_unique<StallModel>();
    model->PlayerIdSource = [] { return kMe; };
    model->Vo().RegisterPushes(net.router);
    Prepare();
    // The reply to Desk.Leave works on the joined desk, so one has to be set.
    vo().DeskInfo = now().Desks.at(5);
    if (c.hall) OpenHall();
    if (c.stallMain) OpenStallMain();
    boardOpen = c.board;
    // A fresh value, so that no desk or mode is left over from the case before.
    board.game = board::GameInfo();
    board.game.Mode = c.mode;
    // A live desk made for the board alone. Desk 5 is prepared the same way in each case, so it is
    // the board's state that tells a running game from a waiting one.
    board.desk = std::make_shared<board::DeskInfo>();
    board.desk->state = c.state;
    net.errors.clear();
    // With both refused, the stall is still entered at the end, but the alert must not be lost.
    if (c.failLeaves) net.errors = {{"Desk.Leave", "no"}, {"ChessStall.Leave", "no"}};
    Push("OnBlack", R"({"id": 7, "black": true})");
    // More steps than for a single request, because the second leave is sent after the first has
    // been answered.
    driver.Steps(3);
    EXPECT_EQ(net.Actions(), c.calls);
    if (!c.calls.empty()) {
      // The second call is the one for the stall and must name stall 7. The cases expect either no
      // call or both.
      EXPECT_EQ(net.calls[1].param->ToString(), R"({"id":7})");
    }
    EXPECT_EQ(ui, c.ui);
    EXPECT_EQ(events, c.events);
    // Only a stall leave that the server accepted clears the current stall.
    EXPECT_EQ(vo().NowStall != nullptr, c.stillInStall);
    // The mark is recorded in all six cases, also where nothing is shown or left.
    EXPECT_TRUE(vo().blackDic.at(7));
  }
}

class StallModelLookups : public StallFixture {};

// Each case isolates one rule by keeping the earlier ones equal, for example the same hot value
// when the length of the notice is to decide.
TEST_F(StallModelLookups, HotSortAppliesItsFourRulesOnEachTab) {
  // Builds a stall with just the values the sort looks at: the id, the hot value and the notice.
  auto make = [](int id, int hot, const std::string& notice) {
    auto s = std::make_shared<StallInfo>(*JToken::Parse(StallJson(id)));
    s->Hot = hot;
    s->Notice = notice;
    return s;
  };
  struct Case {
    const char* name;
    std::vector<StallPtr> stalls;
    // Only the first case needs two different orders, since the official stall has its privilege
    // on tab 2 alone.
    std::vector<int> hot, mine;  // expected order on tab 2 and on tabs 1 and 3
  };
  // In the first case, stall -1 has hot 1 and still leads tab 2 over 50 and 9, but comes last on
  // the other tabs. In the fourth, the single Chinese character counts as 1 against 2 for "ab" and
  // so goes first; counted in UTF-8 bytes it would be 3 and go last. In the fifth the lengths are
  // equal and "ab" precedes "aa", so the comparison runs downwards.
  const Case cases[] = {
      {"official first on the hot tab only",
       {make(-1, 1, "a"), make(2, 50, "a"), make(3, 9, "a")},
       {-1, 2, 3},
       {2, 3, -1}},
      {"higher hot first", {make(2, 5, "a"), make(3, 9, "a")}, {3, 2}, {3, 2}},
      {"shorter notice first", {make(2, 5, "ab"), make(3, 5, "c")}, {3, 2}, {3, 2}},
      {"code units, not bytes", {make(2, 5, "ab"), make(3, 5, "棋")}, {3, 2}, {3, 2}},
      {"greater notice first", {make(2, 5, "aa"), make(3, 5, "ab")}, {3, 2}, {3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vo().Stalls.clear();
    vo().HotStalls.clear();
    vo().CollectedStalls.clear();
    // The same stalls go into all three maps, so differences between the tabs come from the sort
    // and not from their contents.
    for (const StallPtr& s : c.stalls) {
      vo().Stalls[s->ID] = s;
      vo().HotStalls[s->ID] = s;
      vo().CollectedStalls[s->ID] = s;
    }
    auto ids = [&](int tab) {
      std::vector<int> out;
      for (const StallPtr& s : model->StallHotSort(tab)) out.push_back(s->ID);
      return out;
    };
    EXPECT_EQ(ids(2), c.hot);
    EXPECT_EQ(ids(1), c.mine);
    EXPECT_EQ(ids(3), c.mine);
    // A tab without a list of its own gives an empty result and no error, and so does the
    // parameter for tab 4 below.
    EXPECT_TRUE(ids(0).empty());
    EXPECT_EQ(model->GetParam(4)->Count(), 0);
    EXPECT_EQ(model->GetParam(1)->Count(), static_cast<int>(c.stalls.size()));
  }
}

TEST_F(StallModelLookups, DeskCountsNamesAndMembers) {
  // Desk 5 has two players, desk 6 has one and desk 8 has no live desk.
  Enter(DeskJson(5, R"("desk": )" + LiveJson(55, 3, 4)) + "," +
        DeskJson(6, R"("desk": )" + LiveJson(66, 3, 0)) + "," + DeskJson(8));
  // Desks 5 and 6 count, so one seated player is enough; desk 8 does not.
  EXPECT_EQ(StallModel::StallInfoDeskNum(*vo().NowStall), 2);

  board::StallDeskInfo d;
  // The name is chosen in steps: the description if there is one, else the owner's name with a
  // suffix key, else a general key. The fields are filled one by one below, so each step takes
  // over from the one before.
  EXPECT_EQ(StallModel::GetDeskName(d), "GAMECLIENT_STALLDESKINF_GETDESKNAME");
  d.OwnerName = "o";
  EXPECT_EQ(StallModel::GetDeskName(d), "oGAMECLIENT_STALLDESKINF_GETDESKNAME_1");
  d.Desc = "desc";
  EXPECT_EQ(StallModel::GetDeskName(d), "desc");

  auto black = std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(9)));
  // Uid 9 is on the black list only, to show that the lookup goes beyond Members.
  vo().NowStall->BlackedMembers.push_back(black);
  auto me = std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(kMe)));
  vo().NowStall->Members[kMe] = me;
  EXPECT_EQ(model->MemberInfoByID(9), black);
  EXPECT_EQ(model->MemberInfoByID(10), nullptr);
  // The own record is searched in the entered stall, whatever record asks.
  StallInfo other(*JToken::Parse(StallJson(3)));
  // The stall asked is number 3 and has no members of its own, yet it returns the player's record
  // from stall 7.
  EXPECT_EQ(other.MyMemberInfo(), me);
  vo().blackDic[7] = true;
  EXPECT_TRUE(model->GetMyBlackStateByStallId());
  vo().NowStall.reset();
  // The mark for stall 7 is still stored, but without an entered stall there is nothing to ask
  // about, so the answer is false. The member and desk lookups below return null for the same
  // reason.
  EXPECT_FALSE(model->GetMyBlackStateByStallId());
  EXPECT_EQ(model->MemberInfoByID(9), nullptr);
  EXPECT_EQ(model->DeskByID(5), nullptr);
}

// Triggers the connect event by hand and checks both effects: the push handlers are registered,
// and the remembered stall, if there is one, is entered again.
TEST_F(StallModelLookups, EveryConnectRegistersThePushesAndReEntersTheLastStall) {
  const core::ClientEvent connect{"EvtConnect"};
  struct Case {
    const char* name;
    // Empty means that no stall is remembered; the connect must then send nothing.
    std::optional<int> last;
    std::optional<std::string> error;
    Trace calls;
    Trace events;
  };
  // A successful Enter reply raises no event itself, so the one event in the second case comes
  // from the connect hook. A refused one raises its own while dropping the stall, and the hook's
  // event still follows, which makes two.
  const Case cases[] = {
      {"no remembered stall", std::nullopt, std::nullopt, {}, {}},
      {"one remembered", 7, std::nullopt, {"ChessStall.Enter"}, {"EventOnMemberEnter"}},
      {"refused", 7, "gone", {"ChessStall.Enter"}, {"EventOnMemberEnter", "EventOnMemberEnter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with an empty router, so the handlers found at the end must have been registered in
    // this case.
    net.router.RemoveAll();
    model = std::make_unique<StallModel>(&connect);
    model->Ready();
    // The current stall is not what is re-entered: the remembered one is.
    vo().NowStall = std::make_shared<StallInfo>(*JToken::Parse(StallJson(3)));
    vo().LastStallId = c.last;
    // Also set in the refused case, where the error takes precedence over this result.
    net.results["ChessStall.Enter"] = JToken::Parse(StallJson(7));
    net.errors.clear();
    if (c.error) net.errors["ChessStall.Enter"] = *c.error;
    ClearRecords();
    connect.Trigger();
    driver.Steps(2);
    EXPECT_EQ(net.Actions(), c.calls);
    if (!c.calls.empty()) {
      // Id 7 and not 3: the remembered stall is entered, even though another one is current.
      EXPECT_EQ(net.calls[0].param->ToString(), R"({"id":7})");
    }
    EXPECT_EQ(events, c.events);
    // Checked in all three cases, so the registration does not depend on a remembered stall or on
    // the reply.
    EXPECT_TRUE(net.router.Get("Stall.OnBlack"));
    // Equal to the number of different push methods in the table of the push test above. A new
    // push needs this number raised.
    EXPECT_EQ(net.router.HandlerCount(), 15u);
    model->Destroy();
  }
}

}  // namespace
}  // namespace xq::stall::test
