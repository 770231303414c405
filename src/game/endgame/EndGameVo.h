#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/links/BaseVO.h"
#include "core/player/PlayerInfo.h"
#include "game/endgame/EndGameRankInfo.h"
#include "json/JToken.h"

namespace xq::game {

// The daily-endgame feature's state as the server last reported it. Every
// field is overwritten by the next answer that carries it; a failed reply
// changes nothing (but a failed day rank drops the day list and a failed
// total rank drops the own entry) and fires no event.
class EndGameVo : public core::BaseVO {
 public:
  using BaseVO::DispatchReq;

  // Routes the replies of the query, both ranks, the like, the start and the
  // ticket purchase; the replies of a reported pass or failure belong to the
  // caller only. A query whose board or move text is unreadable is refused
  // whole (the caller gets the error, nothing changes, no event).
  void DispatchReq(const std::string& action, const framework::RPCResp& resp) override;

  // The server's number of the current puzzle day, sent back with every
  // start, pass and failure.
  int32_t Day = 0;
  // The puzzle position.
  std::string Chessboard;
  // Attempts the player has today and has used; screens add one locally when
  // an attempt starts, until the next query.
  int32_t DailyTotal = 0;
  int32_t DailyTimes = 0;
  // Today's players who tried and who solved the puzzle.
  int32_t JoinCount = 0;
  int32_t PassCount = 0;
  // The player's region and the solvers of that region.
  std::string Location;
  int32_t LocalPass = 0;
  // The day's fastest solver and time (ticks of 100 ns; 0 or less: none),
  // brought by the start of an attempt.
  std::string NickName;
  int64_t FastTime = 0;
  // The solution, in the shared move encoding.
  std::vector<int> MoveList;
  // The day ranks; none after a failed day-rank reply.
  std::optional<std::vector<TimeRankInfo>> TimeRankInfosList;
  std::vector<TotalRankPlayerInfo> TotalRankInfosList;
  // The signed-in player's own total-rank entry; none after a failed reply.
  std::optional<TotalRankPlayerInfo> me;

  // The share of solvers in whole percent, halves to the even neighbour; no
  // player yet counts as one, so the rate is then 0 rather than a division
  // by zero.
  static int PassRate(int32_t passCount, int32_t joinCount);

  // The signed-in player's card for the own rank entries; the client's
  // player module unless a test sets it.
  static inline std::function<core::PlayerInfo()> SignedIn;
  int PassRate() const { return PassRate(PassCount, JoinCount); }

 private:
  void OnQuery(const framework::RPCResp& resp);
  void OnGetDayRank(const framework::RPCResp& resp);
  void OnGetTotalRank(const framework::RPCResp& resp);
  void OnLike(const framework::RPCResp& resp);
  void OnStartGame(const framework::RPCResp& resp);
  void OnBuyTicket(const framework::RPCResp& resp);
};

}  // namespace xq::game
