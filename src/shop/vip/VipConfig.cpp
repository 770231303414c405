/*
 * Loads the VIP reward table and carries the watched-video count between memory and the
 * preferences.
 */
#include "shop/vip/VipConfig.h"

#include "core/client/Defines.h"
#include "framework/storage/PlayerPrefsAES.h"

namespace xq::shop {

using framework::PlayerPrefsAES;

void VipConfig::InitConfig(const framework::JsonLiteDB& db) {
  RewardTableConfig::InitConfig(db);
  Load();
}

void VipConfig::Load() {
  VipWatchAdTimes = PlayerPrefsAES::GetInt(core::Defines::VipWatchAdTimes, VipWatchAdTimes);
}

// Call this after changing the count, since writing the field alone stores nothing.
void VipConfig::Save() const {
  PlayerPrefsAES::SetInt(core::Defines::VipWatchAdTimes, VipWatchAdTimes);
}

void VipConfig::Reset() {
  PlayerPrefsAES::SetInt(core::Defines::VipWatchAdTimes, 0);
  VipWatchAdTimes = 0;
}

}  // namespace xq::shop
