#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/links/BaseModule.h"
#include "core/native/NativeDelegate.h"
#include "json/JToken.h"
#include "runtime/core/Lifetime.h"
#include "runtime/host/NativeHost.h"

namespace xq::core {

// The bridge to the host application: every operation that only the host can
// do (store payment, ads, the platform login, notifications, device ids, web
// pages, quitting) is a host method reached by operation id. The host is
// resolved once per run on first use; the method name is asked of the host on
// every call. Answers come back through the module's NativeDelegate.
//
// An operation fails, logged and with nothing sent, when there is no host,
// when its name is not in the table ("NativeFunc <name> not found in dict") or
// when the host has no method for it ("NativeFunc <name> not found"); then the
// handlers given to it are answered with null one frame later, as a refusing
// host would, so no caller waits for an answer that cannot come.
//
// Init does not call `done` until the host has answered "init"; what the
// answer carried is kept in InitConfig and InitLoginData and handed to
// OnInitAnswer before `done`.
class NativeModule : public BaseModule {
 public:
  using Handler = NativeDelegate::Handler;

  // The application identifier; the host's entry class is this followed by
  // ".AppActivity".
  static constexpr const char* kApplicationId = "xq.client";
  static constexpr const char* kAllZeroDeviceId = "00000000-0000-0000-0000-000000000000";

  void Init(const framework::JsonLiteDB& db, Done done) override;

  // Created in Init.
  std::shared_ptr<NativeDelegate> nativeDelegate;

  // --- what init answered (null when absent or not an object)
  json::JObjectPtr InitConfig;
  json::JObjectPtr InitLoginData;
  // Runs with the "Config" and "LoginData" objects of the init answer (either
  // may be null) before the module's `done`: the client merges the first into
  // its configuration's native layer and gives the second to the login module.
  std::function<void(json::JObjectPtr config, json::JObjectPtr loginData)> OnInitAnswer;
  // Runs with the object of every "Config.Update" event (null when the event
  // carried none): the client merges it into its configuration's third layer.
  std::function<void(json::JObjectPtr)> OnConfigUpdate;

  // --- host events
  NativeDelegate::EventHandlerId RegisterEvent(const std::string& evt, Handler handler);
  void RemoveEvent(const std::string& evt, NativeDelegate::EventHandlerId id);

  // --- operations with answers (the handlers run one frame after the answer)
  bool Login(json::JObjectPtr ext, Handler cb);
  bool Order(json::JObjectPtr info, Handler cb);
  bool Restore(json::JObjectPtr info, Handler cb);
  bool ShowVideoAds(const std::string& placement, Handler start, Handler finish);
  bool ShowInterAds(const std::string& placement, Handler start, Handler finish);
  bool ShowBannerAds(const std::string& placement, Handler start, Handler finish, bool isTop);
  bool ConnectSNS(const std::string& snsName, Handler cb);
  bool CheckSubscription(json::JObjectPtr info, Handler cb);
  bool CameraScan(Handler cb);
  bool SavePhoto(Handler cb, const std::string& fileName, std::string image);
  bool CheckCloudArchive(const std::string& fileName, Handler cb);
  bool UploadCloudArchive(const std::string& fileName, Handler cb);
  bool DownloadCloudArchive(const std::string& fileName, Handler cb);
  bool FetchAppLinkData(Handler onDone);
  // No host call: answers {"Status": true} at once when a handler is given.
  static void RequestTracking(const Handler& cb);

  // --- operations without answers
  static bool ReportEvent(const std::string& actionId, const json::JObjectPtr& parameters);
  static std::string GetChannelName();
  static std::string GetPkgType();
  static json::JObjectPtr GetDeviceInfo();
  static bool Logout();
  static bool OpenUserCenter();
  static bool Quit();
  static bool OpenNativeView(const std::string& url);
  static bool Review();
  static bool MoreGame();
  static bool InitAds();
  static bool IsVideoAdsReady(const std::string& placement);
  static bool HideBannerAds();
  static bool ShowNativeAds(const std::string& placement, const std::string& info);
  static bool HideNativeAds();
  static bool ShowFloatAds(const std::string& placement, const std::string& info);
  static bool HideFloatAds();
  static bool InitLeaderboard();
  static bool ShowLeaderboard(const std::string& id);
  static bool ReportLeaderboard(const std::string& id, const std::string& score);
  static bool Share(const std::string& text, const std::string& imagePath, const std::string& url);
  static bool Vibrator(int32_t duration, int32_t amplitude);
  static bool LocalNotification(const std::string& title, const std::string& message, int64_t time,
                                bool isRepeatDay);
  static bool CleanNotification();
  static bool UpdatePrice(const json::JObjectPtr& info);
  static bool Home();
  static bool ShowBoxAds(const std::string& placement, const std::string& info);
  static bool HideBoxAds();
  static bool UpdateAdsConfig(const json::JObjectPtr& info);
  static bool QueryAuthInfo(const std::string& bizId, const std::string& uid);

  // The device identifier: the one held, else the stored secure preference
  // "UDID", else the host's (blanks removed); an empty or all-zero host id
  // falls back to the platform's own identifier. Kept in "UDID" once found.
  static std::string GetDeviceID();
  // The platform's own device identifier (tests replace it).
  static std::function<std::string()> PlatformDeviceId;

  // --- the bridge itself
  // The host's method name for an operation name; nothing (and the error's
  // text in `error`) when the name is not in the table or the host has none.
  static std::optional<std::string> getFunc(std::string_view name, std::string* error = nullptr);
  // The operation table: operation name to id.
  static std::optional<int> FuncId(std::string_view name);
  // Resolves the host on first use; false when there is none (logged).
  static bool ResolveHost();
  // Forgets the resolved host and the device id held, so the next use starts
  // again with the process's current host (tests, a newly installed host).
  static void ResetHost();

 private:
  // Calls an operation with no answer handlers; its answer text in `answer`.
  static bool call(std::string_view op, std::vector<runtime::HostArg> args,
                   std::string* answer = nullptr);
  // Calls an operation whose arguments carry callback ids: the method is
  // resolved before any handler is stored, then build gets one id per handler.
  bool callWith(std::string_view op, std::vector<Handler> handlers,
                const std::function<std::vector<runtime::HostArg>(const std::vector<int>&)>& build);
  void answerNullLater(std::vector<Handler> handlers);

  runtime::Lifetime life_;
};

}  // namespace xq::core
