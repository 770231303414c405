/*
 * Keeps a play session, an event log and a heartbeat for a remote service, and passes the
 * service's configuration to listeners. Init restores state from disk, decides whether the last
 * session goes on, and creates the component whose Tick drives uploads, heartbeats and session
 * saving. RequestAPI carries the heartbeat and red-point calls and turns each reply into a network
 * error, a service error or a result. ApplyUploadReply feeds an upload's answer back into the
 * heartbeat interval and Config. The state is static and shared with OrrinLogUpload, so Init must
 * come before the calls that rely on the session, and Destroy returns that state to its start
 * values.
 */
#include "framework/platform/OrrinCenter.h"

#include <random>
#include <system_error>

#include "base/TextUtil.h"
#include "framework/platform/OrrinFiles.h"
#include "framework/platform/OrrinLogUpload.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/crypto/Deflate.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/web/WebClient.h"

namespace xq::framework {
using json::JArray;
using json::JArrayPtr;
using json::JNull;
using json::JObject;
using json::JObjectPtr;
using json::JToken;
using json::JTokenPtr;

namespace fs = std::filesystem;
using runtime::FrameLoop;
using runtime::Log;
using runtime::PlayerPrefs;

namespace {

constexpr const char* kResponseFormatError = "Response format error!";

std::string& BaseUrlSetting() {
  static std::string url;
  return url;
}

std::function<bool()>& ReachabilitySetting() {
  static std::function<bool()> reachable;
  return reachable;
}

bool Reachable() {
  auto& fn = ReachabilitySetting();
  return !fn || fn();
}

// A new GUID as 32 hexadecimal digits (random, version 4).
std::string NewGuid() {
  static std::mt19937_64 gen{std::random_device{}()};
  // The masks set the version and variant bits of a GUID. Bits 12 to 15 of hi become 4, which
  // makes the 13th digit a 4, and the top two bits of lo become 10, which makes the 17th digit 8,
  // 9, a or b. The loop stores both halves with the highest byte first, so the digits come out in
  // that order.
  uint64_t hi = gen(), lo = gen();
  hi = (hi & ~0xF000ull) | 0x4000ull;
  lo = (lo & ~(3ull << 62)) | (2ull << 62);
  std::string bytes(16, '\0');
  for (int i = 0; i < 8; i++) {
    bytes[7 - i] = static_cast<char>((hi >> (8 * i)) & 0xFF);
    bytes[15 - i] = static_cast<char>((lo >> (8 * i)) & 0xFF);
  }
  return base::HexLower(bytes);
}

// Keeps an exception from an app callback out of the frame loop and the web client; what names the
// callback in the log line.
template <class Fn>
void Guarded(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("[OrrinCenter] ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("[OrrinCenter] ") + what + " failed");
  }
}

// Turns an action name into its URL path: "Feedback.RedPoint" becomes "feedback/redpoint".
std::string ActionPath(const std::string& action) {
  std::string path;
  path.reserve(action.size());
  for (char c : action) path.push_back(c == '.' ? '/' : base::ToLowerAscii(c));
  return path;
}

}  // namespace

// --- settings and paths

void OrrinCenter::SetBaseUrl(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  BaseUrlSetting() = std::move(url);
}

const std::string& OrrinCenter::BaseUrl() { return BaseUrlSetting(); }

void OrrinCenter::SetReachability(std::function<bool()> reachable) {
  ReachabilitySetting() = std::move(reachable);
}

fs::path OrrinCenter::DataPath(const char* relative) { return runtime::DataDir() / relative; }

std::string OrrinCenter::LogFilePath(int64_t name) { return OrrinLogUpload::FilePath(name); }

// Takes a pointer to an OrrinConfig getter, so that callers need no check of their own for a
// missing AppConfig.
std::string OrrinCenter::AppValue(std::string (OrrinConfig::*getter)() const) {
  return AppConfig ? ((*AppConfig).*getter)() : std::string();
}

void OrrinCenter::AddAppIds(const JObjectPtr& p) {
  p->Add("appId", AppValue(&OrrinConfig::AppID));
  p->Add("pkgType", AppValue(&OrrinConfig::PkgType));
  p->Add("udid", AppValue(&OrrinConfig::UDID));
  p->Add("uid", CurUid);
}

int64_t OrrinCenter::Now() { return FrameLoop::Ins().clock().UnixSeconds(); }

// --- the service call

void OrrinCenter::RequestAPI(const std::string& action, JObjectPtr p, ApiCallback cb) {
  std::string url = BaseUrl() + "/api/" + ActionPath(action);
  JObjectPtr wrapper = JObject::New();
  // Null parameters are sent as {"P":null}, so the wrapper has the same shape for every action.
  wrapper->Put("P", p ? JTokenPtr(p) : JTokenPtr(JNull::New()));
  std::optional<std::string> body = runtime::RawDeflate(wrapper->ToString());
  if (!body) {
    Log::Error("[OrrinCenter] cannot compress the request " + action);
    // The failure is posted to the loop rather than reported here, so cb does not run before
    // RequestAPI has returned.
    FrameLoop::Ins().Post([cb] {
      if (cb)
        Guarded("request callback",
                [&] { cb(std::string("compression failed"), std::nullopt, {}); });
    });
    return;
  }
  if (!client_) client_ = std::make_unique<runtime::WebClient>();
  runtime::WebHeaders headers = {{"Content-Type", "application/json"},
                                 {"Content-Encoding", "deflate"}};
  // The completion captures only a copy of cb and no component, so it does not depend on
  // component_ still existing.
  client_->Start(runtime::WebRequest::RawPost(std::move(url), std::move(*body), std::move(headers)),
                 [cb](const runtime::WebTransfer& t) {
                   std::optional<std::string> netErr, err;
                   JTokenPtr ret;
                   if (t.HasError()) {
                     netErr = t.Error();
                   } else {
                     JTokenPtr reply = JToken::OptParse(t.Text(), JTokenPtr());
                     if (!reply || !reply->IsObject()) {
                       err = kResponseFormatError;
                     } else if (JTokenPtr e = reply["E"]; e->IsString()) {
                       err = e->AsString();
                     } else {
                       ret = reply["P"];
                     }
                   }
                   if (cb) Guarded("request callback", [&] { cb(netErr, err, ret); });
                 });
}

// --- links

std::string OrrinCenter::CheckUpdateURL() { return BaseUrl() + "/api/update/check"; }

std::string OrrinCenter::FeedBackURL() {
  using runtime::PercentEncode;
  // Before Init there is no app configuration, so the link names just the account.
  if (!AppConfig) return BaseUrl() + "/feedback?uid=" + PercentEncode(CurUid);
  return BaseUrl() + "/feedback?appId=" + PercentEncode(AppConfig->AppID()) +
         "&udid=" + PercentEncode(AppConfig->UDID()) + "&uid=" + PercentEncode(CurUid);
}

std::string OrrinCenter::GetBindUrl(const std::string& ruvelAppId, const std::string& ruvelToken,
                                    const std::string& gameToken) {
  using runtime::PercentEncode;
  return BaseUrl() + "/bind?appId=" + PercentEncode(AppValue(&OrrinConfig::AppID)) +
         "&uid=" + PercentEncode(CurUid) + "&token=" + PercentEncode(gameToken) +
         "&ruvelAppId=" + PercentEncode(ruvelAppId) + "&ruvelToken=" + PercentEncode(ruvelToken);
}

std::string OrrinCenter::GetShareUrl() {
  using runtime::PercentEncode;
  return BaseUrl() + "/share?appId=" + PercentEncode(AppValue(&OrrinConfig::AppID)) +
         "&udid=" + PercentEncode(AppValue(&OrrinConfig::UDID)) +
         "&pkgType=" + PercentEncode(AppValue(&OrrinConfig::PkgType)) +
         "&pkgVersion=" + PercentEncode(AppValue(&OrrinConfig::PkgVersion));
}

void OrrinCenter::CheckFeedbackRedPoint(const std::string& /*uid*/,
                                        std::function<void(bool)> callback) {
  JObjectPtr p = JObject::New();
  p->Add("appId", AppValue(&OrrinConfig::AppID));
  p->Add("udid", AppValue(&OrrinConfig::UDID));
  p->Add("uid", CurUid);
  RequestAPI("Feedback.RedPoint", p,
             [callback](const std::optional<std::string>& netErr,
                        const std::optional<std::string>& err, const JTokenPtr& ret) {
               // A network error, a service error or a missing result all read as false, so the
               // caller needs no error path for the red point.
               bool on = !netErr && !err && ret && ret->OptBool(false);
               if (callback) callback(on);
             });
}

// --- start-up, sessions and accounts

void OrrinCenter::Init(std::shared_ptr<OrrinConfig> config) {
  if (!AppConfig) StartUpReading();
  AppConfig = std::move(config);

  // If the session file cannot be read, last stays 0. The test below then starts a new session,
  // because either no id is known or 0 lies before sessionStart.
  int64_t last = 0;
  if (JTokenPtr s = OrrinFiles::ReadJson(DataPath(PATH_SESSION)); s && s->IsObject()) {
    sessionID = s["se"]->OptString();
    sessionStart = s["start"]->OptLong(0);
    last = s["last"]->OptLong(0);
  }
  int64_t now = Now();
  // A missing id, an end before the start or a clock set back leaves no usable end time, so the
  // new session starts without a "close" record.
  if (sessionID.empty() || last < sessionStart || now < last) {
    // With last at 1000, a call at 1030 continues the session. At 1031 the gap exceeds
    // SESSION_INTERVAL, so the session is closed with time 1000, the last moment it was known to
    // be alive, and not with the present time.
    NewSession();
  } else if (now - last > SESSION_INTERVAL) {
    JObjectPtr close = JObject::New();
    close->Add("type", "close");
    close->Add("sid", sessionID);
    close->Add("time", last);
    AddLog(close);
    NewSession();
  }
  if (!component_) component_ = std::make_unique<OrrinCenter>();
  OnConfigInited.Raise(Config);
}

void OrrinCenter::StartUpReading() {
  std::error_code ec;
  fs::create_directories(DataPath(PATH_ORRIN_EVENT), ec);
  if (ec) Log::Error("[OrrinCenter] cannot create the event folder: " + ec.message());
  // Migrate must precede the reads below, since it may write the very parameter and configuration
  // files they load.
  Migrate();

  JTokenPtr param = OrrinFiles::ReadJson(DataPath(PATH_PARAM));
  JObjectPtr paramObject = param ? param->GetObject() : JObjectPtr();
  hbInterval = paramObject ? paramObject["hbInterval"]->OptInt(0) : 0;
  JTokenPtr config = OrrinFiles::ReadJson(DataPath(PATH_CONFIG));
  JObjectPtr configObject = config ? config->GetObject() : JObjectPtr();
  // Listeners receive Config directly, so a missing or damaged cache becomes an empty object
  // rather than null.
  Config = configObject ? configObject : JObject::New();

  OrrinLogUpload::Open();
}

// Moves values held under older preference keys into the files used now. Each key is deleted after
// its turn, so a later start does not overwrite newer files with old values.
void OrrinCenter::Migrate() {
  if (PlayerPrefs::HasKey("O_HB_INTERVAL")) {
    JObjectPtr param = JObject::New();
    param->Add("hbInterval", PlayerPrefs::GetInt("O_HB_INTERVAL", 0));
    OrrinFiles::WriteText(DataPath(PATH_PARAM), param->ToString());
    PlayerPrefs::DeleteKey("O_HB_INTERVAL");
  }
  if (PlayerPrefs::HasKey("O_CONFIG")) {
    OrrinFiles::WriteText(DataPath(PATH_CONFIG), PlayerPrefs::GetString("O_CONFIG"));
    PlayerPrefs::DeleteKey("O_CONFIG");
  }
  // The alive time is read before the session because it supplies the session's "last" value.
  int64_t alive = 0;
  if (PlayerPrefs::HasKey("O_ALIVE")) {
    alive = OrrinFiles::ParseLong(PlayerPrefs::GetString("O_ALIVE")).value_or(0);
    PlayerPrefs::DeleteKey("O_ALIVE");
  }
  if (PlayerPrefs::HasKey("O_SESSION_NOW")) {
    std::string text = PlayerPrefs::GetString("O_SESSION_NOW");
    // The old text has the form id,start. "abc,1700" with an alive time of 1750 becomes se "abc",
    // start 1700 and last 1750. Without a comma the start is 0, and the entry is dropped.
    size_t comma = text.find(',');
    std::string id = text.substr(0, comma);
    int64_t start =
        comma == std::string::npos
            ? 0
            : OrrinFiles::ParseLong(std::string_view(text).substr(comma + 1)).value_or(0);
    // These conditions match what Init accepts: it would discard a session with no id or with an
    // end before its start.
    if (start > 0 && !id.empty() && alive >= start) {
      JObjectPtr session = JObject::New();
      session->Add("se", id);
      session->Add("start", start);
      session->Add("last", alive);
      OrrinFiles::WriteText(DataPath(PATH_SESSION), session->ToString());
    }
    PlayerPrefs::DeleteKey("O_SESSION_NOW");
  }
  if (PlayerPrefs::HasKey("O_SESSION_LOG")) {
    OrrinFiles::WriteText(OrrinLogUpload::FilePath(OrrinLogUpload::NextFileName()),
                          PlayerPrefs::GetString("O_SESSION_LOG"));
    PlayerPrefs::DeleteKey("O_SESSION_LOG");
  }
}

// Replaces the current session without closing it; callers log the "close" record first, while
// sessionID still names the old one.
void OrrinCenter::NewSession() {
  sessionID = NewGuid();
  sessionStart = Now();
  // The end is saved equal to the start, so the session is already valid on disk before the first
  // tick updates it.
  WriteSession(sessionStart);
  JObjectPtr open = JObject::New();
  open->Add("type", "open");
  open->Add("sid", sessionID);
  open->Add("time", sessionStart);
  if (!CurUid.empty()) open->Add("uid", CurUid);
  AddLog(open);
}

// Rewrites the whole session file with the three members Init reads back. Here last is the latest
// time the session is known to have been alive.
void OrrinCenter::WriteSession(int64_t last) {
  JObjectPtr session = JObject::New();
  session->Add("se", sessionID);
  session->Add("start", sessionStart);
  session->Add("last", last);
  OrrinFiles::WriteText(DataPath(PATH_SESSION), session->ToString());
}

void OrrinCenter::SetAccount(const std::string& uid, const std::string& name) {
  // Repeating the current account logs nothing and keeps the session.
  if (uid == CurUid) return;
  // The first account joins the running session. A switch from A to B logs "close", then "open"
  // with uid A, then "login" with uid B under the new session id.
  if (!CurUid.empty()) {
    JObjectPtr close = JObject::New();
    close->Add("type", "close");
    close->Add("sid", sessionID);
    close->Add("time", Now());
    AddLog(close);
    NewSession();  // its "open" still names the previous account
  }
  CurUid = uid;
  JObjectPtr login = JObject::New();
  login->Add("type", "login");
  login->Add("time", Now());
  login->Add("sid", sessionID);
  login->Add("uid", uid);
  login->Add("name", name);
  AddLog(login);
}

// --- the event log (OrrinLogUpload) and the service's reply to an upload

bool OrrinCenter::SendLogs() { return OrrinLogUpload::Send(); }

void OrrinCenter::AddLog(JObjectPtr record) { OrrinLogUpload::Add(std::move(record)); }

// Takes over what an upload's reply carries. A reply that is not an object changes nothing and
// notifies nobody.
void OrrinCenter::ApplyUploadReply(const JTokenPtr& ret) {
  JObjectPtr reply = ret ? ret->GetObject() : JObjectPtr();
  if (!reply) return;
  // A reply without "hbTime" gives 0, which switches the heartbeat off and is stored like any
  // other change.
  int hb = reply["hbTime"]->OptInt(0);
  if (hb != hbInterval) {
    hbInterval = hb;
    JObjectPtr param = JObject::New();
    param->Add("hbInterval", hbInterval);
    OrrinFiles::WriteText(DataPath(PATH_PARAM), param->ToString());
  }
  if (JObjectPtr config = reply["config"]->GetObject()) {
    Config = config;
    // The copy is made through text, so removing the NotCached members affects only the file while
    // Config keeps them in memory.
    JObjectPtr stored = JObject::OptParse(Config->ToString());
    for (const std::string& key : NotCached) stored->Remove(key);
    OrrinFiles::WriteText(DataPath(PATH_CONFIG), stored->ToString());
  }
  // Listeners are told even when the reply held no configuration; they then receive the current
  // one again.
  OnConfigInited.Raise(Config);
  if (!GetUpdateConfig) {
    // The flag is set before the callback runs, so only the first usable reply triggers it until
    // Destroy clears the flag.
    GetUpdateConfig = true;
    PlayerPrefs::SetInt("Login_FirstLogin", 1);
    if (UpdateConfigCb) Guarded("update-config callback", [] { UpdateConfigCb(); });
  }
}

// --- the component and the app's life cycle

OrrinCenter::OrrinCenter() {
  FrameLoop::Ins().AddCallback(
      runtime::FramePhase::Update, [this] { Tick(); }, life_.Token());
}

// Nothing is written here: the component can outlive the frame loop and the
// preference store at process exit. The app stores the alive time on quit.
OrrinCenter::~OrrinCenter() = default;

void OrrinCenter::Tick() {
  auto dt = static_cast<float>(FrameLoop::Ins().UnscaledDeltaTime());
  int64_t now = Now();
  if (Reachable()) {
    // Both network timers stand still while the device is offline. checkSendLogTimer starts at
    // 100, so the first online tick checks at once, and later checks come about once a second.
    checkSendLogTimer += dt;
    if (checkSendLogTimer >= 1) {
      checkSendLogTimer = 0;
      // lastSendLog moves only when a request was really sent, so a refused attempt is tried again
      // at the next check. After a send at 100, the next is possible from 106.
      if (now - lastSendLog > LOG_SEND_INTERVAL && SendLogs()) lastSendLog = now;
    }
    // An interval of 0 or less means no heartbeat. The timer starts at 0, so the first one follows
    // a full interval.
    if (hbInterval > 0) {
      heartbeatTimer += dt;
      if (heartbeatTimer >= static_cast<float>(hbInterval)) {
        heartbeatTimer = 0;
        JObjectPtr p = JObject::New();
        p->Add("sessionId", sessionID);
        RequestAPI("Report.Alive", p, {});
      }
    }
  }
  setAliveTimer += dt;
  // Saving about every five seconds, online or not, means a crash loses only the last few seconds
  // of the session. The first tick saves at once.
  if (setAliveTimer >= 5) {
    setAliveTimer = 0;
    WriteSession(now);
  }
}

void OrrinCenter::StoreAlive() { PlayerPrefs::SetString("O_ALIVE", std::to_string(Now())); }

void OrrinCenter::OnApplicationPause(bool paused) {
  if (paused) {
    StoreAlive();
  } else if (AppConfig) {
    // Init compares the saved time with the present, so a long pause ends the old session and a
    // short one continues it.
    Init(AppConfig);
  }
}

void OrrinCenter::OnApplicationQuit() { StoreAlive(); }

// The component goes first, so no tick runs on state that is being cleared.
void OrrinCenter::Destroy() {
  component_.reset();
  client_.reset();
  GetUpdateConfig = false;
  UpdateConfigCb = nullptr;
  OnConfigInited.Clear();
  Config = JObject::New();
  // A null AppConfig makes the next Init read the files again. The base address, the reachability
  // function and NotCached keep their values.
  AppConfig = nullptr;
  CurUid.clear();
  sessionID.clear();
  sessionStart = 0;
  hbInterval = 0;
  isSendingLog = false;
  pendingList = JArray::New();
  logList = JArray::New();
  curLogFile.clear();
}

}  // namespace xq::framework
