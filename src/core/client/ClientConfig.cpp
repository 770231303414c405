/*
 * Builds the app's settings in two stages: Load deciphers and parses a bundled resource and hands
 * it to Set, then later updates are merged into three JSON layers. Each update that brings an
 * object makes Update read the layered fields again through operator[], which picks the strongest
 * layer, and OnChange is called at the end. Fields read only in Set cannot be changed by a layer.
 * Set also subscribes to the platform service, whose configuration feeds the server layer until
 * the destructor unsubscribes.
 */
#include "core/client/ClientConfig.h"

#include <utility>

#include "base/TextUtil.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/storage/CryptoUtil.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"

namespace xq::core {

using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

namespace {

// Only a missing or null token counts as no value. False, 0 and empty text are valid, so a
// stronger layer can switch off what a weaker one switches on.
bool Valid(const JTokenPtr& v) {
  return v && !v->Is(json::JType::None) && !v->Is(json::JType::Null);
}

}  // namespace

// The layers begin as empty objects, so lookups and merges work before any update has arrived.
ClientConfig::ClientConfig()
    : NativeConfig(JObject::New()), ServerConfig(JObject::New()), ThirdConfig(JObject::New()) {
  // A fresh configuration offers purchases until the resource says otherwise.
  SupportIAP = true;
}

// The subscribed handler holds a raw this and must be removed before the object goes. An id of 0
// means that Set never subscribed.
ClientConfig::~ClientConfig() {
  if (serverConfigSubscription_)
    framework::OrrinCenter::OnConfigInited.Remove(serverConfigSubscription_);
}

std::optional<std::string> ClientConfig::DecipherResource(std::string_view base64) {
  auto text = framework::DESUtil::DefaultDecrypt(base64);
  if (!text) runtime::Log::Error("ClientConfig: the resource cannot be deciphered");
  return text;
}

std::unique_ptr<ClientConfig> ClientConfig::Load() {
  auto config = std::make_unique<ClientConfig>();
  JObjectPtr data;
  auto asset = runtime::ResManager::Ins().Load(kResourceName, runtime::AssetType::Text);
  if (!asset) {
    // None of the failures below ends the load. They leave data null, and Set then gets an empty
    // object, so callers always receive a usable configuration.
    runtime::Log::Error("ClientConfig: the resource is missing");
  } else if (auto text = DecipherResource(base::Trim(asset->text()))) {
    try {
      data = JObject::Parse(*text);
    } catch (const std::exception& e) {
      runtime::Log::Error(std::string("ClientConfig: the resource is not JSON: ") + e.what());
    }
    if (!data) runtime::Log::Error("ClientConfig: the resource is not a JSON object");
  }
  config->Set(data ? *data : *JObject::New());
  // Must follow Set, which writes TVMode from the resource and would undo the override.
  if (TVModeOverride) config->TVMode = *TVModeOverride;
  return config;
}

// Overwrites its fields even when a key is absent. SupportIAP therefore drops from the
// constructor's true to false if the resource does not name it.
void ClientConfig::Set(const JObject& data) {
  Version = data["Version"]->OptString("");
  VersionCode = data["VersionCode"]->OptInt(0);
  TVMode = data["TVMode"]->OptBool(false);
  Log = data["Log"]->OptBool(false);
  ShowFPS = data["ShowFPS"]->OptBool(false);
  OrrinAppID = data["OrrinAppID"]->OptString("");
  SupportIAP = data["SupportIAP"]->OptBool(false);
  RVBindCard = data["RVBindCard"]->OptBool(false);
  ConfigFirst = data["ConfigFirst"]->OptBool(false);
  SupportIAA = data["SupportIAA"]->OptBool(false);
  SupportAge = data["SupportAge"]->OptBool(false);
  IsChangeMainMenu = data["IsChangeMainMenu"]->OptBool(false);
  ServerURL = data["ServerURL"]->OptString(kBuiltInServerURL);
  RuvelAccountURL = data["RuvelAccountURL"]->OptString(kBuiltInAccountURL);
  RuvelRealNameURL = data["RuvelRealNameURL"]->OptString(kBuiltInRealNameURL);
  RuvelUserCenterURL = data["RuvelUserCenterURL"]->OptString(kBuiltInUserCenterURL);
  RuvelBizId = data["RuvelBizId"]->OptString("");
  OrrinURL = data["OrrinURL"]->OptString(kBuiltInOrrinURL);
  // Set before the subscription below, so the service already has this build's address when the
  // handler is added.
  framework::OrrinCenter::SetBaseUrl(OrrinURL);
  // The automatic-login account a remote configuration may name is used, never stored.
  framework::OrrinCenter::NotCached = {"AutoLoginName", "AutoLoginPwd"};
  // Set may be called again; the guard keeps one handler, so a server configuration is not applied
  // twice.
  if (!serverConfigSubscription_) {
    serverConfigSubscription_ = framework::OrrinCenter::OnConfigInited.Add(
        [this](JObjectPtr config) { UpdateServerConfig(std::move(config)); });
  }
}

// A null object leaves the layer and the fields as they are, but listeners are still told. The
// fields are read again before OnChange, so a listener sees the new values.
void ClientConfig::update(JObjectPtr& layer, JObjectPtr config) {
  if (config) {
    layer->Merge(*config);
    Update();
  }
  if (OnChange) OnChange();
}

void ClientConfig::UpdateNativeConfig(JObjectPtr config) {
  update(NativeConfig, std::move(config));
}
void ClientConfig::UpdateServerConfig(JObjectPtr config) {
  update(ServerConfig, std::move(config));
}
void ClientConfig::UpdateThirdConfig(JObjectPtr config) { update(ThirdConfig, std::move(config)); }

// With Guide null in the third layer and true in the server layer, the result is true. With false
// in the third layer it is false. The native value is returned unchecked, as there is nothing
// weaker to fall back on.
JTokenPtr ClientConfig::operator[](std::string_view name) const {
  JTokenPtr third = (*ThirdConfig)[name];
  if (Valid(third)) return third;
  JTokenPtr server = (*ServerConfig)[name];
  if (Valid(server)) return server;
  return (*NativeConfig)[name];
}

// Each field is its own fallback, so a key found in no layer keeps its present value: AdRewardCoin
// stays 100 until a layer brings ADAwardCoin. It also means that a key turned null everywhere does
// not bring the default back.
void ClientConfig::Update() {
  auto b = [&](const char* key, bool& field) { field = (*this)[key]->OptBool(field); };
  auto i = [&](const char* key, int32_t& field) { field = (*this)[key]->OptInt(field); };
  auto s = [&](const char* key, std::string& field) { field = (*this)[key]->OptString(field); };
  b("SupportIAP", SupportIAP);
  b("RVBindCard", RVBindCard);
  b("ConfigFirst", ConfigFirst);
  b("SupportAge", SupportAge);
  s("TypeName", TypeName);
  b("CanAutoLogin", CanAutoLogin);
  b("SupportPay", SupportPay);
  b("SupportQuit", SupportQuit);
  b("SupportReview", SupportReview);
  b("UseRuvel", UseRuvel);
  s("RuvelAppID", RuvelAppID);
  b("IsTavona", IsTavona);
  b("IsConnectSNS", IsConnectSNS);
  b("SupportSarro", SupportSarro);
  b("SupportBattle", SupportBattle);
  b("SupportChat", SupportChat);
  b("IsShowStallStake", IsShowStallStake);
  b("IsOpenStallStake", IsOpenStallStake);
  b("SupportFeedback", SupportFeedback);
  b("SupportUserCenter", SupportUserCenter);
  b("SupportCDKey", SupportCDKey);
  b("SupportQRCode", SupportQRCode);
  b("SupportShare", SupportShare);
  b("SupportLeaderboard", SupportLeaderboard);
  b("SupportSNS", SupportSNS);
  b("SupportMoreGame", SupportMoreGame);
  b("SupportScan", SupportScan);
  // These two addresses come from the platform service, not from the layers, and are fetched again
  // on every update.
  CheckUpdateURL = framework::OrrinCenter::CheckUpdateURL();
  FeedbackURL = framework::OrrinCenter::FeedBackURL();
  s("share_url", ShareURL);
  // Unlike the fields around it, this one has no fallback to its earlier value and is replaced
  // each time.
  AdHideTime = (*this)["AdHideTime"]->GetArray();
  s("GameTip", GameTip);
  b("Guide", Guide);
  // The key and the field are spelled differently here and for the bamboo reward. The key must
  // match what the layers send.
  i("ADAwardCoin", AdRewardCoin);
  i("NewAdRewardCoin", NewAdRewardCoin);
  i("ADAwardBamboo", AdRewardBamboo);
  b("WatchModeEnable", WatchModeEnable);
  i("AutoLoginVersion", AutoLoginVersion);
  s("AutoLoginName", AutoLoginName);
  s("AutoLoginPwd", AutoLoginPwd);
}

// Writes a selection of the current values, so switches that layers have changed appear as
// changed. The automatic-login name and password are not among them.
JObjectPtr ClientConfig::ToJson() const {
  auto o = JObject::New();
  o->Set("TVMode", TVMode);
  o->Set("Log", Log);
  o->Set("ShowFPS", ShowFPS);
  o->Set("OrrinAppID", OrrinAppID);
  o->Set("SupportIAP", SupportIAP);
  o->Set("RVBindCard", RVBindCard);
  o->Set("ConfigFirst", ConfigFirst);
  o->Set("SupportAge", SupportAge);
  o->Set("SupportIAA", SupportIAA);
  o->Set("IsChangeMainMenu", IsChangeMainMenu);
  o->Set("ServerURL", ServerURL);
  return o;
}

}  // namespace xq::core
