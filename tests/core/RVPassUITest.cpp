// clang-format off
#include <utility>  // before Asio: Boost 1.74 with g++ 12 in C++20 mode needs it
// clang-format on

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StartUpFixture.h"
#include "core/login/LoginModule.h"
#include "core/login/RVPassLogin.h"
#include "core/login/RVPassUI.h"
#include "core/start/ActivityNoticeDialog.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/platform/HttpManager.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/support/FocusWalk.h"
#include "framework/ui/QRGenerator.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/focus/FocusItem.h"
#include "framework/ui/focus/FocusManager.h"
#include "gameserver/AccountServices.h"
#include "gameserver/HttpServices.h"
#include "support/LoopWait.h"

namespace xq::core::testing {
namespace {

using gameserver::AccountServices;
using json::JObjectPtr;
using runtime::GameObject;

// Drives the login screen, RVPassUI, through simulated taps, typed text and remote-control keys
// against local account services reached over HTTP. The constructor points the configuration and
// the LoginLinks hooks at the fixture's members, then SetUp starts the app. A test usually adds
// accounts, opens a panel, taps its widgets and steps the loop until the requests end. Tips,
// opened pages and login results are collected in vectors, and the tests compare these with what
// they expect. Two derived fixtures vary the start: one stores an unbound account before the app
// starts, the other switches to television mode afterwards.
class RVPassUITest : public StartUpFixture {
 protected:
  RVPassUITest() {
    framework::ResetSecurityKeys();
    // The stored user name and password go through AES preferences, so the key has to be in place
    // before a test or the start-up touches them.
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    NativeModule::PlatformDeviceId = [] { return std::string("dev-1"); };
    EXPECT_TRUE(http.Start());
    // Created here and not in SetUp, so that a derived fixture can add accounts before it calls
    // the base SetUp, which starts the app.
    accounts = std::make_unique<AccountServices>(http);
    config.RuvelAccountURL = accounts->AccountURL();
    config.RuvelRealNameURL = accounts->RealNameURL();
    config.RuvelUserCenterURL = accounts->UserCenterURL();
    config.RuvelBizId = "biz-1";
    config.Version = "1.2.3";
    RVPassLogin::Reset();
    // The login code gets a pointer to the member, so a test can still change config after
    // construction, for example RVBindCard.
    RVPassLogin::ConfigOverride = &config;
    auto& l = LoginLinks::Ins();
    l = {};
    l.Tip = [this](const std::string& t) { tips.push_back(t); };
    l.ShowWait = [] {};
    l.HideWait = [] {};
    l.OpenWebView = [this](const std::string& url) { pages.push_back(url); };
    l.OpenBrowser = [this](const std::string& url) { pages.push_back(url); };
  }
  void SetUp() override {
    manager = std::make_unique<framework::HttpManager>();
    Start();
  }
  // The hooks capture this and ConfigOverride points at a member, so both are cleared before the
  // members go. The HTTP manager is dropped before the services it talks to, and the server stops
  // last. The static switches are put back too, because they would otherwise carry over into the
  // next test.
  ~RVPassUITest() override {
    framework::FocusManager::TVMode = false;
    RVPassLogin::Reset();
    LoginLinks::Ins() = {};
    RVPassLogin::ConfigOverride = nullptr;
    manager.reset();
    accounts.reset();
    http.Stop();
    NativeModule::PlatformDeviceId = nullptr;
    framework::ResetSecurityKeys();
  }

  RVPassUI* Open(RVPassUIType type) {
    // The second callback writes to this local, so the screen has to arrive within the three steps
    // below. If it doesn't, the result stays null and the caller's ASSERT_TRUE ends the test.
    RVPassUI* shown = nullptr;
    RVPassUI::Show(
        "app-7", [this](JObjectPtr d) { results.push_back(d); }, type,
        [&shown](RVPassUI* s) { shown = s; });
    ui.Steps(3);
    return shown;
  }
  // Taps the widget's centre (screen paths are not unique: every group of
  // the stack is called "Group").
  bool Tap(const runtime::Component* c) {
    // A missing or hidden widget gives false instead of a tap that would land on whatever lies at
    // that spot.
    if (!c || !c->gameObject().activeInHierarchy()) return false;
    // A panel may have been switched just before, so the layout is brought up to date before the
    // centre is read.
    runtime::Scene::Ins().LayoutNow();
    runtime::Vector2 at = ui.ScreenCentre(c->gameObject());
    ui.TapAt(at.x, at.y);
    return true;
  }
  // Sets the text directly, without focus or key events. The remote test uses ui.Type instead, to
  // go through the keyboard.
  void Type(const runtime::Ref<runtime::InputField>& f, const std::string& text) {
    if (f) f->SetText(text);
  }
  bool Settle() {
    // Waits only until no request is running. Callers step a little further before they look at
    // the results or at the top screen.
    return test::StepUntil(ui.time(), [&] { return manager->Running() == 0; });
  }
  bool Open() const { return Top() == "RVPassUI"; }

  // Declared before accounts, which is built on it, so it is constructed first and destroyed last.
  gameserver::HttpServices http;
  std::unique_ptr<AccountServices> accounts;
  std::unique_ptr<framework::HttpManager> manager;
  ClientConfig config;
  // Pages holds the addresses from both the web view hook and the browser hook, in the order they
  // were opened.
  std::vector<std::string> tips, pages;
  // One entry for each call of the login callback; a null entry stands for a screen closed without
  // a login.
  std::vector<JObjectPtr> results;
};

TEST_F(RVPassUITest, SetUpFillsTheNameButNeverThePassword) {
  // Both values are stored before the screen opens, so the empty password field shows that the
  // stored password was left out and not that there was none.
  framework::PlayerPrefsAES::SetString(RVPassLogin::RVPASS_USERNAME, "player_one");
  framework::PlayerPrefsAES::SetString(RVPassLogin::RVPASS_PASSWORD, "secret+1");
  RVPassUI* s = Open(RVPassUIType::Login);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->inpLoginUserName->text(), "player_one");
  EXPECT_EQ(s->inpLoginPassword->text(), "");
  EXPECT_EQ(s->password, "");
  EXPECT_TRUE(s->goLogin->activeSelf());
  EXPECT_FALSE(s->goRegister->activeSelf());
  EXPECT_TRUE(s->goCNs->activeSelf());
  EXPECT_FALSE(s->goENs->activeSelf());
  EXPECT_FALSE(s->txtTip->gameObject().activeSelf());   // not a television
  EXPECT_FALSE(s->goFindPasswordButton->activeSelf());  // no QR support
  // "v1.2.3" is six characters long; whatever the label adds after the version is not compared.
  EXPECT_EQ(s->txtVersion->text().substr(0, 6), "v1.2.3");
}

TEST_F(RVPassUITest, LoginChecksInOrderThenLogsInAndCloses) {
  accounts->AddAccount("player_one", "secret+1");
  RVPassUI* s = Open(RVPassUIType::Login);
  ASSERT_TRUE(s);
  // Each row breaks one condition and keeps the other two valid, so the single expected tip
  // belongs to that condition.
  struct Case {
    bool agree;
    const char* name;
    const char* pwd;
    const char* tipKey;
  } cases[] = {
      {false, "player_one", "secret+1", "UI_RVPASSUI_DOCHECK"},
      {true, "", "secret+1", "UI_RVPASSUI_DOLOGIN"},
      {true, "player_one", "", "UI_RVPASSUI_DOLOGIN_1"},
  };
  for (const auto& c : cases) {
    tips.clear();
    s->togLoginCheck->SetIsOn(c.agree);
    Type(s->inpLoginUserName, c.name);
    Type(s->inpLoginPassword, c.pwd);
    ASSERT_TRUE(Tap(s->btnLogin.get()));
    EXPECT_EQ(tips, std::vector<std::string>{framework::LocalizedUtil::t(c.tipKey)}) << c.tipKey;
    // The checks are local: a rejected row must not send a request.
    EXPECT_TRUE(http.Requests().empty());
  }
  // A failed check shows the login panel afresh, agreement as stored.
  EXPECT_FALSE(s->togLoginCheck->isOn());
  // The last row's failure reset the toggle, so it is ticked again and the password typed again.
  // The name is not retyped: the login can only work if "player_one" is still in the field after
  // the refresh.
  s->togLoginCheck->SetIsOn(true);
  Type(s->inpLoginPassword, "secret+1");
  ASSERT_TRUE(Tap(s->btnLogin.get()));
  ASSERT_TRUE(Settle());
  ui.Steps(2);
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results[0]);
  EXPECT_EQ((*results[0])["type"]->OptString(), "ruvel");
  EXPECT_FALSE(Open());
  // The agreement is stored by now, whereas the toggle came back unticked after the failed checks
  // above.
  EXPECT_TRUE(RVPassLogin::UserAgree());
  EXPECT_EQ(RVPassLogin::Password(), "secret+1");
  // The password must not appear in any captured log line, even after a complete login.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("secret+1"), std::string::npos);
}

TEST_F(RVPassUITest, RegisterChecksTable) {
  RVPassUI* s = Open(RVPassUIType::Login);
  ASSERT_TRUE(s);
  ASSERT_TRUE(Tap(s->btnShowRegister.get()));
  EXPECT_TRUE(s->goRegister->activeSelf());
  EXPECT_TRUE(s->goArgeementTip->activeSelf());
  // Each row again breaks one rule. "fresh@3" is entered the same way twice, so it fails on the
  // password itself, while "fresh=3" against "fresh=4" fails only because the two entries differ.
  struct Case {
    bool agree;
    const char *name, *pwd, *check, *tipKey;
  } cases[] = {
      {false, "player_two", "fresh=3", "fresh=3", "UI_RVPASSUI_DOCHECK"},
      {true, "", "fresh=3", "fresh=3", "UI_RVPASSUI_DOLOGIN"},
      {true, "player_two", "", "fresh=3", "UI_RVPASSUI_DOLOGIN_1"},
      {true, "player_two", "fresh=3", "", "UI_RVPASSUI_DOREGISTER"},
      {true, "p2", "fresh=3", "fresh=3", "UI_RVPASSUI_DOREGISTER_1"},
      {true, "player_two", "fresh@3", "fresh@3", "UI_RVPASSUI_DOREGISTER_2"},
      {true, "player_two", "fresh=3", "fresh=4", "UI_RVPASSUI_DOREGISTER_3"},
  };
  for (const auto& c : cases) {
    tips.clear();
    s->togRegiserCheck->SetIsOn(c.agree);
    Type(s->inpRegisterUserName, c.name);
    Type(s->inpRegisterPassword, c.pwd);
    Type(s->inpRegisterCheck, c.check);
    ASSERT_TRUE(Tap(s->btnRegister.get()));
    EXPECT_EQ(tips, std::vector<std::string>{framework::LocalizedUtil::t(c.tipKey)}) << c.tipKey;
  }
  EXPECT_TRUE(http.Requests().empty());
  // The last row left a valid name, password and agreement behind, so correcting "fresh=4" to
  // "fresh=3" is all the form needs to pass.
  Type(s->inpRegisterCheck, "fresh=3");
  ASSERT_TRUE(Tap(s->btnRegister.get()));
  ASSERT_TRUE(Settle());
  ui.Steps(2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0]);
  EXPECT_TRUE(accounts->FindAccount("player_two", nullptr));
}

TEST_F(RVPassUITest, BindingRequiredGoesThroughTheCardPanelAndTheRealNameCheck) {
  config.RVBindCard = true;
  // The last argument makes the account an unbound one, which together with RVBindCard leads to
  // the card panel.
  accounts->AddAccount("player_one", "secret+1", false);
  RVPassUI* s = Open(RVPassUIType::Login);
  ASSERT_TRUE(s);
  s->togLoginCheck->SetIsOn(true);
  Type(s->inpLoginUserName, "player_one");
  Type(s->inpLoginPassword, "secret+1");
  ASSERT_TRUE(Tap(s->btnLogin.get()));
  ASSERT_TRUE(Settle());
  ui.Steps(2);
  // The password was accepted, but the callback is held back until the binding is done.
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(s->goBindCard->activeSelf());
  // The last row's number differs from the accepted one only in its final character. In the
  // resident ID standard that is a check character: the weighted sum of the first 17 digits is
  // 167, 167 mod 11 is 2, and remainder 2 calls for X, so a number ending in 1 is wrong.
  struct Case {
    const char *name, *id, *tip;
  } cases[] = {
      {"", "11010519491231002X", "请输入姓名"},
      {"张s", "11010519491231002X", "您输入的姓名不正确"},
      {"张三", "", "请输入身份证号"},
      {"张三", "110105194912310021", "您输入的身份证号不正确"},
  };
  for (const auto& c : cases) {
    tips.clear();
    Type(s->inpCardName, c.name);
    Type(s->inpCardID, c.id);
    ASSERT_TRUE(Tap(s->btnBindCard.get()));
    EXPECT_EQ(tips, std::vector<std::string>{c.tip}) << c.tip;
  }
  tips.clear();
  Type(s->inpCardName, "张三");
  Type(s->inpCardID, "11010519491231002X");
  // Several requests follow one another from this tap, so the wait is for the result. Settle could
  // end in a gap between two of them.
  ASSERT_TRUE(Tap(s->btnBindCard.get()));
  // Check, binding, then the real-name query.
  ASSERT_TRUE(test::StepUntil(ui.time(), [&] { return !results.empty(); }));
  ui.Steps(2);
  EXPECT_EQ(tips, std::vector<std::string>{RVPassUI::kBoundTip});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0]);
  EXPECT_TRUE(RVPassLogin::isBindCard);
  EXPECT_FALSE(Open());
}

TEST_F(RVPassUITest, ClosingWithoutALoginReportsNullOnce) {
  RVPassUI* s = Open(RVPassUIType::Login);
  ASSERT_TRUE(s);
  ASSERT_TRUE(Tap(s->btnClose.get()));
  ui.Steps(2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]);
  EXPECT_FALSE(Open());
}

TEST_F(RVPassUITest, PagesOpenInTheWebView) {
  config.FeedbackURL = "https://help.example.org/feedback";
  RVPassUI* s = Open(RVPassUIType::About);
  ASSERT_TRUE(s);
  ASSERT_TRUE(Tap(s->btnAboutTerms.get()));
  ASSERT_TRUE(Tap(s->btnAboutPrivacy.get()));
  ASSERT_TRUE(Tap(s->btnFeedBack.get()));
  // The terms and privacy pages are paths joined to the account address, while the feedback
  // address is used as configured.
  EXPECT_EQ(pages, (std::vector<std::string>{config.RuvelAccountURL + RVPassLogin::TERMS_URL,
                                             config.RuvelAccountURL + RVPassLogin::PRIVACY_URL,
                                             "https://help.example.org/feedback"}));
}

TEST_F(RVPassUITest, ForbiddenPlayTimeUnwindsToTheStartBoardAndQuitsOnConfirm) {
  accounts->AddAccount("minor_one", "secret+1", true);
  bool called = false;
  // Logs in without the screen, because the verification entry below is keyed by the OpenID that
  // the login yields.
  RVPassLogin::Login("minor_one", "secret+1", [&](JObjectPtr d) { called = d != nullptr; });
  ASSERT_TRUE(test::StepUntil(ui.time(), [&] { return called; }));
  accounts->SetVerification("sdk_" + RVPassLogin::OpenID, {1, false});
  accounts->SetMinorMayPlay(false);
  // Puts a screen above the start board, so that there is something to unwind.
  ASSERT_TRUE(Open(RVPassUIType::About));
  // The app's own start board, notice dialog and quit.
  LoginLinks::Ins().BackToStart = nullptr;
  LoginLinks::Ins().Notice = nullptr;
  bool played = false;
  // The first callback would let play go on; it must stay uncalled when the play time is
  // forbidden.
  RVPassLogin::QueryAuthInfo([&] { played = true; }, nullptr);
  ASSERT_TRUE(test::StepUntil(ui.time(), [&] { return Top() == "ActivityNoticeDialog"; }));
  ui.Steps(3);
  EXPECT_FALSE(played);
  auto* dialog = TopScreen<ActivityNoticeDialog>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->ContentText->text(), RVPassLogin::kForbiddenText);
  EXPECT_EQ(dialog->TitleText->text(), RVPassLogin::kNoticeTitle);
  // Showing the notice must not quit the app yet; only the tap on confirm adds "quit app" to the
  // trace.
  EXPECT_TRUE(trace.empty());
  ASSERT_TRUE(Tap(dialog->BtnConfirm.get()));
  ui.Steps(3);
  EXPECT_EQ(trace, std::vector<std::string>{"quit app"});
  EXPECT_EQ(Top(), "StartBoard");
}

// A stored account that is not bound, in a build that needs the binding.
class RVPassStartUpTest : public RVPassUITest {
 protected:
  void SetUp() override {
    // The account, the stored credentials and the flag must all be set before the base SetUp,
    // since that call already starts the app.
    accounts->AddAccount("player_one", "secret+1", false);
    RVPassLogin::SetUsername("player_one");
    RVPassLogin::SetPassword("secret+1");
    config.RVBindCard = true;
    RVPassUITest::SetUp();
  }
};

TEST_F(RVPassStartUpTest, StartUpGoesOnAndTheCardPanelOpensOverIt) {
  ASSERT_TRUE(test::StepUntil(ui.time(), [&] { return Top() == "RVPassUI"; }));
  ui.Steps(3);
  Client* client = Client::Ins();
  // The client is initialised and has its login data although the card panel is still open, so
  // start-up does not wait for the binding.
  ASSERT_TRUE(client && client->Inited());
  ASSERT_TRUE(client->Login);
  EXPECT_TRUE(client->Login->LoginData);
  auto* s = TopScreen<RVPassUI>();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->goBindCard->activeSelf());
  // Closed without a binding: what the start-up showed beneath stays.
  ASSERT_TRUE(Tap(s->btnClose.get()));
  ui.Steps(2);
  EXPECT_NE(Top(), "RVPassUI");
  EXPECT_FALSE(Top().empty());
}

// A television: the remote's arrow keys reach every button, field and toggle
// of every panel, and Return on a field lets the keyboard type into it.
class RVPassRemoteTest : public RVPassUITest {
 protected:
  void SetUp() override {
    // The app starts without television mode; the flags are set afterwards but before a test opens
    // the screen, which then shows its television variant.
    RVPassUITest::SetUp();
    config.TVMode = true;
    config.SupportQRCode = true;
    framework::FocusManager::TVMode = true;
    framework::FocusManager::Ins().SetEnable(true);
  }
  void Key(runtime::KeyCode k) {
    auto& events = runtime::Scene::Ins().eventSystem();
    // Press and release get a step each, so the loop sees both and the next press of the same key
    // counts as a new one.
    events.InjectKey(k, true);
    ui.Step();
    events.InjectKey(k, false);
    ui.Step();
  }
  bool FocusOn(GameObject* target) {
    // Moves the focus with real key presses through Key instead of setting it, so an item that the
    // arrows cannot reach gives false.
    return test::WalkFocusTo(target ? target->GetComponent<framework::FocusItem>() : nullptr,
                             [this](runtime::KeyCode k) { Key(k); }, 60, {360, 640});
  }
  // Every focus item under the panel (and the close button) is reached.
  void ReachAll(GameObject* panel) {
    // The items are gathered before any key is pressed, so moving the focus cannot change the
    // list. A hidden node is skipped with all its children, and a panel without items fails
    // instead of passing for lack of anything to check. The walk starts at the given object, so a
    // single button can be passed as well.
    std::vector<GameObject*> items;
    std::function<void(runtime::RectTransform&)> walk = [&](runtime::RectTransform& t) {
      if (!t.gameObject().activeSelf()) return;
      if (t.gameObject().GetComponent<framework::FocusItem>()) items.push_back(&t.gameObject());
      for (int i = 0; i < t.childCount(); i++) walk(*t.GetChild(i));
    };
    walk(panel->transform());
    ASSERT_FALSE(items.empty());
    for (GameObject* go : items) EXPECT_TRUE(FocusOn(go)) << go->transform().Path();
  }
};

TEST_F(RVPassRemoteTest, EveryPanelIsReachableByRemote) {
  RVPassUI* s = Open(RVPassUIType::Login);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->txtTip->gameObject().activeSelf());
  EXPECT_EQ(s->txtTip->text(), RVPassLogin::LoginTip);
  ReachAll(s->goLogin.get());
  ReachAll(&s->btnClose->gameObject());
  // Panels are switched by direct calls, since this test is about moving within a panel; two steps
  // let the new one settle before the walk.
  s->ShowRegister();
  ui.Steps(2);
  ReachAll(s->goRegister.get());
  s->ShowFindPassword();
  ui.Steps(2);
  ReachAll(s->goFindPassword.get());
  s->ShowUI(RVPassUIType::BindCard);
  ui.Steps(2);
  ReachAll(s->goBindCard.get());
  s->ShowUI(RVPassUIType::About);
  ui.Steps(2);
  ReachAll(s->goAbout.get());
}

TEST_F(RVPassRemoteTest, ReturnOnAFieldLetsTheKeyboardType) {
  int uploads = 0;
  std::vector<uint64_t> released;
  // Stands in for the graphics side: uploads get the ids 1, 2 and so on, and releases are noted by
  // id.
  framework::UiTextures::SetUploader(
      [&](int w, int h, const std::vector<runtime::Color32>&) {
        return runtime::TextureRef{static_cast<uint64_t>(++uploads), w, h};
      },
      [&](const runtime::TextureRef& t) { released.push_back(t.id); });
  RVPassUI* s = Open(RVPassUIType::Login);
  ASSERT_TRUE(s);
  ASSERT_TRUE(FocusOn(&s->inpLoginUserName->gameObject()));
  Key(runtime::KeyCode::Return);
  ui.Type("player_one");
  EXPECT_EQ(s->inpLoginUserName->text(), "player_one");
  // In television mode the recovery page is shown as a code on the screen.
  ASSERT_TRUE(FocusOn(&s->btnFindPassword->gameObject()));
  Key(runtime::KeyCode::Return);
  EXPECT_TRUE(s->goFindPassword->activeSelf());
  EXPECT_TRUE(s->imgQRCode->texture().valid());
  // No page was opened, so the code replaces the web view here.
  EXPECT_TRUE(pages.empty());
  // Its texture goes with the screen.
  ASSERT_TRUE(FocusOn(&s->btnClose->gameObject()));
  Key(runtime::KeyCode::Return);
  ui.Steps(2);
  // The first upload has id 1, so this list means exactly one release, that of the first texture.
  EXPECT_EQ(released, std::vector<uint64_t>{1});
  // The uploader captures locals of this test, so it has to be removed before they go out of
  // scope.
  framework::UiTextures::SetUploader(nullptr);
}

}  // namespace
}  // namespace xq::core::testing
