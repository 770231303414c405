#pragma once

#include "core/links/BaseProxy.h"

namespace xq::game {

class EndGameVo;

// The endgame feature's requests: the daily puzzle's query and the unlock of
// a puzzle chapter.
class EndGameProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = "EndGame.Query";
  static constexpr const char* kUnlockChapter = "User.UnlockEndGameChapter";

  explicit EndGameProxy(EndGameVo* vo) : vo_(vo) {}

  core::BaseVO* GetVo() override;
  // Sends the query after every login; the client does not wait for it.
  runtime::Task<void> OpenQuery() override;
  // Asks the server to unlock a chapter (it charges the unlock cost), with
  // the wait overlay and no retry. Completes with the reply, failures
  // included; a successful reply carries the player's new item amounts.
  runtime::Task<framework::RPCResp> UnlockChapter(int chapter);

 private:
  EndGameVo* vo_;
};

}  // namespace xq::game
