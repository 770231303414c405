#pragma once

#include <cstdint>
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

  // The server's number of the current puzzle day, and today's players who
  // tried and who solved it (from the query).
  int32_t Day = 0;
  int32_t JoinCount = 0;
  int32_t PassCount = 0;
  // The day's fastest solver and time (ticks of 100 ns; 0 or less: none),
  // brought by the start of an attempt.
  std::string NickName;
  int64_t FastTime = 0;

  // The share of solvers in whole percent, halves to the even neighbour; no
  // player yet counts as one, so the rate is then 0 rather than a division
  // by zero.
  static int PassRate(int32_t passCount, int32_t joinCount);
  int PassRate() const { return PassRate(PassCount, JoinCount); }
};

}  // namespace xq::game
