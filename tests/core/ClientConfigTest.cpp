/*
 * Checks how ClientConfig fills its fields: first from the enciphered resource through Set, then
 * from the native, server and third layers, where for shared keys the third wins over the server
 * and the server over the native one. Most tests feed small JSON objects straight into Set and the
 * Update methods and count the OnChange calls. The platform service is shared by the process: Set
 * hands it the base address and subscribes to its configuration event, so the lifetime of a
 * ClientConfig matters. The last test ties the committed resource to its plain source.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/client/ClientConfig.h"
#include "framework/platform/OrrinCenter.h"
#include "framework/storage/CryptoUtil.h"
#include "framework/storage/SecurityKeys.h"
#include "json/JToken.h"
#include "runtime/res/ResManager.h"

using namespace xq::core;
using xq::json::JObject;
using xq::json::JObjectPtr;

namespace {

JObjectPtr Obj(const char* text) { return JObject::Parse(text); }

// Binary mode keeps the bytes as they are on disk for an exact comparison. A file that cannot be
// opened gives an empty string and no error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void UseSourceAssets() {
  xq::runtime::ResPaths paths = xq::runtime::ResPaths::FromEnvironment();
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  xq::runtime::ResManager::Reset(paths);
  xq::framework::ResetSecurityKeys();
}

}  // namespace

TEST(ClientConfig, LayersTakePrecedenceKeyByKeyAndEveryUpdateRunsOnChange) {
  struct Case {
    const char* third;
    const char* server;
    const char* native;
    bool expected;
  };
  // "-" leaves the layer without the key; "null" holds a JSON null.
  const Case cases[] = {
      {"false", "true", "true", false}, {"null", "false", "true", false},
      {"-", "false", "true", false},    {"-", "-", "false", false},
      {"null", "null", "false", false}, {"-", "null", "-", true},
      {"true", "-", "false", true},     {"-", "true", "false", true},
  };
  // In the second row the third layer holds null, which does not count as a value, so the server's
  // false wins over the native true. In the sixth row just the server has the key, again as null,
  // and the default of true remains.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.third) + "/" + c.server + "/" + c.native);
    ClientConfig config;
    int changes = 0;
    config.OnChange = [&] { changes++; };
    auto layer = [](const char* v) {
      return std::string(v) == "-" ? Obj("{}")
                                   : Obj(("{\"SupportChat\": " + std::string(v) + "}").c_str());
    };
    config.UpdateNativeConfig(layer(c.native));
    config.UpdateServerConfig(layer(c.server));
    config.UpdateThirdConfig(layer(c.third));
    // Each update counts, also one whose layer is empty or changes no field.
    EXPECT_EQ(changes, 3);
    // A key no layer carries keeps its default (true).
    EXPECT_EQ(config.SupportChat, c.expected);
    auto v = config["SupportChat"];
    // The indexer's value is compared just when it holds a bool; in rows without a usable value
    // there may be none.
    if (v->GetBool()) {
      EXPECT_EQ(*v->GetBool(), c.expected);
    }
  }
}

TEST(ClientConfig, ResourceOnlyFieldsIgnoreLayersAndSharedOnesAreOverridden) {
  ClientConfig config;
  config.Set(*Obj(R"({"TVMode": true, "SupportIAA": true, "IsChangeMainMenu": false,
                      "SupportIAP": true, "SupportAge": false, "Version": "2.1",
                      "VersionCode": 21, "ServerURL": "ws://127.0.0.1:10001/"})"));
  // The server contradicts the resource on seven keys. SupportIAP and SupportAge follow the
  // server; the other five keep what the resource said.
  config.UpdateServerConfig(Obj(R"({"TVMode": false, "SupportIAA": false, "IsChangeMainMenu": true,
                                    "SupportIAP": false, "SupportAge": true, "Version": "9",
                                    "ServerURL": "ws://127.0.0.1:1/"})"));
  EXPECT_TRUE(config.TVMode);
  EXPECT_TRUE(config.SupportIAA);
  EXPECT_FALSE(config.IsChangeMainMenu);
  EXPECT_EQ(config.Version, "2.1");
  EXPECT_EQ(config.VersionCode, 21);
  EXPECT_EQ(config.ServerURL, "ws://127.0.0.1:10001/");
  EXPECT_FALSE(config.SupportIAP);
  EXPECT_TRUE(config.SupportAge);
  // Keys with another field name.
  config.UpdateThirdConfig(Obj(R"({"ADAwardCoin": 7, "ADAwardBamboo": 8, "share_url": "u"})"));
  EXPECT_EQ(config.AdRewardCoin, 7);
  EXPECT_EQ(config.AdRewardBamboo, 8);
  EXPECT_EQ(config.ShareURL, "u");
}

TEST(ClientConfig, AbsentResourceKeysGiveFalseZeroOrEmptyButKeepTheBuiltInServer) {
  ClientConfig config;
  EXPECT_TRUE(config.SupportIAP);
  // An empty resource is not the same as no resource: SupportIAP starts as true and turns false
  // here, because Set also writes the fields whose keys are absent.
  config.Set(*Obj("{}"));
  EXPECT_FALSE(config.SupportIAP);
  EXPECT_EQ(config.VersionCode, 0);
  EXPECT_EQ(config.Version, "");
  EXPECT_EQ(config.ServerURL, ClientConfig::kBuiltInServerURL);
  // The JSON form carries its 11 keys even though the resource had none.
  EXPECT_EQ(config.ToJson()->Count(), 11);
  // The platform service is reached at the built-in address, or the
  // resource's own.
  EXPECT_EQ(xq::framework::OrrinCenter::BaseUrl(), ClientConfig::kBuiltInOrrinURL);
  config.Set(*Obj(R"({"OrrinURL": "https://platform.example/"})"));
  // The trailing slash of the configured address is dropped.
  EXPECT_EQ(xq::framework::OrrinCenter::BaseUrl(), "https://platform.example");
  // The address belongs to the process and not to this configuration, so it is taken back before
  // other tests run.
  xq::framework::OrrinCenter::SetBaseUrl("");
}

TEST(ClientConfig, AdHideTimeGoesBackToNoneWithoutAnArray) {
  ClientConfig config;
  config.UpdateNativeConfig(Obj(R"({"AdHideTime": [[1, 2]]})"));
  ASSERT_TRUE(config.AdHideTime);
  // The third layer has the last word even with a value of the wrong type: the field is emptied
  // and does not fall back to the native layer's array.
  config.UpdateThirdConfig(Obj(R"({"AdHideTime": "soon"})"));
  EXPECT_FALSE(config.AdHideTime);
}

TEST(ClientConfig, UpdateWithoutObjectOnlyRunsOnChange) {
  ClientConfig config;
  config.UpdateNativeConfig(Obj(R"({"GameTip": "hi", "Guide": true})"));
  int changes = 0;
  config.OnChange = [&] { changes++; };
  // Changed by hand to tell the outcomes apart. If a null update applied the layers again, the
  // field would return to "hi".
  config.GameTip = "kept";
  config.UpdateNativeConfig(nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(config.GameTip, "kept");
}

TEST(ClientConfig, OnlyTheLiveConfigurationHearsThePlatformServiceConfiguration) {
  auto old = std::make_unique<ClientConfig>();
  old->Set(*Obj("{}"));
  // The destroyed configuration must have ended its subscription, or the Raise below would call
  // into freed memory.
  old.reset();  // a restart replaced it
  ClientConfig live;
  live.Set(*Obj("{}"));
  live.Set(*Obj("{}"));  // a second Set does not subscribe twice
  int changes = 0;
  live.OnChange = [&] { changes++; };
  xq::framework::OrrinCenter::OnConfigInited.Raise(Obj(R"({"GameTip": "from server"})"));
  // A doubled subscription would make this 2.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(live.GameTip, "from server");
}

TEST(ClientConfigResource, CommittedResourceIsItsSourceEnciphered) {
  UseSourceAssets();
  const std::string dir = std::string(XQ_SOURCE_DIR) + "/assets/";
  const std::string source = ReadFile(dir + "source/ClientConfig.json");
  const std::string resource = ReadFile(dir + "ClientConfig.txt");
  // Guards against a missing source file, which ReadFile would hand over as empty text.
  ASSERT_FALSE(source.empty());
  auto deciphered = ClientConfig::DecipherResource(resource);
  ASSERT_TRUE(deciphered) << "run tools/clientconfig encipher on the source";
  // The comparison is exact, so a mere change of spacing in the source already makes the committed
  // resource stale.
  EXPECT_EQ(*deciphered, source) << "assets/ClientConfig.txt is stale: run tools/clientconfig "
                                    "encipher assets/source/ClientConfig.json "
                                    "assets/ClientConfig.txt";
  // Load goes through the resource manager that UseSourceAssets has pointed at the same directory,
  // so it reads the resource checked above.
  auto config = ClientConfig::Load();
  EXPECT_EQ(config->ServerURL, "ws://127.0.0.1:10000/");
  EXPECT_EQ(config->OrrinAppID, "xq-local");
}
