/*
 * Raw pointers are taken before RegisterVPC receives the owning ones, because the moved-from
 * locals can no longer supply them.
 */
#include "game/EndGameModel.h"

#include <memory>

namespace xq::game {

EndGameModel::EndGameModel() {
  auto vo = std::make_unique<EndGameVo>();
  auto proxy = std::make_unique<EndGameProxy>(vo.get());
  auto config = std::make_unique<EndGameConfig>();
  vo_ = vo.get();
  proxy_ = proxy.get();
  config_ = config.get();
  RegisterVPC(std::move(vo), std::move(proxy), std::move(config));
}

}  // namespace xq::game
