/*
 * Sets up OrrinCenter with the app's and device's identity and reports events. Accounts and
 * validity go to OrrinCenter, while events go to NativeModule after FilterParams has turned their
 * values into plain ones.
 */
#include "core/audio/AnalytcsModule.h"

#include <memory>

#include "core/client/Client.h"
#include "core/native/NativeModule.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/platform/UpdateManager.h"
#include "runtime/core/Log.h"

namespace xq::core {

using framework::OrrinCenter;

// Takes a snapshot of the values at construction. Version 12 with patch 3 gives "12.3"; without a
// configuration the first part is 0 and the app id is empty.
AnalytcsModule::OrrinConfig::OrrinConfig() {
  const Client* client = Client::Ins();
  const ClientConfig* config = client ? client->Config.get() : nullptr;
  appId_ = config ? config->OrrinAppID : std::string();
  udid_ = NativeModule::GetDeviceID();
  pkgType_ = NativeModule::GetPkgType();
  pkgVersion_ = std::to_string(config ? config->VersionCode : 0) + "." +
                std::to_string(framework::UpdateManager::Ins().PatchVersionCode());
  deviceInfo_ = NativeModule::GetDeviceInfo();
}

void AnalytcsModule::Init(const framework::JsonLiteDB&, Done done) {
  // The reply is ignored and Init does not wait for it.
  NativeModule::RequestTracking([](const json::JObjectPtr&) {});
  OrrinCenter::Init(std::make_shared<OrrinConfig>());
  // The device ID serves as the account until SetAccount is called again.
  SetAccount(NativeModule::GetDeviceID(), "none");
  if (done) done();
}

void AnalytcsModule::SetAccount(const std::string& id, const std::string& name) {
  OrrinCenter::SetAccount(id, name);
}

void AnalytcsModule::SetValid() { OrrinCenter::SetValid(); }

// Builds a new object and leaves param untouched. One null value rejects the whole set with
// nullptr, whereas a null param gives an empty object.
json::JObjectPtr AnalytcsModule::FilterParams(const std::string& id,
                                              const json::JObjectPtr& param) {
  json::JObjectPtr out = json::JObject::New();
  if (!param) return out;
  for (const json::JTokenPtr& value : *param) {
    if (!value || value->IsNull() || value->IsNone()) {
      runtime::Log::Error(id + kBadParamSuffix);
      return nullptr;
    }
    if (value->IsString() || value->IsNumber())
      out->Put(value->Name(), value->Copy());
    else if (value->IsBool())
      out->Add(value->Name(), value->AsBool() ? "True" : "False");
    else
      out->Add(value->Name(), value->ToString());
  }
  return out;
}

void AnalytcsModule::Event(const std::string& id, const std::string&,
                           const json::JObjectPtr& param) {
  // Passed on as null, because FilterParams would turn it into an empty object.
  if (!param) {
    NativeModule::ReportEvent(id, nullptr);
    return;
  }
  json::JObjectPtr sent = FilterParams(id, param);
  if (!sent) return;
  NativeModule::ReportEvent(id, sent);
}

}  // namespace xq::core
