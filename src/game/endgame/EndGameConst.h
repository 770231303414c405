/*
 * Holds the request names that EndGameProxy sends and that EndGameVo::DispatchReq compares replies
 * against; both sides use the same constants, because a reply reaches its handler by this text.
 */
#pragma once

namespace xq::game {

// The daily endgame's server actions.
struct EndGameConst {
  static constexpr const char* Query = "EndGame.Query";
  static constexpr const char* GetTotalRank = "EndGame.GetTotalRank";
  static constexpr const char* GetDayRank = "EndGame.GetDayRank";
  static constexpr const char* Like = "EndGame.Like";
  static constexpr const char* StartGame = "EndGame.StartGame";
  static constexpr const char* Success = "EndGame.Success";
  static constexpr const char* Fail = "EndGame.Fail";
  static constexpr const char* BuyTicket = "EndGame.BuyTicket";
};

}  // namespace xq::game
