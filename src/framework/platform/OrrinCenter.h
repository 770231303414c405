#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/platform/OrrinConfig.h"
#include "json/JToken.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Log.h"
#include "runtime/web/WebClient.h"

namespace xq::framework {
using json::JArray;
using json::JArrayPtr;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

// Listeners of one notification; each is called in registration order, and
// one that throws is logged without stopping the others.
template <class... Args>
class OrrinEvent {
 public:
  using Fn = std::function<void(Args...)>;
  int Add(Fn fn) {
    listeners_.emplace_back(++nextId_, std::move(fn));
    return nextId_;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void Clear() { listeners_.clear(); }
  void Raise(Args... args) const;

 private:
  std::vector<std::pair<int, Fn>> listeners_;
  int nextId_ = 0;
};

// The client of the partner game-platform service: a play session, an event
// log kept on disk and uploaded in batches, a heartbeat, and the service's
// configuration handed to the app. Every call goes through RequestAPI: a POST
// of raw-deflated JSON {"P": parameters} to <base>/api/<action path>.
//
// The facade is static; Init creates the one component, which the frame loop
// ticks. Its files live in the data folder under "orrin/". Everything runs on
// the main thread.
class OrrinCenter {
 public:
  // netErr: transport or HTTP failure; err: the service's error text (or
  // "Response format error!"); ret: the reply's "P" (may be empty or JNone).
  using ApiCallback = std::function<void(const std::optional<std::string>& netErr,
                                         const std::optional<std::string>& err, JTokenPtr ret)>;

  static constexpr int64_t SESSION_INTERVAL = 30;
  static constexpr int LOG_BATCH_LIMIT = 50;
  static constexpr int64_t LOG_SEND_INTERVAL = 5;
  static constexpr int64_t LOG_RETENTION_SECONDS = 14 * 24 * 3600;
  static constexpr const char* PATH_ORRIN = "orrin";
  static constexpr const char* PATH_ORRIN_EVENT = "orrin/event";
  static constexpr const char* PATH_ORRIN_EVENT_PENDING = "orrin/event/pending";
  static constexpr const char* PATH_CONFIG = "orrin/config";
  static constexpr const char* PATH_PARAM = "orrin/param";
  static constexpr const char* PATH_SESSION = "orrin/session";

  // --- state (process-wide, main thread)
  static inline bool GetUpdateConfig = false;
  static inline std::function<void()> UpdateConfigCb;
  static inline OrrinEvent<JObjectPtr> OnConfigInited;
  static inline JObjectPtr Config = JObject::New();
  // Members of the configuration kept in memory only and never written to
  // its cache file (the client names the secrets a configuration may carry).
  static inline std::vector<std::string> NotCached;
  static inline std::shared_ptr<OrrinConfig> AppConfig;
  static inline std::string CurUid;
  static inline std::string sessionID;
  static inline int64_t sessionStart = 0;
  static inline int hbInterval = 0;
  static inline bool isSendingLog = false;
  static inline JArrayPtr pendingList = JArray::New();
  static inline JArrayPtr logList = JArray::New();
  static inline std::string curLogFile;

  // The service's base address (https://host[:port], no trailing slash).
  static void SetBaseUrl(std::string url);
  static const std::string& BaseUrl();
  // Whether the device can reach the network; uploads and heartbeats wait
  // while it says no. Reachable when unset.
  static void SetReachability(std::function<bool()> reachable);

  static void Init(std::shared_ptr<OrrinConfig> config);
  static void SetAccount(const std::string& uid, const std::string& name);
  static void SetValid() {}
  static void CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> callback);
  static void RequestAPI(const std::string& action, JObjectPtr p, ApiCallback cb);

  // Links to the service's pages. Every value is percent-encoded. The links
  // carry tokens and ids: never log them.
  static std::string CheckUpdateURL();
  static std::string FeedBackURL();
  static std::string GetBindUrl(const std::string& ruvelAppId, const std::string& ruvelToken,
                                const std::string& gameToken);
  static std::string GetShareUrl();

  // App life cycle, forwarded by the app shell.
  static void OnApplicationPause(bool paused);
  static void OnApplicationQuit();
  // Ends the component (storing the alive time, as at shutdown), cancels
  // requests in flight and forgets all state, as a new process would start.
  static void Destroy();

  // The upload step, also run by the component's tick; true when a request
  // was sent.
  static bool SendLogs();
  static void AddLog(JObjectPtr record);

  // A value of the app's configuration; empty before Init.
  static std::string AppValue(std::string (OrrinConfig::*getter)() const);
  // Adds "appId", "pkgType", "udid" and "uid" (the current account), the
  // identity the order calls send.
  static void AddAppIds(const JObjectPtr& p);

  // Where the files live (the data folder setting of the stored preferences).
  static std::filesystem::path DataPath(const char* relative);
  static std::string LogFilePath(int64_t name);

  OrrinCenter();
  ~OrrinCenter();
  OrrinCenter(const OrrinCenter&) = delete;
  OrrinCenter& operator=(const OrrinCenter&) = delete;

  // --- the component's timers (seconds of unscaled frame time)
  float heartbeatTimer = 0;
  float checkSendLogTimer = 100;
  int64_t lastSendLog = 0;
  float setAliveTimer = 100;

 private:
  friend class OrrinLogUpload;  // the event log works on the state above

  void Tick();

  static int64_t Now();
  static void StartUpReading();
  static void Migrate();
  static void NewSession();
  static void WriteSession(int64_t last);
  // The heartbeat interval and configuration an upload's reply carries.
  static void ApplyUploadReply(const JTokenPtr& ret);
  static void StoreAlive();

  static inline std::unique_ptr<OrrinCenter> component_;
  static inline std::unique_ptr<runtime::WebClient> client_;

  runtime::Lifetime life_;
};

template <class... Args>
void OrrinEvent<Args...>::Raise(Args... args) const {
  auto copy = listeners_;  // a listener may add or remove others
  for (auto& [id, fn] : copy) {
    try {
      if (fn) fn(args...);
    } catch (const std::exception& e) {
      runtime::Log::Error(std::string("[OrrinCenter] listener failed: ") + e.what());
    } catch (...) {
      runtime::Log::Error("[OrrinCenter] listener failed");
    }
  }
}

}  // namespace xq::framework
