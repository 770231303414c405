/*
 * Drives the friends module with router pushes and direct calls, then checks what comes out: tips,
 * alerts, dialogs, client events, unread counts and stored preferences. The fixture fills the
 * FriendLinks hooks with lambdas over its own members, so a test sets the screen state or the
 * server clock by assigning a member and reads the effect from a list. Pushes reach the module
 * only once the connect event has bound its handlers, which the setup does last. A restart builds
 * a new client over the same preferences, so what is still there afterwards came from storage.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "core/links/FriendLinks.h"
#include "core/network/NetworkModule.h"
#include "core/player/FriendModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/rpc/RPCRouter.h"

namespace xq::core::test {
namespace {

using framework::LocalizedUtil;
using framework::RPCReq;
using framework::RPCReqPtr;
using framework::RPCResp;
using runtime::PlayerPrefs;

// The client's friends module with the screens and the game board recorded.
class FriendFixture : public PlayerFixture {
 protected:
  // The base setup runs first because it provides the client that the friends pointer is taken
  // from. The connect event comes last, after the hooks and event recorders are in place.
  void SetUp() override {
    PlayerFixture::SetUp();
    friends = client->Friend;
    ASSERT_TRUE(friends);
    FriendLinks::Ins().Tip = [this](const std::string& t) { tips.push_back(t); };
    FriendLinks::Ins().Alert = [this](const std::string& t) { alerts.push_back(t); };
    FriendLinks::Ins().ShowBattleDialog = [this](const JObjectPtr& p) { dialogs.push_back(p); };
    FriendLinks::Ins().ChatBoardOpen = [this] { return chatOpen; };
    FriendLinks::Ins().GameBoardDeskId = [this] { return boardDesk; };
    FriendLinks::Ins().LeaveGameBoard = [this] { leftBoard++; };
    // The hook reads the member at call time, so a test can move the server clock between two
    // calls just by assigning serverNow.
    FriendLinks::Ins().ServerNow = [this] { return serverNow; };
    for (const ClientEvent* e : {&FriendModule::EventOnRequest, &FriendModule::EventOnAccept,
                                 &FriendModule::EventOnRecvChat, &FriendModule::EventOnReceiveCoin,
                                 &FriendModule::EventOnRead}) {
      // An event is recorded as its name, followed by the action of the request when it carries
      // one. EventOnRead is raised without arguments here, so it shows up as the bare name.
      e->Register([this](const ClientEvent& ev, const EventArgs& args) {
        std::string seen = ev.Name();
        if (!args.empty()) {
          // The cast needs the first argument to be exactly an RPCReqPtr; any other type throws
          // std::bad_any_cast and fails the test.
          auto req = std::any_cast<RPCReqPtr>(args[0]);
          seen += " " + req->Action;
        }
        events.push_back(seen);
      });
    }
    // A login: the module binds its pushes.
    NetworkModule::EvtConnect.Trigger();
  }
  void TearDown() override {
    // The hooks capture this fixture, so they are cleared before the base teardown and before the
    // recording members go away.
    FriendLinks::Reset();
    PlayerFixture::TearDown();
  }

  // Delivers a push the way the network's router does; the reply of a call
  // that expects one is kept.
  void Push(const std::string& action, const std::string& paramJson = "{}",
            bool expectsReply = false) {
    auto req = RPCReq::Make(7, action, JObject::Parse(paramJson));
    if (expectsReply) {
      // A successful reply is kept as "ok" and a failed one as its error text. Without this
      // callback the request expects no answer and replies stays untouched.
      req->OnResp = [this](const RPCResp& r) { replies.push_back(r.Error.value_or("ok")); };
    }
    // Dispatch runs the handler before it returns, which is why the tests check the lists straight
    // after a push without stepping the driver.
    net.Router().Dispatch(req);
  }
  // The client as after a restart: a new one on the same stored preferences.
  void Restart() {
    // The old client has to go before the next one is created, and from here until the end of the
    // method friends points at a destroyed module.
    Client::Destroy();
    ModuleFactories factories = CoreModules({});
    for (auto& f : factories) {
      if (f.field == "Network") f.make = [] { return std::make_unique<StandInModule>(); };
    }
    client = Client::Create(std::move(factories));
    client->Init({});
    driver.Steps(2);
    ASSERT_TRUE(client->Inited());
    friends = client->Friend;
    ASSERT_TRUE(friends);
  }
  // Builds a successful reply with the given JSON as its result. It takes any JSON, so a test can
  // also hand over an object where the module expects a list.
  static RPCResp ChatList(const std::string& listJson) {
    return RPCResp(RPCReq::Make(1, "Friend.GetChatListNew", nullptr), std::nullopt,
                   json::JToken::Parse(listJson), nullptr);
  }

  // Owned by the client, so it must be fetched again after each Client::Destroy.
  FriendModule* friends = nullptr;
  std::vector<std::string> tips, alerts, events, replies;
  std::vector<JObjectPtr> dialogs;
  bool chatOpen = false;
  // Empty means that no play screen is open, which differs from a screen showing some other desk.
  std::optional<int64_t> boardDesk;
  int leftBoard = 0;
  // A fixed start value lets the tests compare the chat cursor exactly instead of within a
  // tolerance.
  int64_t serverNow = 1'800'000'000;
};

TEST_F(FriendFixture, EachPushHasItsEffect) {
  // Each row holds the complete expected output of one push, so an effect that should not happen
  // fails the row just as a missing one does.
  struct Case {
    const char* push;
    const char* param;
    std::vector<std::string> events;
    std::vector<std::string> tips;
    std::vector<std::string> alerts;
    size_t dialogs;
  };
  const std::vector<Case> cases = {
      {"OnRequest",
       "{}",
       {"FriendModule.EventOnRequest Friend.OnRequest"},
       {LocalizedUtil::t("MOD_FRIEND_ON_REQUEST")},
       {},
       0},
      {"OnInviteBattle", R"({"friend":true,"user":{"id":9},"desk":31})", {}, {}, {}, 1},
      {"OnInviteBattleRefuse",
       R"({"desk":31})",
       {},
       {},
       {LocalizedUtil::t("MOD_FRIEND_ON_INVITE_BATTLE_REFUSE")},
       0},
      {"OnRecvChat",
       R"({"user":{"id":9},"msg":"hi","id":"m1","type":0})",
       {"FriendModule.EventOnRecvChat Friend.OnRecvChat"},
       {LocalizedUtil::t("MOD_FRIEND_ON_RECV_CHAT")},
       {},
       0},
      {"OnAccept",
       R"({"name":"老王"})",
       {"FriendModule.EventOnAccept Friend.OnAccept"},
       {LocalizedUtil::t("MOD_FRIEND_ON_ACCEPT", {std::string("老王")})},
       {},
       0},
      {"OnRefuse",
       R"({"name":"老李"})",
       {},
       {LocalizedUtil::t("MOD_FRIEND_ON_REFUSE", {std::string("老李")})},
       {},
       0},
      {"OnReceiveCoin",
       R"({"coin":100})",
       {"FriendModule.EventOnReceiveCoin Friend.OnReceiveCoin"},
       {},
       {},
       0},
  };
  // The rows share one fixture, so the recorders are emptied first; otherwise the output of
  // earlier rows would count towards this one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.push);
    events.clear();
    tips.clear();
    alerts.clear();
    dialogs.clear();
    Push(std::string("Friend.") + c.push, c.param);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(tips, c.tips);
    EXPECT_EQ(alerts, c.alerts);
    EXPECT_EQ(dialogs.size(), c.dialogs);
    // No push changes the unread counts.
    EXPECT_EQ(friends->GetFriendRedNumById(-1), 0);
  }
}

TEST_F(FriendFixture, TheInvitationIsHandedWholeToTheBattleDialog) {
  Push("Friend.OnInviteBattle", R"({"friend":false,"user":{"id":9,"name":"Jia"},"desk":31})");
  ASSERT_EQ(dialogs.size(), 1u);
  // Comparing the serialized text checks nested fields, values and key order at once, so a dropped
  // or rebuilt field would show.
  EXPECT_EQ(dialogs[0]->ToString(), R"({"friend":false,"user":{"id":9,"name":"Jia"},"desk":31})");
}

// Two effects are checked apart: the named desk is forgotten whatever is on screen, while the play
// screen is left only when it shows that same desk. With desk 31 refused and 32 on screen, 31 is
// erased but leftBoard stays 0.
TEST_F(FriendFixture, ARefusalForTheDeskOnScreenLeavesThePlayScreen) {
  struct Case {
    const char* name;
    const char* param;
    std::optional<int64_t> onScreen;
    int left;
    bool deskKept;  // desk 31 still remembered afterwards
  };
  const std::vector<Case> cases = {
      {"the desk on screen", R"({"desk":31})", 31, 1, false},
      {"another desk than on screen", R"({"desk":31})", 32, 0, false},
      {"no play screen", R"({"desk":31})", std::nullopt, 0, false},
      {"no desk given reads 0", "{}", 31, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both rooms are put back for each row because a refusal erases one. Room 40 is the control:
    // it must survive, showing that only the named desk is removed.
    friends->InviteBattleRooms = {{31, true}, {40, true}};
    boardDesk = c.onScreen;
    leftBoard = 0;
    alerts.clear();
    Push("Friend.OnInviteBattleRefuse", c.param);
    EXPECT_EQ(leftBoard, c.left);
    EXPECT_EQ(friends->InviteBattleRooms.count(31), c.deskKept ? 1u : 0u);
    EXPECT_EQ(friends->InviteBattleRooms.count(40), 1u);
    // The player is alerted in each row, even when no desk was given and nothing else changes.
    EXPECT_EQ(alerts.size(), 1u);
  }
}

// An open chat screen suppresses only the tip. The event must still fire, since listeners depend
// on it to learn of the message.
TEST_F(FriendFixture, AChatWhileTheChatScreenIsOpenShowsNoTipButStillFires) {
  chatOpen = true;
  Push("Friend.OnRecvChat", R"({"user":{"id":9},"msg":"hi"})");
  EXPECT_TRUE(tips.empty());
  EXPECT_EQ(events, std::vector<std::string>{"FriendModule.EventOnRecvChat Friend.OnRecvChat"});
}

TEST_F(FriendFixture, UnknownFriendCallsGetTheNotSupportedReply) {
  Push("Friend.OnSomethingNew", "{}", true);
  Push("Friend.onrequest", "{}", true);  // the method name is matched exactly
  EXPECT_EQ(replies, (std::vector<std::string>{framework::RPCRouter::kUnsupported,
                                               framework::RPCRouter::kUnsupported}));
  EXPECT_TRUE(tips.empty());
}

TEST_F(FriendFixture, PushesAreBoundAgainAfterEveryLoginAndDropWithTheModule) {
  // Takes the handlers away to show that a push then has no effect, and that the next connect
  // event alone restores them.
  net.Router().Remove("Friend");
  Push("Friend.OnRequest");
  EXPECT_TRUE(events.empty());
  NetworkModule::EvtConnect.Trigger();
  Push("Friend.OnRequest");
  EXPECT_EQ(events.size(), 1u);
  Client::Destroy();
  // The pointer is cleared because the client is gone. Restart then leaves the fixture with live
  // objects for its teardown.
  client = nullptr;
  EXPECT_EQ(net.Router().Get("Friend.OnRequest"), nullptr);
  Restart();
}

// The count for a friend is unread minus read, floored at 0, and the id -1 asks for the sum over
// friends. The floor applies per friend before adding: unread 1 and 4 with 6 read of the first
// gives 0 + 4 = 4, not -1.
TEST_F(FriendFixture, RedNumbersNeverGoBelowZeroAndSumOverFriends) {
  struct Case {
    const char* name;
    std::map<std::string, int> unread, read;
    int64_t id;
    int expected;
  };
  const std::vector<Case> cases = {
      {"more read than unread", {{"7", 5}}, {{"7", 7}}, 7, 0},
      {"some unread", {{"7", 5}}, {{"7", 2}}, 7, 3},
      {"nothing known", {}, {}, 7, 0},
      {"read only", {}, {{"7", 3}}, 7, 0},
      {"sum of all", {{"7", 2}, {"9", 1}}, {{"7", 1}}, -1, 2},
      {"sum skips the negative", {{"7", 1}, {"9", 4}}, {{"7", 6}}, -1, 4},
      {"sum ignores keys that are no ids", {{"x", 3}, {"9", 1}}, {}, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    friends->UnReadChatDict = c.unread;
    friends->ReadChatDict = c.read;
    EXPECT_EQ(friends->GetFriendRedNumById(c.id), c.expected);
  }
}

TEST_F(FriendFixture, ChatListReplyStoresUnreadCountsAndClearsWhenAllIsRead) {
  PlayerPrefs::SetString(FriendModule::kLastChatQuery, "100");
  // An empty reply only moves the cursor on, from the server's clock.
  friends->ReadChatDict = {{"7", 2}};
  // With serverNow at 1800000000 the cursor becomes 1800000001. The read counts are kept and no
  // event is raised.
  friends->SetFriendUnreadInfo(ChatList("[]"));
  EXPECT_EQ(FriendModule::LastChatQuery(), serverNow + 1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(friends->ReadChatDict.size(), 1u);

  // Something unread: the counts are kept, the cursor stays.
  serverNow += 50;
  // Friend 7 has 2 unread and 2 already read, which leaves 0; friend 9 has 3 unread and none read.
  // The total of 3 is above zero, so the cursor must not move past messages still to be read.
  friends->SetFriendUnreadInfo(ChatList(R"([{"id":7,"unread":2},{"id":9,"unread":3}])"));
  EXPECT_EQ(friends->UnReadChatDict, (std::map<std::string, int>{{"7", 2}, {"9", 3}}));
  EXPECT_EQ(friends->GetFriendRedNumById(-1), 3);
  EXPECT_EQ(FriendModule::LastChatQuery(), serverNow - 50 + 1);
  EXPECT_EQ(events, std::vector<std::string>{"FriendModule.EventOnRead"});

  // Everything read: both maps empty, "{}" stored, cursor moved.
  friends->ReadChatDict = {{"7", 2}, {"9", 5}};
  friends->SaveReadInfo();
  // Friend 9 comes without an unread field, which counts as 0, and friend 7 is 2 - 2 = 0. The
  // total is 0, so the module resets its state, overwriting the counts that SaveReadInfo has just
  // stored.
  friends->SetFriendUnreadInfo(ChatList(R"([{"id":7,"unread":2},{"id":9}])"));
  EXPECT_TRUE(friends->UnReadChatDict.empty());
  EXPECT_TRUE(friends->ReadChatDict.empty());
  EXPECT_EQ(PlayerPrefs::GetString(FriendModule::kReadChatInfo), "{}");
  EXPECT_EQ(FriendModule::LastChatQuery(), serverNow + 1);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(FriendFixture, AFailedOrMalformedChatListChangesNothing) {
  PlayerPrefs::SetString(FriendModule::kLastChatQuery, "100");
  friends->UnReadChatDict = {{"7", 4}};
  RPCResp failed(RPCReq::Make(1, "Friend.GetChatListNew", nullptr), std::string("网络断开"),
                 nullptr, nullptr);
  failed.IsNetErr = true;
  friends->SetFriendUnreadInfo(failed);
  // An object in place of the list is refused like a failed call: cursor, counts and events all
  // stay as they were.
  friends->SetFriendUnreadInfo(ChatList(R"({"id":7})"));
  EXPECT_EQ(FriendModule::LastChatQuery(), 100);
  EXPECT_EQ(friends->UnReadChatDict.size(), 1u);
  EXPECT_TRUE(events.empty());
}

TEST_F(FriendFixture, TheChatCursorFollowsTheServerClockNotTheDevice) {
  // The device clock is far behind the server's; the cursor takes the server's.
  serverNow = framework::TimeUtil::Timestamp() + 86400;
  friends->SetFriendUnreadInfo(ChatList("[]"));
  // Had the device clock been used, the cursor would be a day, 86400 seconds, too low.
  EXPECT_EQ(FriendModule::LastChatQuery(), serverNow + 1);
}

TEST_F(FriendFixture, ReadCountsSurviveARestartAndBadStoredTextReadsEmpty) {
  friends->ReadChatDict = {{"7", 3}, {"12", 1}};
  friends->SaveReadInfo();
  // The keys are strings and sort as text, so "12" comes before "7".
  EXPECT_EQ(PlayerPrefs::GetString(FriendModule::kReadChatInfo), R"({"12":1,"7":3})");
  friends->UnReadChatDict = {{"7", 5}};
  Restart();
  EXPECT_EQ(friends->ReadChatDict, (std::map<std::string, int>{{"7", 3}, {"12", 1}}));
  // Only the read counts are stored; the unread ones start empty until the next chat list arrives.
  EXPECT_TRUE(friends->UnReadChatDict.empty());
  EXPECT_EQ(friends->FriendInviteId, -1);

  struct Case {
    const char* stored;
    std::map<std::string, int> read;
  };
  // Text that is no JSON object gives an empty map. Inside an object a value that is no number
  // reads 0 but keeps its key, and the other entries are still loaded.
  const std::vector<Case> cases = {
      {"not json", {}},
      {"[1,2]", {}},
      {R"({"7":"x","9":2})", {{"7", 0}, {"9", 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetString(FriendModule::kReadChatInfo, c.stored);
    // The stored text is picked up by a new client, so each row needs its own restart.
    Restart();
    EXPECT_EQ(friends->ReadChatDict, c.read);
  }
}

}  // namespace
}  // namespace xq::core::test
