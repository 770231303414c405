/*
 * Builds the feature's state, proxy and config, passes their ownership to the base model and keeps
 * plain typed pointers for the accessors.
 */
#include "game/watch/WatchGameModel.h"

#include <memory>

namespace xq::game {

WatchGameModel::WatchGameModel() {
  auto vo = std::make_unique<WatchGameVo>();
  auto proxy = std::make_unique<WatchGameProxy>(vo.get());
  auto config = std::make_unique<WatchGameConfig>();
  // Taken before the moves below empty the unique_ptrs.
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

}  // namespace xq::game
