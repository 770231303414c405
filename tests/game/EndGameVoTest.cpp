// The daily puzzle's counts as the query brings them, and the pass rate the
// screens show from them.

#include <gtest/gtest.h>

#include <string>

#include "core/links/ClientLink.h"
#include "framework/rpc/RPCResp.h"
#include "game/endgame/EndGameProxy.h"
#include "game/endgame/EndGameVo.h"
#include "json/JToken.h"

namespace xq::game {
namespace {

struct RateCase {
  int pass, join, rate;
};

TEST(EndGameVo, PassRateRoundsHalvesToEvenAndTakesNoPlayersAsOne) {
  const RateCase cases[] = {
      {1, 3, 33},   // 33.33
      {1, 8, 12},   // 12.5 rounds down to the even 12
      {3, 8, 38},   // 37.5 rounds up to the even 38
      {0, 0, 0},    // no player yet: no division by zero
      {5, 0, 500},  // a count without players is divided by one
      {2, 3, 67},  {8, 8, 100},
  };
  for (const RateCase& c : cases)
    EXPECT_EQ(EndGameVo::PassRate(c.pass, c.join), c.rate) << c.pass << " of " << c.join;
}

TEST(EndGameVo, QueryFillsDayAndCountsAndAFailedQueryKeepsThem) {
  core::ClientLink::SetClientExists(true);
  EndGameVo vo;
  vo.DispatchReq(
      EndGameProxy::kQuery,
      framework::RPCResp(
          nullptr, std::nullopt,
          json::JToken::Parse(R"({"day":41,"chessboard":"{\"FEN\":\"4k4/9/9/9/9/9/9/9/9/4K4 w\"}",)"
                              R"("dailyTotal":3,"dailyTimes":0,"joinCount":8,)"
                              R"("passCount":3,"localPass":1})"),
          nullptr));
  EXPECT_EQ(vo.Day, 41);
  EXPECT_EQ(vo.JoinCount, 8);
  EXPECT_EQ(vo.PassCount, 3);
  EXPECT_EQ(vo.PassRate(), 38);

  vo.DispatchReq(EndGameProxy::kQuery, framework::RPCResp(nullptr, "busy", nullptr, nullptr));
  EXPECT_EQ(vo.Day, 41);
  EXPECT_EQ(vo.JoinCount, 8);
  // The start of an attempt brings these; the query leaves them alone.
  EXPECT_EQ(vo.NickName, "");
  EXPECT_EQ(vo.FastTime, 0);
  core::ClientLink::SetClientExists(false);
}

}  // namespace
}  // namespace xq::game
