/*
 * Creates the store first, because the proxy takes a pointer to it, then hands ownership of both
 * to the base module.
 */
#include "lobby/rank/RankModel.h"

#include <memory>

namespace xq::lobby {

RankModel::RankModel() {
  auto vo = std::make_unique<RankVo>();
  auto proxy = std::make_unique<RankProxy>(vo.get());
  // The raw pointers are taken before the moves below, which leave both unique_ptrs empty.
  vo_ = vo.get();
  proxy_ = proxy.get();
  RegisterVPC(std::move(vo), std::move(proxy), nullptr);
}

}  // namespace xq::lobby
