#pragma once

// A client with the real ad and purchase modules, the player fixture's fake
// network and VIP, and a scripted host in place of the device.

#include <memory>
#include <string>

#include "PlayerTestSupport.h"
#include "core/ads/AdsModule.h"
#include "core/native/NativeModule.h"
#include "core/shop/IAPModule.h"
#include "runtime/host/ScriptedHost.h"

namespace xq::core::test {

class AdsFixture : public PlayerFixture {
 protected:
  void SetUp() override {
    NativeModule::ResetHost();
    previousHost_ = runtime::InstallHost(host);
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, "{}");
    PlayerFixture::SetUp();
    ads = client->Ads;
    iap = client->IAP;
    ASSERT_TRUE(ads && iap);
    host->ClearRecords();
  }
  void TearDown() override {
    PlayerFixture::TearDown();
    runtime::InstallHost(previousHost_);
    NativeModule::ResetHost();
  }

  void SetConfig(const std::string& name, const std::string& valueJson) {
    JObjectPtr layer = JObject::New();
    // Wrapped, since the reader takes containers only.
    layer->Add(name, json::JToken::Parse("[" + valueJson + "]")->Item(0));
    client->Config->UpdateThirdConfig(layer);
  }

  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  AdsModule* ads = nullptr;
  IAPModule* iap = nullptr;

 private:
  std::shared_ptr<runtime::NativeHost> previousHost_;
};

}  // namespace xq::core::test
