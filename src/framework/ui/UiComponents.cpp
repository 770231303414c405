/*
 * Registers the framework's component classes with the runtime's ComponentRegistry, from the
 * dialogs and tips to small parts such as TimeItem, RedPoint and TabBtn, and finishes with the
 * focus components. UITemplates falls back to layout files for names that no source or builder
 * answers, so this has to run before the first such file that uses one of these types is loaded.
 */
#include "framework/ui/UiComponents.h"

#include "framework/ui/BannerAds.h"
#include "framework/ui/CustomControlBtn.h"
#include "framework/ui/InputDelEmoji.h"
#include "framework/ui/Motion.h"
#include "framework/ui/RawImagePot.h"
#include "framework/ui/RedPoint.h"
#include "framework/ui/ShakeRedPoint.h"
#include "framework/ui/TabBtn.h"
#include "framework/ui/TimeItem.h"
#include "framework/ui/UIFadeIn.h"
#include "framework/ui/dialogs/BigCommonDialog.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/dialogs/NoticeDialog.h"
#include "framework/ui/dialogs/QRCodeDialog.h"
#include "framework/ui/dialogs/WaitTip.h"
#include "framework/ui/focus/FocusManager.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::framework {

void RegisterUiComponents() {
  using runtime::ComponentRegistry;
  // Each class is named explicitly, and including its header does not register it here. A new
  // component that layouts should be able to name needs its own line in this list.
  ComponentRegistry::Register<CommonTip>();
  ComponentRegistry::Register<WaitTip>();
  ComponentRegistry::Register<Black>();
  ComponentRegistry::Register<UIFadeIn>();
  ComponentRegistry::Register<TweenOnUIShow>();
  ComponentRegistry::Register<CommonDialog>();
  ComponentRegistry::Register<NoticeDialog>();
  ComponentRegistry::Register<BigCommonDialog>();
  ComponentRegistry::Register<QRCodeDialog>();
  ComponentRegistry::Register<TimeItem>();
  ComponentRegistry::Register<TimeLabel>();
  ComponentRegistry::Register<RedPoint>();
  ComponentRegistry::Register<LoadingItem>();
  ComponentRegistry::Register<ShakeRedPoint>();
  ComponentRegistry::Register<TabBtn>();
  ComponentRegistry::Register<CustomControlBtn>();
  ComponentRegistry::Register<InputDelEmoji>();
  ComponentRegistry::Register<RawImagePot>();
  ComponentRegistry::Register<Move>();
  ComponentRegistry::Register<Rotate>();
  // The shared dialogs carry focus items for the remote.
  RegisterFocusComponents();
}

}  // namespace xq::framework
