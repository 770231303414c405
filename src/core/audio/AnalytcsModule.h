#pragma once

#include <string>

#include "core/links/BaseModule.h"
#include "framework/platform/OrrinConfig.h"
#include "json/JToken.h"

namespace xq::core {

// Reports what players do: named usage events go to the host's analytics
// through the native bridge, and the player's identity and sessions go to
// the partner platform service. Event parameters are filtered to the forms
// the host takes; nothing else about the player is added.
class AnalytcsModule : public BaseModule {
 public:
  // What the platform service is told about this app, worked out once when
  // it is made.
  class OrrinConfig final : public framework::OrrinConfig {
   public:
    OrrinConfig();
    std::string AppID() const override { return appId_; }
    std::string UDID() const override { return udid_; }
    std::string PkgType() const override { return pkgType_; }
    std::string PkgVersion() const override { return pkgVersion_; }
    json::JObjectPtr DeviceInfo() const override { return deviceInfo_; }

   private:
    std::string appId_, udid_, pkgType_, pkgVersion_;
    json::JObjectPtr deviceInfo_;
  };

  static constexpr const char* kBadParamSuffix = "_打点参数有误";

  // Asks the host for tracking permission, starts the platform service and
  // names the device as its account until a player logs in; then done.
  void Init(const framework::JsonLiteDB& db, Done done) override;

  // Hands the player's id and name to the platform service.
  void SetAccount(const std::string& id, const std::string& name);
  void SetValid();
  void OnStart() {}
  void OnEnd() {}

  // Reports one event; the label is not sent. A null parameter value drops
  // the event with a logged line.
  static void Event(const std::string& id, const std::string& label, const json::JObjectPtr& param);
  // The parameters as they are sent, in their order: texts and numbers as
  // they are, any other value as its text (booleans "True" and "False").
  // Null (logged) when a value is null.
  static json::JObjectPtr FilterParams(const std::string& id, const json::JObjectPtr& param);
};

}  // namespace xq::core
