/*
 * Stands a logged-in client up on process-wide singletons, then lays the board's canvas over it.
 * SetUp goes from resources and host to client, network and screen, since each stage uses the ones
 * before; TearDown clears the same globals so that the next test starts empty. A test then calls
 * Open, lets Settle run frames, and reads the effects from tips, confirms, Sent and ResultDialog.
 * A derived fixture calls this SetUp first and this TearDown last.
 */
#pragma once

// A signed-in client with the real player, item, bag, shop and endgame
// modules over the shipped tables, a scripted network, the shipped layouts
// on a screen stack, and a test clock: the board, its undo button and its
// result dialog run as in the app.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/CChess.h"
#include "core/PlayerTestSupport.h"
#include "core/ShopTestSupport.h"
#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/native/NativeModule.h"
#include "core/player/MeInfo.h"
#include "core/support/TestClient.h"
#include "framework/localisation/LString.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedDict.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "game/board/GameBoard.h"
#include "game/board/LocalGameOverDialog.h"
#include "game/board/widgets/BoardWidgets.h"
#include "game/board/widgets/UndoBtn.h"
#include "game/endgame/EndGameModel.h"
#include "game/support/BoardScreen.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"
#include "support/LoopWait.h"

namespace xq::game::testing {

class EndOfGameFixture : public ::testing::Test {
 protected:
  EndOfGameFixture() {
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
  }
  // The ASSERT macros return from the function they stand in, which a constructor does not allow,
  // so the steps that can fail are here.
  void SetUp() override {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    core::test::UseAssetAtlases();
    core::NativeModule::ResetHost();
    previousHost_ = runtime::InstallHost(host);
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, "{}");
    core::PlayerLinks::Ins().Tip = [this](const std::string& t) { tips.push_back(t); };
    // Nothing is confirmed until the test calls confirm itself. After two questions confirms holds
    // both texts, but confirm holds only the second callback.
    core::PlayerLinks::Ins().Confirm = [this](const std::string& text, std::function<void()> ok) {
      confirms.push_back(text);
      confirm = std::move(ok);
    };
    core::PlayerLinks::Ins().OpenMallCoinPage = [this] { mallOpened++; };
    core::NeighbourFactories n;
    n.VIP = [] { return std::make_unique<core::test::FakeVip>(); };
    n.Season = [] { return std::make_unique<core::test::FakeSeason>(); };
    n.EndGame = [] { return std::make_unique<EndGameModel>(); };
    // Runs after the factories above, so an override can add to them or replace them, and before
    // CoreModules reads them.
    AddNeighbours(n);
    client = core::Client::Create(core::test::WithoutNetwork(core::CoreModules(n)));
    ASSERT_TRUE(client);
    core::test::InitClient(*client, driver);
    ASSERT_TRUE(client->Inited());
    core::INetworkReq::Install(&net);
    core::ClientLink::SetLoggedIn(true);
    // The cast gives null if an override put another type in n.EndGame, and the assert then stops
    // the test.
    endGame = dynamic_cast<EndGameModel*>(client->EndGame);
    ASSERT_NE(endGame, nullptr);

    // A failed assert inside the helper only leaves the helper; without this wrapper SetUp would
    // go on with a null stack.
    ASSERT_NO_FATAL_FAILURE(test::OpenBoardScreen(stack));
  }
  // GoogleTest calls this even when SetUp failed halfway, so the board may not exist yet.
  void TearDown() override {
    if (board::CChess* c = board::CChess::Ins()) c->StopSearch();
    LocalGameOverLinks::Reset();
    UndoBtnLinks::Reset();
    runtime::Scene::Reset();
    runtime::TweenEngine::Reset();
    framework::UITemplates::Clear();
    core::ClientLink::SetLoggedIn(false);
    core::Client::Destroy();
    // The installed pointer is to a member of this fixture and must not outlive it. It is cleared
    // after the client is destroyed.
    core::INetworkReq::Install(nullptr);
    core::PlayerLinks::Reset();
    runtime::SpriteSheetLibrary::Clear();
    runtime::ResManager::Drop();
    framework::ResetSecurityKeys();
    runtime::InstallHost(previousHost_);
    core::NativeModule::ResetHost();
    framework::LocalizedDict::Ins().UnLoad();
    framework::Localization::Init(framework::LanguageEnum::unkonwn);
  }

  // More modules of the layers above the core, for a fixture that needs them.
  virtual void AddNeighbours(core::NeighbourFactories&) {}

  // Takes an object of entries, such as {"a":{"id":5,"amount":300}}, after which Amount(5) is 300.
  void LoginBag(const std::string& bagJson) {
    client->Bag->InitInfo(json::JToken::Parse(bagJson));
    client->Player->Me()->InitInfo();
  }
  // An absent item gives -1, which keeps it apart from one held with amount 0.
  int Amount(int itemId) const {
    auto e = client->Bag->Item(itemId);
    return e ? e->Amount() : -1;
  }
  int Coins() const { return client->Player->Me()->Coin->Amount(); }

  // Opens the board on a game and runs its first frame.
  void Open(const board::GameInfo& info) {
    GameBoard::Show(info);
    driver.Step();
    ASSERT_NE(GameBoard::Ins(), nullptr);
  }
  // Valid only after Open has succeeded, as the pointer is not checked.
  board::CChess& Chess() { return *board::CChess::Ins(); }
  // The engine and the pieces have come to rest.
  bool Settle() {
    // Looks the board up anew at each poll. A missing board counts as not settled, so the result
    // needs checking.
    return test::StepUntil(
        driver,
        [] {
          board::CChess* c = board::CChess::Ins();
          return c && !c->Busy && !c->Thinking();
        },
        0.25, 60);
  }
  // The requests sent, as "action {params}".
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    // Keeps the order of sending; a request without parameters gives the bare action, with no
    // trailing space.
    for (const auto& s : net.sent)
      out.push_back(s.action + (s.param ? " " + s.param->ToString() : std::string()));
    return out;
  }
  // The local result dialog on top of the stack, or null.
  LocalGameOverDialog* ResultDialog() const {
    // Searches the top group only, so a dialog covered by another group is not found.
    framework::UIGroup* top = stack->TopGroup();
    if (!top) return nullptr;
    for (const auto& item : top->items)
      if (auto* d = item.Instance ? item.Instance->GetComponent<LocalGameOverDialog>() : nullptr)
        return d;
    return nullptr;
  }

  runtime::TestDriver driver{0.25};
  runtime::ScopedMemoryPrefs prefs;
  core::test::FakeNetwork net;
  // Borrowed, like the two pointers below: Client::Destroy and the scene reset in TearDown end
  // their use.
  core::Client* client = nullptr;
  EndGameModel* endGame = nullptr;
  framework::testing::TestMod* stack = nullptr;
  std::vector<std::string> tips;
  std::vector<std::string> confirms;
  std::function<void()> confirm;
  int mallOpened = 0;
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();

 private:
  std::shared_ptr<runtime::NativeHost> previousHost_;
};

}  // namespace xq::game::testing
