/*
 * Drives the platform client end to end: requests go out as deflated JSON to a local server,
 * replies come back on stepped frames, and session, log and configuration files land in a
 * temporary folder. Log records are kept in memory and in a file named by Unix seconds, leave in
 * batches, and the file goes once its last batch is delivered. The client's state is static, so a
 * test that starts it again calls Destroy() before the next Init(). Orders use the same request
 * path and then a store function supplied by the test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/platform/OrrinCenter.h"
#include "framework/platform/OrrinPayOrder.h"
#include "runtime/core/Log.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/AtomicFile.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "support/HttpTestServer.h"
#include "support/LoopWait.h"

namespace xq::framework {
using json::JArray;
using json::JArrayPtr;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

namespace {

namespace fs = std::filesystem;
using runtime::LogCapture;
using runtime::LogLevel;
using runtime::PlayerPrefs;
using runtime::TestDriver;
using test::HttpTestResponse;
using test::HttpTestServer;
using test::StepUntil;
using test::WaitUntil;

// The app id and device id are plain fields, so a test can blank or change them before handing the
// configuration to Init().
struct TestConfig : OrrinConfig {
  std::string appId = "app1";
  std::string udid = "dev-1";
  std::string AppID() const override { return appId; }
  std::string UDID() const override { return udid; }
  std::string PkgType() const override { return "google"; }
  std::string PkgVersion() const override { return "1.2.3"; }
  JObjectPtr DeviceInfo() const override {
    JObjectPtr o = JObject::New();
    o->Add("model", "test");
    return o;
  }
};

JObjectPtr Obj(std::string_view text) { return JObject::Parse(text); }

// A private data folder, in-memory preferences and a loopback service; the
// platform client is torn down before the loop it posts to.
struct PlatformFixture : ::testing::Test {
  // Half-second frames; the pacing test relies on this when it counts 30 frames as 15 seconds.
  TestDriver driver{0.5};
  HttpTestServer server;
  runtime::ScopedMemoryPrefs prefs;
  fs::path dir;
  std::shared_ptr<TestConfig> config = std::make_shared<TestConfig>();

  PlatformFixture() {
    // The process id keeps parallel test processes apart and the counter keeps fixtures within one
    // process apart. A folder left under the same name by an earlier process is removed first.
    static std::atomic<int> counter{0};
    dir = fs::temp_directory_path() /
          ("xq-platform-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The folder and the service address are set here, before a test calls Init(), which reads its
    // stored state from that folder.
    runtime::SetDataDir(dir);
    OrrinCenter::SetBaseUrl(server.Url());
    // Uploads run only when a test asks, unless it turns the network on.
    OrrinCenter::SetReachability([] { return false; });
  }
  ~PlatformFixture() override {
    OrrinCenter::Destroy();
    // An empty function lifts the fixture's "offline" answer, so the next user of the static
    // client does not inherit it.
    OrrinCenter::SetReachability({});
    runtime::ClearDataDir();
    fs::remove_all(dir);
  }

  // Test time moves when a frame is stepped or the clock is advanced, which is why the tests can
  // compare whole seconds exactly.
  int64_t Now() { return driver.clock().UnixSeconds(); }
  fs::path EventDir() { return dir / "orrin" / "event"; }

  // ASSERT_TRUE returns from this helper alone; the calling test goes on after a failed write.
  void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    ASSERT_TRUE(runtime::WriteFileAtomic(p, text));
  }
  // A log file of n records of an unknown type.
  void WriteLog(int64_t name, int n) {
    // The running number "i" lets a test see at which record a batch starts. With n = 0 the file
    // holds an empty array.
    JArrayPtr a = JArray::New();
    for (int i = 0; i < n; i++) a->Add(Obj(R"({"type":"x","i":)" + std::to_string(i) + "}"));
    WriteFile(EventDir() / std::to_string(name), a->ToString());
  }
  // A missing file gives a null pointer, which Types() turns into an empty list.
  JArrayPtr ReadArray(const fs::path& p) {
    auto text = runtime::ReadWholeFile(p);
    return text ? JArray::OptParse(*text) : JArrayPtr();
  }
  std::vector<std::string> Types(const JArrayPtr& a) {
    std::vector<std::string> out;
    if (a)
      for (const JTokenPtr& e : *a) out.push_back(e["type"]->OptString());
    return out;
  }
  // Every record in the log files, oldest file first.
  std::vector<std::string> AllTypes() {
    std::vector<std::string> out;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(EventDir()))
      if (e.path().filename() != "pending") files.push_back(e.path());
    // Sorting as text gives age order as long as the names have the same number of digits.
    std::sort(files.begin(), files.end());
    for (auto& f : files)
      for (auto& t : Types(ReadArray(f))) out.push_back(t);
    return out;
  }
  // The "P" of each inflated body the service received on the path.
  std::vector<JObjectPtr> Bodies(std::string_view path) {
    std::vector<JObjectPtr> out;
    for (auto& r : server.RequestsTo(path))
      out.push_back(JObject::OptParse(r.inflated)["P"]->OptObject());
    return out;
  }
  // Expects that there is something to send, then steps frames until the reply has been handled. A
  // test that expects no upload calls SendLogs() itself.
  void Upload() {
    ASSERT_TRUE(OrrinCenter::SendLogs());
    ASSERT_TRUE(StepUntil(driver, [] { return !OrrinCenter::isSendingLog; }));
  }
};

TEST_F(PlatformFixture, RequestIsDeflatedJsonPostedToTheActionPath) {
  struct Case {
    const char* action;
    const char* path;
    HttpTestResponse answer;
    std::optional<std::string> netErr, err;
    std::string ret;  // compact JSON of "P", "" for none
  };
  // The action name becomes a lower-case path with the dot as a slash. A failed HTTP status lands
  // in netErr; the "E" member, or a reply that is no JSON object, lands in err. An empty object is
  // a success without a value.
  std::vector<Case> cases = {
      {"Report.Upload",
       "/api/report/upload",
       {200, "application/json", R"({"P":{"x":1}})"},
       {},
       {},
       R"({"x":1})"},
      {"Order.GetList",
       "/api/order/getlist",
       {200, "application/json", R"({"E":"bad id"})"},
       {},
       "bad id",
       ""},
      {"A.B", "/api/a/b", {200, "application/json", "[1,2]"}, {}, "Response format error!", ""},
      {"A.C", "/api/a/c", {200, "text/html", "<html>"}, {}, "Response format error!", ""},
      {"A.D", "/api/a/d", {200, "application/json", "{}"}, {}, {}, ""},
      {"A.E", "/api/a/e", {500, "text/plain", "down"}, "HTTP error 500", {}, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.action);
    // The handler keeps its own copy of the answer, since the server may call it after this
    // statement is done.
    HttpTestResponse answer = c.answer;
    server.Platform(c.path, [answer](const std::string&) { return answer; });
    bool called = false;
    OrrinCenter::RequestAPI(c.action, Obj(R"({"k":"中"})"),
                            [&](const std::optional<std::string>& netErr,
                                const std::optional<std::string>& err, const JTokenPtr& ret) {
                              called = true;
                              EXPECT_EQ(netErr, c.netErr);
                              EXPECT_EQ(err, c.err);
                              // "No value" can be a null pointer or a token that is not valid;
                              // both are compared as an empty string.
                              std::string got = (ret && ret->IsValid()) ? ret->ToString() : "";
                              EXPECT_EQ(got, c.ret);
                            });
    ASSERT_TRUE(StepUntil(driver, [&] { return called; }));
    auto received = server.RequestsTo(c.path);
    ASSERT_EQ(received.size(), 1u);
    JObjectPtr sent = JObject::OptParse(received[0].inflated);
    // The arguments travel as the single member "P", and the Chinese character shows that text
    // survives encoding and compression.
    EXPECT_EQ(sent->Count(), 1);
    EXPECT_EQ(sent["P"]["k"]->OptString(), "中");
  }
  // The message is built only when the check fails, so element 0 is not read from an empty list.
  EXPECT_TRUE(server.Problems().empty()) << server.Problems()[0];
}

TEST_F(PlatformFixture, ThrowingCallbackIsLogged) {
  LogCapture cap;
  bool called = false;
  // No handler is registered for this path, so the callback takes whatever arguments come; what
  // counts is that it runs and its exception ends in the log.
  OrrinCenter::RequestAPI("A.B", JObject::New(), [&](auto&&...) {
    called = true;
    throw std::runtime_error("cb broke");
  });
  ASSERT_TRUE(StepUntil(driver, [&] { return called; }));
  EXPECT_EQ(cap.Count(LogLevel::Error, "cb broke"), 1);
}

TEST_F(PlatformFixture, LogFileGoesInBatchesOfFifty) {
  struct Case {
    int entries;
    std::vector<int> batches;
  };
  // 51 records leave a batch of one, exactly 50 must not be followed by an empty batch, and 120
  // need two full batches and a rest of 20.
  for (Case c : {Case{51, {50, 1}}, Case{50, {50}}, Case{120, {50, 50, 20}}}) {
    SCOPED_TRACE(c.entries);
    OrrinCenter::Destroy();
    fs::remove_all(dir / "orrin");
    // The server remembers requests across the cases, so uploads are counted from here.
    int before = static_cast<int>(Bodies("/api/report/upload").size());
    int64_t name = Now() - 100;
    // Each case has at least 50 records, which makes the file full. Init() therefore puts the open
    // record in a new file instead of appending it here, and the batch sizes stay as listed.
    WriteLog(name, c.entries);
    OrrinCenter::Init(config);
    for (size_t i = 0; i < c.batches.size(); i++) {
      Upload();
      auto bodies = Bodies("/api/report/upload");
      ASSERT_EQ(bodies.size(), before + i + 1);
      JObjectPtr body = bodies.back();
      EXPECT_EQ(body["logs"]->Count(), c.batches[i]);
      // Batches leave in record order: for 120 records they start at 0, 50 and 100.
      EXPECT_EQ(body["logs"][0]["i"]->OptInt(-1), static_cast<int>(50 * i));
      EXPECT_EQ(body["appId"]->IsNone(), true);  // no session-open record in these
      bool last = i + 1 == c.batches.size();
      // The file has to outlive all batches but the last, or the records not yet sent would be
      // lost.
      EXPECT_EQ(fs::exists(EventDir() / std::to_string(name)), !last);
    }
    // Then the new session's own file, with what the service needs to know of the app.
    Upload();
    JObjectPtr open = Bodies("/api/report/upload").back();
    EXPECT_EQ(Types(open["logs"]->GetArray()), std::vector<std::string>{"open"});
    EXPECT_EQ(open["appId"]->OptString(), "app1");
    EXPECT_EQ(open["udid"]->OptString(), "dev-1");
    EXPECT_EQ(open["pkgType"]->OptString(), "google");
    EXPECT_EQ(open["pkgVersion"]->OptString(), "1.2.3");
    EXPECT_EQ(open["info"]["model"]->OptString(), "test");
    EXPECT_EQ(open["time"]->OptLong(0), Now());
    EXPECT_FALSE(OrrinCenter::SendLogs());  // nothing left
  }
}

TEST_F(PlatformFixture, SessionOpenBatchNeedsAnAppId) {
  LogCapture cap;
  config->appId = "";
  // Init() writes an open record, and a batch with such a record must name the app. With an empty
  // id SendLogs() refuses at once and leaves the sending flag off.
  OrrinCenter::Init(config);
  EXPECT_FALSE(OrrinCenter::SendLogs());
  EXPECT_FALSE(OrrinCenter::isSendingLog);
  EXPECT_EQ(cap.Count(LogLevel::Error, "[OrrinCenter] Report failed: AppID is null"), 1);
  driver.Steps(2);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(PlatformFixture, UploadRepliesDecideWhetherTheBatchWasDelivered) {
  struct Case {
    HttpTestResponse answer;
    const char* logged;
    bool fileKept;
  };
  // Only the HTTP failure keeps the file for another try. A 200 reply counts as delivery even if
  // it carries an error or cannot be read, so a refused batch is not sent again.
  std::vector<Case> cases = {
      {{200, "application/json", R"({"E":"x"})"}, "[OrrinCenter] Report error: x", false},
      {{200, "application/json", R"({"P":null})"}, "", false},
      {{500, "text/plain", ""}, "[OrrinCenter] Report failed: HTTP error 500", true},
      {{200, "text/plain", "oops"}, "[OrrinCenter] Report error: Response format error!", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.logged);
    OrrinCenter::Destroy();
    fs::remove_all(dir / "orrin");
    HttpTestResponse answer = c.answer;
    server.Platform("/api/report/upload", [answer](const std::string&) { return answer; });
    int64_t name = Now() - 100;
    WriteLog(name, 3);
    OrrinCenter::Init(config);
    // Capturing starts after Init(), so the counts below cover the upload alone.
    LogCapture cap;
    Upload();
    // An empty expected text means that no error at all may be logged.
    if (*c.logged)
      EXPECT_EQ(cap.Count(LogLevel::Error, c.logged), 1);
    else
      EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    EXPECT_EQ(fs::exists(EventDir() / std::to_string(name)), c.fileKept);
  }
}

TEST_F(PlatformFixture, LogsMadeDuringAnUploadWaitInThePendingFile) {
  OrrinCenter::Init(config);
  // The server keeps the request open, which freezes the client in the middle of an upload.
  server.Hold("/api/report/upload");
  ASSERT_TRUE(OrrinCenter::SendLogs());
  ASSERT_TRUE(WaitUntil([&] { return server.Held() == 1; }));
  OrrinCenter::SetAccount("dev-1", "none");
  // During an upload a new record goes to the pending file, while the list being sent stays as it
  // was.
  EXPECT_EQ(Types(ReadArray(EventDir() / "pending")), std::vector<std::string>{"login"});
  EXPECT_EQ(Types(OrrinCenter::logList), std::vector<std::string>{"open"});

  server.ReleaseHeld();
  ASSERT_TRUE(StepUntil(driver, [] { return !OrrinCenter::isSendingLog; }));
  // Once the reply is handled, the waiting records move to the current log file and the pending
  // file goes.
  EXPECT_FALSE(fs::exists(EventDir() / "pending"));
  // The open record was delivered; the login record is in the current file.
  EXPECT_EQ(AllTypes(), std::vector<std::string>{"login"});
  EXPECT_EQ(Types(ReadArray(OrrinCenter::curLogFile)), std::vector<std::string>{"login"});
}

TEST_F(PlatformFixture, PendingLogsLeftByAnEarlierRunAreMergedAtStart) {
  // This file is not full, so it stays the current one: its own two records come first, then the
  // pending ones, then the open record of this start.
  WriteLog(Now() - 50, 2);
  WriteFile(EventDir() / "pending", R"([{"type":"login","uid":"a"},{"type":"close"}])");
  OrrinCenter::Init(config);
  EXPECT_FALSE(fs::exists(EventDir() / "pending"));
  EXPECT_EQ(Types(ReadArray(EventDir() / std::to_string(Now() - 50))),
            (std::vector<std::string>{"x", "x", "login", "close", "open"}));
}

TEST_F(PlatformFixture, RelaunchContinuesOrRenewsTheSession) {
  struct Case {
    const char* name;
    std::optional<int64_t> lastAgo;  // none: no session file
    bool continued;
    std::vector<std::string> records;
  };
  // A gap of up to 30 s continues the session; 31 s closes it and opens another. A last time in
  // the future cannot be a valid gap, so a new session opens without a close record.
  std::vector<Case> cases = {
      {"20 s later", 20, true, {}},
      {"30 s later", 30, true, {}},
      {"31 s later", 31, false, {"close", "open"}},
      {"clock set back", -100, false, {"open"}},
      {"first run", std::nullopt, false, {"open"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    OrrinCenter::Destroy();
    fs::remove_all(dir / "orrin");
    int64_t start = Now() - 1000;
    if (c.lastAgo) {
      WriteFile(dir / "orrin" / "session", R"({"se":"old","start":)" + std::to_string(start) +
                                               R"(,"last":)" + std::to_string(Now() - *c.lastAgo) +
                                               "}");
    }
    OrrinCenter::Init(config);
    EXPECT_EQ(OrrinCenter::sessionID == "old", c.continued);
    // The stored id "old" has 3 characters, while a newly made id has 32.
    EXPECT_EQ(OrrinCenter::sessionID.size(), c.continued ? 3u : 32u);
    EXPECT_EQ(Types(OrrinCenter::logList), c.records);
    if (c.records.size() == 2) {
      // The close record carries the old session's id and its last known time, not the time of
      // this start; the open record carries the current time.
      EXPECT_EQ(OrrinCenter::logList[0]["time"]->OptLong(0), Now() - *c.lastAgo);
      EXPECT_EQ(OrrinCenter::logList[0]["sid"]->OptString(), "old");
      EXPECT_EQ(OrrinCenter::logList[1]["time"]->OptLong(0), Now());
    }
  }
}

TEST_F(PlatformFixture, PauseAndResumeApplyTheSessionGap) {
  OrrinCenter::Init(config);
  driver.Step();  // the component writes the session's last time at once
  std::string first = OrrinCenter::sessionID;
  OrrinCenter::OnApplicationPause(true);
  // Pausing also stores the current time in the preferences.
  EXPECT_EQ(PlayerPrefs::GetString("O_ALIVE"), std::to_string(Now()));
  driver.clock().Advance(10);
  OrrinCenter::OnApplicationPause(false);
  EXPECT_EQ(OrrinCenter::sessionID, first);
  driver.clock().Advance(40);
  // No pause comes before this resume. The gap is 40 s from the last resume or 50 s from the
  // pause, beyond the 30 s limit either way.
  OrrinCenter::OnApplicationPause(false);
  EXPECT_NE(OrrinCenter::sessionID, first);
  EXPECT_EQ(Types(OrrinCenter::logList), (std::vector<std::string>{"open", "close", "open"}));
}

TEST_F(PlatformFixture, AccountChangesRecordCloseOpenAndLogin) {
  OrrinCenter::Init(config);
  OrrinCenter::SetAccount("dev-1", "none");
  // Setting the same account again adds no record.
  OrrinCenter::SetAccount("dev-1", "none");
  std::string deviceSession = OrrinCenter::sessionID;
  // A different account ends the running session, so one call adds three records: close, open and
  // login.
  OrrinCenter::SetAccount("p42", "Li");
  EXPECT_EQ(Types(OrrinCenter::logList),
            (std::vector<std::string>{"open", "login", "close", "open", "login"}));
  JArrayPtr logs = OrrinCenter::logList;
  // The close record belongs to the session that ends, the open record to the one that follows.
  EXPECT_EQ(logs[2]["sid"]->OptString(), deviceSession);
  EXPECT_NE(logs[3]["sid"]->OptString(), deviceSession);
  EXPECT_EQ(logs[3]["uid"]->OptString(), "dev-1");  // the open record names the previous account
  // Comparing the whole text also fixes the order of the members.
  EXPECT_EQ(logs[4]->ToString(), R"({"type":"login","time":)" + std::to_string(Now()) +
                                     R"(,"sid":")" + OrrinCenter::sessionID +
                                     R"(","uid":"p42","name":"Li"})");
  // What the memory holds is what the file holds.
  EXPECT_EQ(ReadArray(OrrinCenter::curLogFile)->ToString(), logs->ToString());
}

TEST_F(PlatformFixture, FullLogStartsANewFileAndDropsTwoWeekOldOnes) {
  int64_t now = Now();
  // These two files lie on either side of the 14-day limit; a day is 86400 seconds.
  WriteLog(now - 15 * 86400, 1);
  WriteLog(now - 13 * 86400, 1);
  WriteLog(now - 100, 49);
  OrrinCenter::Init(config);  // the 49-record file goes on, with the open record as the 50th
  EXPECT_EQ(OrrinCenter::curLogFile, OrrinCenter::LogFilePath(now - 100));
  // The login record finds 50 records in the file and so starts a new one, named after the current
  // second.
  OrrinCenter::SetAccount("dev-1", "none");
  EXPECT_FALSE(fs::exists(EventDir() / std::to_string(now - 15 * 86400)));
  EXPECT_TRUE(fs::exists(EventDir() / std::to_string(now - 13 * 86400)));
  EXPECT_EQ(ReadArray(EventDir() / std::to_string(now - 100))->Count(), 50);
  EXPECT_EQ(OrrinCenter::curLogFile, OrrinCenter::LogFilePath(now));
  EXPECT_EQ(Types(ReadArray(EventDir() / std::to_string(now))), std::vector<std::string>{"login"});
}

TEST_F(PlatformFixture, UploadReplyDeliversTheServiceConfiguration) {
  server.Platform("/api/report/upload", [](const std::string&) {
    return HttpTestResponse{200, "application/json", R"({"P":{"hbTime":7,"config":{"ads":1}}})"};
  });
  int raised = 0, updateCalls = 0;
  // The event is raised by Init() with whatever is stored, and again for each upload reply here,
  // giving 1, 2 and 3. UpdateConfigCb runs for the first reply and not for the second.
  OrrinCenter::OnConfigInited.Add([&](JObjectPtr c) {
    raised++;
    EXPECT_EQ(c->ToString(), OrrinCenter::Config->ToString());
  });
  OrrinCenter::UpdateConfigCb = [&] { updateCalls++; };
  OrrinCenter::Init(config);
  EXPECT_EQ(raised, 1);
  Upload();
  EXPECT_EQ(OrrinCenter::hbInterval, 7);
  EXPECT_EQ(OrrinCenter::Config->ToString(), R"({"ads":1})");
  EXPECT_TRUE(OrrinCenter::GetUpdateConfig);
  EXPECT_EQ(PlayerPrefs::GetInt("Login_FirstLogin"), 1);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(updateCalls, 1);
  // The login record gives the second upload something to send.
  OrrinCenter::SetAccount("dev-1", "none");
  Upload();
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(updateCalls, 1);

  // The next run starts from what was stored.
  OrrinCenter::Destroy();
  OrrinCenter::Init(config);
  // No frame has run since Init(), so the interval and configuration can only come from the stored
  // files.
  EXPECT_EQ(OrrinCenter::hbInterval, 7);
  EXPECT_EQ(OrrinCenter::Config->ToString(), R"({"ads":1})");
}

TEST_F(PlatformFixture, SecretMembersOfTheConfigurationAreNeverCached) {
  server.Platform("/api/report/upload", [](const std::string&) {
    return HttpTestResponse{200, "application/json",
                            R"({"P":{"config":{"ads":1,"AutoLoginPwd":"auto+pwd1"}}})"};
  });
  // Members named here stay usable in memory but are left out of the configuration file.
  OrrinCenter::NotCached = {"AutoLoginPwd"};
  OrrinCenter::Init(config);
  Upload();
  EXPECT_EQ((*OrrinCenter::Config)["AutoLoginPwd"]->OptString(), "auto+pwd1");
  EXPECT_EQ(runtime::ReadWholeFile(dir / "orrin" / "config"),
            std::optional<std::string>(R"({"ads":1})"));
  // The list is static; left filled, it would change what later tests find in the file.
  OrrinCenter::NotCached.clear();
}

TEST_F(PlatformFixture, DamagedStateFilesCountAsEmpty) {
  // The damage differs from file to file: broken JSON, valid JSON of the wrong kind, and control
  // bytes. Each has to end in default values instead of a failed start.
  WriteFile(dir / "orrin" / "config", "{not json");
  WriteFile(dir / "orrin" / "param", "[]");
  WriteFile(dir / "orrin" / "session", "\x01\x02");
  WriteLog(Now() - 10, 0);
  // Ten seconds older than the empty log, this file is the first to be uploaded.
  WriteFile(EventDir() / std::to_string(Now() - 20), "garbage");
  // A name that is no number; Init() has to get past it.
  WriteFile(EventDir() / "..hidden", "[]");
  OrrinCenter::Init(config);
  EXPECT_EQ(OrrinCenter::Config->Count(), 0);
  EXPECT_EQ(OrrinCenter::hbInterval, 0);
  EXPECT_EQ(OrrinCenter::sessionID.size(), 32u);
  // The unreadable file is sent as an empty batch and so cleared away.
  Upload();
  EXPECT_EQ(Bodies("/api/report/upload").back()["logs"]->Count(), 0);
  EXPECT_FALSE(fs::exists(EventDir() / std::to_string(Now() - 20)));
}

TEST_F(PlatformFixture, OlderStoredLayoutIsMigratedOnce) {
  int64_t now = Now();
  PlayerPrefs::SetInt("O_HB_INTERVAL", 9);
  PlayerPrefs::SetString("O_CONFIG", R"({"a":1})");
  // Ten seconds is within the 30 s limit, so the migrated session continues and no open or close
  // record joins the old login record.
  PlayerPrefs::SetString("O_ALIVE", std::to_string(now - 10));
  // The old layout keeps the session id and its start time in one string, separated by a comma.
  PlayerPrefs::SetString("O_SESSION_NOW", "sid1," + std::to_string(now - 100));
  PlayerPrefs::SetString("O_SESSION_LOG", R"([{"type":"login","uid":"u"}])");
  OrrinCenter::Init(config);
  EXPECT_EQ(OrrinCenter::hbInterval, 9);
  EXPECT_EQ(OrrinCenter::Config->ToString(), R"({"a":1})");
  EXPECT_EQ(OrrinCenter::sessionID, "sid1");
  EXPECT_EQ(OrrinCenter::sessionStart, now - 100);
  EXPECT_EQ(AllTypes(), std::vector<std::string>{"login"});
  // The old keys are removed after the move, so a later start cannot bring back outdated values.
  for (const char* key : {"O_HB_INTERVAL", "O_CONFIG", "O_ALIVE", "O_SESSION_NOW", "O_SESSION_LOG"})
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(PlatformFixture, ComponentPacesUploadsHeartbeatsAndSessionWrites) {
  // Lifting the fixture's "offline" answer lets the component start uploads by itself; this test
  // never calls SendLogs().
  OrrinCenter::SetReachability({});
  server.Platform("/api/report/upload", [](const std::string&) {
    return HttpTestResponse{200, "application/json", R"({"P":{"hbTime":2}})"};
  });
  OrrinCenter::Init(config);
  int64_t start = Now();
  // Step half-second frames, letting each request finish before the next frame.
  for (int i = 0; i < 30; i++) {
    // A new record every four frames, or 2 s, means there is something to send at nearly any time,
    // so the gaps between uploads come from the pacing and not from a lack of records.
    if (i % 4 == 0) OrrinCenter::AddLog(Obj(R"({"type":"x"})"));
    driver.Step();
    ASSERT_TRUE(StepUntil(driver, [] { return !OrrinCenter::isSendingLog; }));
  }
  // The loop above waits for uploads but not for heartbeats. At one every 2 s, 15 s leave room for
  // about seven, and six are required.
  ASSERT_TRUE(WaitUntil([&] { return server.RequestsTo("/api/report/alive").size() >= 6; }));
  auto uploads = Bodies("/api/report/upload");
  ASSERT_GE(uploads.size(), 2u);
  EXPECT_EQ(uploads[0]["time"]->OptLong(0), start);  // the first check runs on the first frame
  for (size_t i = 1; i < uploads.size(); i++)
    EXPECT_GE(uploads[i]["time"]->OptLong(0) - uploads[i - 1]["time"]->OptLong(0), 6);
  for (auto& alive : Bodies("/api/report/alive"))
    EXPECT_EQ(alive->ToString(), R"({"sessionId":")" + OrrinCenter::sessionID + "\"}");
  JObjectPtr session = JObject::OptParse(*runtime::ReadWholeFile(dir / "orrin" / "session"));
  // The stored last time may lag behind the clock by up to 5 s, well inside the 30 s session gap.
  EXPECT_GE(session["last"]->OptLong(0), Now() - 5);
  EXPECT_TRUE(server.Problems().empty());
}

TEST_F(PlatformFixture, LinksCarryEveryValuePercentEncoded) {
  OrrinCenter::CurUid = "u 1";
  // Before Init() there is no configuration, so the link carries the user id alone.
  EXPECT_EQ(OrrinCenter::FeedBackURL(), server.Url("/feedback?uid=u%201"));
  config->appId = "a&b";
  config->udid = "d/1";
  OrrinCenter::Init(config);
  struct Case {
    std::string got, want;
  };
  // Characters such as "&", "=", "#" and "?" would split or cut off the query if they were sent as
  // they are. In the bind link the third argument becomes the token, while the first two fill the
  // ruvel members.
  for (const Case& c : {
           Case{OrrinCenter::CheckUpdateURL(), "/api/update/check"},
           Case{OrrinCenter::FeedBackURL(), "/feedback?appId=a%26b&udid=d%2F1&uid=u%201"},
           Case{OrrinCenter::GetBindUrl("r#1", "t=k&x", "g?t"),
                "/bind?appId=a%26b&uid=u%201&token=g%3Ft&ruvelAppId=r%231&ruvelToken=t%3Dk%26x"},
           Case{OrrinCenter::GetShareUrl(),
                "/share?appId=a%26b&udid=d%2F1&pkgType=google&pkgVersion=1.2.3"},
       }) {
    EXPECT_EQ(c.got, server.Url(c.want));
  }
}

TEST_F(PlatformFixture, FeedbackRedPointReadsTheReplyAsABool) {
  struct Case {
    HttpTestResponse answer;
    bool on;
  };
  OrrinCenter::Init(config);
  OrrinCenter::SetAccount("p1", "n");
  // Only a reply of true switches the point on. A service error or an HTTP failure reports false,
  // and the callback still runs.
  for (const Case& c : {Case{{200, "application/json", R"({"P":true})"}, true},
                        Case{{200, "application/json", R"({"P":false})"}, false},
                        Case{{200, "application/json", R"({"E":"no"})"}, false},
                        Case{{404, "text/plain", ""}, false}}) {
    HttpTestResponse answer = c.answer;
    server.Platform("/api/feedback/redpoint", [answer](const std::string&) { return answer; });
    // An empty optional tells "not called yet" from a reported false.
    std::optional<bool> got;
    OrrinCenter::CheckFeedbackRedPoint("p1", [&](bool on) { got = on; });
    ASSERT_TRUE(StepUntil(driver, [&] { return got.has_value(); }));
    EXPECT_EQ(*got, c.on) << c.answer.body;
  }
  EXPECT_EQ(Bodies("/api/feedback/redpoint")[0]->ToString(),
            R"({"appId":"app1","udid":"dev-1","uid":"p1"})");
}

TEST_F(PlatformFixture, PayResultRepeatsEachPayloadByItsCount) {
  struct Case {
    const char* reply;
    const char* result;  // "" for a null result
  };
  // A payload is repeated as a whole: ["a","b"] with count 2 gives a, b, a, b, and count 0 adds
  // nothing. Unusable entries are skipped, which can leave an empty array, while a reply without
  // an array gives null.
  for (Case c : {Case{R"({"P":[{"payload":["a","b"],"count":2},{"payload":["c"],"count":0}]})",
                      R"(["a","b","a","b"])"},
                 Case{R"({"P":[{"payload":"bad","count":2},3]})", "[]"},
                 Case{R"({"P":{"not":"array"}})", ""}, Case{R"({"E":"x"})", ""}}) {
    std::string reply = c.reply;
    server.Platform("/api/order/getpayresult", [reply](const std::string&) {
      return HttpTestResponse{200, "application/json", reply};
    });
    bool called = false;
    OrrinPayOrder::GetPayResult([&](JArrayPtr r) {
      called = true;
      EXPECT_EQ(r ? r->ToString() : "", c.result) << c.reply;
    });
    ASSERT_TRUE(StepUntil(driver, [&] { return called; }));
  }
}

TEST_F(PlatformFixture, ProductListComesOfflineOrFromTheService) {
  OrrinCenter::Init(config);
  OrrinCenter::SetAccount("p1", "n");
  std::vector<OrrinPayOrder> got;
  // The offline list holds a product, so the callback has run by the time the call returns and no
  // request is made.
  OrrinPayOrder::GetOrderList([&](std::vector<OrrinPayOrder> l) { got = std::move(l); },
                              R"([{"id":3,"name":"Gems","usPrice":0.99,"googlePlayID":"gems3"}])");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].isOffine);
  EXPECT_EQ(got[0].StoreID, "gems3");
  EXPECT_TRUE(server.Requests().empty());

  server.Platform("/api/order/getlist", [](const std::string&) {
    return HttpTestResponse{
        200, "application/json",
        R"({"P":[{"id":1,"name":"A","payload":[{"id":10}],"order":2},"junk"]})"};
  });
  bool called = false;
  // An empty offline list sends the question to the service, so the answer needs stepped frames.
  OrrinPayOrder::GetOrderList(
      [&](std::vector<OrrinPayOrder> l) {
        called = true;
        got = std::move(l);
      },
      "[]");
  ASSERT_TRUE(StepUntil(driver, [&] { return called; }));
  // The entry "junk" is no object and is dropped; the valid product beside it is kept.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].isOffine);
  EXPECT_EQ(got[0].OrderIndex, 2);
  EXPECT_EQ(got[0].Payload->ToString(), R"([{"id":10}])");
  EXPECT_EQ(
      Bodies("/api/order/getlist")[0]->ToString(),
      R"({"appId":"app1","pkgType":"google","udid":"dev-1","uid":"p1","pkgVersion":"1.2.3"})");
}

TEST_F(PlatformFixture, StartPayHandsTheOrderToTheStore) {
  OrrinCenter::Init(config);
  OrrinCenter::SetAccount("p1", "n");
  OrrinPayOrder order =
      OrrinPayOrder::FromJson(*Obj(R"({"id":5,"name":"Box","usPrice":1.5,"cnPrice":9})"), true);
  JObjectPtr paid;
  // Plays the native store: it keeps what it was given and answers at once.
  NativePayFunc store = [&](JObjectPtr data, std::function<void(JObjectPtr)> cb) {
    paid = data;
    cb(Obj(R"({"ok":true})"));
  };
  JObjectPtr answered;
  // An offline order goes straight to the store with its own prices; productType arrives there as
  // "type".
  order.StartPay(2, Obj(R"({"desc":"d","productType":3})"), store,
                 [&](JObjectPtr r) { answered = r; });
  ASSERT_TRUE(paid);
  EXPECT_EQ(
      paid->ToString(),
      R"({"id":5,"name":"Box","storeID":"","uid":"p1","usPrice":1.5,"cnPrice":9,"count":2,"desc":"d","type":3})");
  ASSERT_TRUE(answered);

  // From here the order has to be created by the service before the store is called.
  order.isOffine = false;
  paid = nullptr;
  server.Platform("/api/order/createorder", [](const std::string&) {
    return HttpTestResponse{200, "application/json",
                            R"({"P":{"orderId":"o-9","usPrice":2,"cnPrice":12,"ext":{"k":1}}})"};
  });
  order.StartPay(1, Obj(R"({"payType":"card","openid":"oid"})"), store, [](JObjectPtr) {});
  ASSERT_TRUE(StepUntil(driver, [&] { return paid != nullptr; }));
  // The service's prices, 2 and 12, replace the order's own 1.5 and 9. A missing description
  // becomes null and a missing product type 0.
  EXPECT_EQ(
      paid->ToString(),
      R"({"id":5,"name":"Box","storeID":"","uid":"p1","usPrice":2,"cnPrice":12,"orderId":"o-9","count":1,"desc":null,"type":0,"ext":{"k":1},"openid":"oid"})");
  // The payment type goes to the service, whereas openid is handed to the store.
  EXPECT_EQ(
      Bodies("/api/order/createorder")[0]->ToString(),
      R"({"appId":"app1","pkgType":"google","udid":"dev-1","uid":"p1","id":5,"count":1,"payType":"card"})");

  server.Platform("/api/order/createorder", [](const std::string&) {
    return HttpTestResponse{200, "application/json", R"({"P":"no"})"};
  });
  bool nulled = false;
  // A reply without an order object answers the caller with null instead of leaving it waiting;
  // the extra data may be null too.
  order.StartPay(1, nullptr, store, [&](JObjectPtr r) { nulled = !r; });
  ASSERT_TRUE(StepUntil(driver, [&] { return nulled; }));
}

}  // namespace
}  // namespace xq::framework
