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
// Purchases: the product list calls the login module makes do nothing yet.
class IAPModuleStandIn final : public StandInModule {
 public:
  void UpdateProducts() {}
  void ClearProducts() {}
};

}  // namespace xq::core
