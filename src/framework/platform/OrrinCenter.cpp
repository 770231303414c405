#include "framework/platform/OrrinCenter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <random>
#include <system_error>

#include "framework/util/PathCheck.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/crypto/Deflate.h"
#include "runtime/prefs/AtomicFile.h"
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

// A file's name below the data folder, for log lines (never a full path).
std::string Shown(const fs::path& p) {
  std::error_code ec;
  fs::path rel = fs::relative(p, runtime::DataDir(), ec);
  return ec ? p.filename().string() : rel.generic_string();
}

// The parsed content of a state file; empty when missing, unreadable or damaged.
JTokenPtr ReadJsonFile(const fs::path& p) {
  std::string error;
  auto text = runtime::ReadWholeFile(p, &error);
  if (!text) {
    if (!error.empty()) Log::Warning("[OrrinCenter] cannot read " + Shown(p) + ": " + error);
    return {};
  }
  JTokenPtr t = JToken::OptParse(*text, JTokenPtr());
  if (!t) Log::Warning("[OrrinCenter] damaged file " + Shown(p) + " counts as empty");
  return t;
}

JArrayPtr ReadArrayFile(const fs::path& p) {
  JTokenPtr t = ReadJsonFile(p);
  JArrayPtr a = t ? t->GetArray() : JArrayPtr();
  return a ? a : JArray::New();
}

bool WriteTextFile(const fs::path& p, std::string_view text) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::string error;
  if (runtime::WriteFileAtomic(p, text, &error)) return true;
  Log::Error("[OrrinCenter] cannot write " + Shown(p) + ": " + error);
  return false;
}

void RemoveFile(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
  if (ec) Log::Error("[OrrinCenter] cannot delete " + Shown(p) + ": " + ec.message());
}

std::optional<int64_t> ParseLong(std::string_view s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// A new GUID as 32 hexadecimal digits (random, version 4).
std::string NewGuid() {
  static std::mt19937_64 gen{std::random_device{}()};
  uint64_t hi = gen(), lo = gen();
  hi = (hi & ~0xF000ull) | 0x4000ull;
  lo = (lo & ~(3ull << 62)) | (2ull << 62);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int i = 0; i < 16; i++) {
    out[15 - i] = kHex[(hi >> (4 * i)) & 15];
    out[31 - i] = kHex[(lo >> (4 * i)) & 15];
  }
  return out;
}

std::string AppValue(std::string (OrrinConfig::*getter)() const) {
  return OrrinCenter::AppConfig ? ((*OrrinCenter::AppConfig).*getter)() : std::string();
}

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

std::string ActionPath(const std::string& action) {
  std::string path;
  path.reserve(action.size());
  for (unsigned char c : action)
    path.push_back(c == '.' ? '/' : static_cast<char>(std::tolower(c)));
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

std::string OrrinCenter::LogFilePath(int64_t name) {
  return (DataPath(PATH_ORRIN_EVENT) / std::to_string(name)).string();
}

int64_t OrrinCenter::Now() { return FrameLoop::Ins().clock().UnixSeconds(); }

// --- the service call

void OrrinCenter::RequestAPI(const std::string& action, JObjectPtr p, ApiCallback cb) {
  std::string url = BaseUrl() + "/api/" + ActionPath(action);
  JObjectPtr wrapper = JObject::New();
  wrapper->Put("P", p ? JTokenPtr(p) : JTokenPtr(JNull::New()));
  std::optional<std::string> body = runtime::RawDeflate(wrapper->ToString());
  if (!body) {
    Log::Error("[OrrinCenter] cannot compress the request " + action);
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
               bool on = !netErr && !err && ret && ret->OptBool(false);
               if (callback) callback(on);
             });
}

// --- start-up, sessions and accounts

void OrrinCenter::Init(std::shared_ptr<OrrinConfig> config) {
  if (!AppConfig) StartUpReading();
  AppConfig = std::move(config);

  int64_t last = 0;
  if (JTokenPtr s = ReadJsonFile(DataPath(PATH_SESSION)); s && s->IsObject()) {
    sessionID = s["se"]->OptString();
    sessionStart = s["start"]->OptLong(0);
    last = s["last"]->OptLong(0);
  }
  int64_t now = Now();
  if (sessionID.empty() || last < sessionStart || now < last) {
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
  Migrate();

  JTokenPtr param = ReadJsonFile(DataPath(PATH_PARAM));
  JObjectPtr paramObject = param ? param->GetObject() : JObjectPtr();
  hbInterval = paramObject ? paramObject["hbInterval"]->OptInt(0) : 0;
  JTokenPtr config = ReadJsonFile(DataPath(PATH_CONFIG));
  JObjectPtr configObject = config ? config->GetObject() : JObjectPtr();
  Config = configObject ? configObject : JObject::New();

  std::vector<int64_t> files = LogFiles();
  logList = JArray::New();
  curLogFile.clear();
  if (!files.empty()) {
    JArrayPtr newest = ReadArrayFile(LogFilePath(files.back()));
    if (newest->Count() < LOG_BATCH_LIMIT) {
      curLogFile = LogFilePath(files.back());
      logList = newest;
    }
  }
  if (curLogFile.empty()) curLogFile = LogFilePath(NextLogFileName());

  fs::path pending = DataPath(PATH_ORRIN_EVENT_PENDING);
  if (fs::exists(pending, ec)) {
    pendingList = ReadArrayFile(pending);
    MergePending();
  }
}

void OrrinCenter::Migrate() {
  if (PlayerPrefs::HasKey("O_HB_INTERVAL")) {
    JObjectPtr param = JObject::New();
    param->Add("hbInterval", PlayerPrefs::GetInt("O_HB_INTERVAL", 0));
    WriteTextFile(DataPath(PATH_PARAM), param->ToString());
    PlayerPrefs::DeleteKey("O_HB_INTERVAL");
  }
  if (PlayerPrefs::HasKey("O_CONFIG")) {
    WriteTextFile(DataPath(PATH_CONFIG), PlayerPrefs::GetString("O_CONFIG"));
    PlayerPrefs::DeleteKey("O_CONFIG");
  }
  int64_t alive = 0;
  if (PlayerPrefs::HasKey("O_ALIVE")) {
    alive = ParseLong(PlayerPrefs::GetString("O_ALIVE")).value_or(0);
    PlayerPrefs::DeleteKey("O_ALIVE");
  }
  if (PlayerPrefs::HasKey("O_SESSION_NOW")) {
    std::string text = PlayerPrefs::GetString("O_SESSION_NOW");
    size_t comma = text.find(',');
    std::string id = text.substr(0, comma);
    int64_t start = comma == std::string::npos
                        ? 0
                        : ParseLong(std::string_view(text).substr(comma + 1)).value_or(0);
    if (start > 0 && !id.empty() && alive >= start) {
      JObjectPtr session = JObject::New();
      session->Add("se", id);
      session->Add("start", start);
      session->Add("last", alive);
      WriteTextFile(DataPath(PATH_SESSION), session->ToString());
    }
    PlayerPrefs::DeleteKey("O_SESSION_NOW");
  }
  if (PlayerPrefs::HasKey("O_SESSION_LOG")) {
    WriteTextFile(LogFilePath(NextLogFileName()), PlayerPrefs::GetString("O_SESSION_LOG"));
    PlayerPrefs::DeleteKey("O_SESSION_LOG");
  }
}

void OrrinCenter::NewSession() {
  sessionID = NewGuid();
  sessionStart = Now();
  WriteSession(sessionStart);
  JObjectPtr open = JObject::New();
  open->Add("type", "open");
  open->Add("sid", sessionID);
  open->Add("time", sessionStart);
  if (!CurUid.empty()) open->Add("uid", CurUid);
  AddLog(open);
}

void OrrinCenter::WriteSession(int64_t last) {
  JObjectPtr session = JObject::New();
  session->Add("se", sessionID);
  session->Add("start", sessionStart);
  session->Add("last", last);
  WriteTextFile(DataPath(PATH_SESSION), session->ToString());
}

void OrrinCenter::SetAccount(const std::string& uid, const std::string& name) {
  if (uid == CurUid) return;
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

// --- the event log

std::vector<int64_t> OrrinCenter::LogFiles() {
  std::vector<int64_t> names;
  std::error_code ec;
  for (fs::directory_iterator it(DataPath(PATH_ORRIN_EVENT), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    // Only plain decimal names are log files ("pending" and temporary files are not).
    if (!PathCheck::IsSafeFileName(name) || name.size() > 18 ||
        !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); })) {
      continue;
    }
    if (auto v = ParseLong(name)) names.push_back(*v);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int64_t OrrinCenter::NextLogFileName() {
  std::vector<int64_t> files = LogFiles();
  int64_t t = Now();
  while (std::binary_search(files.begin(), files.end(), t)) t++;
  return t;
}

void OrrinCenter::WriteLogList() {
  if (curLogFile.empty()) curLogFile = LogFilePath(NextLogFileName());
  WriteTextFile(curLogFile, logList->ToString());
}

void OrrinCenter::WritePending() {
  WriteTextFile(DataPath(PATH_ORRIN_EVENT_PENDING), pendingList->ToString());
}

void OrrinCenter::AddLog(JObjectPtr record) {
  if (isSendingLog) {
    pendingList->Append(record);
    WritePending();
    return;
  }
  CheckFullLog();
  logList->Append(record);
  WriteLogList();
}

void OrrinCenter::CheckFullLog() {
  if (logList->Count() < LOG_BATCH_LIMIT) return;
  int64_t now = Now();
  for (int64_t f : LogFiles()) {
    if (LogFilePath(f) == curLogFile) break;
    if (now - f >= LOG_RETENTION_SECONDS) RemoveFile(LogFilePath(f));
  }
  curLogFile = LogFilePath(NextLogFileName());
  logList = JArray::New();
}

void OrrinCenter::MergePending() {
  if (pendingList->Count() == 0) return;
  CheckFullLog();
  for (const JTokenPtr& e : *pendingList) logList->Append(e);
  pendingList = JArray::New();
  WriteLogList();
  RemoveFile(DataPath(PATH_ORRIN_EVENT_PENDING));
  CheckFullLog();
}

bool OrrinCenter::SendLogs() {
  if (isSendingLog) return false;
  std::vector<int64_t> files = LogFiles();
  if (files.empty()) return false;
  isSendingLog = true;
  std::string file = LogFilePath(files.front());
  JArrayPtr entries = ReadArrayFile(file);

  JArrayPtr batch = entries;
  JArrayPtr rest;
  if (entries->Count() > LOG_BATCH_LIMIT) {
    batch = JArray::New();
    rest = JArray::New();
    int i = 0;
    for (const JTokenPtr& e : *entries) (i++ < LOG_BATCH_LIMIT ? batch : rest)->Append(e);
  }
  bool hasOpen = std::any_of(batch->begin(), batch->end(), [](const JTokenPtr& e) {
    return e->IsObject() && e["type"]->OptString() == "open";
  });

  JObjectPtr body = JObject::New();
  body->Add("logs", batch);
  body->Add("time", Now());
  if (hasOpen) {
    std::string appId = AppValue(&OrrinConfig::AppID);
    if (appId.empty()) {
      Log::Error("[OrrinCenter] Report failed: AppID is null");
      isSendingLog = false;
      return false;
    }
    body->Add("appId", appId);
    body->Add("pkgType", AppValue(&OrrinConfig::PkgType));
    body->Add("pkgVersion", AppValue(&OrrinConfig::PkgVersion));
    body->Add("udid", AppValue(&OrrinConfig::UDID));
    JObjectPtr info = AppConfig ? AppConfig->DeviceInfo() : JObjectPtr();
    body->Add("info", info ? info : JObject::New());
  }
  RequestAPI(
      "Report.Upload", body,
      [file, rest](const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                   const JTokenPtr& ret) { OnUploadReply(file, rest, netErr, err, ret); });
  return true;
}

void OrrinCenter::OnUploadReply(const std::string& file, JArrayPtr rest,
                                const std::optional<std::string>& netErr,
                                const std::optional<std::string>& err, const JTokenPtr& ret) {
  if (netErr) {
    // The file stays for a later retry.
    Log::Error("[OrrinCenter] Report failed: " + *netErr);
    MergePending();
    isSendingLog = false;
    return;
  }
  if (err) Log::Error("[OrrinCenter] Report error: " + *err);
  if (!rest) {
    RemoveFile(file);
    if (file == curLogFile) {
      logList = JArray::New();
      curLogFile = LogFilePath(NextLogFileName());
    }
  } else {
    WriteTextFile(file, rest->ToString());
    if (file == curLogFile) logList = rest;
  }
  MergePending();
  isSendingLog = false;

  JObjectPtr reply = ret ? ret->GetObject() : JObjectPtr();
  if (!reply) return;
  int hb = reply["hbTime"]->OptInt(0);
  if (hb != hbInterval) {
    hbInterval = hb;
    JObjectPtr param = JObject::New();
    param->Add("hbInterval", hbInterval);
    WriteTextFile(DataPath(PATH_PARAM), param->ToString());
  }
  if (JObjectPtr config = reply["config"]->GetObject()) {
    Config = config;
    WriteTextFile(DataPath(PATH_CONFIG), Config->ToString());
  }
  OnConfigInited.Raise(Config);
  if (!GetUpdateConfig) {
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

OrrinCenter::~OrrinCenter() { StoreAlive(); }

void OrrinCenter::Tick() {
  auto dt = static_cast<float>(FrameLoop::Ins().UnscaledDeltaTime());
  int64_t now = Now();
  if (Reachable()) {
    checkSendLogTimer += dt;
    if (checkSendLogTimer >= 1) {
      checkSendLogTimer = 0;
      if (now - lastSendLog > LOG_SEND_INTERVAL && SendLogs()) lastSendLog = now;
    }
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
    Init(AppConfig);
  }
}

void OrrinCenter::OnApplicationQuit() { StoreAlive(); }

void OrrinCenter::Destroy() {
  component_.reset();
  client_.reset();
  GetUpdateConfig = false;
  UpdateConfigCb = nullptr;
  OnConfigInited.Clear();
  Config = JObject::New();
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
