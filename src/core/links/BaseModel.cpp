/*
 * Passes a feature's start-up calls on to the parts it owns and skips absent ones. RegisterVPC has
 * to run before Init and Ready, or neither finds a part to call.
 */
#include "core/links/BaseModel.h"

#include <utility>

namespace xq::core {

void BaseModel::Init(const framework::JsonLiteDB& db, Done done) {
  if (config_) config_->InitConfig(db);
  if (done) done();
}

void BaseModel::Ready() {
  if (proxy_) proxy_->RPCRouterRegister();
}

void BaseModel::RegisterVPC(std::unique_ptr<BaseVO> vo, std::unique_ptr<BaseProxy> proxy,
                            std::unique_ptr<BaseConfig> config) {
  // Calling this again destroys the previous three, so typed pointers kept to them would dangle.
  vo_ = std::move(vo);
  proxy_ = std::move(proxy);
  config_ = std::move(config);
}

}  // namespace xq::core
