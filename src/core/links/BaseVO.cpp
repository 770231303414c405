/*
 * Hands each reply to the feature's action handler and then announces the change.
 */
#include "core/links/BaseVO.h"

#include "framework/rpc/RPCReq.h"

namespace xq::core {

void BaseVO::DispatchReq(const framework::RPCResp& resp) {
  static const std::string kNoAction;
  DispatchReq(resp.Req ? resp.Req->Action : kNoAction, resp);
  // Not reached when the handler throws.
  OnDataChangeEvent();
}

}  // namespace xq::core
