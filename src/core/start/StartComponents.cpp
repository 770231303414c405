#include "core/start/StartComponents.h"

#include "core/ads/RuvelAdDialog.h"
#include "core/ads/ShowByFunc.h"
#include "core/ads/ShowByNetConfig.h"
#include "core/ads/ShowByPayMode.h"
#include "core/ads/ShowFloatNativeAds.h"
#include "core/audio/AutoAudioBtn.h"
#include "core/native/NativeBackPress.h"
#include "core/network/ConnectDialog.h"
#include "core/network/DisconnectDialog.h"
#include "core/start/ModMenu.h"
#include "core/start/ModTip.h"
#include "core/start/QuitGameInAndorid.h"
#include "core/start/StartBoard.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::core {

namespace {

template <class T>
void Once() {
  if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
}

}  // namespace

void RegisterStartComponents() {
  Once<ModMenu>();
  Once<ModTip>();
  Once<StartBoard>();
  Once<ConnectDialog>();
  Once<DisconnectDialog>();
  Once<QuitGameInAndorid>();
  Once<ShowByFunc>();
  NativeBackPress::RegisterType();
  AutoAudioBtn::RegisterType();
  // The ad components that layouts place on screens.
  ShowFloatNativeAds::RegisterType();
  ShowByNetConfig::RegisterType();
  ShowByPayMode::RegisterType();
  // The house-ad dialog, also as the ad module's way to show a house ad.
  RuvelAdDialog::Register();
}

}  // namespace xq::core
