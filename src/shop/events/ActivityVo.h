#pragma once

#include <string>

#include "core/links/BaseVO.h"
#include "json/JToken.h"

namespace xq::shop {

class ActivityConfig;

// Applies the activity query's replies to the held activities and their cache.
class ActivityVo : public core::BaseVO {
 public:
  explicit ActivityVo(ActivityConfig* config = nullptr) : config_(config) {}

  using BaseVO::DispatchReq;
  void DispatchReq(const std::string& action, const framework::RPCResp& resp) override;
  // A successful reply is applied, then Activity_FindActivity fires; a
  // failed one changes nothing and fires nothing.
  void OnQuery(const framework::RPCResp& resp);
  // Members are activity ids in decimal: an object adds or replaces that
  // activity, anything else drops it. A name that is no decimal id, or a
  // document that cannot be read, is skipped and logged. The index is written
  // once when something changed.
  void UpdateActivityList(const json::JObject& reply);

 private:
  ActivityConfig* config_;
};

}  // namespace xq::shop
