#include "lobby/rank/RankProxy.h"

#include "lobby/rank/RankVo.h"

namespace xq::lobby {

core::BaseVO* RankProxy::GetVo() { return vo_; }

}  // namespace xq::lobby
