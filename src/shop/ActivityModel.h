#pragma once

#include "core/BaseModel.h"
#include "shop/ActivityConfig.h"
#include "shop/ActivityProxy.h"
#include "shop/ActivityVo.h"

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
