#include "stall/StallVo.h"

#include <exception>
#include <stdexcept>

#include "runtime/core/Log.h"
#include "stall/StallProxy.h"

namespace xq::stall {

void StallVo::DispatchReq(const std::string& action, const framework::RPCResp& resp) {
  if (action != StallProxy::kEnterStall || !resp.Success()) return;
  try {
    if (!resp.Ret) throw std::runtime_error("no result");
    NowStall = std::make_shared<StallInfo>(*resp.Ret);
  } catch (const std::exception& e) {
    runtime::Log::Error(std::string("[StallVo] ") + StallProxy::kEnterStall +
                        " result is not a stall, ignored: " + e.what());
  }
}

void StallVo::Clean() { NowStall.reset(); }

}  // namespace xq::stall
