#pragma once

#include <memory>

#include "core/links/BaseConfig.h"
#include "core/links/BaseModule.h"
#include "core/links/BaseProxy.h"
#include "core/links/BaseVO.h"

namespace xq::core {

// A feature's module: owns its value object, proxy and table reader (each may
// be absent). The constructor of a feature creates the three and hands them
// to RegisterVPC; it may keep typed pointers to them beside these fields.
class BaseModel : public BaseModule {
 public:
  // Reads the config, when there is one, then calls done at once.
  void Init(const framework::JsonLiteDB& db, Done done) override;
  // Lets the proxy, when there is one, register its push handlers.
  void Ready() override;
  // Registers the feature's badge tests (RedPointSystem::RedPointRegister);
  // run after every login, so it must tolerate repetition. Empty here.
  virtual void RedSysRegister() {}
  void Destroy() override {}

  void RegisterVPC(std::unique_ptr<BaseVO> vo, std::unique_ptr<BaseProxy> proxy,
                   std::unique_ptr<BaseConfig> config);

  BaseVO* Vo() const { return vo_.get(); }
  BaseProxy* Proxy() const { return proxy_.get(); }
  BaseConfig* Config() const { return config_.get(); }

 private:
  std::unique_ptr<BaseVO> vo_;
  std::unique_ptr<BaseProxy> proxy_;
  std::unique_ptr<BaseConfig> config_;
};

}  // namespace xq::core
