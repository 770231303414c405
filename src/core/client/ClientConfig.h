#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "json/JToken.h"

namespace xq::core {

// The switches and values of one build of the app: 13 read once from the
// enciphered resource "ClientConfig", the rest from three JSON layers that
// arrive at run time (native < server < third, key by key, a null value
// falling through), re-read after every layer update.
class ClientConfig {
 public:
  static constexpr const char* kResourceName = "ClientConfig";
  static constexpr const char* kBuiltInServerURL = "ws://127.0.0.1:10000/";

  ClientConfig();
  ~ClientConfig();
  ClientConfig(const ClientConfig&) = delete;
  ClientConfig& operator=(const ClientConfig&) = delete;

  // A configuration with the defaults, then the resource deciphered with the
  // default DES key. A resource that is missing, cannot be deciphered or is
  // not a JSON object is logged and read as an empty object.
  static std::unique_ptr<ClientConfig> Load();
  // Set by the app's --tv option: television mode whatever the resource says.
  static inline std::optional<bool> TVModeOverride;
  // The resource's text deciphered, or none (logged).
  static std::optional<std::string> DecipherResource(std::string_view base64);

  // Sets the resource values (absent keys give false, 0 or empty text; an
  // absent "ServerURL" keeps the built-in address) and subscribes to the
  // platform service's configuration for as long as this object lives.
  void Set(const json::JObject& data);

  // Merge the object, when given, into the layer and re-read the layer
  // values; then, given or not, run OnChange.
  void UpdateNativeConfig(json::JObjectPtr config);
  void UpdateServerConfig(json::JObjectPtr config);
  void UpdateThirdConfig(json::JObjectPtr config);

  // The third layer's valid (neither absent nor null) value, else the server
  // layer's, else the native layer's (which may be absent: a JNone).
  json::JTokenPtr operator[](std::string_view name) const;
  json::JObjectPtr ToJson() const;

  std::function<void()> OnChange;

  json::JObjectPtr NativeConfig;
  json::JObjectPtr ServerConfig;
  json::JObjectPtr ThirdConfig;

  // From the resource.
  std::string Version;
  int32_t VersionCode = 0;
  bool TVMode = false;
  bool Log = false;
  bool ShowFPS = false;
  std::string OrrinAppID;
  bool SupportIAA = false;
  bool IsChangeMainMenu = false;
  std::string ServerURL = kBuiltInServerURL;
  // The account, real-name and user-centre services' base addresses and the
  // game's registration number with the real-name service: build settings
  // only, so that no remote layer can send the player's password elsewhere.
  // The defaults are the development services of tools/gameserver.
  static constexpr const char* kBuiltInAccountURL = "http://127.0.0.1:10001/account";
  static constexpr const char* kBuiltInRealNameURL = "http://127.0.0.1:10001/realname";
  static constexpr const char* kBuiltInUserCenterURL = "http://127.0.0.1:10001/usercenter";
  std::string RuvelAccountURL = kBuiltInAccountURL;
  std::string RuvelRealNameURL = kBuiltInRealNameURL;
  std::string RuvelUserCenterURL = kBuiltInUserCenterURL;
  std::string RuvelBizId;
  // The partner platform service's base address (reports, log upload,
  // orders): a build setting too; the default is tools/gameserver's.
  static constexpr const char* kBuiltInOrrinURL = "http://127.0.0.1:10001";
  std::string OrrinURL = kBuiltInOrrinURL;
  // From the resource, then the layers.
  bool SupportIAP = false;
  bool RVBindCard = false;
  bool ConfigFirst = false;
  bool SupportAge = false;
  // From the layers.
  std::string TypeName = "test";
  bool CanAutoLogin = false;
  bool SupportPay = false;
  bool SupportQuit = false;
  bool SupportReview = false;
  bool UseRuvel = false;
  std::string RuvelAppID;
  bool IsTavona = false;
  bool IsConnectSNS = false;
  bool SupportSarro = true;
  bool SupportBattle = true;
  bool SupportChat = true;
  bool IsShowStallStake = true;
  bool IsOpenStallStake = false;
  bool SupportFeedback = true;
  bool SupportUserCenter = true;
  bool SupportCDKey = false;
  bool SupportQRCode = false;
  bool SupportShare = true;
  bool SupportLeaderboard = false;
  bool SupportSNS = false;
  bool SupportMoreGame = false;
  bool SupportScan = false;
  std::optional<std::string> CheckUpdateURL;
  std::optional<std::string> FeedbackURL;
  std::string ShareURL;
  json::JArrayPtr AdHideTime;
  std::string GameTip;
  bool Guide = false;
  int32_t AdRewardCoin = 100;
  int32_t NewAdRewardCoin = 1000;
  int32_t AdRewardBamboo = 100;
  bool WatchModeEnable = true;
  int32_t AutoLoginVersion = -1;
  std::string AutoLoginName;
  std::string AutoLoginPwd;

 private:
  void update(json::JObjectPtr& layer, json::JObjectPtr config);
  void Update();

  int serverConfigSubscription_ = 0;
};

}  // namespace xq::core
