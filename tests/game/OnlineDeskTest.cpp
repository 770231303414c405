// The game board at an online or stall desk, with the network and the stall
// module standing in: the desk pushes on the plates, the cost tip of a
// start, the ready button's refusal, the stall's own ready box on the test
// clock and the owner's kick.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "core/ShopTestSupport.h"
#include "core/client/SystemModule.h"
#include "core/links/IStallModel.h"
#include "core/native/NativeModule.h"
#include "core/player/MeInfo.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UiFixture.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/board/BoardLinks.h"
#include "game/board/GameBoard.h"
#include "game/board/OnlineGamePanel.h"
#include "game/board/PlayerInfoItem.h"
#include "game/support/BoardScreen.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"

namespace xq::game {
namespace {

using board::CChess;
using core::test::Outcome;
using engine::GameState;
using engine::OnlineGameMode;
using framework::LocalizedUtil;
using json::JObject;

// The stall module as the board asks it: the leave and kick it was sent.
class FakeStall final : public core::IStallModel {
 public:
  std::optional<int32_t> NowStallID() const override { return 12; }
  bool HasDesk(int32_t) const override { return true; }
  runtime::Task<framework::RPCResp> EnterStall(int32_t) override { co_return Ok(); }
  runtime::Task<framework::RPCResp> JoinDesk(int32_t, std::optional<std::string>) override {
    co_return Ok();
  }
  runtime::Task<framework::RPCResp> LeaveStallDesk() override {
    leaves++;
    co_return Ok();
  }
  // The pair is kept in call order, desk first and user second.
  runtime::Task<framework::RPCResp> KickStallDesk(int32_t id, int uid) override {
    kicks.push_back({id, uid});
    co_return Ok();
  }
  static framework::RPCResp Ok() {
    return framework::RPCResp(nullptr, std::nullopt, json::JNone::New(), nullptr);
  }
  int leaves = 0;
  std::vector<std::pair<int, int>> kicks;
};

// A test opens a board with OpenOnline or OpenStall, acts on it by calling a handler or by PushTo,
// and reads the result from the plates, Tip, Events or the stall's records. The board is a
// singleton and much of what it uses is global, so SetUp and TearDown surround each test with
// resets.
class OnlineDesk : public core::test::ShopFixture {
 protected:
  // The resets run before SetUp builds the screen, so objects, tweens and templates left by an
  // earlier test cannot mix with this one's.
  OnlineDesk() {
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
  }
  void SetUp() override {
    Start();
    ASSERT_NO_FATAL_FAILURE(test::OpenBoardScreen(stack));
    LoginBag(R"({"a":{"id":10,"amount":5000}})");
    me = client->Player->Me();
    client->Player->ID = me->ID;
    client->Stall = &stall;
    previousHost = runtime::InstallHost(host);
    // The callback captures the fixture, so BoardLinks::Reset in TearDown has to drop it before
    // the fixture is destroyed.
    BoardLinks::Ins().ShowStallTips = [this](const auto&) { dialogs.push_back("tips"); };
  }
  // The search stops while the board is still there, and the pointer to the stall is cleared
  // because the fake is a member that dies with the fixture. The scene goes before the previous
  // host returns, and the texts are unloaded after the base fixture's own teardown.
  void TearDown() override {
    if (CChess* c = CChess::Ins()) c->StopSearch();
    BoardLinks::Reset();
    client->Stall = nullptr;
    // A static, so the field chosen by the cost test would otherwise carry over into the next
    // test.
    OnlineGamePanel::CurField = 0;
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    core::NativeModule::ResetHost();
    runtime::InstallHost(previousHost);
    ShopFixture::TearDown();
    framework::LocalizedDict::Ins().UnLoad();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
  }

  GameBoard* Open(const board::GameInfo& info, std::shared_ptr<board::DeskInfo> desk) {
    GameBoard::Show(info, std::move(desk), std::nullopt);
    driver.Step();
    return GameBoard::Ins();
  }
  static std::shared_ptr<board::DeskPlayerInfo> Seat(int id, int side, bool ready = false) {
    auto p = std::make_shared<board::DeskPlayerInfo>();
    p->ID = id;
    p->Name = "P" + std::to_string(id);
    p->Side = side;
    p->Ready = ready;
    p->Online = true;
    p->Avatar = json::JToken::Create(3);
    return p;
  }
  // The own seat takes side 0 and the opponent side 1. Without an opponent oppPlayer stays null,
  // which is the empty seat the join and kick tests start from.
  std::shared_ptr<board::DeskInfo> Desk(OnlineGameMode mode, bool opponent = true,
                                        bool oppReady = false) {
    auto desk = std::make_shared<board::DeskInfo>();
    desk->id = 41;
    desk->mode = mode;
    desk->myPlayer = Seat(me->ID, 0);
    if (opponent) desk->oppPlayer = Seat(kOpp, 1, oppReady);
    return desk;
  }
  GameBoard* OpenOnline(OnlineGameMode mode = OnlineGameMode::Normal10, bool opponent = true,
                        bool oppReady = false) {
    return Open(board::GameInfo::OnlinePvp(mode), Desk(mode, opponent, oppReady));
  }
  // A stall desk owned by `owner`, with the desk state inside.
  GameBoard* OpenStall(int owner, bool opponent) {
    auto s = std::make_shared<board::StallDeskInfo>();
    // The stall desk is 7, the stall 12 and the online desk inside 41, so a call that sends the
    // wrong one of them shows up in a comparison.
    s->ID = 7;
    s->StallId = 12;
    s->OwnerID = owner;
    s->TimeOption = engine::TimeOption{600, 60, 30, 0};
    s->DeskInfo = Desk(OnlineGameMode::StallGame, opponent);
    return Open(board::GameInfo::StallGame(s), s->DeskInfo);
  }
  // Takes the handler registered under the full action name and calls it directly, without a
  // socket. A missing handler fails the test but returns just from here, so the caller's next
  // checks still run. The frame afterwards lets work the handler started go on.
  void PushTo(const std::string& action, const std::string& param = "{}") {
    auto handler = net.Router().Get("Desk." + action);
    ASSERT_TRUE(handler) << action;
    handler(framework::RPCReq::Make(0, "Desk." + action, JObject::Parse(param)));
    driver.Step();
  }
  // A hidden tip may still hold its text, so the label counts only while its object is active
  // together with its parents; no tip, a hidden one and one without a label read as an empty
  // string.
  std::string Tip() const {
    framework::CommonTip* t = framework::CommonTip::Ins();
    return t && t->gameObject().activeInHierarchy() && t->Content ? t->Content->text() : "";
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& call : host->Calls("reportEvent")) out.push_back(call.Arg(0));
    return out;
  }
  static bool Shown(runtime::GameObject* o) { return o && o->activeSelf(); }

  static constexpr int kOpp = 900;
  framework::testing::TestMod* stack = nullptr;
  std::shared_ptr<core::MeInfo> me;
  FakeStall stall;
  std::vector<std::string> dialogs;
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  std::shared_ptr<runtime::NativeHost> previousHost;
};

// The cost tip of a start names the field's entry, the ranked entry, or
// nothing where coins are not the entry.
TEST_F(OnlineDesk, TheStartTipsTheEntryOnlyWhereCoinsPayIt) {
  struct Case {
    OnlineGameMode mode;
    int field;
    std::optional<int> cost;
  };
  const auto& sys = *client->System;
  const Case cases[] = {
      {OnlineGameMode::Normal10, 1, sys.ModeEnterCost[1]},
      {OnlineGameMode::Rank, 0, sys.RankModeCost},
      {OnlineGameMode::Friend, 0, std::nullopt},
      {OnlineGameMode::SeasonMatch, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Friend opens as Normal10 and gets its mode on the desk afterwards. Its case still expects no
    // tip, so the cost is chosen by the desk's mode and not by the mode the board was opened with.
    GameBoard* b = OpenOnline(c.mode == OnlineGameMode::Friend ? OnlineGameMode::Normal10 : c.mode);
    ASSERT_TRUE(b);
    b->deskInfo->mode = c.mode;
    OnlineGamePanel::CurField = c.field;
    // The tip of the pass before may still be up: without hiding it, the Friend case could read
    // the Rank text instead of nothing.
    if (framework::CommonTip* t = framework::CommonTip::Ins()) t->gameObject().SetActive(false);
    // The coin member is the new total and not a gain, since the amount reads 4321 in every pass;
    // side 1 differs from the side 0 seated by Desk, so the check on MySide sees a real change.
    b->OnStart(*JObject::Parse(R"({"coin":4321,"side":1,"recordID":88})"));
    EXPECT_EQ(Tip(), c.cost ? LocalizedUtil::t("UI_GAMEBOARD_CHANGECOIN", {*c.cost}) : "");
    EXPECT_EQ(me->Coin->Amount(), 4321);
    EXPECT_EQ(b->deskInfo->recordID, 88);
    EXPECT_EQ(b->gameInfo.MySide, 1);
    EXPECT_EQ(b->StallOverDialogInfo.ID, kOpp);
  }
}

// A reset seats both plates from the seats; one without the own seat
// changes nothing.
TEST_F(OnlineDesk, AResetSeatsThePlatesAndOneWithoutTheOwnSeatIsIgnored) {
  GameBoard* b = OpenOnline();
  ASSERT_TRUE(b);
  auto seat = [](int id, int side, bool ready) {
    return R"({"id":)" + std::to_string(id) + R"(,"name":"x","side":)" + std::to_string(side) +
           R"(,"ready":)" + (ready ? "true" : "false") + "}";
  };
  // The own seat moves to side 1 and is ready while the opponent is not, so the countdown runs on
  // the top plate, the one being waited for.
  PushTo("Reset", R"({"players":[)" + seat(me->ID, 1, true) + "," + seat(kOpp, 0, false) + "]}");
  EXPECT_EQ(b->gameInfo.MySide, 1);
  EXPECT_TRUE(b->playerInfoItemBottom->Ready());
  EXPECT_TRUE(b->playerInfoItemTop->ReadyCountdownRunning());
  EXPECT_FALSE(b->playerInfoItemBottom->ReadyCountdownRunning());

  // User 901 is a stranger and the own id is absent, so side, opponent and own seat keep the
  // values of the first push.
  PushTo("Reset", R"({"players":[)" + seat(kOpp + 1, 0, true) + "]}");
  EXPECT_EQ(b->gameInfo.MySide, 1);
  EXPECT_EQ(b->playerInfoItemTop->PlayerInfo->ID, kOpp);
  EXPECT_EQ(b->deskInfo->myPlayer->ID, me->ID);

  // The own seat alone is a valid reset: the opponent's plate falls back to the id -1 of an empty
  // plate, and the own countdown does not run.
  PushTo("Reset", R"({"players":[)" + seat(me->ID, 0, false) + "]}");
  EXPECT_EQ(b->playerInfoItemTop->PlayerInfo->ID, -1);
  EXPECT_FALSE(b->playerInfoItemBottom->ReadyCountdownRunning());
}

// A join while the own plate is ready starts the opponent's countdown,
// unless the game readies itself or the seat is nobody's; a joiner who is
// ready already starts the own one.
TEST_F(OnlineDesk, AJoinStartsTheOpponentsCountdownOnlyWhenItMatters) {
  struct Case {
    const char* what;
    OnlineGameMode mode;
    int id;
    bool ownReady, joinerReady, countdown, ownCountdown;
  };
  const Case cases[] = {
      {"own plate ready", OnlineGameMode::Normal10, kOpp, true, false, true, false},
      {"own plate not ready", OnlineGameMode::Normal10, kOpp, false, false, false, false},
      {"automatic readiness", OnlineGameMode::Rank, kOpp, true, false, false, false},
      {"no player", OnlineGameMode::Normal10, 0, true, false, false, false},
      {"a ready joiner", OnlineGameMode::Normal10, kOpp, false, true, false, true},
      {"a ready joiner, automatic", OnlineGameMode::Rank, kOpp, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameBoard* b = OpenOnline(c.mode, false);
    ASSERT_TRUE(b);
    b->playerInfoItemBottom->SetReady(c.ownReady);
    PushTo("OnPlayerJoin", R"({"player":{"id":)" + std::to_string(c.id) + R"(,"side":1,"ready":)" +
                               (c.joinerReady ? "true" : "false") + "}}");
    EXPECT_EQ(b->playerInfoItemTop->ReadyCountdownRunning(), c.countdown);
    EXPECT_EQ(b->playerInfoItemBottom->ReadyCountdownRunning(), c.ownCountdown);
    // Holds for the row with id 0 too: a join that seats nobody still leaves the matching node
    // hidden.
    EXPECT_FALSE(Shown(b->onlinePanel->oppMatchingNode.get()));
  }
}

// A refused ready request puts the plate back; an accepted one keeps it.
TEST_F(OnlineDesk, ARefusedReadyPutsThePlateBack) {
  GameBoard* b = OpenOnline();
  ASSERT_TRUE(b);
  net.Script(OnlineGamePanel::kChangeReady, Outcome::Refusal);
  b->onlinePanel->OnChangeReadyClick();
  EXPECT_FALSE(b->playerInfoItemBottom->Ready());
  net.Script(OnlineGamePanel::kChangeReady, Outcome::Success);
  // The second click asks for true again because the refusal restored the plate; had it stayed
  // ready, this request would carry false.
  b->onlinePanel->OnChangeReadyClick();
  EXPECT_TRUE(b->playerInfoItemBottom->Ready());
  ASSERT_EQ(net.Of(OnlineGamePanel::kChangeReady).size(), 2u);
  EXPECT_EQ(net.Of(OnlineGamePanel::kChangeReady)[1].param->ToString(), R"({"ready":true})");
}

// The stall box shows 60 down to 0, one a second of real time, the warning
// from 30 on; one second after 0 the guest leaves the desk.
TEST_F(OnlineDesk, TheStallBoxCountsDownWarnsFromThirtyAndLeavesAtSixtyOne) {
  GameBoard* b = OpenStall(kOpp, true);
  ASSERT_TRUE(b);
  // Drops what opening the board reported, so that the event list at the end can be compared
  // whole.
  host->ClearRecords();
  b->StallSetReadyTimer(true);
  std::vector<std::string> shown;
  std::optional<int> warnedAt;
  // Pass n reads the box at second n, when it shows 60 - n, and then runs one second. The last
  // pass reads 0 and its steps reach second 61, where the guest leaves; the check on leaves comes
  // before the steps and so still holds at 60.
  for (int second = 0; second <= 60; second++) {
    shown.push_back(b->stallReadyTimeText->text());
    if (!warnedAt && Shown(b->stallTip.get())) warnedAt = std::stoi(shown.back());
    EXPECT_EQ(stall.leaves, 0) << "at second " << second;
    driver.Steps(4);  // one second of 0.25 s frames
  }
  ASSERT_EQ(shown.size(), 61u);
  EXPECT_EQ(shown.front(), "60");
  EXPECT_EQ(shown.back(), "0");
  EXPECT_EQ(warnedAt, 30);
  EXPECT_EQ(stall.leaves, 1);
  EXPECT_EQ(Events(), std::vector<std::string>{"联机对战_准备超时"});
}

// The owner's kick asks the stall module only with a guest seated.
TEST_F(OnlineDesk, AKickWithNobodySeatedSendsNothing) {
  GameBoard* b = OpenStall(0, false);
  ASSERT_TRUE(b);
  b->OnKickingClick();
  // The module's kick is a coroutine, so a few frames pass before the absence of a call means
  // anything.
  driver.Steps(2);
  EXPECT_TRUE(stall.kicks.empty());

  b = OpenStall(0, true);
  ASSERT_TRUE(b);
  b->OnKickingClick();
  driver.Steps(2);
  ASSERT_EQ(stall.kicks.size(), 1u);
  // 7 is the stall desk's ID; the online desk's 41 and the stall's 12 are not what a kick carries.
  EXPECT_EQ(stall.kicks[0], std::make_pair(7, kOpp));
}

// After the end, the opponent's readiness tips the player; a leave keeps
// the plate only while the game runs; preset chat finds the sender's plate.
TEST_F(OnlineDesk, PushesBetweenGamesReachThePlates) {
  GameBoard* b = OpenOnline();
  ASSERT_TRUE(b);
  b->Chess->State = GameState::End;
  // The opponent turning unready gives no tip; turning ready gives one and, as the own plate is
  // not ready, starts the own countdown.
  PushTo("OnPlayerChangeReady", R"({"ready":false})");
  EXPECT_EQ(Tip(), "");
  PushTo("OnPlayerChangeReady", R"({"ready":true})");
  EXPECT_EQ(Tip(), LocalizedUtil::t("GAME_BOARD_ON_PLAYER_CHANGE_READY"));
  EXPECT_TRUE(b->playerInfoItemTop->Ready());
  EXPECT_TRUE(b->playerInfoItemBottom->ReadyCountdownRunning());

  PushTo("OnChatMsgPreset", R"({"id":2,"uid":)" + std::to_string(me->ID) + "}");
  EXPECT_TRUE(Shown(&b->playerInfoItemBottom->chatMsgNode->gameObject()));
  EXPECT_FALSE(Shown(&b->playerInfoItemTop->chatMsgNode->gameObject()));

  PushTo("OnWatcherEnter", R"({"count":2})");
  EXPECT_EQ(b->watchNumLabel->text(), LocalizedUtil::t("GAME_BOARD_ON_UI_SHOW") + "2");
  EXPECT_TRUE(b->deskInfo->watcherInfo.empty());

  b->Chess->State = GameState::Playing;
  // While playing, the plate keeps the opponent's id and is merely marked as left; the same push
  // after the end empties it to -1.
  PushTo("OnPlayerLeave");
  EXPECT_EQ(b->playerInfoItemTop->PlayerInfo->ID, kOpp);
  EXPECT_TRUE(b->playerInfoItemTop->IsLeave);
  b->Chess->State = GameState::End;
  PushTo("OnPlayerLeave");
  EXPECT_EQ(b->playerInfoItemTop->PlayerInfo->ID, -1);
}

}  // namespace
}  // namespace xq::game
