#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "StartUpFixture.h"
#include "core/links/PlayerLinks.h"
#include "core/network/ConnectDialog.h"
#include "core/player/PlayerModule.h"
#include "core/start/QuitGameInAndorid.h"
#include "core/start/StartBoard.h"
#include "framework/localisation/LocalizedFont.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/rebind/TextFontReassign.h"
#include "framework/storage/CryptoUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/fit/ScreenFit.h"
#include "runtime/crypto/Base64.h"
#include "runtime/res/ResManager.h"

namespace xq::core::testing {
namespace {

using framework::LanguageEnum;
using framework::Localization;
using runtime::KeyCode;

using StartUp = StartUpFixture;

TEST_F(StartUp, LanguageComesFromTheStoredChoiceElseTheSupportedSystemLanguageElseEnglish) {
  struct Case {
    std::optional<std::string> stored;
    std::string system;
    LanguageEnum expected;
  };
  const Case cases[] = {
      {"EN", "ChineseSimplified", LanguageEnum::en},  // case is ignored
      {"fr", "English", LanguageEnum::fr},            // a stored language is used as it is
      {std::nullopt, "German", LanguageEnum::en},     // unsupported system language
      {std::nullopt, "ChineseSimplified", LanguageEnum::zh},
      {std::nullopt, "ChineseTraditional", LanguageEnum::zht},
      {std::nullopt, "Vietnamese", LanguageEnum::vi},
      {"klingon", "ChineseSimplified", LanguageEnum::zh},  // not a language: as if unset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.stored ? *c.stored : "(none)") + " / " + c.system);
    runtime::PlayerPrefs::DeleteAll();
    if (c.stored) framework::PlayerPrefsAES::SetString("lang", *c.stored);
    systemLanguage = c.system;
    Start();
    EXPECT_EQ(Localization::Language(), c.expected);
    // The text tables of that language (English where it has none) are loaded.
    const std::string quit = framework::LocalizedUtil::t("Quit_Game");
    if (c.expected == LanguageEnum::zh) {
      EXPECT_EQ(quit, "确定要退出游戏吗?");
    } else if (c.expected == LanguageEnum::en || c.expected == LanguageEnum::fr) {
      EXPECT_EQ(quit, "Quit the game?");
    }
    EXPECT_NE(quit, "Quit_Game") << "a text table is loaded";
    // Latin-script interfaces trade the Chinese display fonts for the built-in one.
    const auto& fonts = framework::TextFontReassign::onFontReq;
    const bool latin = c.expected == LanguageEnum::en || c.expected == LanguageEnum::vi;
    EXPECT_EQ(static_cast<bool>(fonts), latin);
    if (fonts) {
      EXPECT_EQ(fonts("Font/lishu"), framework::LocalizedFont::BUILTIN_FONT);
    }
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    Client::Destroy();
  }
}

TEST_F(StartUp, ClientIsCreatedAndStartedThenTheStartBoardIsTheRootAndLogsIn) {
  Start();
  // The scene's wait overlay and fade are read from the language's folder.
  EXPECT_FALSE(log.Contains("MenuScene: no overlay"));
  runtime::GameObject* overlays = runtime::GameObject::Find("OverlayRoot");
  ASSERT_NE(overlays, nullptr);
  EXPECT_EQ(overlays->transform().childCount(), 2);
  ASSERT_TRUE(Client::IsInited());
  EXPECT_EQ(Client::Ins()->modList().size(), 32u);
  EXPECT_FALSE(menu->loading) << "the loading view goes once the client is ready";
  ASSERT_TRUE(StartBoard::Group);
  EXPECT_EQ(menu->rootGroup.get(), StartBoard::Group.get());
  // No login data from the host: the connect dialog logs in, without a visitor login.
  EXPECT_EQ(Top(), "ConnectDialog");
  EXPECT_EQ(net.logins, std::vector<bool>{false});
  // Going back never removes the start board.
  menu->Back(true);
  menu->Back(true);
  EXPECT_EQ(menu->TopGroup(), StartBoard::Group.get());
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, "没有任何界面可以回退"), 1);
}

// The menu scene on phone, tablet and television shapes: its backdrop fills
// the screen and every screen of its stack lies in the safe area.
TEST_F(StartUp, ScreensFillEveryShapeInsideTheSafeArea) {
  struct Case {
    int w, h;
    runtime::Rect safe;  // pixels, from the bottom left
  };
  const Case cases[] = {
      {720, 1280, runtime::Rect(0, 0, 720, 1280)},
      {1080, 2400, runtime::Rect(0, 0, 1080, 2400)},              // 20:9
      {1080, 2400, runtime::Rect(0, 60, 1080, 2400 - 60 - 110)},  // notch and home bar
      {1536, 2048, runtime::Rect(0, 0, 1536, 2048)},
      {1920, 1080, runtime::Rect(0, 0, 1920, 1080)},
  };
  auto inside = [](const runtime::Rect& in, const runtime::Rect& out) {
    return in.xMin() >= out.xMin() - 0.5f && in.xMax() <= out.xMax() + 0.5f &&
           in.yMin() >= out.yMin() - 0.5f && in.yMax() <= out.yMax() + 0.5f;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ui.backend().SetScreenSize(c.w, c.h);
    ui.scene().SetSafeArea(c.safe);
    menu = MenuScene::Build(c.w > c.h);
    ui.Steps(2);
    ASSERT_TRUE(StartBoard::Group);
    framework::ScreenFit* fit = framework::ScreenFit::Ins();
    ASSERT_NE(fit, nullptr);
    EXPECT_TRUE(fit->fited);
    runtime::Rect back = menu->transform().Find("Backdrop")->WorldRect();
    EXPECT_NEAR(back.width, static_cast<float>(c.w), 0.5f);
    EXPECT_NEAR(back.height, static_cast<float>(c.h), 0.5f);
    ASSERT_NE(Top(), "");
    // With nothing cut out, the screen on top covers the whole screen.
    if (c.safe == runtime::Rect(0, 0, static_cast<float>(c.w), static_cast<float>(c.h))) {
      runtime::Rect top = menu->TopGroup()->items[0].Instance->transform().WorldRect();
      EXPECT_NEAR(top.width, static_cast<float>(c.w), 0.5f);
      EXPECT_NEAR(top.height, static_cast<float>(c.h), 0.5f);
    }
    for (const auto& page : menu->Pages())
      for (const auto& group : page->groups)
        for (const auto& item : group->items) {
          if (!item.Instance || !item.Instance->activeInHierarchy()) continue;
          SCOPED_TRACE(item.Instance->transform().Path());
          EXPECT_TRUE(inside(item.Instance->transform().WorldRect(), c.safe));
        }
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    Client::Destroy();
  }
}

// The ways through the start board and its connect dialog.
TEST_F(StartUp, StartBoardAndConnectDialogFlows) {
  enum class Outcome { None, Succeed, Fail };
  struct Case {
    const char* name;
    bool loginData, loggedIn, loginOut, newAccount;
    Outcome outcome;
    std::vector<bool> logins;
    std::vector<std::string> trace;
    const char* top;
  };
  const Case cases[] = {
      {"no login data, login succeeds",
       false,
       false,
       false,
       false,
       Outcome::Succeed,
       {false},
       {"main board"},
       "StartBoard"},
      {"new account after the login",
       false,
       false,
       false,
       true,
       Outcome::Succeed,
       {false},
       {"nick 棋手"},
       "StartBoard"},
      {"login fails: dialog closes, nothing shown",
       false,
       false,
       false,
       false,
       Outcome::Fail,
       {false},
       {},
       "StartBoard"},
      {"host login data while logged in: straight on",
       true,
       true,
       false,
       false,
       Outcome::None,
       {},
       {"main board"},
       "StartBoard"},
      {"host login data, new account: nickname dialog",
       true,
       true,
       false,
       true,
       Outcome::None,
       {},
       {"nick 棋手"},
       "StartBoard"},
      {"host login data, not yet logged in: connect, then on",
       true,
       false,
       false,
       false,
       Outcome::Succeed,
       {false},
       {"main board"},
       "StartBoard"},
      {"logged out by choice: no automatic login",
       false,
       false,
       true,
       false,
       Outcome::None,
       {},
       {},
       "StartBoard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hasLoginData = c.loginData;
    net = FakeNetwork{};
    net.isLogin = c.loggedIn;
    loginOut = c.loginOut;
    newAccount = c.newAccount;
    trace.clear();
    Start();
    if (c.outcome == Outcome::Succeed) net.Succeed();
    if (c.outcome == Outcome::Fail) net.Fail();
    ui.Step();
    EXPECT_EQ(net.logins, c.logins);
    EXPECT_EQ(trace, c.trace);
    EXPECT_EQ(Top(), c.top);
    EXPECT_FALSE(ConnectDialog::group) << "no connect dialog left open";
    if (c.outcome == Outcome::Fail) {
      EXPECT_TRUE(net.pending) << "the continuation waits for a later login";
      auto* board = TopScreen<StartBoard>();
      ASSERT_NE(board, nullptr);
      EXPECT_TRUE(board->goFeebackBtn->activeSelf()) << "a failed login shows feedback";
      // A later login runs it.
      net.Succeed();
      EXPECT_EQ(trace, std::vector<std::string>{"main board"});
    }
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    Client::Destroy();
  }
}

TEST_F(StartUp, ConnectDialogWhileLoggedInRunsTheContinuationAndShowsNothing) {
  net.isLogin = true;
  hasLoginData = true;
  Start();
  trace.clear();
  const auto* before = menu->TopGroup();
  int ran = 0;
  ConnectDialog::Show([&] { ran++; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(menu->TopGroup(), before);
  EXPECT_TRUE(net.logins.empty());
}

TEST_F(StartUp, APlayerWhoLoggedOutByChoiceAsTheClientKeepsItSeesNoDisconnectDialog) {
  for (bool loggedOut : {false, true}) {
    SCOPED_TRACE(loggedOut);
    // No answer from the app: the player module's own flag decides.
    StartLinks::Ins().LoginOut = nullptr;
    hasLoginData = true;
    net.isLogin = true;
    Start();
    ASSERT_TRUE(Client::Ins() && Client::Ins()->Player);
    Client::Ins()->Player->LoginOut = loggedOut;
    net.Drop();
    for (int frame = 0; frame < 110; frame++) ui.Step(0.1);
    EXPECT_EQ(TopScreen<DisconnectDialog>() != nullptr, !loggedOut);
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    Client::Destroy();
    DisconnectDialog::shown = false;
  }
}

TEST_F(StartUp, RequestsThatNeedALoginGoThroughTheConnectDialog) {
  hasLoginData = true;
  net.isLogin = true;
  Start();
  ASSERT_EQ(trace, std::vector<std::string>{"main board"});
  int ran = 0;
  PlayerLinks::Connect([&] { ran++; });
  EXPECT_EQ(ran, 1) << "logged in: at once";
  net.isLogin = false;
  PlayerLinks::Connect([&] { ran++; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Top(), "ConnectDialog");
  net.Succeed();
  EXPECT_EQ(ran, 2);
  EXPECT_NE(Top(), "ConnectDialog");
  PlayerLinks::Reset();
}

TEST_F(StartUp, ConnectDialogClosesOncePerOutcome) {
  Start();
  ASSERT_EQ(Top(), "ConnectDialog");
  net.Fail();
  EXPECT_EQ(Top(), "StartBoard");
  // A late second outcome of the same login closes nothing more.
  net.Fail();
  FakeNetwork::EvtConnect.Trigger();
  EXPECT_EQ(Top(), "StartBoard");
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, "没有任何界面可以回退"), 0);
}

// The 10 s disconnect wait: one at a time, no dialog when the login comes back
// or the player logged out, and it ends with the root.
TEST_F(StartUp, DisconnectWaitRunsOnceAtATime) {
  struct Case {
    const char* name;
    std::vector<double> drops;  // seconds after the start of the test
    double reconnectAt;         // < 0: never
    bool loginOut;
    double dialogAt;  // < 0: no dialog
  };
  const Case cases[] = {
      {"still out after 10 s", {0}, -1, false, 10},
      {"back within 10 s", {0}, 4, false, -1},
      {"a second drop while waiting starts no second wait", {0, 6}, -1, false, 10},
      {"logged out by choice", {0}, -1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net = FakeNetwork{};
    hasLoginData = true;
    net.isLogin = true;
    loginOut = false;
    Start();
    loginOut = c.loginOut;
    double t = 0;
    double shownAt = -1;
    int dialogs = 0;
    size_t next = 0;
    size_t waitsStarted = 0;
    for (int frame = 0; frame < 20 * 10; frame++, t += 0.1) {
      if (next < c.drops.size() && t >= c.drops[next] - 1e-6) {
        const size_t timers = runtime::FrameLoop::Ins().TimerCount();
        net.Drop();
        waitsStarted += runtime::FrameLoop::Ins().TimerCount() - timers;
        next++;
      }
      if (c.reconnectAt >= 0 && t >= c.reconnectAt - 1e-6 && !net.isLogin) net.Succeed();
      ui.Step(0.1);
      if (TopScreen<DisconnectDialog>() && shownAt < 0) {
        shownAt = t;
        dialogs++;
        // The player closes it; another wait may not bring it back.
        TopScreen<DisconnectDialog>()->OnCloseClick();
      }
    }
    if (c.dialogAt < 0) {
      EXPECT_LT(shownAt, 0);
    } else {
      EXPECT_NEAR(shownAt, c.dialogAt, 0.15);
      EXPECT_EQ(dialogs, 1);
    }
    EXPECT_EQ(waitsStarted, 1u) << "one wait at a time";
    EXPECT_FALSE(menu->isShowDisconnect);
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    Client::Destroy();
    DisconnectDialog::shown = false;
  }
}

TEST_F(StartUp, DisconnectWaitAndListenerEndWithTheRoot) {
  hasLoginData = true;
  net.isLogin = true;
  Start();
  net.Drop();
  EXPECT_TRUE(menu->isShowDisconnect);
  runtime::GameObject::Destroy(&menu->gameObject());
  ui.Step();
  EXPECT_EQ(ModMenu::Ins(), nullptr);
  // A new root in a reloaded scene: the old wait shows nothing, the old
  // listener is gone (one wait of the new root only).
  menu = MenuScene::Build(false);
  ui.Step();
  ui.Run(11);
  EXPECT_EQ(TopScreen<DisconnectDialog>(), nullptr);
  net.Drop();
  EXPECT_TRUE(menu->isShowDisconnect);
  ui.Run(10.1);
  EXPECT_NE(TopScreen<DisconnectDialog>(), nullptr);
}

TEST_F(StartUp, DisconnectDialogShowsOncePerLoss) {
  hasLoginData = true;
  net.isLogin = true;
  Start();
  const size_t groups = menu->Pages().back()->groups.size();
  DisconnectDialog::Show();
  DisconnectDialog::Show();
  EXPECT_EQ(menu->Pages().back()->groups.size(), groups + 1);
  TopScreen<DisconnectDialog>()->OnCloseClick();
  DisconnectDialog::Show();
  EXPECT_EQ(TopScreen<DisconnectDialog>(), nullptr) << "closed: not again before a login";
  DisconnectDialog::Show();
  DisconnectDialog::HideByConnected();
  DisconnectDialog::Show();
  EXPECT_NE(TopScreen<DisconnectDialog>(), nullptr);
  DisconnectDialog::HideByConnected();
  EXPECT_EQ(TopScreen<DisconnectDialog>(), nullptr) << "a login closes an open one";
}

// The back key on the start board: with SupportQuit the host quits without a
// question; without it the quit question, once, and never twice in a frame.
TEST_F(StartUp, BackKeyOnTheStartBoard) {
  struct Case {
    bool supportQuit;
    int handlers;  // quit handlers on screen
    int presses;
    int hostQuits;
    int questions;
    bool openAfter;  // the question is still open after the presses
  };
  const Case cases[] = {
      {true, 1, 1, 1, 0, false},
      {false, 1, 1, 0, 1, true},
      // The second press goes one step back: it closes the question, asks
      // nothing more and quits nothing.
      {false, 1, 2, 0, 1, false},
      {false, 2, 1, 0, 1, true},  // two handlers, one press: one question
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.supportQuit) + " handlers " + std::to_string(c.handlers) +
                 " presses " + std::to_string(c.presses));
    host->ClearRecords();
    net = FakeNetwork{};
    hasLoginData = true;
    net.isLogin = false;
    loginOut = true;  // stay on the start board
    Start();
    Client::Ins()->Config->SupportQuit = c.supportQuit;
    auto* board = TopScreen<StartBoard>();
    ASSERT_NE(board, nullptr);
    if (c.handlers == 2) {
      auto* extra = board->gameObject().AddComponent<QuitGameInAndorid>();
      (void)extra;
    }
    ui.Step();
    int questions = 0;
    for (int i = 0; i < c.presses; i++) {
      ui.Press(KeyCode::Escape);
      ui.Step();
      // The question sits on the start board's page, the board is not covered.
      for (const auto& g : menu->Pages().back()->groups)
        for (const auto& item : g->items)
          if (item.Instance && item.Instance->GetComponent<framework::CommonDialog>()) questions++;
    }
    EXPECT_EQ(host->CallCount("quit"), c.hostQuits);
    EXPECT_EQ(questions > 0 ? 1 : 0, c.questions);
    EXPECT_EQ(questions, c.questions) << "asked once";
    if (!c.openAfter) {
      EXPECT_EQ(TopScreen<framework::CommonDialog>(), nullptr);
    }
    if (c.openAfter) {
      auto* dialog = TopScreen<framework::CommonDialog>();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->ContentText->text(), framework::LocalizedUtil::t("Quit_Game"));
      int open = 0;
      for (const auto& g : menu->Pages().back()->groups)
        for (const auto& item : g->items)
          if (item.Instance && item.Instance->GetComponent<framework::CommonDialog>()) open++;
      EXPECT_EQ(open, 1) << "one question";
    }
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    Client::Destroy();
  }
}

TEST_F(StartUp, ClosingTheQuitQuestionWithTheBackKeyDoesNotAskAgainInThatFrame) {
  hasLoginData = true;
  loginOut = true;
  Start();
  Client::Ins()->Config->SupportQuit = false;
  ui.Press(KeyCode::Escape);
  ui.Step();
  ASSERT_NE(TopScreen<framework::CommonDialog>(), nullptr);
  // The dialog is closed (cancel) in the frame of a back-key release.
  auto* dialog = TopScreen<framework::CommonDialog>();
  dialog->BtnCancel->onClick.Invoke();
  ui.Press(KeyCode::Escape);
  ui.Step();
  EXPECT_EQ(TopScreen<framework::CommonDialog>(), nullptr) << "no new question in that frame";
  ui.Step();
  ui.Press(KeyCode::Escape);
  ui.Step();
  EXPECT_NE(TopScreen<framework::CommonDialog>(), nullptr) << "a later press asks again";
  TopScreen<framework::CommonDialog>()->BtnConfirm->onClick.Invoke();
  ui.Step();
  EXPECT_EQ(trace.back(), "quit app");
}

// A "Data" that cannot be read (here a broken downloaded replacement) stops
// the start-up: no module starts, the player is told, and the dialog's button
// leaves the app.
TEST_F(StartUp, UnreadableDataShowsAnAlertWhoseButtonQuits) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("xq_unreadable_data_" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data / "Update");
  std::ofstream(data / "Update" / "Data") << "{ not a table";
  runtime::ResPaths paths = runtime::ResManager::Ins().paths();
  paths.persistentDataDir = data.string();
  runtime::ResManager::Reset(paths);
  Start();
  EXPECT_FALSE(Client::IsInited());
  EXPECT_TRUE(log.Contains("配置表资源 Data 无法读取"));
  auto* dialog = TopScreen<framework::CommonDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->ContentText->text(), framework::LocalizedUtil::t("MOD_MENU_START_FAILED"));
  EXPECT_TRUE(trace.empty());
  dialog->BtnConfirm->onClick.Invoke();
  ui.Step();
  EXPECT_EQ(trace, std::vector<std::string>{"quit app"});
  std::filesystem::remove_all(data);
}

TEST_F(StartUp, MergeQuestionAfterStartUp) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    net = FakeNetwork{};
    loginOut = true;
    // A device on which the previous version ran and kept its account.
    for (const char* key : {"localUdid", "localPassword"})
      runtime::PlayerPrefs::SetString(framework::MD5Util::GetMD5(key),
                                      runtime::Base64Encode(std::string("ptruvexlimo") + "x"));
    Start();
    auto* dialog = TopScreen<framework::CommonDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ContentText->text(), framework::LocalizedUtil::t("confirm_merge"));
    (confirm ? dialog->BtnConfirm : dialog->BtnCancel)->onClick.Invoke();
    ui.Step();
    EXPECT_EQ(net.logins, confirm ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(framework::PlayerPrefsAES::GetBool("OldAccountImport"), !confirm);
    // Declining also removes the old password; confirming keeps it for the merge.
    EXPECT_EQ(runtime::PlayerPrefs::HasKey(framework::MD5Util::GetMD5("localPassword")), confirm);
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    Client::Destroy();
    runtime::PlayerPrefs::DeleteAll();
  }
}

}  // namespace
}  // namespace xq::core::testing

namespace xq::core::testing {
namespace {

TEST_F(StartUpFixture, AFailedLoginClosesTheConnectDialogEvenUnderTheDisconnectDialog) {
  Start();
  ASSERT_NE(TopScreen<ConnectDialog>(), nullptr);
  DisconnectDialog::Show();
  ASSERT_NE(TopScreen<DisconnectDialog>(), nullptr);
  net.Fail();
  EXPECT_FALSE(ConnectDialog::group) << "no blocking layer left open";
  EXPECT_EQ(Top(), "StartBoard");
  // On success the network module closes the disconnect dialog first.
  StartBoard::Group->items[0].Instance->GetComponent<StartBoard>()->OnLoginClick();
  DisconnectDialog::shown = false;
  DisconnectDialog::Show();
  net.Succeed();
  EXPECT_FALSE(ConnectDialog::group);
  EXPECT_EQ(trace, std::vector<std::string>{"main board"});
}

}  // namespace
}  // namespace xq::core::testing
