// The stall requests as they go on the wire, the replies as the stall state
// applies them, and the server's "Stall" pushes.

#include <functional>
#include <string>

#include "runtime/core/Log.h"
#include "stall/StallTestSupport.h"

namespace xq::stall::test {
namespace {

using framework::RPCResp;
using runtime::LogCapture;
using runtime::LogLevel;
using runtime::Spawn;
using runtime::Task;

// Takes the task by value so that it lives in the coroutine frame until the reply is in, and drops
// the response, since the tests look only at the recorded effects. A refused or unreadable reply
// comes out of co_await as an exception. Catching it here keeps it inside the spawned task. The
// counter is held by pointer, so it must outlive the task.
Task<void> Await(Task<RPCResp> call, int* failed = nullptr) {
  try {
    (void)co_await std::move(call);
  } catch (const std::exception&) {
    // Tests that expect a refusal as a matter of course pass no counter, hence the null check.
    if (failed) ++*failed;
  }
}

// Adds nothing to the fixture; it only groups the request tests under a suite name of their own.
class StallProxyFrames : public StallFixture {};

// Runs a table of proxy calls and compares the action, the parameter text and the block flag of
// what was sent. The parameters are compared as strings, so the order of the keys is part of the
// expectation.
TEST_F(StallProxyFrames, EachRequestSendsItsRowInOrder) {
  // The entered stall is 7. SpeakForbid and Black take no stall id from the caller, and their rows
  // expect "id":7 from this stall.
  Enter();
  // Key 8 decides two rows: CancelCollect(8) finds it and sends CancelCollect, while 9 is not in
  // the map and turns into Collect. The record stored here is stall 7's, so the [8] expected on
  // tab 3 shows that the ids come from the map keys and not from the records.
  vo().CollectedStalls[8] = vo().NowStall;
  // Keys 2 and 3 give tab 2 its [2,3]. Tab 1 reads Stalls, which holds just the entered 7, and tab
  // 4 has no list and sends an empty array.
  vo().HotStalls[2] = vo().NowStall;
  vo().HotStalls[3] = vo().NowStall;
  // Id 4 differs from the entered stall 7, so the rows that pass this record show that the id is
  // taken from the argument.
  StallInfo info(*JToken::Parse(StallJson(4)));
  StallProxy& p = model->Proxy();
  // One request and its expected wire form. The rows capture locals by reference and must not
  // outlive the test body.
  struct Row {
    // A function and not a ready task, so the request is built only when its row runs, after the
    // call list has been cleared.
    std::function<Task<RPCResp>()> call;
    const char* action;
    const char* param;  // null: no parameter object
    // False in the four GetStallsHot rows, true in the others.
    bool block;
  };
  const Row rows[] = {
      {[&] { return p.GetMyStall(); }, "ChessStall.GetMyStall", nullptr, true},
      {[&] { return p.CreateStall("mine"); }, "ChessStall.Create",
       R"({"title":"mine","notice":"GAMECLIENT_STALLMODULE_READY"})", true},
      {[&] { return p.GetHotStall(); }, "ChessStall.GetHotStall", nullptr, true},
      {[&] { return p.EnterStall(5); }, "ChessStall.Enter", R"({"id":5})", true},
      {[&] { return p.CancelCollect(8); }, "ChessStall.CancelCollect", R"({"id":8})", true},
      {[&] { return p.CancelCollect(9); }, "ChessStall.Collect", R"({"id":9})", true},
      {[&] { return p.GetStallsHot(2); }, "ChessStall.GetStallsHot", R"({"ids":[2,3]})", false},
      {[&] { return p.GetStallsHot(1); }, "ChessStall.GetStallsHot", R"({"ids":[7]})", false},
      {[&] { return p.GetStallsHot(3); }, "ChessStall.GetStallsHot", R"({"ids":[8]})", false},
      {[&] { return p.GetStallsHot(4); }, "ChessStall.GetStallsHot", R"({"ids":[]})", false},
      {[&] { return p.ChangeStallTitleAndNotice(info, "a", "b"); },
       "ChessStall.ChangeTitleAndNotice", R"({"id":4,"title":"a","notice":"b"})", true},
      {[&] { return p.ClearAllDeskDesc(info); }, "ChessStall.ClearAllDesc", R"({"id":4})", true},
      {[&] { return p.GetMembers(4); }, "ChessStall.GetUserList", R"({"id":4})", true},
      {[&] { return p.Leave(4); }, "ChessStall.Leave", R"({"id":4})", true},
      {[&] { return p.Delete(4); }, "ChessStall.Delete", R"({"id":4})", true},
      {[&] { return p.BuyDesk(4, 2, 7); }, "ChessStall.BuyDesk", R"({"id":4,"amount":2,"day":7})",
       true},
      {[&] { return p.GetMembersState(4, 3); }, "ChessStall.GetUserState", R"({"id":4,"uid":3})",
       true},
      {[&] { return p.SetStallMemberDuty(4, 3, 9); }, "ChessStall.ChangeDuty",
       R"({"id":4,"uid":3,"duty":9})", true},
      {[&] { return p.SetStallMemberSpeakForbid(3, true); }, "ChessStall.SpeakForbid",
       R"({"id":7,"uid":3,"forbid":true})", true},
      {[&] { return p.SetStallMemberBlack(3, false); }, "ChessStall.Black",
       R"({"id":7,"uid":3,"black":false})", true},
      {[&] { return p.JoinDesk(5, std::nullopt); }, "StallDesk.Enter", R"({"id":5,"passwd":null})",
       true},
      {[&] { return p.JoinDesk(5, "pw"); }, "StallDesk.Enter", R"({"id":5,"passwd":"pw"})", true},
      {[&] { return p.LeaveStallDesk(); }, "Desk.Leave", nullptr, true},
      {[&] { return p.GetTestStall(3); }, "ChessStall.ReflshStall", R"({"num":3})", true},
      {[&] { return p.ChangeReady(true); }, "Desk.ChangeReady", R"({"ready":true})", true},
      {[&] { return p.GetGmStall(); }, "ChessStall.GetGmStall", nullptr, true},
      {[&] { return p.ChangeDesc(5, "d"); }, "StallDesk.ChangeDesc", R"({"id":5,"desc":"d"})",
       true},
      {[&] { return p.ChangePasswd(5, "x"); }, "StallDesk.ChangePasswd", R"({"id":5,"passwd":"x"})",
       true},
      {[&] { return p.SelectDeskCoin(5, 100); }, "StallDesk.ChangeCoin", R"({"id":5,"coin":100})",
       true},
      {[&] { return p.EditStallDeskRule(5, 600, 60, 30); }, "StallDesk.ChangeSetting",
       R"({"id":5,"totalTime":600,"stepTime":60,"countDown":30})", true},
      {[&] { return p.EnterStallDeskWatch(55, std::nullopt); }, "Desk.EnterWatch",
       R"({"deskid":55,"passwd":null})", true},
      {[&] { return p.LeaveStallDeskWatch(); }, "Desk.LeaveWatch", nullptr, true},
      {[&] { return p.KickStallDesk(5, 3); }, "StallDesk.KickPlayer", R"({"id":5,"uid":3})", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.action);
    // Without this the size check below would count the calls of earlier rows too.
    net.calls.clear();
    // The rows share one state, so a reply that succeeded could spoil a later row.
    // CancelCollect(8), for instance, would remove key 8, which GetStallsHot(3) still needs. A
    // refused Enter does remove its stall from the maps, but id 5 is in none of them.
    net.errors[r.action] = "refused";  // no state change from the replies here
    // The refusal reaches Await as an exception and ends there. One step is enough here because
    // only the outgoing call is looked at.
    Spawn(Await(r.call()));
    driver.Steps(1);
    // ASSERT and not EXPECT, because calls[0] is read next and does not exist if nothing was sent.
    ASSERT_EQ(net.calls.size(), 1u);
    EXPECT_EQ(net.calls[0].action, r.action);
    if (r.param) {
      ASSERT_TRUE(net.calls[0].param);
      // An optional left unset is still sent as a key: JoinDesk(5, std::nullopt) must give
      // "passwd":null and may not drop the key.
      EXPECT_EQ(net.calls[0].param->ToString(), r.param);
    } else {
      // Such a request carries no parameter object at all, not even an empty one.
      EXPECT_FALSE(net.calls[0].param);
    }
    EXPECT_EQ(net.calls[0].block, r.block);
  }
}

// Groups the tests that feed replies into the state. The second namespace block further down uses
// it as well, which works because both unnamed namespaces are the same one within this source
// file.
class StallReplies : public StallFixture {};

// Each row on success, and the same reply refused changes nothing.
TEST_F(StallReplies, EachRowAppliesOnSuccessAndNothingOnFailure) {
  // Desk 5 has the live desk 55 with the player and 4 seated; desk 6 has no live desk. The ids
  // differ on purpose in the rows: 5 and 6 are stall desks, 55 and 66 live ones.
  const std::string desks = DeskJson(5, R"("desk": )" + LiveJson(55, kMe, 4)) + "," + DeskJson(6);
  // One reply with its starting state and its expected effects. The setup runs in both passes, the
  // check in the success pass only.
  struct Row {
    const char* action;
    std::string param;
    std::string ret;
    // May be null when the row starts from a fresh model.
    std::function<void()> before;
    std::function<void()> check;  // after success
    // The three traces are compared even when a row leaves them out, so an omitted trace demands
    // that no event, statistic or screen action occurs.
    Trace events = {};
    Trace stats = {};
    Trace ui = {};
  };
  const Row rows[] = {
      {"ChessStall.GetMyStall", "",
       R"({"join": [)" + StallJson(7, "", R"("collect": true)") + "," + StallJson(-1) +
           R"(], "create": 2})",
       nullptr,
       [&] {
         // Both joined stalls go into Stalls, and only the one marked "collect": true also goes
         // into CollectedStalls. The comparison of pointers shows that the two maps share one
         // record.
         EXPECT_EQ(vo().Stalls.size(), 2u);
         EXPECT_EQ(vo().CollectedStalls.size(), 1u);
         EXPECT_EQ(vo().CollectedStalls.at(7), vo().Stalls.at(7));
         // Id -1 marks the official stall; its owner name is a text key.
         EXPECT_TRUE(vo().Stalls.at(-1)->IsGmStall);
         EXPECT_EQ(vo().Stalls.at(-1)->OwnerName, "GAMECLIENT_STALLDESKINFO");
         EXPECT_EQ(vo().CreateNum, 2);
       }},
      {"ChessStall.Create",
       R"({"title": "a"})",
       R"({"stall": )" + StallJson(12) + R"(, "item": {"id": 10, "amount": 5}})",
       nullptr,
       [&] {
         // The created stall is added to the player's stalls and CreateNum stands at 1 on a model
         // made fresh for this row.
         EXPECT_TRUE(vo().Stalls.count(12));
         EXPECT_EQ(vo().CreateNum, 1);
       },
       {},
       {"成功创建棋摊"}},
      {"ChessStall.GetHotStall", "", "[" + StallJson(1) + "," + StallJson(2) + "]", nullptr,
       [&] { EXPECT_EQ(vo().HotStalls.size(), 2u); }},
      {"ChessStall.ReflshStall", R"({"num": 1})", "[" + StallJson(1) + "]", nullptr,
       [&] { EXPECT_EQ(vo().HotStalls.size(), 1u); }},
      {"ChessStall.GetGmStall", "", R"({"GmStall": )" + StallJson(-1) + "}",
       [&] { vo().Stalls[-1] = std::make_shared<StallInfo>(*JToken::Parse(StallJson(-1))); },
       [&] {
         // ASSERT guards the dereference on the next line.
         ASSERT_TRUE(vo().GmStall);
         EXPECT_TRUE(vo().GmStall->IsGmStall);
         // GmStall, HotStalls and Stalls must end up with one shared record, although Stalls
         // already held one under -1. With two records, a change made through one place would not
         // show in the other.
         EXPECT_EQ(vo().HotStalls.at(-1), vo().GmStall);
         EXPECT_EQ(vo().Stalls.at(-1), vo().GmStall);
       }},
      {"ChessStall.Collect",
       R"({"id": 7})",
       "",
       [&] { Enter(); },
       [&] {
         // The reply adds the stall to the map but leaves the record's own Collected flag false.
         // After a Collect, whether a stall is collected has to be read from the map.
         EXPECT_EQ(vo().CollectedStalls.at(7), vo().Stalls.at(7));
         EXPECT_FALSE(vo().Stalls.at(7)->Collected);
       },
       {},
       {},
       {"tip GAMECLIENT_STALLMODULE_SETDATA"}},
      {"ChessStall.CancelCollect",
       R"({"id": 7})",
       "",
       [&] { vo().CollectedStalls[7] = std::make_shared<StallInfo>(*JToken::Parse(StallJson(7))); },
       [&] { EXPECT_TRUE(vo().CollectedStalls.empty()); },
       {},
       {},
       {"tip GAME_BOARD_ON_UN_COLLECT_CLICK"}},
      {"ChessStall.Enter",
       R"({"id": -1})",
       StallJson(-1),
       nullptr,
       [&] {
         // An official stall is entered like the others but reports a different statistic, as the
         // next row for stall 7 shows. A successful reply raises no event by itself.
         ASSERT_TRUE(vo().NowStall);
         EXPECT_EQ(vo().NowStall->ID, -1);
         // This remembered id is what the connect hook enters again, so it has to follow each
         // successful Enter.
         EXPECT_EQ(vo().LastStallId, -1);
         EXPECT_EQ(vo().Stalls.at(-1), vo().NowStall);
       },
       {},
       {"成功进入官方棋摊"}},
      {"ChessStall.Enter",
       R"({"id": 7})",
       StallJson(7),
       nullptr,
       [&] { EXPECT_EQ(vo().LastStallId, 7); },
       {},
       {"点击棋摊"}},
      {"ChessStall.GetStallsHot",
       R"({"ids": [7]})",
       R"({"7": 12, "9": 3, "x": 1, "7x": 5})",
       [&] {
         Enter();
         // Stall 9 is put in HotStalls only, to show which map the counts are applied to.
         vo().HotStalls[9] = std::make_shared<StallInfo>(*JToken::Parse(StallJson(9)));
       },
       [&] {
         // Of the four keys only "7" takes effect. "9" is not in Stalls, and "x" and "7x" are not
         // whole numbers, so they are passed over without failing the reply. One stall updated
         // means one event.
         EXPECT_EQ(vo().Stalls.at(7)->OnlineCount, 12);
         // The record in HotStalls keeps 0 although the reply gave 3, because the lookup goes
         // through Stalls.
         EXPECT_EQ(vo().HotStalls.at(9)->OnlineCount, 0);
       },
       {"EventStallOnlineChange"}},
      {"ChessStall.ClearAllDesc", R"({"id": 7})", "",
       [&] { Enter(DeskJson(5, R"("desc": "a")") + "," + DeskJson(6, R"("desc": "b")")); },
       [&] {
         // The descriptions become empty strings and both desks stay in the stall.
         EXPECT_EQ(vo().NowStall->Desks.at(5)->Desc, "");
         EXPECT_EQ(vo().NowStall->Desks.at(6)->Desc, "");
       }},
      {"ChessStall.ChangeTitleAndNotice",
       R"({"id": 7, "title": "T", "notice": "N"})",
       "",
       [&] { Enter(); },
       [&] {
         // The new texts come from the request's parameters, since the reply carries none. That
         // holds for other replies below too, such as those for description, password, coin and
         // duty.
         EXPECT_EQ(vo().Stalls.at(7)->Title, "T");
         EXPECT_EQ(vo().Stalls.at(7)->Notice, "N");
       },
       {"Stall_SetTitleAndNoticeEvent"}},
      {"ChessStall.GetUserList", R"({"id": 7})",
       R"({"black": [)" + MemberJson(3) + R"(], "forbid": [)" + MemberJson(4) +
           R"(], "normal": [)" + MemberJson(4) + "," + MemberJson(5) + "," + MemberJson(5, 9) +
           "]}",
       [&] { Enter(); },
       [&] {
         // The "normal" list has 4, 5 and 5 again, which makes two entries. The second 5 comes
         // with duty 9 and is ignored.
         StallInfo& s = *vo().NowStall;
         EXPECT_EQ(s.Members.size(), 2u);
         EXPECT_EQ(s.Members.at(5)->StallDuty, StallDuty::Member);  // the first of a uid stays
         ASSERT_EQ(s.BlackedMembers.size(), 1u);
         ASSERT_EQ(s.BanSpeakMembers.size(), 1u);
         // Uid 4 is in both "forbid" and "normal" and gets a record in each. A change made through
         // Members therefore does not reach the entry in BanSpeakMembers after this reply.
         EXPECT_NE(s.BanSpeakMembers[0], s.Members.at(4));  // separate records
       }},
      {"ChessStall.Leave", R"({"id": 7})", "", [&] { Enter(); },
       [&] {
         // Leaving on purpose also forgets the remembered id, so a later connect does not bring
         // the player back in. Clean, in contrast, keeps it.
         EXPECT_FALSE(vo().NowStall);
         EXPECT_FALSE(vo().LastStallId);
         // The stall record stays in Stalls, and its count is already 0 here, so the decrease has
         // to stop there.
         EXPECT_EQ(vo().Stalls.at(7)->OnlineCount, 0);  // not below zero
       }},
      {"ChessStall.Delete", R"({"id": 7})", "",
       [&] {
         Enter();
         vo().CollectedStalls[7] = vo().NowStall;
       },
       [&] {
         // Deleting takes the stall out of Stalls but not out of CollectedStalls, where the same
         // record was placed in the setup.
         EXPECT_FALSE(vo().Stalls.count(7));
         EXPECT_TRUE(vo().CollectedStalls.count(7));
       }},
      {"ChessStall.BuyDesk",
       R"({"id": 7, "amount": 2, "day": 7})",
       R"({"desks": [)" + DeskJson(5, R"("desc": "new")") + "," + DeskJson(8) + "]}",
       [&] { Enter(DeskJson(5, R"("desc": "old")")); },
       [&] {
         // The reply lists 5 and 8, but only 8 is new. Desk 5 keeps the record it had, so its
         // description stays "old".
         EXPECT_EQ(vo().NowStall->Desks.size(), 2u);
         EXPECT_EQ(vo().NowStall->Desks.at(5)->Desc, "old");
       },
       {},
       {"玩家使用捐赠玩家数量"}},
      {"ChessStall.GetUserState", R"({"id": 7, "uid": 3})",
       R"({"state": 3, "stallDeskId": 5, "deskState": 2, "lastTime": 9})",
       [&] {
         // The reply touches two places, the member and the live desk named by stallDeskId, so
         // both must be there first.
         Enter(desks);
         vo().NowStall->Members[3] =
             std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(3)));
       },
       [&] {
         StallMemberInfo& m = *vo().NowStall->Members.at(3);
         // The two state enums number things differently: a member's 3 is Playing, while a desk's
         // 2 is Playing.
         EXPECT_EQ(m.StallPlayerState, StallPlayerState::Playing);
         EXPECT_EQ(m.StallDeskID, 5);
         EXPECT_EQ(m.OfflineTime, 9);
         // deskState goes to the live desk of stall desk 5, not to the member.
         EXPECT_EQ(vo().NowStall->Desks.at(5)->DeskInfo->state, engine::GameState::Playing);
       }},
      {"StallDesk.Enter", R"({"id": 6, "passwd": null})",
       R"({"id": 66, "state": 1, "mode": 7, "watcher": 0, "owner": 44})", [&] { Enter(desks); },
       [&] {
         // The joined desk is the entry from the stall itself and not a copy. Its live desk, id
         // 66, comes from the reply. The owner changes only if the reply names one: 44 here, while
         // the next row has no "owner" and keeps 3.
         DeskPtr d = vo().NowStall->Desks.at(6);
         EXPECT_EQ(vo().DeskInfo, d);
         ASSERT_TRUE(d->DeskInfo);
         EXPECT_EQ(d->DeskInfo->id, 66);
         EXPECT_EQ(d->OwnerID, 44);
       }},
      {"StallDesk.Enter", R"({"id": 6, "passwd": null})",
       R"({"id": 66, "state": 1, "mode": 7, "watcher": 0})",
       [&] { Enter(DeskJson(6, R"("owner": 3)")); },
       [&] { EXPECT_EQ(vo().NowStall->Desks.at(6)->OwnerID, 3); }},
      {"Desk.Leave",
       "",
       "",
       [&] {
         Enter(desks);
         // Desk.Leave carries no desk id, so the reply works on whatever desk is joined at that
         // time.
         vo().DeskInfo = vo().NowStall->Desks.at(5);
         OpenStallMain();
       },
       [&] {
         // Player 4 is still seated, so the live desk stays, the player's seat is emptied and the
         // state falls back to Prepare. With the stall's main view open, the way back is "back
         // stall".
         DeskPtr d = vo().NowStall->Desks.at(5);
         ASSERT_TRUE(d->DeskInfo);
         EXPECT_FALSE(d->DeskInfo->myPlayer);
         EXPECT_EQ(d->DeskInfo->state, engine::GameState::Prepare);
       },
       {},
       {},
       {"back stall"}},
      {"Desk.Leave",
       "",
       "",
       [&] {
         // Here the player is the only one seated, in the second place.
         Enter(DeskJson(5, R"("coin": 10, "desk": )" + LiveJson(55, 0, kMe, 2)));
         vo().DeskInfo = vo().NowStall->Desks.at(5);
         vo().DeskInfo->Coin = 10;
       },
       [&] {
         // With nobody left, the live desk is dropped and the stake of 10 goes back to 0. No main
         // view is open in this row, hence "back main".
         EXPECT_FALSE(vo().DeskInfo->DeskInfo);
         EXPECT_EQ(vo().DeskInfo->Coin, 0);
       },
       {},
       {},
       {"back main"}},
      {"Desk.ChangeReady",
       R"({"ready": true})",
       "",
       [&] {
         Enter(desks);
         vo().DeskInfo = vo().NowStall->Desks.at(5);
       },
       [&] { EXPECT_TRUE(vo().DeskInfo->DeskInfo->myPlayer->Ready); },
       {"EventOwnerReady false"}},
      {"StallDesk.ChangeDesc", R"({"id": 5, "desc": "d"})", "", [&] { Enter(desks); },
       [&] { EXPECT_EQ(vo().NowStall->Desks.at(5)->Desc, "d"); }},
      {"StallDesk.ChangePasswd", R"({"id": 5, "passwd": "p"})", "", [&] { Enter(desks); },
       [&] { EXPECT_EQ(vo().NowStall->Desks.at(5)->Passwd, std::optional<std::string>("p")); }},
      {"StallDesk.ChangeCoin",
       R"({"id": 5, "coin": 30})",
       "",
       [&] { Enter(desks); },
       [&] { EXPECT_EQ(vo().NowStall->Desks.at(5)->Coin, 30); },
       {},
       {"棋摊内押注使用人数"}},
      {"StallDesk.ChangeCoin", R"({"id": 5, "coin": 0})", "", [&] { Enter(desks); },
       [&] { EXPECT_EQ(vo().NowStall->Desks.at(5)->Coin, 0); }},
      {"StallDesk.ChangeSetting", R"({"id": 5, "totalTime": 900, "stepTime": 90, "countDown": 45})",
       "", [&] { Enter(desks); },
       [&] {
         // The request has no value for the fourth part, which therefore becomes 0.
         EXPECT_EQ(vo().NowStall->Desks.at(5)->TimeOption, engine::TimeOption(900, 90, 45, 0));
       }},
      {"Desk.EnterWatch", R"({"deskid": 66, "passwd": null})", LiveJson(66, 3, 4, 2),
       [&] {
         Enter(desks);
         // The request names the live desk, 66, which says nothing about the stall desk it belongs
         // to. That comes from StallDeskId, which must be set before the reply arrives.
         vo().StallDeskId = 6;
       },
       [&] { EXPECT_EQ(vo().NowStall->Desks.at(6)->DeskInfo->id, 66); }},
      {"Desk.LeaveWatch", "", "", [&] { Enter(desks); }, nullptr},
      {"StallDesk.KickPlayer", R"({"id": 5, "uid": 4})", "", [&] { Enter(desks); },
       [&] {
         // Only the seat of the kicked uid 4 is emptied; the live desk stays because the player
         // still sits there.
         EXPECT_FALSE(vo().NowStall->Desks.at(5)->DeskInfo->oppPlayer);
         EXPECT_TRUE(vo().NowStall->Desks.at(5)->DeskInfo->myPlayer);
       }},
      {"ChessStall.ChangeDuty", R"({"id": 7, "uid": 3, "duty": 9})", "",
       [&] {
         Enter();
         // The member has to be in the entered stall, or the change finds nothing to act on.
         vo().NowStall->Members[3] =
             std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(3)));
       },
       [&] { EXPECT_EQ(vo().NowStall->Members.at(3)->StallDuty, StallDuty::Manager); }},
      {"ChessStall.SpeakForbid", R"({"id": 7, "uid": 3, "forbid": true})", "",
       [&] {
         Enter();
         vo().NowStall->Members[3] =
             std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(3)));
       },
       [&] {
         // The flag is set on the member, and the same record is added to BanSpeakMembers. Unlike
         // after GetUserList, both places share it here.
         EXPECT_TRUE(vo().NowStall->Members.at(3)->BanSpeak);
         ASSERT_EQ(vo().NowStall->BanSpeakMembers.size(), 1u);
         EXPECT_EQ(vo().NowStall->BanSpeakMembers[0], vo().NowStall->Members.at(3));
       }},
      {"ChessStall.Black", R"({"id": 7, "uid": 3, "black": true})", "",
       [&] {
         Enter();
         vo().NowStall->Members[3] =
             std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(3)));
       },
       [&] {
         // The member moves from Members to BlackedMembers, so one uid is not in both after the
         // reply.
         EXPECT_FALSE(vo().NowStall->Members.count(3));
         ASSERT_EQ(vo().NowStall->BlackedMembers.size(), 1u);
         EXPECT_TRUE(vo().NowStall->BlackedMembers[0]->Blacked);
       }},
  };
  // The same rows run twice, first with the reply accepted and then with it refused.
  for (bool success : {true, false}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.action) + (success ? " success" : " failure"));
      // A new model for each row keeps the rows independent. It has to be made before the row's
      // setup, which writes into its state.
      model = std::make_unique<StallModel>();
      model->PlayerIdSource = [] { return kMe; };
      // The links are shared across models and survive the new one. If the view opened by the
      // first Desk.Leave row stayed set, the second would go back to the stall and not to the main
      // view.
      StallLinks::Ins().StallMainGroup = nullptr;
      if (r.before) r.before();
      // Cleared after the setup, so that only what the reply causes is compared.
      ClearRecords();
      // A snapshot of what a failure must leave alone.
      std::string stalls = std::to_string(vo().Stalls.size()) + "/" +
                           std::to_string(vo().HotStalls.size()) + "/" +
                           std::to_string(vo().CollectedStalls.size());
      // Keeps the joined desk's pointer, so the failure branch can tell whether another desk, or
      // none, has taken its place.
      DeskPtr joined = vo().DeskInfo;
      Reply(r.action, r.param, r.ret, success ? std::nullopt : std::optional<std::string>("no"));
      if (success) {
        if (r.check) r.check();
        EXPECT_EQ(events, r.events);
        EXPECT_EQ(Stats(), r.stats);
        EXPECT_EQ(ui, r.ui);
      } else if (std::string(r.action) != "ChessStall.Enter") {
        // The sizes of the three maps, the joined desk and the empty traces stand for an unchanged
        // state. Enter rows skip this branch, because a refused Enter does remove the stall and
        // raises an event; the test after this one covers that.
        EXPECT_EQ(std::to_string(vo().Stalls.size()) + "/" + std::to_string(vo().HotStalls.size()) +
                      "/" + std::to_string(vo().CollectedStalls.size()),
                  stalls);
        EXPECT_EQ(vo().DeskInfo, joined);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(Stats().empty());
        EXPECT_TRUE(ui.empty());
      }
    }
  }
}

// A refusal is taken to mean that the stall can no longer be entered, so it goes from all three
// maps at once.
TEST_F(StallReplies, ARefusedEnterDropsTheStallFromThreeMapsAndRedraws) {
  Enter();
  auto held = vo().NowStall;
  // One record under the same key in every map, so a removal that misses a map shows up below.
  vo().HotStalls[7] = held;
  vo().CollectedStalls[7] = held;
  ClearRecords();
  Reply("ChessStall.Enter", R"({"id": 7})", "", "gone");
  EXPECT_FALSE(vo().Stalls.count(7));
  EXPECT_FALSE(vo().HotStalls.count(7));
  EXPECT_FALSE(vo().CollectedStalls.count(7));
  // A single event although three maps changed.
  EXPECT_EQ(events, Trace{"EventOnMemberEnter"});
  EXPECT_TRUE(Stats().empty());
}

TEST_F(StallReplies, OnlineCountsAndMyStallsKeepHeldRecords) {
  Enter(DeskJson(5, R"("desc": "a")"));
  StallPtr held = vo().Stalls.at(7);
  // Put in by hand to see what the later GetMyStall reply does with members already held.
  held->Members[3] = std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(3)));
  vo().Stalls[8] = std::make_shared<StallInfo>(*JToken::Parse(StallJson(8)));
  vo().Stalls[9] = std::make_shared<StallInfo>(*JToken::Parse(StallJson(9)));
  ClearRecords();
  Reply("ChessStall.GetStallsHot", R"({"ids": [7, 8, 9]})", R"({"7": 1, "8": 2, "9": 3})");
  // One event for each updated stall, not one for the whole reply.
  EXPECT_EQ(events, Trace(3, "EventStallOnlineChange"));
  EXPECT_EQ(vo().Stalls.at(9)->OnlineCount, 3);

  Reply("ChessStall.GetMyStall", "",
        R"({"join": [)" + StallJson(7, DeskJson(5, R"("desc": "b")"), R"("hot": 4)") + "]}");
  // A stall already held is updated in place, so pointers kept elsewhere, such as NowStall, stay
  // current. Hot takes the new 4 and the members are emptied, but desk 5 keeps its "a" although
  // the reply says "b".
  EXPECT_EQ(vo().Stalls.at(7), held);
  EXPECT_EQ(held->Hot, 4);
  EXPECT_TRUE(held->Members.empty());
  EXPECT_EQ(held->Desks.at(5)->Desc, "a");
  // The reply has no "create" key, which counts as 0.
  EXPECT_EQ(vo().CreateNum, 0);
  Reply("ChessStall.GetMyStall", "", R"({"join": []})");
  // An empty list removes nothing: 7, 8 and 9 are still there.
  EXPECT_EQ(vo().Stalls.size(), 3u);
  EXPECT_TRUE(vo().CollectedStalls.empty());
}

// The payload has an id and nothing else, so reading it fails after the request itself has been
// accepted.
TEST_F(StallReplies, AnUnreadablePayloadFailsTheRequestAndKeepsTheState) {
  Enter();
  StallPtr held = vo().NowStall;
  net.results["ChessStall.Enter"] = JToken::Parse(R"({"id": 8})");
  int failed = 0;
  Spawn(Await(model->Proxy().EnterStall(8), &failed));
  // One step more than in the request test, since here the reply must also be handled.
  driver.Steps(2);
  EXPECT_EQ(failed, 1);
  // The current stall and the remembered id change only once the whole payload has been read, so a
  // failed read leaves the player in stall 7.
  EXPECT_EQ(vo().NowStall, held);
  EXPECT_EQ(vo().LastStallId, 7);
}

TEST_F(StallReplies, CleanKeepsTheStallToReEnter) {
  Enter();
  vo().HotStalls[7] = vo().NowStall;
  vo().CreateNum = 3;
  // Set to see that the black marks, like CreateNum, outlast a Clean.
  vo().blackDic[7] = true;
  vo().Clean();
  EXPECT_FALSE(vo().NowStall);
  EXPECT_TRUE(vo().Stalls.empty());
  EXPECT_TRUE(vo().HotStalls.empty());
  // The remembered id survives so that the next connect can enter the stall again, even though the
  // stall records themselves are gone.
  EXPECT_EQ(vo().LastStallId, 7);
  EXPECT_EQ(vo().CreateNum, 3);
  EXPECT_EQ(vo().blackDic.at(7), true);
}

}  // namespace
}  // namespace xq::stall::test

namespace xq::stall::test {
namespace {

// Replies about a stall, desk or member the state does not hold skip that
// part and run the rest.
TEST_F(StallReplies, WhatTheStateDoesNotHoldIsSkipped) {
  // Has no setup step, because the point of these rows is that nothing has been entered or loaded.
  struct Row {
    const char* action;
    const char* param;
    const char* ret;
    Trace events;
    Trace ui;
  };
  // The rows share one model. That works because each must leave the state empty, which is checked
  // after every reply.
  const Row rows[] = {
      {"ChessStall.Collect", R"({"id": 7})", "", {}, {"tip GAMECLIENT_STALLMODULE_SETDATA"}},
      {"ChessStall.ClearAllDesc", R"({"id": 7})", "", {}, {}},
      {"ChessStall.ChangeTitleAndNotice", R"({"id": 7, "title": "a", "notice": "b"})", "", {}, {}},
      {"ChessStall.GetUserList", R"({"id": 7})", R"({"normal": []})", {}, {}},
      {"ChessStall.Leave", R"({"id": 7})", "", {}, {}},
      {"ChessStall.BuyDesk", R"({"id": 7, "amount": 1, "day": 1})", R"({"desks": []})", {}, {}},
      {"ChessStall.GetUserState", R"({"id": 7, "uid": 3})", R"({"state": 1})", {}, {}},
      {"StallDesk.Enter", R"({"id": 5, "passwd": null})", R"({"id": 5})", {}, {}},
      {"Desk.Leave", "", "", {}, {"back main"}},
      {"Desk.ChangeReady", R"({"ready": true})", "", {"EventOwnerReady false"}, {}},
      {"StallDesk.ChangeDesc", R"({"id": 5, "desc": "d"})", "", {}, {}},
      {"StallDesk.ChangePasswd", R"({"id": 5, "passwd": "p"})", "", {}, {}},
      {"StallDesk.ChangeCoin", R"({"id": 5, "coin": 0})", "", {}, {}},
      {"StallDesk.ChangeSetting",
       R"({"id": 5, "totalTime": 1, "stepTime": 1, "countDown": 1})",
       "",
       {},
       {}},
      {"Desk.EnterWatch", R"({"deskid": 5, "passwd": null})", R"({"id": 5})", {}, {}},
      {"StallDesk.KickPlayer", R"({"id": 5, "uid": 3})", "", {}, {}},
      {"ChessStall.ChangeDuty", R"({"id": 7, "uid": 3, "duty": 9})", "", {}, {}},
      {"ChessStall.SpeakForbid", R"({"id": 7, "uid": 3, "forbid": true})", "", {}, {}},
      {"ChessStall.Black", R"({"id": 7, "uid": 3, "black": true})", "", {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.action);
    ClearRecords();
    // A missing stall, desk or member must not surface as an exception from a lookup; the rest of
    // the reply, such as a tip or an event, still has to run.
    EXPECT_NO_THROW(Reply(r.action, r.param, r.ret));
    EXPECT_EQ(events, r.events);
    // "Desk.Leave" goes back whatever it held; the others show only their tips.
    EXPECT_EQ(ui, r.ui);
    EXPECT_FALSE(vo().NowStall);
    EXPECT_TRUE(vo().Stalls.empty());
  }
}

TEST_F(StallReplies, ABlackListOnAndOffLeavesTheMemberOutOfTheList) {
  Enter();
  // The test holds its own reference, so the flags can still be read once the state has dropped
  // the record.
  auto m = std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(3)));
  vo().NowStall->Members[3] = m;
  Reply("ChessStall.Black", R"({"id": 7, "uid": 3, "black": true})", "");
  EXPECT_TRUE(m->Blacked);
  // The lookup covers the black list as well as Members, which is how the second reply finds the
  // member again to lift the mark.
  EXPECT_EQ(model->MemberInfoByID(3), m);  // found on the black list
  Reply("ChessStall.Black", R"({"id": 7, "uid": 3, "black": false})", "");
  EXPECT_FALSE(m->Blacked);
  EXPECT_TRUE(vo().NowStall->BlackedMembers.empty());
  // Lifting the mark does not put the record back into Members. It is then in neither list, so the
  // lookup returns null.
  EXPECT_FALSE(vo().NowStall->Members.count(3));
  EXPECT_EQ(model->MemberInfoByID(3), nullptr);
  // Now unknown: a further change skips it.
  Reply("ChessStall.SpeakForbid", R"({"id": 7, "uid": 3, "forbid": true})", "");
  // The record is still alive through the test's reference, but the state no longer knows it, so
  // the flag stays false.
  EXPECT_FALSE(m->BanSpeak);
}

}  // namespace
}  // namespace xq::stall::test
