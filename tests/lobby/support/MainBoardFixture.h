/*
 * Brings up the main board for tests on top of the start-up fixture. The constructor sets the
 * module factories, links and canned replies that the later start uses. StartSignedIn() then runs
 * the start-up, signs a player in and shows the board, leaving it in `board`. What the board asks
 * for can be read from `trace` and `feedbackAsks`, and the destructor undoes the global state that
 * the tests share.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../core/support/RecordingNetwork.h"
#include "core/StartUpFixture.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/client/StandInModule.h"
#include "core/links/StartLinks.h"
#include "core/network/NetworkModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "lobby/LobbyModules.h"
#include "lobby/battle/BattleMenuLinks.h"
#include "lobby/main/LobbyScreens.h"
#include "lobby/main/MainBoard.h"
#include "lobby/main/MainBoardLinks.h"
#include "shop/ShopModules.h"
#include "shop/mall/MallBoard.h"

namespace xq::lobby::testing {

using core::testing::FakeNetwork;

// The main board over the start-up fixture, with the lobby's and the shop's
// modules, a recording network and a signed-in player; the entries the board
// calls record themselves in `trace`.
class MainBoardFixture : public core::testing::StartUpFixture {
 protected:
  MainBoardFixture() {
    AddLobbyScreens();
    shop::MallBoard::Register();
    core::StartLinks::Ins().Factories = [] {
      core::NeighbourFactories neighbours;
      AddLobbyModules(neighbours);
      shop::AddShopModules(neighbours);
      core::ModuleFactories f = core::CoreModules(neighbours);
      for (auto& m : f)
        if (m.field == "Native" || m.field == "Network")
          m.make = [] { return std::make_unique<core::StandInModule>(); };
      return f;
    };
    hasLoginData = true;
    net.isLogin = true;
    MainBoardLinks& links = MainBoardLinks::Ins();
    links.ShowLocation = [this] { trace.push_back("location"); };
    links.SignShowDialog = [this] { trace.push_back("sign"); };
    links.ShowFlashSales = [this](bool first) { trace.push_back(first ? "sale first" : "sale"); };
    // Notes who asked and answers within the same call. The answer is read at that moment, so a
    // test can change feedbackAnswer up to the board's show.
    MainBoard::FeedbackQuery = [this](const std::string& uid, std::function<void(bool)> done) {
      feedbackAsks.push_back(uid);
      done(feedbackAnswer);
    };
    rpc.results["Friend.RedPoint"] = json::JObject::Parse(R"({"friend":0,"request":0,"chat":0})");
    // A fixed time keeps results independent of the day of the run. The product, 1767000000000,
    // does not fit in 32 bits, hence the int64_t.
    ui.clock().SetUnixMillis(int64_t{1767000000} * 1000);
  }
  // The links and the query capture this fixture, so they are cleared before it goes away. The
  // static flags are reset so that the next test starts without them.
  ~MainBoardFixture() override {
    MainBoardLinks::Reset();
    BattleMenuLinks::Reset();
    MainBoard::FeedbackQuery = nullptr;
    MainBoard::showFeedbackPoint = false;
    core::NetworkModule::ForbidSpeak = 0;
    core::NetworkModule::FirstLogin2 = false;
  }

  // The player the board finds once the client runs; `before` adjusts it
  // before the board shows.
  void StartSignedIn(std::function<void(core::PlayerModule&)> before = nullptr) {
    // Start-up must not show the board by itself, as the player is not set yet. It is shown
    // explicitly further down.
    core::StartLinks::Ins().ShowMainBoard = [] {};
    Start();
    core::Client* c = core::Client::Ins();
    ASSERT_TRUE(c && c->Player);
    auto me = std::make_shared<core::MeInfo>();
    me->ID = 100001;
    me->Name = "棋手";
    c->Player->SetMe(me);
    c->Player->SetLocal(std::string("北京"));
    // Runs after the player is set, so the callback can rely on Me().
    if (before) before(*c->Player);
    // Drops anything recorded during start-up, leaving only what the board's own show causes.
    trace.clear();
    MainBoard::Show();
    ui.Steps(2);
    // A dialog of the fresh login may stand above the board.
    ASSERT_TRUE(MainBoard::Group && !MainBoard::Group->items.empty());
    // The board is the first item of its group, so it is found here even with a dialog above it.
    board = MainBoard::Group->items[0].Instance->GetComponent<MainBoard>();
    ASSERT_NE(board, nullptr);
  }

  RecordingNetwork rpc;
  MainBoard* board = nullptr;
  std::vector<std::string> feedbackAsks;
  bool feedbackAnswer = true;
};

}  // namespace xq::lobby::testing
