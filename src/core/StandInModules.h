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
// Analytics.
class AnalytcsModuleStandIn final : public StandInModule {};
// Login module.
class LoginModuleStandIn final : public StandInModule {};
// Purchases.
class IAPModuleStandIn final : public StandInModule {};
// Icons.
class IconModuleStandIn final : public StandInModule {};
// Shop.
class ShopModuleStandIn final : public StandInModule {};
// Skins.
class SkinModuleStandIn final : public StandInModule {};
// Store-channel daily reward.
class SarroModuleStandIn final : public StandInModule {};

// Local notifications: counts what the client asks of it.
class NotificationModuleStandIn final : public StandInModule {
 public:
  // Schedules the local notifications (the app went to the background).
  void Register() { RegisterCount++; }
  // Clears them (the app came back).
  void Clean() { CleanCount++; }
  int RegisterCount = 0;
  int CleanCount = 0;
};

}  // namespace xq::core
