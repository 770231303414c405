#pragma once

#include "core/BaseModel.h"
#include "game/EndGameConfig.h"
#include "game/EndGameProxy.h"
#include "game/EndGameVo.h"

namespace xq::game {

// The daily-endgame feature's module (the client's "EndGame"). The base's
// Init reads the config and calls done at once.
class EndGameModel : public core::BaseModel {
 public:
  EndGameModel();

  EndGameVo& Vo() { return *vo_; }
  EndGameProxy& Proxy() { return *proxy_; }
  EndGameConfig& Config() { return *config_; }

 private:
  EndGameVo* vo_;
  EndGameProxy* proxy_;
  EndGameConfig* config_;
};

}  // namespace xq::game
