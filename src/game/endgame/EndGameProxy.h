#pragma once

#include <cstdint>

#include "core/links/BaseProxy.h"
#include "core/player/PlayerInfo.h"
#include "game/endgame/EndGameConst.h"

namespace xq::game {

class EndGameVo;

// The endgame feature's requests: the daily puzzle's eight actions and the
// unlock of a puzzle chapter. Each completes with the reply, failures
// included, after the value object has handled it; every one but the query
// shows the wait overlay.
class EndGameProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = EndGameConst::Query;
  static constexpr const char* kUnlockChapter = "User.UnlockEndGameChapter";

  explicit EndGameProxy(EndGameVo* vo) : vo_(vo) {}

  core::BaseVO* GetVo() override;
  // The query after every login; the client does not wait for it.
  runtime::Task<void> OpenQuery() override;

  runtime::Task<framework::RPCResp> OnQuery();
  runtime::Task<framework::RPCResp> OnGetDayRank();
  runtime::Task<framework::RPCResp> OnGetTotalRank();
  runtime::Task<framework::RPCResp> OnLike(const core::PlayerInfo& info);
  runtime::Task<framework::RPCResp> OnStartGame(int day);
  // time: ticks of 100 ns the player took.
  runtime::Task<framework::RPCResp> OnSuccess(int day, int64_t time);
  runtime::Task<framework::RPCResp> OnFail(int day);
  runtime::Task<framework::RPCResp> OnBuyTimes();

  // Asks the server to unlock a chapter (it charges the unlock cost), with
  // the wait overlay and no retry. A successful reply carries the player's
  // new item amounts.
  runtime::Task<framework::RPCResp> UnlockChapter(int chapter);

 private:
  EndGameVo* vo_;
};

}  // namespace xq::game
