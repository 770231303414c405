#pragma once

#include <string>

#include "core/links/BaseVO.h"
#include "json/JToken.h"

namespace xq::game {

// The daily-endgame feature's state as the server last reported it.
class EndGameVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;

  // Keeps the result of a successful "EndGame.Query" and tells the screens
  // (EndGame_GetEndInfoEvent) after every reply of that query.
  void DispatchReq(const std::string& action, const framework::RPCResp& resp) override;

  // The last successful query's result; null until one has answered.
  json::JTokenPtr QueryInfo;
};

}  // namespace xq::game
