#include "core/native/NativeModule.h"

#include <exception>
#include <map>
#include <utility>

#include "base/TextUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/host/DeviceIdentity.h"
#include "runtime/host/HostOperations.h"

namespace xq::core {

using runtime::HostArg;

namespace {

// The host as resolved on first use: the host object, the bridge class it
// named, and the device id found for this run.
struct HostState {
  std::shared_ptr<runtime::NativeHost> ins;
  std::string nativeClass;
  std::string deviceId;
};
HostState& host() {
  static HostState state;
  return state;
}

const std::map<std::string, int, std::less<>>& funcIdMap() {
  static const auto* map = [] {
    auto* m = new std::map<std::string, int, std::less<>>();
    for (const runtime::HostOperation& op : runtime::kHostOperations)
      m->emplace(std::string(op.name), op.id);
    return m;
  }();
  return *map;
}

std::string compact(const json::JObjectPtr& o) { return o ? o->ToString() : "{}"; }

// A value of the event parameters as the host's analytics takes it.
HostArg eventValue(const json::JTokenPtr& v) {
  if (v->IsString()) return HostArg::String(v->AsString());
  if (dynamic_cast<const json::JInt*>(v.get())) return HostArg::Int(v->AsInt());
  if (v->IsBool()) return HostArg::Bool(v->AsBool());
  if (v->IsArray()) return HostArg::JsonArray(v->ToString());
  return HostArg::Double(v->OptDouble(0));
}

}  // namespace

std::function<std::string()> NativeModule::PlatformDeviceId = [] {
  return runtime::PlatformDeviceId();
};

std::optional<int> NativeModule::FuncId(std::string_view name) {
  auto it = funcIdMap().find(name);
  if (it == funcIdMap().end()) return std::nullopt;
  return it->second;
}

bool NativeModule::ResolveHost() {
  HostState& h = host();
  if (h.ins) return true;
  auto candidate = runtime::CurrentHost();
  if (!candidate) {
    runtime::Log::Error("[Native] there is no host application");
    return false;
  }
  std::string entry = std::string(kApplicationId) + ".AppActivity";
  if (!candidate->LoadAll(entry)) {
    runtime::Log::Error("[Native] the host has no class " + entry);
    return false;
  }
  std::string bridge = candidate->GetV(2);
  std::string insMethod = candidate->GetFunc(0);
  if (bridge.empty() || insMethod.empty() || !candidate->GetInstance(bridge, insMethod)) {
    runtime::Log::Error("[Native] the host has no bridge instance");
    return false;
  }
  h.ins = std::move(candidate);
  h.nativeClass = std::move(bridge);
  return true;
}

void NativeModule::ResetHost() { host() = HostState{}; }

std::optional<std::string> NativeModule::getFunc(std::string_view name, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<std::string> {
    runtime::Log::Error("[Native] " + message);
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  auto id = FuncId(name);
  if (!id) return fail("NativeFunc " + std::string(name) + " not found in dict");
  if (!ResolveHost()) return fail("NativeFunc " + std::string(name) + " not found");
  std::string method = host().ins->GetFunc(*id);
  if (method.empty()) return fail("NativeFunc " + std::string(name) + " not found");
  return method;
}

bool NativeModule::call(std::string_view op, std::vector<HostArg> args, std::string* answer) {
  auto method = getFunc(op);
  if (!method) return false;
  try {
    std::string result = host().ins->Invoke(*method, args);
    if (answer) *answer = std::move(result);
    return true;
  } catch (const std::exception& e) {
    runtime::Log::Error("[Native] " + std::string(op) + " failed in the host: " + e.what());
  } catch (...) {
    runtime::Log::Error("[Native] " + std::string(op) + " failed in the host");
  }
  return false;
}

void NativeModule::answerNullLater(std::vector<Handler> handlers) {
  for (Handler& h : handlers) {
    if (!h) continue;
    runtime::FrameLoop::Ins().NextFrame(
        [h = std::move(h)] {
          try {
            h(nullptr);
          } catch (const std::exception& e) {
            runtime::Log::Error(std::string("[Native] callback handler failed: ") + e.what());
          } catch (...) {
            runtime::Log::Error("[Native] callback handler failed");
          }
        },
        life_.Token());
  }
}

bool NativeModule::callWith(
    std::string_view op, std::vector<Handler> handlers,
    const std::function<std::vector<HostArg>(const std::vector<int>&)>& build) {
  if (!nativeDelegate) {
    runtime::Log::Error("[Native] " + std::string(op) + " before the module was initialised");
    answerNullLater(std::move(handlers));
    return false;
  }
  auto method = getFunc(op);
  if (!method) {
    answerNullLater(std::move(handlers));
    return false;
  }
  std::vector<int> ids;
  ids.reserve(handlers.size());
  for (Handler& h : handlers) ids.push_back(nativeDelegate->WrapCallback(std::move(h)));
  try {
    host().ins->Invoke(*method, build(ids));
    return true;
  } catch (const std::exception& e) {
    runtime::Log::Error("[Native] " + std::string(op) + " failed in the host: " + e.what());
  } catch (...) {
    runtime::Log::Error("[Native] " + std::string(op) + " failed in the host");
  }
  // The host took nothing: answer the handlers as refused.
  for (int id : ids) nativeDelegate->OnCallback(id, "null");
  return false;
}

void NativeModule::Init(const framework::JsonLiteDB&, Done done) {
  done = OnceOnly(std::move(done), "Native");
  // Handlers registered before Init stay with the delegate they went to.
  if (!nativeDelegate) nativeDelegate = std::make_shared<NativeDelegate>();
  RegisterEvent("Config.Update", [this](json::JObjectPtr update) {
    if (OnConfigUpdate) OnConfigUpdate(std::move(update));
  });
  auto receiver = std::make_shared<AndroidDelegate>(nativeDelegate, std::this_thread::get_id());
  call("setCallback", {HostArg::Receiver(receiver)});
  callWith(
      "init", {[this, done](json::JObjectPtr answer) {
        InitConfig = answer ? answer->Item("Config")->GetObject() : json::JObjectPtr();
        InitLoginData = answer ? answer->Item("LoginData")->GetObject() : json::JObjectPtr();
        if (!answer) runtime::Log::Warning("[Native] init answered no object");
        if (OnInitAnswer) {
          try {
            OnInitAnswer(InitConfig, InitLoginData);
          } catch (const std::exception& e) {
            runtime::Log::Error(std::string("[Native] init answer handler failed: ") + e.what());
          } catch (...) {
            runtime::Log::Error("[Native] init answer handler failed");
          }
        }
        done();
      }},
      [](const std::vector<int>& ids) { return std::vector<HostArg>{HostArg::Int(ids[0])}; });
}

NativeDelegate::EventHandlerId NativeModule::RegisterEvent(const std::string& evt,
                                                           Handler handler) {
  if (!nativeDelegate) nativeDelegate = std::make_shared<NativeDelegate>();
  return nativeDelegate->RegisterEvent(evt, std::move(handler));
}

void NativeModule::RemoveEvent(const std::string& evt, NativeDelegate::EventHandlerId id) {
  if (nativeDelegate) nativeDelegate->RemoveEvent(evt, id);
}

// --- operations with answers

bool NativeModule::Login(json::JObjectPtr ext, Handler cb) {
  return callWith("login", {std::move(cb)}, [&](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::String(compact(ext)), HostArg::Int(ids[0])};
  });
}

bool NativeModule::Order(json::JObjectPtr info, Handler cb) {
  return callWith("order", {std::move(cb)}, [&](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::String(compact(info)), HostArg::Int(ids[0])};
  });
}

bool NativeModule::Restore(json::JObjectPtr info, Handler cb) {
  return callWith("restore", {std::move(cb)}, [&](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::String(compact(info)), HostArg::Int(ids[0])};
  });
}

bool NativeModule::ShowVideoAds(const std::string& placement, Handler start, Handler finish) {
  return callWith("showVideoAds", {std::move(start), std::move(finish)},
                  [&](const std::vector<int>& ids) {
                    return std::vector<HostArg>{HostArg::String(placement), HostArg::Int(ids[0]),
                                                HostArg::Int(ids[1])};
                  });
}

bool NativeModule::ShowInterAds(const std::string& placement, Handler start, Handler finish) {
  return callWith("showInterAds", {std::move(start), std::move(finish)},
                  [&](const std::vector<int>& ids) {
                    return std::vector<HostArg>{HostArg::String(placement), HostArg::Int(ids[0]),
                                                HostArg::Int(ids[1])};
                  });
}

bool NativeModule::ShowBannerAds(const std::string& placement, Handler start, Handler finish,
                                 bool isTop) {
  return callWith("showBannerAds", {std::move(start), std::move(finish)},
                  [&](const std::vector<int>& ids) {
                    return std::vector<HostArg>{HostArg::String(placement), HostArg::Int(ids[0]),
                                                HostArg::Int(ids[1]), HostArg::Bool(isTop)};
                  });
}

bool NativeModule::ConnectSNS(const std::string& snsName, Handler cb) {
  return callWith("connectSNS", {std::move(cb)}, [&](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::String(snsName), HostArg::Int(ids[0])};
  });
}

bool NativeModule::CheckSubscription(json::JObjectPtr info, Handler cb) {
  return callWith("checkSubscription", {std::move(cb)}, [&](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::String(compact(info)), HostArg::Int(ids[0])};
  });
}

bool NativeModule::CameraScan(Handler cb) {
  return callWith("cameraScan", {std::move(cb)}, [](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::Int(ids[0])};
  });
}

bool NativeModule::SavePhoto(Handler cb, const std::string& fileName, std::string image) {
  return callWith("savePhoto", {std::move(cb)}, [&](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::Int(ids[0]), HostArg::String(fileName),
                                HostArg::Bytes(std::move(image))};
  });
}

bool NativeModule::CheckCloudArchive(const std::string& fileName, Handler cb) {
  return callWith("checkCloudArchive", {std::move(cb)}, [&](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::String(fileName), HostArg::Int(ids[0])};
  });
}

bool NativeModule::UploadCloudArchive(const std::string& fileName, Handler cb) {
  return callWith("uploadCloudArchive", {std::move(cb)}, [&](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::String(fileName), HostArg::Int(ids[0])};
  });
}

bool NativeModule::DownloadCloudArchive(const std::string& fileName, Handler cb) {
  return callWith("downloadCloudArchive", {std::move(cb)}, [&](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::String(fileName), HostArg::Int(ids[0])};
  });
}

bool NativeModule::FetchAppLinkData(Handler onDone) {
  return callWith("fetchAppLinkData", {std::move(onDone)}, [](const std::vector<int>& ids) {
    return std::vector<HostArg>{HostArg::Int(ids[0])};
  });
}

void NativeModule::RequestTracking(const Handler& cb) {
  if (!cb) return;
  json::JObjectPtr status = json::JObject::New();
  status->Add("Status", true);
  cb(status);
}

// --- operations without answers

bool NativeModule::ReportEvent(const std::string& actionId, const json::JObjectPtr& parameters) {
  std::vector<runtime::HostMapEntry> map;
  if (parameters) {
    map.reserve(static_cast<size_t>(parameters->Count()));
    for (const json::JTokenPtr& member : *parameters)
      map.push_back({member->Name(), eventValue(member)});
  }
  return call("reportEvent", {HostArg::String(actionId), HostArg::Map(std::move(map))});
}

std::string NativeModule::GetChannelName() {
  std::string answer;
  call("getChannelName", {}, &answer);
  return answer;
}

std::string NativeModule::GetPkgType() {
  std::string answer;
  call("getPkgType", {}, &answer);
  return answer;
}

json::JObjectPtr NativeModule::GetDeviceInfo() {
  std::string answer;
  call("getDeviceInfo", {}, &answer);
  return json::JObject::OptParse(answer);
}

bool NativeModule::Logout() { return call("logout", {}); }
bool NativeModule::OpenUserCenter() { return call("openUserCenter", {}); }
bool NativeModule::Quit() { return call("quit", {}); }
bool NativeModule::OpenNativeView(const std::string& url) {
  return call("openWebView", {HostArg::String(url)});
}
bool NativeModule::Review() { return call("review", {}); }
bool NativeModule::MoreGame() { return call("moreGame", {}); }
bool NativeModule::InitAds() { return call("initAds", {}); }

bool NativeModule::IsVideoAdsReady(const std::string& placement) {
  std::string answer;
  if (!call("isVideoAdsReady", {HostArg::String(placement)}, &answer)) return false;
  return base::EqualsNoCase(answer, "true");
}

bool NativeModule::HideBannerAds() { return call("hideBannerAds", {}); }
bool NativeModule::ShowNativeAds(const std::string& placement, const std::string& info) {
  return call("showNativeAds", {HostArg::String(placement), HostArg::String(info)});
}
bool NativeModule::HideNativeAds() { return call("hideNativeAds", {}); }
bool NativeModule::ShowFloatAds(const std::string& placement, const std::string& info) {
  return call("showFloatAds", {HostArg::String(placement), HostArg::String(info)});
}
bool NativeModule::HideFloatAds() { return call("hideFloatAds", {}); }
bool NativeModule::InitLeaderboard() { return call("initLeaderboard", {}); }
bool NativeModule::ShowLeaderboard(const std::string& id) {
  return call("showLeaderboard", {HostArg::String(id)});
}
bool NativeModule::ReportLeaderboard(const std::string& id, const std::string& score) {
  return call("reportLeaderboard", {HostArg::String(id), HostArg::String(score)});
}
bool NativeModule::Share(const std::string& text, const std::string& imagePath,
                         const std::string& url) {
  return call("share", {HostArg::String(text), HostArg::String(imagePath), HostArg::String(url)});
}
bool NativeModule::Vibrator(int32_t duration, int32_t amplitude) {
  return call("vibrator", {HostArg::Int(duration), HostArg::Int(amplitude)});
}
bool NativeModule::LocalNotification(const std::string& title, const std::string& message,
                                     int64_t time, bool isRepeatDay) {
  return call("localNotification", {HostArg::String(title), HostArg::String(message),
                                    HostArg::Long(time), HostArg::Bool(isRepeatDay)});
}
bool NativeModule::CleanNotification() { return call("cleanNotification", {}); }
bool NativeModule::UpdatePrice(const json::JObjectPtr& info) {
  return call("updatePrice", {HostArg::String(compact(info))});
}
bool NativeModule::Home() { return call("home", {}); }
bool NativeModule::ShowBoxAds(const std::string& placement, const std::string& info) {
  return call("showBoxAds", {HostArg::String(placement), HostArg::String(info)});
}
bool NativeModule::HideBoxAds() { return call("hideBoxAds", {}); }
bool NativeModule::UpdateAdsConfig(const json::JObjectPtr& info) {
  return call("updateAdsConfig", {HostArg::String(compact(info))});
}
bool NativeModule::QueryAuthInfo(const std::string& bizId, const std::string& uid) {
  return call("queryAuthInfo", {HostArg::String(bizId), HostArg::String(uid)});
}

std::string NativeModule::GetDeviceID() {
  HostState& h = host();
  if (!h.deviceId.empty()) return h.deviceId;
  if (auto stored = framework::PlayerPrefsAES::FindString("UDID"); stored && !stored->empty()) {
    h.deviceId = *stored;
    return h.deviceId;
  }
  std::string id;
  call("getDeviceID", {}, &id);
  std::erase(id, ' ');
  if (id.empty() || id == kAllZeroDeviceId)
    id = PlatformDeviceId ? PlatformDeviceId() : std::string();
  framework::PlayerPrefsAES::SetString("UDID", id);
  h.deviceId = id;
  return id;
}

}  // namespace xq::core
