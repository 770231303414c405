#pragma once

#include "core/BaseProxy.h"

namespace xq::game {

class EndGameVo;

// The daily-endgame feature's requests.
class EndGameProxy : public core::BaseProxy {
 public:
  static constexpr const char* kQuery = "EndGame.Query";

  explicit EndGameProxy(EndGameVo* vo) : vo_(vo) {}

  core::BaseVO* GetVo() override;
  // Sends the query after every login; the client does not wait for it.
  runtime::Task<void> OpenQuery() override;

 private:
  EndGameVo* vo_;
};

}  // namespace xq::game
