#pragma once

#include "core/links/BaseProxy.h"

namespace xq::game {

class WatchGameVo;

// The watch-list feature's requests. It has no login or open query: nothing
// is fetched until the records wall asks.
class WatchGameProxy : public core::BaseProxy {
 public:
  explicit WatchGameProxy(WatchGameVo* vo) : vo_(vo) {}
  core::BaseVO* GetVo() override;

 private:
  WatchGameVo* vo_;
};

}  // namespace xq::game
