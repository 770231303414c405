#include "core/StartComponents.h"

#include "core/AutoAudioBtn.h"
#include "core/ConnectDialog.h"
#include "core/DisconnectDialog.h"
#include "core/ModMenu.h"
#include "core/ModTip.h"
#include "core/NativeBackPress.h"
#include "core/QuitGameInAndorid.h"
#include "core/ShowByFunc.h"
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
}

}  // namespace xq::core
