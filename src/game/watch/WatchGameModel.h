#pragma once

#include "core/links/BaseModel.h"
#include "game/watch/WatchGameConfig.h"
#include "game/watch/WatchGameProxy.h"
#include "game/watch/WatchGameVo.h"

namespace xq::game {

// The watch-list feature's module (the client's "WatchGame"); Init calls done
// at once.
class WatchGameModel : public core::BaseModel {
 public:
  WatchGameModel();

  WatchGameVo& Vo() { return *vo_; }
  WatchGameProxy& Proxy() { return *proxy_; }
  WatchGameConfig& Config() { return *config_; }

 private:
  WatchGameVo* vo_;
  WatchGameProxy* proxy_;
  WatchGameConfig* config_;
};

}  // namespace xq::game
