/*
 * Answers the operations a client invokes by name, using built-in desktop replies that a JSON file
 * can override. Invoke returns some answers directly as text; others go through answer or event,
 * which post them to the registered receiver, and Invoke then returns an empty string. The client
 * has to send "setCallback" first, because posted replies are dropped while there is no receiver.
 * Overrides and switches are loaded in the constructor and only read afterwards, while the mutex
 * guards the receiver and the notification list.
 */
#include "runtime/host/DesktopHost.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <utility>

#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/host/DeviceIdentity.h"
#include "runtime/host/HostOperations.h"
#include "runtime/host/StandInVideo.h"

#ifndef XQ_HOST_CHANNEL
#define XQ_HOST_CHANNEL "desktop"
#endif
#ifndef XQ_HOST_PKG_TYPE
#define XQ_HOST_PKG_TYPE "desktop"
#endif

namespace xq::runtime {

namespace {

// Part of the hash behind the device id: changing it changes the id of every machine, and with it
// the default login's openid.
constexpr std::string_view kDeviceSalt = "xiangqi desktop host";
// A finished ad or payment.
constexpr const char* kDone = "{\"Status\":true}";

// An answer as the host would send it: text as it stands, booleans in lower
// case, containers as compact JSON, null for nothing.
std::string answerText(const json::JTokenPtr& t) {
  if (!t || !t->IsValid()) return "null";
  if (t->IsBool()) return t->AsBool() ? "true" : "false";
  return t->ToString();
}

// Lets the JSON writer do the escaping by putting the text into a one-element array and cutting
// off the brackets: a"b becomes ["a\"b"] and then "a\"b".
std::string jsonQuoted(std::string_view s) {
  json::JArrayPtr a = json::JArray::New();
  a->Add(std::string(s));
  std::string text = a->ToString();  // ["..."]
  return text.substr(1, text.size() - 2);
}

// Finds the callback id as the last integer argument, whatever text stands around it. The -1 for
// none makes answer do nothing.
int lastIntArg(const std::vector<HostArg>& args) {
  for (auto it = args.rbegin(); it != args.rend(); ++it) {
    if (it->kind == HostArg::Kind::Int) return static_cast<int>(it->AsLong());
  }
  return -1;
}

int intArg(const std::vector<HostArg>& args, size_t i) {
  return i < args.size() ? static_cast<int>(args[i].AsLong()) : -1;
}

std::string textArg(const std::vector<HostArg>& args, size_t i) {
  return i < args.size() ? args[i].text : std::string();
}

}  // namespace

// opener_ is built from options_ after the move, which works because options_ is declared first in
// the class and so is initialised first.
DesktopHost::DesktopHost(DesktopHostOptions options)
    : options_(std::move(options)), opener_(options_.opener) {
  if (!options_.post)
    options_.post = [](std::function<void()> fn) { FrameLoop::PostToMain(std::move(fn)); };
  loadOverrides();
}

// A relative XDG_CONFIG_HOME is ignored in favour of HOME. The empty path returned without either
// makes loadOverrides skip the file.
std::filesystem::path DesktopHost::DefaultConfigFile() {
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    base = std::filesystem::path(home) / ".config";
  }
  return base / "xiangqi" / "host.json";
}

void DesktopHost::loadOverrides() {
  if (options_.configFile.empty()) return;
  std::ifstream in(options_.configFile, std::ios::binary);
  if (!in) return;  // no file: the defaults
  std::stringstream text;
  text << in.rdbuf();
  json::JObjectPtr root;
  try {
    root = json::JObject::Parse(text.str());
  } catch (const std::exception& e) {
    Log::Warning("[Host] " + options_.configFile.string() + " is not valid JSON (" + e.what() +
                 "); using the default answers");
    return;
  }
  if (!root) {
    Log::Warning("[Host] " + options_.configFile.string() +
                 " does not hold a JSON object; using the default answers");
    return;
  }
  // Every member is stored, even a null one, as the text "null". So {"payments": true, "order":
  // null} still makes orders fail while restores succeed.
  for (const json::JTokenPtr& member : *root) overrides_[member->Name()] = answerText(member);
  adsOn_ = root->Item("ads")->OptBool(false);
  paymentsOn_ = root->Item("payments")->OptBool(false);
  Log::Info("[Host] answers from " + options_.configFile.string());
}

std::optional<std::string> DesktopHost::overrideOf(const std::string& name) const {
  auto it = overrides_.find(name);
  if (it == overrides_.end()) return std::nullopt;
  return it->second;
}

std::string DesktopHost::answerOr(const std::string& name, std::string def) const {
  auto o = overrideOf(name);
  return o ? *o : std::move(def);
}

// Hands out a shared copy so that callers post without holding the mutex; a post hook that runs
// its function at once can then lead back into Invoke without a deadlock.
std::shared_ptr<IHostReceiver> DesktopHost::receiver() const {
  std::lock_guard lock(mutex_);
  return receiver_;
}

// A negative id means that no callback was given. The reply is bound to the receiver registered
// now and keeps it alive, even if "setCallback" replaces it before the posted function runs.
void DesktopHost::answer(int id, std::string content) {
  if (id < 0) return;
  auto r = receiver();
  if (!r) return;
  options_.post([r, id, content = std::move(content)] { r->onCallback(id, content); });
}

void DesktopHost::event(std::string evt, std::string content) {
  auto r = receiver();
  if (!r) return;
  options_.post(
      [r, evt = std::move(evt), content = std::move(content)] { r->onEvent(evt, content); });
}

bool DesktopHost::LoadAll(const std::string&) { return true; }

std::string DesktopHost::GetV(int index) {
  if (index == 2) return "xq.desktop.Bridge";
  if (index == 3) return "xq.desktop.Callback";
  return {};
}

std::string DesktopHost::GetFunc(int id) { return std::string(HostOperationName(id)); }

bool DesktopHost::GetInstance(const std::string&, const std::string&) { return true; }

// The machine id file is read on each call, even when an override supplies the answer, because the
// default is worked out first.
std::string DesktopHost::DeviceId() const {
  return answerOr("getDeviceID", MachineDeviceId(kDeviceSalt, options_.machineIdFile));
}

std::vector<DesktopHost::Notification> DesktopHost::Notifications() const {
  std::lock_guard lock(mutex_);
  return notifications_;
}

// Branches are tried in order, and the operation table at the end catches known names that have no
// branch of their own. The caller cannot tell a callback operation from an ignored one by the
// returned text, which is empty for both.
std::string DesktopHost::Invoke(const std::string& method, const std::vector<HostArg>& args) {
  if (method == "setCallback") {
    std::lock_guard lock(mutex_);
    // Without arguments the receiver is cleared, and later answers and events are dropped.
    receiver_ = args.empty() ? nullptr : args[0].receiver;
    return {};
  }
  if (method == "getChannelName") return answerOr(method, XQ_HOST_CHANNEL);
  if (method == "getPkgType") return answerOr(method, XQ_HOST_PKG_TYPE);
  if (method == "getDeviceID") return DeviceId();
  if (method == "getDeviceInfo") {
    utsname u{};
    std::string info = "{}";
    if (uname(&u) == 0) {
      info = "{\"platform\":\"desktop\",\"os\":" + jsonQuoted(u.sysname) +
             ",\"osVersion\":" + jsonQuoted(u.release) + ",\"model\":" + jsonQuoted(u.machine) +
             "}";
    }
    return answerOr(method, info);
  }
  if (method == "init") {
    answer(lastIntArg(args),
           answerOr(method, "{\"Config\":{\"TypeName\":" + jsonQuoted(XQ_HOST_CHANNEL) + "}}"));
    return {};
  }
  if (method == "login") {
    // The desktop's own account is the device: the client's device id when
    // it sent one, else this host's.
    std::string device;
    // A login text of {"deviceid":"abc"} gives the openid "desktop-abc"; without that member the
    // host's own id takes its place.
    if (auto ext = json::JObject::OptParse(textArg(args, 0)))
      device = ext->Item("deviceid")->OptString();
    if (device.empty()) device = DeviceId();
    std::string def = device.empty() ? "null"
                                     : "{\"openid\":" + jsonQuoted("desktop-" + device) +
                                           ",\"platform\":\"desktop\"}";
    answer(lastIntArg(args), answerOr(method, def));
    return {};
  }
  if (method == "logout") {
    event("User.Logout", "{}");
    return {};
  }
  if (method == "order" || method == "restore" || method == "checkSubscription") {
    // No store on the desktop: a payment fails unless the answers file says otherwise.
    std::string def = "null";
    if (paymentsOn_) def = method == "checkSubscription" ? "{\"IsAvailable\":true}" : kDone;
    answer(lastIntArg(args), answerOr(method, def));
    return {};
  }
  if (method == "connectSNS" || method == "cameraScan" || method == "checkCloudArchive" ||
      method == "uploadCloudArchive" || method == "downloadCloudArchive" ||
      method == "fetchAppLinkData") {
    answer(lastIntArg(args), answerOr(method, "null"));
    return {};
  }
  if (method == "savePhoto") {
    // The callback id is the first argument here, not the last integer as in the operations above.
    answer(intArg(args, 0), answerOr(method, "null"));
    return {};
  }
  if (method == "isVideoAdsReady") return answerOr(method, adsOn_ ? "true" : "false");
  if (method == "showVideoAds" || method == "showInterAds" || method == "showBannerAds") {
    // No ad network unless switched on: the ad is over at once, not shown.
    auto finish = overrideOf(method);
    if (!finish && adsOn_ && method == "showVideoAds" && options_.videoSeconds > 0) {
      // Watched to the end, or closed before it: the answer waits for the
      // stand-in video on the screen.
      answer(intArg(args, 1), "{}");
      const int id = intArg(args, 2);
      ShowStandInVideo(options_.videoSeconds, [this, id](bool watched) {
        answer(id, watched ? kDone : "{\"Status\":false}");
      });
      return {};
    }
    if (!finish && adsOn_) finish = kDone;
    // Argument 1 is the callback for an ad being shown and argument 2 the one for its end. With
    // ads off and ids 4 and 5, id 4 hears nothing and id 5 gets {"Status":false} for a video or
    // null for the other kinds.
    if (finish) answer(intArg(args, 1), "{}");
    const char* none = method == "showVideoAds" ? "{\"Status\":false}" : "null";
    answer(intArg(args, 2), finish ? *finish : none);
    return {};
  }
  if (method == "localNotification") {
    // Missing arguments fall back to empty texts, time 0 and no repeat; only the exact text "true"
    // turns the daily repeat on.
    Notification n{textArg(args, 0), textArg(args, 1), args.size() > 2 ? args[2].AsLong() : 0,
                   args.size() > 3 && args[3].text == "true"};
    std::lock_guard lock(mutex_);
    notifications_.push_back(std::move(n));
    return {};
  }
  if (method == "cleanNotification") {
    std::lock_guard lock(mutex_);
    notifications_.clear();
    return {};
  }
  if (method == "updatePrice") {
    // There are no default prices, so without an override no event is sent.
    if (auto prices = overrideOf(method)) event("IAP.Update", *prices);
    return {};
  }
  if (method == "quit") {
    Log::Info("[Host] quit");
    if (options_.onQuit) options_.onQuit();
    return {};
  }
  if (method == "openWebView") {
    opener_.Open(textArg(args, 0));
    return {};
  }
  if (method == "openUserCenter") {
    if (auto url = overrideOf(method))
      opener_.Open(*url);
    else
      Log::Info("[Host] there is no platform user centre on the desktop");
    return {};
  }
  // Separates operations that are known but have no effect here, logged at debug level, from names
  // missing in the table, which get a warning.
  for (const HostOperation& op : kHostOperations) {
    if (op.name == method) {
      Log::Debug("[Host] " + method + ": nothing to do on the desktop");
      return {};
    }
  }
  Log::Warning("[Host] unknown method " + method);
  return {};
}

std::shared_ptr<DesktopHost> InstallDesktopHost(std::function<void()> onQuit) {
  DesktopHostOptions options;
  options.configFile = DesktopHost::DefaultConfigFile();
  options.onQuit = std::move(onQuit);
  options.videoSeconds = 5;
  auto host = std::make_shared<DesktopHost>(std::move(options));
  InstallHost(host);
  return host;
}

}  // namespace xq::runtime
