#pragma once

#include <cstdint>

#include "core/BaseModule.h"

namespace xq::core {

// Stand-ins for the core modules that are not built yet. Each starts at once
// and does nothing else; the real module (named without "StandIn") replaces
// its stand-in in the client's field and in CoreModules.
class StandInModule : public BaseModule {
 public:
  void Init(const framework::JsonLiteDB& db, Done done) override;
};

// Advertising.
class AdsModuleStandIn final : public StandInModule {};
// Login module.
class LoginModuleStandIn final : public StandInModule {};
// Purchases.
class IAPModuleStandIn final : public StandInModule {};

}  // namespace xq::core
