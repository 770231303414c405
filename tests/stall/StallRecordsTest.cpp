// The stall, desk and member records as the server's JSON builds them.

#include <functional>
#include <string>

#include "json/JsonException.h"
#include "stall/StallConst.h"
#include "stall/StallInfo.h"
#include "stall/StallTestSupport.h"

namespace xq::stall::test {
namespace {

using board::StallDeskInfo;

// Each row pairs a JSON text with either a check on the built desk or null, which means that the
// constructor must throw. The loop at the end parses the text and builds a fresh desk per row, so
// rows do not depend on each other and a new rule needs only a new row.
TEST(StallDeskInfoTest, EachFieldFollowsItsRule) {
  struct Case {
    const char* name;
    std::string json;
    // Goes in as the constructor's second argument and decides whether coin is read. With true the
    // key becomes required: the same text without a coin gives 0 under false and throws under
    // true.
    bool stakes;
    std::function<void(const StallDeskInfo&)> check;  // null: the desk fails
  };
  const Case cases[] = {
      {"defaults", DeskJson(5), false,
       [](const StallDeskInfo& d) {
         // DeskJson(5) writes index 5 % 100 = 5, id 5 and stallId 7. The keys it leaves out, such
         // as owner, desc and passwd, show the default of their field.
         EXPECT_EQ(d.Index, 5);
         EXPECT_EQ(d.ID, 5);
         EXPECT_EQ(d.StallId, 7);
         EXPECT_EQ(d.OwnerID, -1);
         EXPECT_EQ(d.Desc, "");
         EXPECT_EQ(d.Passwd, std::nullopt);
         EXPECT_EQ(d.OwnerName, "");
         EXPECT_FALSE(d.isGmStall);
         EXPECT_EQ(d.Coin, 0);
         // The four numbers come from totalTime, stepTime, countDown and stepAdd, in that order.
         // Swapping two arguments would still compile, so the row uses four different values.
         EXPECT_EQ(d.TimeOption, engine::TimeOption(600, 60, 30, 0));
         EXPECT_FALSE(d.DeskInfo);
         EXPECT_FALSE(d.HadPlayers());
       }},
      {"empty password kept apart from none", DeskJson(5, R"("passwd": "")"), false,
       [](const StallDeskInfo& d) { EXPECT_EQ(d.Passwd, std::optional<std::string>("")); }},
      {"password of another kind is none", DeskJson(5, R"("passwd": 12)"), false,
       [](const StallDeskInfo& d) { EXPECT_EQ(d.Passwd, std::nullopt); }},
      {"official desk shows the official name",
       DeskJson(5, R"("isGmStall": true, "ownerName": "x")"), false,
       [](const StallDeskInfo& d) { EXPECT_EQ(d.OwnerName, "GAMECLIENT_STALLDESKINFO"); }},
      {"host name", DeskJson(5, R"("ownerName": "x", "owner": 3)"), false,
       [](const StallDeskInfo& d) {
         // Without isGmStall the sent name is kept. The row before sends the same "x" with
         // isGmStall true and gets the fixed text instead.
         EXPECT_EQ(d.OwnerName, "x");
         EXPECT_EQ(d.OwnerID, 3);
       }},
      {"stakes off: no coin read",
       R"({"index":1,"id":2,"stallId":7,"validTime":0,"totalTime":1,)"
       R"("stepTime":1,"countDown":1,"stepAdd":1})",
       false, [](const StallDeskInfo& d) { EXPECT_EQ(d.Coin, 0); }},
      {"stakes off: a coin is ignored", DeskJson(5, R"("coin": 50)"), false,
       [](const StallDeskInfo& d) { EXPECT_EQ(d.Coin, 0); }},
      {"stakes on: coin read",
       R"({"index":1,"id":2,"stallId":7,"validTime":0,"coin":50,)"
       R"("totalTime":1,"stepTime":1,"countDown":1,"stepAdd":1})",
       true, [](const StallDeskInfo& d) { EXPECT_EQ(d.Coin, 50); }},
      {"stakes on: coin missing",
       R"({"index":1,"id":2,"stallId":7,"validTime":0,"totalTime":1,)"
       R"("stepTime":1,"countDown":1,"stepAdd":1})",
       true, nullptr},
      {"desk null", DeskJson(5, R"("desk": null)"), false,
       [](const StallDeskInfo& d) { EXPECT_FALSE(d.DeskInfo); }},
      {"desk not an object", DeskJson(5, R"("desk": 3)"), false,
       [](const StallDeskInfo& d) { EXPECT_FALSE(d.HadPlayers()); }},
      {"desk without seats", DeskJson(5, R"("desk": )" + LiveJson(5, 0, 0)), false,
       [](const StallDeskInfo& d) {
         // Both uids are 0, so LiveJson writes neither player key. The desk is present yet has
         // nobody seated, which shows that HadPlayers looks at the seats and not just at whether
         // DeskInfo is set.
         EXPECT_TRUE(d.DeskInfo);
         EXPECT_FALSE(d.HadPlayers());
       }},
      {"desk with one seat", DeskJson(5, R"("desk": )" + LiveJson(5, 0, 4)), false,
       [](const StallDeskInfo& d) { EXPECT_TRUE(d.HadPlayers()); }},
      {"no index",
       R"({"id":2,"stallId":7,"validTime":0,"totalTime":1,"stepTime":1,"countDown":1,"stepAdd":1})",
       false, nullptr},
      {"no stall id",
       R"({"index":1,"id":2,"validTime":0,"totalTime":1,"stepTime":1,"countDown":1,"stepAdd":1})",
       false, nullptr},
      {"no valid time",
       R"({"index":1,"id":2,"stallId":7,"totalTime":1,"stepTime":1,"countDown":1,"stepAdd":1})",
       false, nullptr},
      {"id as text",
       R"({"index":1,"id":"2","stallId":7,"validTime":0,"totalTime":1,"stepTime":1,"countDown":1,"stepAdd":1})",
       false, nullptr},
      {"no step add",
       R"({"index":1,"id":2,"stallId":7,"validTime":0,"totalTime":1,"stepTime":1,"countDown":1})",
       false, nullptr},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure message, since all rows fail at the same source lines.
    SCOPED_TRACE(c.name);
    json::JTokenPtr j = JToken::Parse(c.json);
    // An empty std::function tests as false. The continue matters, because calling an empty one
    // would throw std::bad_function_call.
    if (!c.check) {
      EXPECT_THROW(StallDeskInfo(*j, c.stakes), json::JInvalidTypeException);
      continue;
    }
    // The desk is a temporary that lives until the check returns, so a check must not keep a
    // reference to it.
    c.check(StallDeskInfo(*j, c.stakes));
  }
}

// The argument is an object keyed by desk id written as text. Desk 5 takes its values from the
// entry "5" and ignores the entry "6"; an entry that is not an object, like 3, also leaves the
// desk alone.
TEST(StallDeskInfoTest, ChangeDescAndPasswdTakesOnlyItsOwnEntry) {
  struct Case {
    const char* json;
    // The description and password expected after the call. In the second row the password moves
    // from none to empty text, unlike the constructor, which leaves an absent password as none.
    std::string desc;
    std::optional<std::string> passwd;
  };
  const Case cases[] = {
      {R"({"5": {"desc": "d", "passwd": "p"}})", "d", "p"},
      {R"({"5": {"desc": "d"}})", "d", ""},  // absent password: empty text
      {R"({"6": {"desc": "d", "passwd": "p"}})", "old", std::nullopt},
      {R"({"5": 3})", "old", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Built anew for each row with desc "old" and no password, so an untouched desk can be told
    // from a changed one.
    StallDeskInfo d(*JToken::Parse(DeskJson(5, R"("desc": "old")")), false);
    d.ChangeDescAndPasswd(*JToken::Parse(c.json));
    EXPECT_EQ(d.Desc, c.desc);
    EXPECT_EQ(d.Passwd, c.passwd);
  }
}

TEST(StallInfoTest, ReadsItsFieldsWithDefaultsAndPadsItsNumber) {
  // StallJson(7) holds only the required keys, so the checks below on hot, online count, duty and
  // desks see defaults, while owner and owner name come from the text.
  StallInfo s(*JToken::Parse(StallJson(7)));
  EXPECT_EQ(s.Hot, 0);
  EXPECT_EQ(s.OnlineCount, 0);
  EXPECT_FALSE(s.Collected);
  EXPECT_FALSE(s.IsGmStall);
  EXPECT_EQ(s.MyDuty, StallDuty::Member);
  EXPECT_TRUE(s.Desks.empty());
  EXPECT_EQ(s.Owner, 900001);
  EXPECT_EQ(s.OwnerName, "m");

  // An id and the text expected for it. Ids are filled with zeros to six digits, longer ones are
  // not cut, and a minus sign comes on top of the six: -1 gives "-000001", seven characters.
  struct Number {
    int id;
    const char* text;
  };
  for (const Number& n : {Number{7, "000007"}, Number{1234567, "1234567"}, Number{-1, "-000001"},
                          Number{0, "000000"}, Number{123456, "123456"}}) {
    // StallID() works from the current ID, so assigning the field is enough and no new record has
    // to be built.
    s.ID = n.id;
    EXPECT_EQ(s.StallID(), n.text);
  }

  // Takes the required keys away one at a time from a freshly parsed object, so that each failure
  // is due to a single key.
  for (const char* missing : {"owner", "title", "ownerName", "createTime", "notice", "id"}) {
    SCOPED_TRACE(missing);
    JObjectPtr o = JObject::Parse(StallJson(7));
    o->Remove(missing);
    // The braces are needed. With parentheses, StallInfo(*o) as a statement would declare a
    // pointer named o and build no stall, so nothing could throw.
    EXPECT_THROW(StallInfo{*o}, json::JInvalidTypeException);
  }
  // A desk element that is no object fails the stall; a duplicate id keeps the first.
  EXPECT_THROW(StallInfo{*JToken::Parse(StallJson(7, "3"))}, json::JInvalidTypeException);
  StallInfo dup(*JToken::Parse(
      StallJson(7, DeskJson(5, R"("desc": "a")") + "," + DeskJson(5, R"("desc": "b")"))));
  // Asserted rather than expected, so that the test stops here if the count is wrong, before at(5)
  // looks for a desk that may be missing.
  ASSERT_EQ(dup.Desks.size(), 1u);
  EXPECT_EQ(dup.Desks.at(5)->Desc, "a");
}

// Runs InitWithJson on a record already in use. Desk 5 is sent again with desc "b" and desk 6 is
// new: the first must stay the same object with its old desc, the second is added.
TEST(StallInfoTest, RefreshForgetsMembersAndKeepsHeldDesks) {
  StallInfo s(*JToken::Parse(StallJson(7, DeskJson(5, R"("desc": "a")"))));
  // A second owner of the desk, as a caller may hold one across a refresh. Comparing this pointer
  // later proves that the desk was not replaced by an equal copy.
  DeskPtr held = s.Desks.at(5);
  // One member goes into all three collections, so that finding them empty after the refresh shows
  // that they were cleared.
  s.Members[3] = std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(3)));
  s.BlackedMembers.push_back(s.Members[3]);
  s.BanSpeakMembers.push_back(s.Members[3]);
  s.InitWithJson(
      *JToken::Parse(StallJson(7, DeskJson(5, R"("desc": "b")") + "," + DeskJson(6),
                               R"("hot": 9, "online": 4, "collect": true, "duty": 10)")));
  // Compares shared pointers, which means identity and not equal contents.
  EXPECT_EQ(s.Desks.at(5), held);
  EXPECT_EQ(held->Desc, "a");
  EXPECT_EQ(s.Desks.size(), 2u);
  EXPECT_TRUE(s.Members.empty());
  EXPECT_TRUE(s.BlackedMembers.empty());
  EXPECT_TRUE(s.BanSpeakMembers.empty());
  EXPECT_EQ(s.Hot, 9);
  EXPECT_EQ(s.OnlineCount, 4);
  EXPECT_TRUE(s.Collected);
  // The number 10 in duty stands for Master; the member test below reads 9 as Manager.
  EXPECT_EQ(s.MyDuty, StallDuty::Master);
}

// Mended: a refresh that fails at a key changes nothing of the held record.
TEST(StallInfoTest, ARefreshThatFailsLeavesTheRecordAsItWas) {
  // Starts from values that differ from those in the failing texts, so any early assignment would
  // show: id 7 against 8, hot 3 against 99.
  StallInfo s(*JToken::Parse(StallJson(7, DeskJson(5), R"("hot": 3)")));
  s.Members[3] = std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(3)));
  // The first text lacks createTime. The second has the stall's required keys but a desk with only
  // an id, so it fails inside the desk list; the desks therefore have to be built before anything
  // is stored in the record.
  const char* bad[] = {
      R"({"id": 8, "owner": 2, "title": "new", "hot": 99, "ownerName": "x", "notice": "z"})",
      R"({"id": 8, "owner": 2, "title": "new", "hot": 99, "ownerName": "x", "createTime": 1,
          "notice": "z", "desks": [{"id": 9}]})",
  };
  // Both texts run against the same record, so the second also shows that the record is still
  // intact after the first failure.
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    EXPECT_THROW(s.InitWithJson(*JToken::Parse(json)), json::JInvalidTypeException);
    EXPECT_EQ(s.ID, 7);
    EXPECT_EQ(s.Title, "t7");
    EXPECT_EQ(s.Hot, 3);
    EXPECT_EQ(s.Owner, 900001);
    EXPECT_EQ(s.Members.size(), 1u);
    EXPECT_EQ(s.Desks.size(), 1u);
  }
}

TEST(StallMemberInfoTest, ReadsRequiredAndOptionalKeys) {
  // Only id, duty, lastTime and name are sent. The flags, state and desk id below are defaults,
  // with -1 for no desk.
  StallMemberInfo m(*JToken::Parse(MemberJson(3, 9)));
  EXPECT_EQ(m.Uid, 3);
  EXPECT_EQ(m.StallDuty, StallDuty::Manager);
  EXPECT_FALSE(m.Blacked);
  EXPECT_FALSE(m.BanSpeak);
  EXPECT_EQ(m.StallPlayerState, StallPlayerState::Other);
  EXPECT_EQ(m.StallDeskID, -1);
  EXPECT_EQ(m.OfflineTime, 5);
  // The player's name is read from the same flat object as the duty; there is no nested player
  // object.
  EXPECT_EQ(m.PlayerInfo.Name, "p3");
  StallMemberInfo full(*JToken::Parse(
      MemberJson(3, 1, R"("black": true, "speak": true, "state": 3, "stallDeskId": 8)")));
  EXPECT_TRUE(full.Blacked);
  EXPECT_TRUE(full.BanSpeak);
  EXPECT_EQ(full.StallPlayerState, StallPlayerState::Playing);
  EXPECT_EQ(full.StallDeskID, 8);
  // The texts lack lastTime, duty and id, in that order.
  for (const char* json : {R"({"id": 3, "duty": 1})", R"({"id": 3, "lastTime": 1})",
                           R"({"duty": 1, "lastTime": 1})"}) {
    EXPECT_THROW(StallMemberInfo{*JToken::Parse(json)}, json::JInvalidTypeException) << json;
  }
}

// Compares each constant with a literal. These strings name the server's actions, so they must
// match letter for letter, unusual spellings such as "ReflshStall" included, and the prefix does
// not follow from the constant's name: JoinDesk is under StallDesk, LeaveStallDesk under Desk.
TEST(StallConstTest, TheTwentyNineActionsAreSpelledExactly) {
  const std::pair<const char*, const char*> rows[] = {
      {StallConst::GetGmStall, "ChessStall.GetGmStall"},
      {StallConst::CreateStall, "ChessStall.Create"},
      {StallConst::GetHotStall, "ChessStall.GetHotStall"},
      {StallConst::GetMyStall, "ChessStall.GetMyStall"},
      {StallConst::StallEnter, "ChessStall.Enter"},
      {StallConst::StallLeave, "ChessStall.Leave"},
      {StallConst::StallDelete, "ChessStall.Delete"},
      {StallConst::Collect, "ChessStall.Collect"},
      {StallConst::CancelCollect, "ChessStall.CancelCollect"},
      {StallConst::GetStallsHot, "ChessStall.GetStallsHot"},
      {StallConst::ChangeStallTitleAndNotice, "ChessStall.ChangeTitleAndNotice"},
      {StallConst::GetTestStall, "ChessStall.ReflshStall"},
      {StallConst::JoinDesk, "StallDesk.Enter"},
      {StallConst::LeaveStallDesk, "Desk.Leave"},
      {StallConst::ChangeReady, "Desk.ChangeReady"},
      {StallConst::EnterStallDeskWatch, "Desk.EnterWatch"},
      {StallConst::LeaveStallDeskWatch, "Desk.LeaveWatch"},
      {StallConst::KickStallDesk, "StallDesk.KickPlayer"},
      {StallConst::ChangeDesc, "StallDesk.ChangeDesc"},
      {StallConst::ChangePasswd, "StallDesk.ChangePasswd"},
      {StallConst::SelectDeskCoin, "StallDesk.ChangeCoin"},
      {StallConst::EditStallDeskRule, "StallDesk.ChangeSetting"},
      {StallConst::ClearAllDeskDesc, "ChessStall.ClearAllDesc"},
      {StallConst::BuyDesk, "ChessStall.BuyDesk"},
      {StallConst::GetMembers, "ChessStall.GetUserList"},
      {StallConst::GetMembersState, "ChessStall.GetUserState"},
      {StallConst::SetStallMemberDuty, "ChessStall.ChangeDuty"},
      {StallConst::SetStallMemberSpeakForbid, "ChessStall.SpeakForbid"},
      {StallConst::SetStallMemberBlack, "ChessStall.Black"},
  };
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char* would compare addresses.
  for (const auto& [constant, text] : rows) EXPECT_STREQ(constant, text);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StallMemberRequests : public StallFixture {};

// The member's JSON carries no stall id, so the 7 in each request comes from the stall entered
// first. The recording network answers before each call returns, which is why results can be
// checked straight away.
TEST_F(StallMemberRequests, TheThreeDirectRequestsNameTheEnteredStall) {
  Enter();
  StallPtr now = vo().NowStall;
  auto member = std::make_shared<StallMemberInfo>(*JToken::Parse(MemberJson(3)));
  // Listed as an ordinary member first, so that its removal on blacking can be seen.
  now->Members[3] = member;
  std::vector<bool> done;
  auto record = [&](bool ok) { done.push_back(ok); };

  member->SetStallMemberDuty(StallDuty::Manager, record);
  member->SetStallMemberSpeakForbid(true, record);
  member->SetStallMemberBlack(true, record);
  // Asserted because the next lines index the first three calls.
  ASSERT_EQ(net.calls.size(), 3u);
  // Compares the whole text, so key order and the absence of spaces count too.
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"id":7,"uid":3,"duty":9})");
  EXPECT_EQ(net.calls[1].param->ToString(), R"({"id":7,"uid":3,"forbid":true})");
  EXPECT_EQ(net.calls[2].param->ToString(), R"({"id":7,"uid":3,"black":true})");
  for (const auto& c : net.calls) EXPECT_TRUE(c.block);
  EXPECT_EQ(done, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(member->StallDuty, StallDuty::Manager);
  EXPECT_TRUE(member->BanSpeak);
  EXPECT_TRUE(member->Blacked);
  EXPECT_EQ(now->BanSpeakMembers.size(), 1u);
  EXPECT_EQ(now->BlackedMembers.size(), 1u);
  // Blacking moves the member out of Members and into BlackedMembers, while the speaking ban above
  // only adds it to a list.
  EXPECT_FALSE(now->Members.count(3));

  member->SetStallMemberSpeakForbid(false, record);
  member->SetStallMemberBlack(false, record);
  EXPECT_TRUE(now->BanSpeakMembers.empty());
  EXPECT_TRUE(now->BlackedMembers.empty());
  EXPECT_FALSE(now->Members.count(3));  // not back until the next member list

  // Makes the next duty request fail. The callback must then get false and the duty must stay
  // Manager, so the field may change only after a successful reply.
  net.errors["ChessStall.ChangeDuty"] = "no";
  done.clear();
  member->SetStallMemberDuty(StallDuty::Member, record);
  EXPECT_EQ(done, (std::vector<bool>{false}));
  EXPECT_EQ(member->StallDuty, StallDuty::Manager);

  // Starts as false, so true below proves that the callback ran with success.
  bool deleted = false;
  now->Delete([&](bool ok) { deleted = ok; });
  EXPECT_EQ(net.calls.back().action, "ChessStall.Delete");
  EXPECT_EQ(net.calls.back().param->ToString(), R"({"id":7})");
  EXPECT_TRUE(deleted);
  EXPECT_EQ(vo().Stalls.count(7), 1u);  // the record's own request changes no state
}

}  // namespace
}  // namespace xq::stall::test
