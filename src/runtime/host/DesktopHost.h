#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/host/NativeHost.h"
#include "runtime/host/UrlOpener.h"

namespace xq::runtime {

struct DesktopHostOptions {
  // The answers file (see DesktopHost); a missing file means the defaults.
  std::filesystem::path configFile;
  std::filesystem::path machineIdFile = "/etc/machine-id";
  std::string opener = "xdg-open";
  // Asked to end the app ("quit").
  std::function<void()> onQuit;
  // How answers reach the client; by default the main-thread queue, so they
  // arrive at the start of the next frame as a real host's would.
  std::function<void(std::function<void()>)> post;
  // With the ads switched on, a rewarded video is a stand-in of this many
  // seconds on the screen (closed early: not watched); 0 ends it at once.
  double videoSeconds = 0;
};

// The host on a desktop: every operation the client sends gets a plausible
// desktop answer. The device id is a salted hash of the machine id; channel
// and package type come from the build; "init" answers the native
// configuration layer and no login data; the store login answers a desktop
// login object; "logout" is followed by the "User.Logout" event; payments,
// ads and the social network answer "not available"; notifications are kept
// in a list; "quit" ends the app through a hook; web pages open in the
// desktop's browser.
//
// A JSON object in the answers file overrides answers by operation name, so
// other outcomes can be tried without rebuilding:
//   "getDeviceID", "getChannelName", "getPkgType", "openUserCenter": text
//   "getDeviceInfo", "init", "login", "order", "restore", "checkSubscription",
//   "connectSNS", "cameraScan", "savePhoto", "checkCloudArchive",
//   "uploadCloudArchive", "downloadCloudArchive", "fetchAppLinkData":
//       the callback's answer (an object, or null)
//   "isVideoAdsReady": bool; "showVideoAds", "showInterAds", "showBannerAds":
//       the finish answer, e.g. {"Status": true}
//   "updatePrice": {store id: price text}, sent back as the "IAP.Update" event
// Two switches turn the ads and the payments on as a whole (an answer given
// by name above still wins):
//   "ads": true      videos are ready and play as a stand-in of a few seconds
//                    that can be closed early (then not watched),
//                    interstitials and banners are shown ({"Status": true})
//   "payments": true the store takes every payment ({"Status": true}) and
//                    restore, and reports subscriptions active
class DesktopHost : public NativeHost {
 public:
  struct Notification {
    std::string title;
    std::string message;
    int64_t time = 0;
    bool repeatDay = false;
  };

  explicit DesktopHost(DesktopHostOptions options);

  bool LoadAll(const std::string& entryClass) override;
  std::string GetV(int index) override;
  std::string GetFunc(int id) override;
  bool GetInstance(const std::string& bridgeClass, const std::string& method) override;
  std::string Invoke(const std::string& method, const std::vector<HostArg>& args) override;

  std::vector<Notification> Notifications() const;
  // The device id this host reports (empty when the machine has no id).
  std::string DeviceId() const;

  // $XDG_CONFIG_HOME/xiangqi/host.json, else ~/.config/xiangqi/host.json;
  // empty when neither folder can be named.
  static std::filesystem::path DefaultConfigFile();

 private:
  std::optional<std::string> overrideOf(const std::string& name) const;
  std::string answerOr(const std::string& name, std::string def) const;
  void answer(int id, std::string content);
  void event(std::string evt, std::string content);
  void loadOverrides();
  std::shared_ptr<IHostReceiver> receiver() const;

  DesktopHostOptions options_;
  UrlOpener opener_;
  // Answer texts by operation name, read once from the answers file.
  std::map<std::string, std::string> overrides_;
  bool adsOn_ = false;
  bool paymentsOn_ = false;
  mutable std::mutex mutex_;
  std::shared_ptr<IHostReceiver> receiver_;
  std::vector<Notification> notifications_;
};

// Makes the desktop host with its answers file in the user's configuration
// folder and installs it as the process's host; quitting runs onQuit.
std::shared_ptr<DesktopHost> InstallDesktopHost(std::function<void()> onQuit);

}  // namespace xq::runtime
