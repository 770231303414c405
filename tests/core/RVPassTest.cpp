// clang-format off
#include <utility>  // before Asio: Boost 1.74 with g++ 12 in C++20 mode needs it
// clang-format on

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/login/LoginModule.h"
#include "core/login/RVPassLogin.h"
#include "core/login/RVPassValidator.h"
#include "core/native/NativeModule.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/platform/HttpManager.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "gameserver/AccountServices.h"
#include "gameserver/HttpServices.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/prefs/PrefsStore.h"
#include "support/LoopWait.h"

namespace xq::core {
namespace {

using gameserver::AccountServices;
using gameserver::HttpServiceReply;
using gameserver::HttpServiceRequest;
using json::JObjectPtr;

// ---------------------------------------------------------------- validators

TEST(RVPassValidator, Table) {
  // Selects the validator for a row and appears as a number, 0 to 3, in a failure message, next to
  // the row's text.
  enum Kind { User, Pwd, Name, Card };
  // The rows sit on both sides of each limit: user names and passwords of 5, 6, 16 and 17
  // characters, card names of 1, 2, 20 and 21 ideographs. The valid 18-character card number has a
  // weighted digit sum of 167; 167 mod 11 is 2, which calls for the check character X, so the same
  // number ending in 1 fails.
  struct Case {
    Kind kind;
    const char* text;
    bool ok;
  } cases[] = {
      {User, "abc123", true},
      {User, "abc_DEF_1234567X", true},  // 16
      {User, "abc12", false},            // 5
      {User, "abc_DEF_1234567XY", false},
      {User, "abc-123", false},
      {User, "中文用户名ab", false},
      {Pwd, "abc+=-_.,<>?", true},
      {Pwd, "123456", true},
      {Pwd, "12345", false},
      {Pwd, "1234567890123456", true},
      {Pwd, "12345678901234567", false},
      // Characters between '=' and '_' in code order are not signs of the set.
      {Pwd, "abc@def", false},
      {Pwd, "abc[def", false},
      {Pwd, "abc^def", false},
      {Pwd, "abc def", false},
      {Name, "张三", true},
      {Name, "欧阳娜娜", true},
      {Name, "阿卜杜·热合曼", true},
      {Name, "\xEF\xA4\x80\xE5\xBC\xA0", true},  // U+F900 and an ideograph
      {Name, "张", false},
      {Name, "张s", false},  // the letter s is no part of a name
      {Name, "张 三", false},
      {Name, "·张三", false},
      {Name, "张三·", false},
      {Name, "张··三", false},
      {Name, "Zhang San", false},
      {Name, "张三四五六七八九十一二三四五六七八九十一", true},     // 20
      {Name, "张三四五六七八九十一二三四五六七八九十一二", false},  // 21
      {Name, "\xE5\xBC", false},                                    // broken UTF-8
      {Name, "\xC0\xB7\xE5\xBC\xA0", false},                        // overlong dot
      {Card, "11010519491231002X", true},
      {Card, "11010519491231002x", true},
      {Card, "110105194912310021", false},  // check character does not match
      {Card, "110105194902300028", false},  // 30 February
      {Card, "010105194912310025", false},  // area code starting with 0
      {Card, "11010517491231002X", false},  // year 1749
      {Card, "1101051949123100", false},
      {Card, "110105491231002", true},  // the 15-digit form
      {Card, "110105490230002", false},
      {Card, "11010549123100", false},  // 14 digits
      {Card, "11010549123100A", false},
  };
  for (const auto& c : cases) {
    bool got = c.kind == User   ? RVPassValidator::IsUserName(c.text)
               : c.kind == Pwd  ? RVPassValidator::IsPassword(c.text)
               : c.kind == Name ? RVPassValidator::IsCardName(c.text)
                                : RVPassValidator::IsCardID(c.text);
    EXPECT_EQ(got, c.ok) << c.kind << " " << c.text;
  }
}

// ---------------------------------------------------------------- services

// A prefs store that lets the test read every stored value.
class SpyPrefs final : public runtime::PrefsStore {
 public:
  // Reports success without writing anywhere, so the values stay in memory for Texts to read.
  bool Save() override { return true; }
  std::vector<std::string> Texts() const {
    // The strings are copied under the store's lock, so the caller can search them without holding
    // it.
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [k, v] : values_) {
      // Keys are listed beside string values, so a secret that ended up in a key is found too;
      // values of other types are skipped.
      out.push_back(k);
      if (const auto* s = std::get_if<std::string>(&v)) out.push_back(*s);
    }
    return out;
  }

 protected:
  bool Changed() override { return true; }
};

// Signs in against account services on a local HTTP server, with time driven by hand. RVPassLogin,
// LoginLinks, the prefs and the native host are process-wide, so the constructor points them at
// this object and the destructor has to put them back.
struct AccountFixture : ::testing::Test {
  runtime::TestDriver driver{0.25};
  gameserver::HttpServices http;
  std::unique_ptr<AccountServices> accounts;
  std::unique_ptr<framework::HttpManager> manager = std::make_unique<framework::HttpManager>();
  std::shared_ptr<SpyPrefs> prefs = std::make_shared<SpyPrefs>();
  std::shared_ptr<runtime::PrefsStore> previousPrefs;
  runtime::LogCapture log;
  ClientConfig config;
  std::vector<std::string> tips, notices;
  int quits = 0, starts = 0, cardPanels = 0;

  AccountFixture() {
    // The store in place before is kept for the destructor; from here on the prefs go to the spy.
    previousPrefs = runtime::PlayerPrefs::Install(prefs);
    framework::ResetSecurityKeys();
    // Fixed test keys, so that enciphered prefs can be written and read back within a test.
    framework::AESKey::Set(framework::AESKey::DEFAULT_NAME,
                           {"test-aes-key-16b", "test-aes-iv-16by"});
    NativeModule::ResetHost();
    NativeModule::PlatformDeviceId = [] { return std::string("dev-1"); };
    // The server starts first, then the services, whose addresses feed the configuration below.
    EXPECT_TRUE(http.Start());
    accounts = std::make_unique<AccountServices>(http);
    config.RuvelAccountURL = accounts->AccountURL();
    config.RuvelRealNameURL = accounts->RealNameURL();
    config.RuvelUserCenterURL = accounts->UserCenterURL();
    // The & checks the encoding: sent raw in a form or query string, it would end the field after
    // biz.
    config.RuvelBizId = "biz&1";
    config.RuvelAppID = "app-7";
    RVPassLogin::Reset();
    // Points at a member, so the destructor clears it before config goes away.
    RVPassLogin::ConfigOverride = &config;
    RVPassLogin::SetAppID("app-7");
    auto& l = LoginLinks::Ins();
    l = {};
    l.Tip = [this](const std::string& t) { tips.push_back(t); };
    l.ShowWait = [] {};
    l.HideWait = [] {};
    l.Notice = [this](const std::string& title, const std::string& content,
                      RVPassLogin::Action ok) {
      notices.push_back(title + ":" + content);
      // Confirms at once, so whatever the login code does after the player's OK has happened by
      // the time the hook returns.
      if (ok) ok();
    };
    l.BackToStart = [this] { starts++; };
    l.Quit = [this] { quits++; };
  }
  ~AccountFixture() override {
    // The login state stops first, then the HTTP client, the services and the server go, so no
    // poll starts a request against parts already gone. The previous prefs return last, after the
    // code that might still use the spy.
    RVPassLogin::Reset();
    // The hooks capture this fixture and must not outlive it.
    LoginLinks::Ins() = {};
    RVPassLogin::ConfigOverride = nullptr;
    manager.reset();
    accounts.reset();
    http.Stop();
    NativeModule::PlatformDeviceId = nullptr;
    NativeModule::ResetHost();
    framework::ResetSecurityKeys();
    runtime::PlayerPrefs::Install(previousPrefs);
  }

  // Steps until the HTTP service has nothing running.
  bool Settle() {
    return test::StepUntil(driver, [&] { return manager->Running() == 0; });
  }
  // The called flag tells a failed login, which reports null, from one that did not report at all;
  // both would leave got null.
  JObjectPtr LoginAs(const std::function<void(RVPassLogin::LoginCb)>& start) {
    JObjectPtr got;
    bool called = false;
    start([&](JObjectPtr d) {
      got = d;
      called = true;
    });
    EXPECT_TRUE(test::StepUntil(driver, [&] { return called; }));
    return got;
  }
  bool LogHas(const std::string& text) const {
    for (const auto& line : log.Lines())
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Matches inside longer strings too, so a secret embedded in a stored document counts as found.
  bool StoredInClear(const std::string& text) const {
    for (const auto& s : prefs->Texts())
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  void Script(const std::string& path,
              std::function<HttpServiceReply(const HttpServiceRequest&)> h) {
    http.Route(path, std::move(h));
  }
};

TEST_F(AccountFixture, VisitorLoginStoresTheRepliedAccountEncipheredOnly) {
  JObjectPtr d = LoginAs([](auto cb) { RVPassLogin::QuickLogin(cb); });
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)["type"]->OptString(), "ruvel");
  EXPECT_EQ((*d)["appid"]->OptString(), "app-7");
  EXPECT_EQ((*d)["openid"]->OptString(), RVPassLogin::OpenID);
  EXPECT_EQ((*d)["token"]->OptString(), RVPassLogin::Token);
  EXPECT_FALSE(RVPassLogin::OpenID.empty());
  // One login means one request: a silent retry would show up here.
  auto reqs = http.RequestsTo("/account/ucenter/user/login_with_visitor");
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].Form("appid"), "app-7");
  EXPECT_EQ(reqs[0].Form("device"), "dev-1");
  EXPECT_EQ(reqs[0].Form("version"), "1000000");

  // The server's own record is the reference: the password read back must match it, yet its clear
  // text may appear neither in the prefs nor in the log.
  AccountServices::Account a;
  ASSERT_TRUE(accounts->FindAccount(RVPassLogin::Username(), &a));
  EXPECT_EQ(RVPassLogin::Password(), a.password);
  EXPECT_FALSE(StoredInClear(a.password));
  EXPECT_FALSE(StoredInClear(a.username));
  EXPECT_FALSE(LogHas(a.password));
}

TEST_F(AccountFixture, UserNameLoginAndRegistrationBranches) {
  // In a form a raw + is read as a space, so a login with this password also covers the encoding.
  accounts->AddAccount("player_one", "secret+1", true);
  struct Case {
    const char* what;
    std::function<void(RVPassLogin::LoginCb)> start;
    bool ok;
    std::string tip;
  } cases[] = {
      {"wrong password", [](auto cb) { RVPassLogin::Login("player_one", "nope12", cb); }, false,
       "用户名或密码错误"},
      {"unknown user", [](auto cb) { RVPassLogin::Login("nobody_x", "secret+1", cb); }, false,
       "用户名或密码错误"},
      {"login", [](auto cb) { RVPassLogin::Login("player_one", "secret+1", cb); }, true, ""},
      {"taken name", [](auto cb) { RVPassLogin::Register("player_one", "other+2", cb); }, false,
       "用户名已存在"},
      {"register", [](auto cb) { RVPassLogin::Register("player_two", "fresh=3", cb); }, true, ""},
  };
  // The order matters: player_one exists from the start, and the registration runs last so that
  // its account is the one left in storage.
  for (const auto& c : cases) {
    tips.clear();
    JObjectPtr d = LoginAs(c.start);
    EXPECT_EQ(d != nullptr, c.ok) << c.what;
    if (!c.ok) {
      EXPECT_EQ(tips, std::vector<std::string>{c.tip}) << c.what;
    }
  }
  // The latest successful login's account is the stored one.
  EXPECT_EQ(RVPassLogin::Username(), "player_two");
  EXPECT_EQ(RVPassLogin::Password(), "fresh=3");
  // A newly registered account has no card yet, whereas player_one was added as bound.
  EXPECT_FALSE(RVPassLogin::isBindCard);
  EXPECT_TRUE(accounts->FindAccount("player_two", nullptr));
  // The refused password other+2 is searched for as well, since a failed attempt must not leave
  // one behind either.
  for (const char* secret : {"secret+1", "fresh=3", "other+2"}) {
    EXPECT_FALSE(StoredInClear(secret)) << secret;
    EXPECT_FALSE(LogHas(secret)) << secret;
  }
}

TEST_F(AccountFixture, LoginFailuresOfTheTransportAndOfTheReply) {
  // Two bad replies that did arrive: one is not JSON, the other has a non-zero code and no
  // message. Each ends with null for the caller and one tip.
  Script("/account/ucenter/user/login_with_username",
         [](const HttpServiceRequest&) { return HttpServiceReply::Json("not json"); });
  EXPECT_FALSE(LoginAs([](auto cb) { RVPassLogin::Login("player_one", "secret+1", cb); }));
  Script("/account/ucenter/user/login_with_username",
         [](const HttpServiceRequest&) { return HttpServiceReply::Json(R"({"code":7})"); });
  EXPECT_FALSE(LoginAs([](auto cb) { RVPassLogin::Login("player_one", "secret+1", cb); }));
  ASSERT_EQ(tips.size(), 2u);
  // Without a message the key's text is shown (the key itself when no table is loaded).
  EXPECT_EQ(tips[0], tips[1]);
  // With the server stopped there is no reply at all; the player still gets exactly one tip, and
  // no account is stored.
  http.Stop();
  tips.clear();
  EXPECT_FALSE(LoginAs([](auto cb) { RVPassLogin::QuickLogin(cb); }));
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_NE(tips[0], "");
  EXPECT_TRUE(RVPassLogin::Username().empty());
}

TEST_F(AccountFixture, ALoginReplacesTheStoredVisitorWithTheTypedAccount) {
  // Leaves the visitor's account in the prefs, the state the second login has to overwrite.
  ASSERT_TRUE(LoginAs([](auto cb) { RVPassLogin::QuickLogin(cb); }));
  ASSERT_FALSE(RVPassLogin::Username().empty());
  // A reply that does not name the account: the typed name is stored with
  // the typed password, never beside the visitor's name.
  Script("/account/ucenter/user/login_with_username", [](const HttpServiceRequest&) {
    return HttpServiceReply::Json(R"({"code":0,"data":{"open_id":"o9","token":"t9"}})");
  });
  ASSERT_TRUE(LoginAs([](auto cb) { RVPassLogin::Login("player_one", "secret+1", cb); }));
  EXPECT_EQ(RVPassLogin::Username(), "player_one");
  EXPECT_EQ(RVPassLogin::Password(), "secret+1");
  EXPECT_EQ(RVPassLogin::OpenID, "o9");
}

TEST_F(AccountFixture, AutoLoginNeedsAStoredNameAndPassword) {
  // With nothing stored the callback still comes, with null, and no request goes out.
  EXPECT_FALSE(LoginAs([](auto cb) { RVPassLogin::AutoLogin(cb); }));
  EXPECT_TRUE(http.Requests().empty());
  accounts->AddAccount("player_one", "secret+1");
  RVPassLogin::SetUsername("player_one");
  RVPassLogin::SetPassword("secret+1");
  EXPECT_TRUE(LoginAs([](auto cb) { RVPassLogin::AutoLogin(cb); }));
}

TEST_F(AccountFixture, ConfiguredAccountIsUsedButNeverStored) {
  accounts->AddAccount("auto_user1", "auto+pwd1");
  // The last argument, false, keeps the account out of the prefs although the login itself
  // succeeds.
  EXPECT_TRUE(LoginAs([](auto cb) { RVPassLogin::Login("auto_user1", "auto+pwd1", cb, false); }));
  EXPECT_TRUE(RVPassLogin::Username().empty());
  EXPECT_TRUE(RVPassLogin::Password().empty());
  // FindString tells a missing key from an empty value, so this shows that nothing was written
  // under either key.
  EXPECT_EQ(framework::PlayerPrefsAES::FindString(RVPassLogin::RVPASS_USERNAME), std::nullopt);
  EXPECT_EQ(framework::PlayerPrefsAES::FindString(RVPassLogin::RVPASS_PASSWORD), std::nullopt);
  EXPECT_FALSE(StoredInClear("auto+pwd1"));
  // Nor does the platform service's cached configuration keep them.
  ClientConfig fresh;
  // Set from an object without members: the list below has to name both keys even when neither is
  // configured.
  fresh.Set(*json::JObject::New());
  EXPECT_EQ(framework::OrrinCenter::NotCached,
            (std::vector<std::string>{"AutoLoginName", "AutoLoginPwd"}));
  EXPECT_FALSE(LogHas("auto+pwd1"));
  EXPECT_FALSE(LogHas("auto_user1"));
}

// The account service's named log lines come only with the log switch on,
// and no line carries a password, a token, identity data or a reply.
TEST_F(AccountFixture, NamedLogLinesOnlyWithTheLogSwitchAndNoSecrets) {
  accounts->AddAccount("player_one", "secret+1");
  accounts->AddAccount("auto_user1", "auto+pwd1");
  const std::string fields = "AppID=app-7 Device=dev-1 Version=1000000";
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "log on" : "log off");
    config.Log = on;
    // Set again in each round, because the previous one ends with both addresses pointing at a
    // port where nothing listens.
    config.RuvelAccountURL = accounts->AccountURL();
    config.RuvelRealNameURL = accounts->RealNameURL();
    // A new capture per round keeps the first round's lines out of the second round's count.
    runtime::LogCapture lines;
    std::vector<std::string> tokens;
    auto login = [&](const std::function<void(RVPassLogin::LoginCb)>& start) {
      JObjectPtr d = LoginAs(start);
      if (d) tokens.push_back((*d)["token"]->OptString());
      return d != nullptr;
    };
    EXPECT_TRUE(login([](auto cb) { RVPassLogin::QuickLogin(cb); }));
    // Read now, because the next login replaces the stored account.
    const std::string visitorPassword = RVPassLogin::Password();
    EXPECT_TRUE(login([](auto cb) { RVPassLogin::Login("player_one", "secret+1", cb); }));
    // The server keeps its accounts across rounds, so each round registers a different name; a
    // repeated one would be refused.
    EXPECT_TRUE(login(
        [on](auto cb) { RVPassLogin::Register(on ? "player_on" : "player_off", "fresh=3", cb); }));
    EXPECT_TRUE(login([](auto cb) { RVPassLogin::Login("auto_user1", "auto+pwd1", cb, false); }));
    // Nothing listens here: both services fail in the transport.
    config.RuvelAccountURL = "http://127.0.0.1:1/account";
    config.RuvelRealNameURL = "http://127.0.0.1:1/realname";
    EXPECT_FALSE(login([](auto cb) { RVPassLogin::QuickLogin(cb); }));
    RVPassLogin::BindCard("张三", "11010519491231002X", nullptr);
    EXPECT_TRUE(Settle());

    std::vector<std::string> named;
    for (const auto& line : lines.Lines())
      if (line.text.rfind("[RVPass]", 0) == 0) named.push_back(line.text);
    if (!on) {
      // The front line is read just when the expectation fails, that is, when there is one to
      // show.
      EXPECT_TRUE(named.empty()) << named.front();
      continue;
    }
    // Five logins give a line each, the fifth adds its transport error and BindCard adds one: 5 +
    // 1 + 1 = 7. Another count stops the test, because the checks below index into the list.
    ASSERT_EQ(named.size(), 7u);
    EXPECT_EQ(named[0], "[RVPass] QuickLogin: " + fields);
    EXPECT_EQ(named[1], "[RVPass] Login: UserName=player_one " + fields);
    EXPECT_EQ(named[2], "[RVPass] Register: UserName=player_on " + fields);
    EXPECT_EQ(named[3], "[RVPass] Login: " + fields) << "the configured account is not named";
    EXPECT_EQ(named[4], "[RVPass] QuickLogin: " + fields);
    EXPECT_EQ(named[5].rfind("[RVPass] RequestCallback: ", 0), 0u) << named[5];
    EXPECT_GT(named[5].size(), std::string("[RVPass] RequestCallback: ").size());
    EXPECT_EQ(named[6].rfind("[RVPass] BindCard Error: ", 0), 0u) << named[6];
    // Four of the five logins succeed; the last one fails in the transport and yields no token.
    ASSERT_EQ(tokens.size(), 4u);
    // The quoted code member stands for a whole reply: it would turn up if a response body were
    // logged.
    std::vector<std::string> secrets = {
        "secret+1",           "fresh=3", "auto+pwd1", "auto_user1",
        "11010519491231002X", "张三",    "\"code\"",  visitorPassword};
    for (const auto& t : tokens) {
      // An empty token would be found in every line and fail the search for the wrong reason, so
      // it stops the test here.
      ASSERT_FALSE(t.empty());
      secrets.push_back(t);
    }
    for (const auto& line : lines.Lines())
      for (const auto& secret : secrets)
        EXPECT_EQ(line.text.find(secret), std::string::npos) << secret << " in " << line.text;
  }
}

// ---------------------------------------------------------------- binding

struct BindFixture : AccountFixture {
  // Signs in first, because the second binding step sends the login's token.
  BindFixture() {
    accounts->AddAccount("player_one", "secret+1");
    EXPECT_TRUE(LoginAs([](auto cb) { RVPassLogin::Login("player_one", "secret+1", cb); }));
  }
  // Returns no value when the callback did not run. That is how a failed binding shows in the
  // tests below: the player gets a tip, and the caller is not told false.
  std::optional<bool> Bind(const std::string& id = "11010519491231002X") {
    std::optional<bool> result;
    RVPassLogin::BindCard("张三", id, [&](bool ok) { result = ok; });
    EXPECT_TRUE(Settle());
    return result;
  }
};

TEST_F(BindFixture, BothStepsBindTheAccount) {
  EXPECT_EQ(Bind(), true);
  EXPECT_TRUE(RVPassLogin::isBindCard);
  AccountServices::Account a;
  ASSERT_TRUE(accounts->FindAccount("player_one", &a));
  EXPECT_TRUE(a.bound);
  auto check = http.RequestsTo("/realname/auth/Check");
  ASSERT_EQ(check.size(), 1u);
  EXPECT_EQ(check[0].Form("bizId"), "biz&1");
  // The check service knows the account by its open id with sdk_ in front; the play-time tests
  // register their verification under the same form.
  EXPECT_EQ(check[0].Form("uid"), "sdk_" + RVPassLogin::OpenID);
  EXPECT_EQ(check[0].Form("idName"), "张三");
  auto second = http.RequestsTo("/account/ucenter/user/bind_card");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].Form("token"), RVPassLogin::Token);
}

TEST_F(BindFixture, AFailingSecondStepLeavesTheAccountUnbound) {
  // The first step passes in each row; the second is refused with a message, answered without a
  // code, or fails with HTTP 500. A missing code must not be taken for 0, or the account would
  // count as bound.
  struct Case {
    const char* what;
    HttpServiceReply reply;
  } cases[] = {
      {"refused", HttpServiceReply::Json(R"({"code":4,"msg":"登录已失效"})")},
      {"no code", HttpServiceReply::Json("{}")},
      {"server error", HttpServiceReply::Text("down", 500)},
  };
  for (const auto& c : cases) {
    // The reply is copied into the handler, which stays routed after the loop variable is gone.
    Script("/account/ucenter/user/bind_card",
           [r = c.reply](const HttpServiceRequest&) { return r; });
    tips.clear();
    EXPECT_EQ(Bind(), std::nullopt) << c.what;
    EXPECT_FALSE(RVPassLogin::isBindCard) << c.what;
    EXPECT_EQ(tips.size(), 1u) << c.what;
  }
}

TEST_F(BindFixture, AFailingCheckEndsWithItsMessage) {
  // The code is 0, so the request itself went through; status 2 alone makes the check fail, and
  // the second step is not sent.
  Script("/realname/auth/Check", [](const HttpServiceRequest&) {
    return HttpServiceReply::Json(R"({"code":0,"data":{"status":2}})");
  });
  EXPECT_EQ(Bind(), std::nullopt);
  EXPECT_EQ(tips, std::vector<std::string>{"实名认证失败"});
  EXPECT_TRUE(http.RequestsTo("/account/ucenter/user/bind_card").empty());
}

// ---------------------------------------------------------------- play time

struct PlayTimeFixture : AccountFixture {
  int played = 0;
  std::string openId;
  PlayTimeFixture() {
    accounts->AddAccount("minor_one", "secret+1", true);
    EXPECT_TRUE(LoginAs([](auto cb) { RVPassLogin::Login("minor_one", "secret+1", cb); }));
    // Kept so that Restart can put it back after Reset.
    openId = RVPassLogin::OpenID;
    // Status 1 without the adult flag makes this a verified minor, the case in which play time is
    // asked for. The key contains the open id, so this has to follow the login.
    accounts->SetVerification("sdk_" + openId, {1, false});
  }
  // Stops the poll and forgets the pending check; the account stays signed in.
  void Restart() {
    // Reset comes first so that it cannot clear the restored id, from which the queries build
    // their uid.
    RVPassLogin::Reset();
    RVPassLogin::OpenID = openId;
  }
  // Settling covers the identity query and the play-time request that follows it, so a test can
  // check the outcome right away.
  void Query() {
    RVPassLogin::QueryAuthInfo([this] { played++; }, [this] { cardPanels++; });
    EXPECT_TRUE(Settle());
  }
  void PlayTimeAnswers(HttpServiceReply reply) {
    Script("/realname/auth/Playtime", [reply](const HttpServiceRequest&) { return reply; });
  }
  // One minute of test time, then the poll's request settles.
  void NextMinute() {
    // Moves the test clock by one poll interval; no real minute passes.
    driver.Run(RVPassLogin::kPollSeconds);
    EXPECT_TRUE(Settle());
  }
};

TEST_F(PlayTimeFixture, AnswersBeforePlay) {
  // Status 0 starts play, status 1 ends with a notice and a return to the start, and the other
  // four rows are unknown. An unknown answer neither starts play nor refuses it: the poll goes on
  // and asks again.
  struct Case {
    const char* what;
    HttpServiceReply reply;
    int played;
    bool refused;
  } cases[] = {
      {"allowed", HttpServiceReply::Json(R"({"code":0,"data":{"status":0}})"), 1, false},
      {"forbidden", HttpServiceReply::Json(R"({"code":0,"data":{"status":1}})"), 0, true},
      {"server error", HttpServiceReply::Text("down", 500), 0, false},
      {"empty body", HttpServiceReply::Json(""), 0, false},
      {"code not 0", HttpServiceReply::Json(R"({"code":3,"data":{"status":0}})"), 0, false},
      {"no status", HttpServiceReply::Json(R"({"code":0})"), 0, false},
  };
  for (const auto& c : cases) {
    // Stops the poll left running by the previous row, which could otherwise mix its answers into
    // this one.
    Restart();
    played = starts = 0;
    notices.clear();
    PlayTimeAnswers(c.reply);
    Query();
    EXPECT_EQ(played, c.played) << c.what;
    EXPECT_EQ(starts, c.refused ? 1 : 0) << c.what;
    EXPECT_EQ(notices.size(), c.refused ? 1u : 0u) << c.what;
    EXPECT_EQ(RVPassLogin::Polling(), !c.refused) << c.what;
  }
  // The count of quits is not reset between rows, so it shows the single forbidden one.
  EXPECT_EQ(quits, 1);
  auto reqs = http.RequestsTo("/realname/auth/Playtime");
  ASSERT_FALSE(reqs.empty());
  EXPECT_EQ(reqs.back().Query("bizId"), "biz&1");
  EXPECT_EQ(reqs.back().Query("uid"), "sdk_" + RVPassLogin::OpenID);
}

TEST_F(PlayTimeFixture, UnknownBeforePlayKeepsThePlayerAtTheCheckUntilAnAnswer) {
  PlayTimeAnswers(HttpServiceReply::Text("down", 500));
  Query();
  // A second unknown answer in a row; the player stays waiting and is not sent back to the start.
  NextMinute();
  EXPECT_EQ(played, 0);
  EXPECT_EQ(starts, 0);
  PlayTimeAnswers(HttpServiceReply::Json(R"({"code":0,"data":{"status":0}})"));
  NextMinute();
  EXPECT_EQ(played, 1);
  // Later polls only watch the time.
  NextMinute();
  EXPECT_EQ(played, 1);
  EXPECT_TRUE(RVPassLogin::Polling());
}

// Holds the server's answers until the test lets them go.
class AnswerGate {
 public:
  void Wait() {
    std::unique_lock lock(m_);
    // The condition covers a gate opened before the wait began as well as wake-ups without a
    // notification.
    cv_.wait(lock, [this] { return open_; });
  }
  void Open() {
    {
      // The lock is released before the notification, so a woken thread can take it at once. The
      // gate does not close again, and later waits return directly.
      std::lock_guard lock(m_);
      open_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
};

TEST_F(PlayTimeFixture, AnUnansweredCheckTimesOutAsUnknown) {
  auto gate = std::make_shared<AnswerGate>();
  // Whatever happens below, the server's thread is let go before it stops.
  std::shared_ptr<void> release(nullptr, [gate](void*) { gate->Open(); });
  // The handler shares ownership of the gate, because the route can outlast this test body.
  Script("/realname/auth/Playtime", [gate](const HttpServiceRequest&) {
    gate->Wait();
    return HttpServiceReply::Json(R"({"code":0,"data":{"status":0}})");
  });
  RVPassLogin::QueryAuthInfo([this] { played++; }, nullptr);
  // The query's answer arrives; the play-time request then waits past its
  // time-out on the test clock while the server holds its answer.
  ASSERT_TRUE(
      test::StepUntil(driver, [&] { return !http.RequestsTo("/realname/auth/Playtime").empty(); }));
  // Runs just past the limit on the test clock. The server's thread is still blocked, so no answer
  // can have ended the request.
  driver.Run(RVPassLogin::kTimeOut + 1);
  EXPECT_EQ(manager->Running(), 0u) << "the time-out ended the request";
  EXPECT_EQ(played, 0);
  EXPECT_FALSE(tips.empty());
}

TEST_F(PlayTimeFixture, DuringPlayThreeUnknownsInARowEndPlay) {
  // Play has to start first: the limit of three applies to the polls that follow.
  PlayTimeAnswers(HttpServiceReply::Json(R"({"code":0,"data":{"status":0}})"));
  Query();
  ASSERT_EQ(played, 1);
  // The count goes 1, 2 with the empty bodies, back to 0 with the allowed answer, then 1, 2, 3
  // with the 503 replies, and the third ends play. Both kinds of failure count alike.
  PlayTimeAnswers(HttpServiceReply::Json(""));
  NextMinute();
  NextMinute();
  EXPECT_EQ(RVPassLogin::UnknownInARow(), 2);
  EXPECT_EQ(tips.size(), 2u);  // the minor is warned each time
  // An answer in between starts the count again.
  PlayTimeAnswers(HttpServiceReply::Json(R"({"code":0,"data":{"status":0}})"));
  NextMinute();
  EXPECT_EQ(RVPassLogin::UnknownInARow(), 0);
  PlayTimeAnswers(HttpServiceReply::Text("down", 503));
  NextMinute();
  NextMinute();
  // Four unknowns so far, but just two in a row, so play goes on.
  EXPECT_EQ(starts, 0);
  NextMinute();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(quits, 1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("未成年玩家"), std::string::npos);
  EXPECT_FALSE(RVPassLogin::Polling());
}

TEST_F(PlayTimeFixture, RealNameStatusBranches) {
  // The rows differ in the identity query alone. An adult plays at once, status 2 opens the card
  // panel, status 0 shows a notice, and the last three rows are unknown, with neither play, panel
  // nor notice.
  struct Case {
    const char* what;
    const char* reply;
    int played, cards;
    bool verifying;
  } cases[] = {
      {"adult", R"({"code":0,"data":{"status":1,"isAdult":true}})", 1, 0, false},
      {"no identity", R"({"code":0,"data":{"status":2}})", 0, 1, false},
      {"verifying", R"({"code":0,"data":{"status":0}})", 0, 0, true},
      {"negative status", R"({"code":0,"data":{"status":-1,"isAdult":true}})", 0, 0, false},
      {"code not 0", R"({"code":9,"data":{"status":1,"isAdult":true}})", 0, 0, false},
      {"empty", "", 0, 0, false},
  };
  for (const auto& c : cases) {
    Restart();
    played = cardPanels = 0;
    notices.clear();
    std::string body = c.reply;
    Script("/realname/auth/Query",
           [body](const HttpServiceRequest&) { return HttpServiceReply::Json(body); });
    Query();
    EXPECT_EQ(played, c.played) << c.what;
    EXPECT_EQ(cardPanels, c.cards) << c.what;
    EXPECT_EQ(!notices.empty(), c.verifying) << c.what;
  }
  // An unknown status is asked again a minute later, and play starts then.
  Script("/realname/auth/Query", [](const HttpServiceRequest&) {
    return HttpServiceReply::Json(R"({"code":0,"data":{"status":1,"isAdult":true}})");
  });
  // The last row left its poll running and reset played to 0, so the 1 below comes from this poll.
  NextMinute();
  EXPECT_EQ(played, 1);
}

TEST_F(AccountFixture, UserCenterAddressCarriesItsDataEncoded) {
  // Written raw, the & would split the address, so the token has to come back whole after
  // decoding.
  RVPassLogin::Token = "t&k=1";
  std::string url = RVPassLogin::UserCenterURL();
  std::string prefix = config.RuvelUserCenterURL + "/user/my.html?data=";
  // Stops on a mismatch, because the second substr throws when the address is shorter than the
  // prefix.
  ASSERT_EQ(url.substr(0, prefix.size()), prefix);
  std::string value = url.substr(prefix.size());
  EXPECT_EQ(value.find_first_of("{}\"&= "), std::string::npos) << value;
  JObjectPtr data = json::JObject::OptParse(gameserver::UrlDecode(value));
  EXPECT_EQ((*data)["token"]->OptString(), "t&k=1");
  EXPECT_EQ((*data)["appid"]->OptString(), "app-7");
}

// ---------------------------------------------------------------- login module

struct LoginModuleFixture : AccountFixture {
  LoginModule module;
  framework::JsonLiteDB db;
  std::vector<RVPassUIType> screens;
  LoginModuleFixture() {
    // Records which screen was asked for and answers null at once, as if the player had closed it
    // without signing in.
    LoginModule::ShowAccountScreen = [this](const std::string&, LoginModule::LoginCb cb,
                                            RVPassUIType type) {
      screens.push_back(type);
      if (cb) cb(nullptr);
    };
  }
  ~LoginModuleFixture() override {
    // This body runs before the base destructor, so the module is taken down while services, prefs
    // and hooks are still in place.
    module.Destroy();
    LoginModule::ShowAccountScreen = nullptr;
    framework::OrrinCenter::UpdateConfigCb = nullptr;
  }
  bool InitDone() {
    bool done = false;
    module.Init(db, [&] { done = true; });
    // The result is not needed: done stays false when the wait runs out, and that is what the
    // caller gets.
    test::StepUntil(driver, [&] { return done; });
    return done;
  }
};

TEST_F(LoginModuleFixture, StoredUserNameTurnsTheAccountServiceOnAndLogsIn) {
  accounts->AddAccount("player_one", "secret+1");
  RVPassLogin::SetUsername("player_one");
  RVPassLogin::SetPassword("secret+1");
  // Switched off in the configuration, so the stored name alone must turn the service on.
  config.UseRuvel = false;
  ASSERT_TRUE(InitDone());
  EXPECT_TRUE(module.UseRuvel());
  ASSERT_TRUE(module.LoginData);
  EXPECT_EQ((*module.LoginData)["type"]->OptString(), "ruvel");
  EXPECT_EQ(module.OpenID, "");  // no client: the module's field is set through the client
  EXPECT_TRUE(screens.empty());
}

TEST_F(LoginModuleFixture, UnboundAccountAtStartUpOpensTheCardPanel) {
  accounts->AddAccount("player_one", "secret+1", false);
  RVPassLogin::SetUsername("player_one");
  RVPassLogin::SetPassword("secret+1");
  // The login succeeds, but the account was added as unbound; with this switch on, start-up also
  // asks for the card. The panel's null answer does not take the login data away.
  config.RVBindCard = true;
  ASSERT_TRUE(InitDone());
  EXPECT_TRUE(module.LoginData);
  EXPECT_EQ(screens, std::vector<RVPassUIType>{RVPassUIType::BindCard});
}

TEST_F(LoginModuleFixture, NoStoredAccountStartsAtOnceWithoutLoginData) {
  config.UseRuvel = true;
  // Init has to finish without a stored account and without sending a request, leaving the sign-in
  // to a later Login call.
  ASSERT_TRUE(InitDone());
  EXPECT_FALSE(module.LoginData);
  EXPECT_TRUE(http.Requests().empty());
}

TEST_F(LoginModuleFixture, ConfiguredAutoLoginAccountAndItsFallback) {
  accounts->AddAccount("auto_user1", "auto+pwd1");
  config.UseRuvel = true;
  config.VersionCode = 12;
  // The configured account applies while this equals VersionCode, 12 here. With VersionCode 13 at
  // the end of the test it is passed over.
  config.AutoLoginVersion = 12;
  config.AutoLoginName = "auto_user1";
  config.AutoLoginPwd = "auto+pwd1";
  ASSERT_TRUE(InitDone());
  JObjectPtr got;
  bool called = false;
  module.Login(false, [&](JObjectPtr d) {
    got = d;
    called = true;
  });
  ASSERT_TRUE(test::StepUntil(driver, [&] { return called; }));
  EXPECT_TRUE(got);
  EXPECT_TRUE(screens.empty());
  EXPECT_TRUE(RVPassLogin::Username().empty());
  // A failing configured login opens the account screen.
  config.AutoLoginPwd = "wrong+1";
  // Cleared so that the wait below cannot end on the first login's result.
  called = false;
  module.Login(false, [&](JObjectPtr d) {
    got = d;
    called = true;
  });
  ASSERT_TRUE(test::StepUntil(driver, [&] { return called; }));
  // The null comes from the screen hook, which was given the callback after the refused login.
  EXPECT_FALSE(got);
  EXPECT_EQ(screens, std::vector<RVPassUIType>{RVPassUIType::Login});
  // Another build shows the screen at once.
  config.VersionCode = 13;
  module.Login(false, [](JObjectPtr) {});
  // Checked without stepping the driver: the screen has to open inside the call.
  EXPECT_EQ(screens.size(), 2u);
}

TEST_F(LoginModuleFixture, ConfigFirstWaitsForThePlatformConfiguration) {
  config.UseRuvel = true;
  config.ConfigFirst = true;
  ASSERT_TRUE(InitDone());
  // The login waits behind UpdateConfigCb, so no screen has opened yet.
  module.Login(false, [](JObjectPtr) {});
  EXPECT_TRUE(screens.empty());
  ASSERT_TRUE(framework::OrrinCenter::UpdateConfigCb);
  // Empties the slot before calling, so the waiting login runs once and is not left there to be
  // called again.
  std::exchange(framework::OrrinCenter::UpdateConfigCb, nullptr)();
  EXPECT_EQ(screens.size(), 1u);
  // With this key set the wait is skipped: the next Login opens its screen at once although
  // ConfigFirst is still on.
  runtime::PlayerPrefs::SetInt(LoginModule::kFirstLoginKey, 1);
  module.Login(false, [](JObjectPtr) {});
  EXPECT_EQ(screens.size(), 2u);
}

}  // namespace
}  // namespace xq::core
