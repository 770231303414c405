#pragma once

#include <vector>

#include "core/links/BaseModel.h"
#include "shop/events/ActivityConfig.h"
#include "shop/events/ActivityProxy.h"
#include "shop/events/ActivityVo.h"

namespace xq::shop {

// The activities feature's module (the client's "Activity"); Init loads the
// cached activities of the display language.
class ActivityModel : public core::BaseModel {
 public:
  ActivityModel();

  ActivityVo& Vo() { return *vo_; }
  ActivityProxy& Proxy() { return *proxy_; }
  ActivityConfig& Config() { return *config_; }

  // The activities to show now, sorted: sortId ascending, then the later
  // start first, then the larger id first. Without rewarded video in this
  // build, those that lead to "RemoveAdsDialog" are left out.
  std::vector<ActivityInfoPtr> GetAllShowActivity() const;
  std::vector<ActivityInfoPtr> GetAllShowActivity(bool supportIAA) const;
  // Fires Activity_BannerLoaded once every held activity's picture was
  // delivered (or none is held).
  void CheckBannerLoading() const;

  // The live model of the client, or null.
  static ActivityModel* Ins();

 private:
  ActivityVo* vo_;
  ActivityProxy* proxy_;
  ActivityConfig* config_;
};

}  // namespace xq::shop
