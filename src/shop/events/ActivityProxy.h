#pragma once

#include "core/links/BaseProxy.h"

namespace xq::shop {

class ActivityConfig;
class ActivityVo;

// The activities feature's requests.
class ActivityProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = "Activity.Query";

  ActivityProxy(ActivityVo* vo, const ActivityConfig* config) : vo_(vo), config_(config) {}
  core::BaseVO* GetVo() override;
  // Awaits OnQuery; run after every login.
  runtime::Task<void> LoginQuery() override;
  // Sends the held activities {"list": [[ID, Version], ...]}, so that the
  // server answers with the changes only.
  runtime::Task<framework::RPCResp> OnQuery();

 private:
  ActivityVo* vo_;
  const ActivityConfig* config_;
};

}  // namespace xq::shop
