/*
 * Builds the requests to the house-ad service and unwraps its answers. GetAd and the reward claim
 * of RuvelAdInfo both go through RequestAPI, which reduces transport errors, empty answers and
 * refusals to one callback of ok, data and error text. GetAd keeps its result in AdInfo for later
 * readers. IsShow is independent of the requests and works from the configuration alone.
 */
#include "core/ads/RuvelAds.h"

#include <exception>
#include <utility>

#include "core/ads/RuvelAdInfo.h"
#include "core/client/Client.h"
#include "core/native/NativeModule.h"
#include "framework/platform/HttpManager.h"
#include "runtime/core/Log.h"

namespace xq::core {

using runtime::Log;

namespace {

// An empty string means that no address was set, and BaseUrl then uses the configuration.
std::string& BaseUrlSetting() {
  static std::string url;
  return url;
}

}  // namespace

// The request paths begin with a slash, so trailing ones are cut here; an address of slashes only
// ends up empty and counts as not set.
void RuvelAds::SetBaseUrl(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  BaseUrlSetting() = std::move(url);
}

std::string RuvelAds::BaseUrl() {
  if (!BaseUrlSetting().empty()) return BaseUrlSetting();
  Client* c = Client::Ins();
  // Read anew on each call, so a configuration that arrives later is used by the next request.
  std::string url = c && c->Config ? (*c->Config)[kUrlSetting]->OptString() : std::string();
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

runtime::WebForm RuvelAds::BaseForm() {
  Client* c = Client::Ins();
  const std::string appId = c && c->Config ? c->Config->RuvelAppID : std::string();
  return {{"app_id", appId}, {"udid", NativeModule::GetDeviceID()}};
}

void RuvelAds::Init() { GetAd(nullptr); }

void RuvelAds::GetAd(OnAd onDone) {
  RequestAPI(BaseForm(), BaseUrl() + kGetAdPath,
             [this, alive = life_.Token(), onDone = std::move(onDone)](
                 bool ok, json::JTokenPtr data, const std::string& error) {
               // Once this object is gone the answer is dropped and onDone is not called.
               if (alive.expired()) return;
               json::JObjectPtr ad = ok && data ? data->GetObject() : json::JObjectPtr();
               // A success code whose data is missing or not an object is still a failure. AdInfo
               // keeps the previous ad on each failure path.
               if (ok && !ad) {
                 Log::Error("[RuvelAds] the ad is not an object");
                 if (onDone) onDone(false, nullptr, kEmptyAnswer);
                 return;
               }
               if (!ok) {
                 if (onDone) onDone(false, nullptr, error);
                 return;
               }
               // Replaced, not modified: a dialog showing the previous ad keeps it through its own
               // shared pointer.
               AdInfo = std::make_shared<RuvelAdInfo>(*ad);
               if (onDone) onDone(true, AdInfo, std::string());
             });
}

void RuvelAds::RequestAPI(const runtime::WebForm& form, const std::string& url, OnApi onDone) {
  framework::HttpManager::Ins().Post(
      url, form,
      [onDone = std::move(onDone)](const std::optional<std::string>& error,
                                   const runtime::WebTransfer& www) {
        if (!onDone) return;
        if (error) {
          Log::Error("[RuvelAds] request failed: " + *error);
          onDone(false, nullptr, *error);
          return;
        }
        try {
          json::JObjectPtr answer = json::JObject::OptParse(www.Text(), json::JObjectPtr());
          if (!answer) {
            onDone(false, nullptr, kEmptyAnswer);
            return;
          }
          // A missing code reads as 0 and so as a failure: {"code":0,"msg":"x"} reports "x", while
          // code 1 passes "data" on, which may hold nothing usable.
          if (answer["code"]->OptInt(0) == 1) {
            onDone(true, answer["data"], std::string());
          } else {
            onDone(false, nullptr, answer["msg"]->OptString());
          }
        } catch (const std::exception& e) {
          Log::Error(std::string("[RuvelAds] answer handling failed: ") + e.what());
          onDone(false, nullptr, e.what());
        }
      });
}

bool RuvelAds::IsShow() {
  Client* c = Client::Ins();
  json::JTokenPtr value = c && c->Config ? (*c->Config)["AdHideTime"] : json::JTokenPtr();
  // Without a configuration or a value there is no hiding window, so ads may show.
  if (!value || value->Is(json::JType::None) || value->Is(json::JType::Null)) return true;
  // Read again only when the value changed, so a malformed one is logged once.
  std::string text = value->ToString();
  // The flag forces the first read even when the value's text equals the initial hideTimeText_.
  if (!hideTimeRead_ || text != hideTimeText_) {
    ShowTime = AdShowTime::FromJson(value);
    hideTimeText_ = std::move(text);
    hideTimeRead_ = true;
  }
  return !ShowTime || ShowTime->IsShow();
}

}  // namespace xq::core
