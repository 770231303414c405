#pragma once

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

 private:
  ActivityVo* vo_;
  ActivityProxy* proxy_;
  ActivityConfig* config_;
};

}  // namespace xq::shop
