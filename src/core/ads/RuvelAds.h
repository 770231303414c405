#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ads/AdShowTime.h"
#include "json/JToken.h"
#include "runtime/core/Lifetime.h"
#include "runtime/web/WebRequest.h"

namespace xq::core {

class RuvelAdInfo;

// The house-ad client of television builds: fetches the current ad from the
// house-ad service and tells whether ads may show now. The service answers
// {"code", "data", "msg"}; code 1 is success.
class RuvelAds {
 public:
  static constexpr const char* kGetAdPath = "/api/Adv/get_adv";
  static constexpr const char* kGetRewardPath = "/api/Adv/get_adv_reward";
  static constexpr const char* kEmptyAnswer = "返回值为空";

  using OnApi = std::function<void(bool ok, json::JTokenPtr data, const std::string& error)>;
  using OnAd =
      std::function<void(bool ok, std::shared_ptr<RuvelAdInfo> info, const std::string& error)>;

  // The configuration value that holds the service's base address.
  static constexpr const char* kUrlSetting = "RuvelAdURL";

  // The service's base address, no trailing slash: the one set here, else
  // the configuration value kUrlSetting.
  static void SetBaseUrl(std::string url);
  static std::string BaseUrl();

  // Fetches one ad, with no one waiting.
  void Init();
  // Fetches the current ad; on success it replaces AdInfo.
  void GetAd(OnAd onDone);
  // Posts the form and reports the answer's "data" or the failure's text.
  static void RequestAPI(const runtime::WebForm& form, const std::string& url, OnApi onDone);
  // The form fields every request carries: app_id and udid.
  static runtime::WebForm BaseForm();

  // Whether ads may show now: outside the "AdHideTime" window, when there is one.
  bool IsShow();

  std::shared_ptr<RuvelAdInfo> AdInfo;
  std::optional<AdShowTime> ShowTime;

 private:
  std::string hideTimeText_;
  bool hideTimeRead_ = false;
  runtime::Lifetime life_;
};

}  // namespace xq::core
