#include "core/StartComponents.h"

#include "core/AutoAudioBtn.h"
#include "core/ConnectDialog.h"
#include "core/DisconnectDialog.h"
#include "core/ModMenu.h"
#include "core/ModTip.h"
#include "core/NativeBackPress.h"
#include "core/QuitGameInAndorid.h"
#include "core/RuvelAdDialog.h"
#include "core/ShowByFunc.h"
#include "core/ShowByNetConfig.h"
#include "core/ShowByPayMode.h"
#include "core/ShowFloatNativeAds.h"
#include "core/StartBoard.h"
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
